// KeepAlive with an injected tick: how often it services the queue, and
// which pending messages survive it.
#include "config/keep_alive.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace {

// At namespace scope because the tick source lambda captures nothing. Tests set it before each
// KeepAlive call.
uint32_t g_tick = 0;

class ConfigKeepAliveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::SetTickSource([] { return g_tick; });
    platform::FrameWindowOptions options;
    window_ = platform::CreateFrameWindow(options, platform::DefaultWindowProc);
    // Drains whatever window creation queued, so the tests find only messages they posted
    // themselves.
    platform::headless::RunUntilIdle();
    // This global outlives a test, so each one starts its interval from zero.
    g_keepAliveLastTick = 0;
  }
  void TearDown() override {
    platform::SetTickSource({});
    platform::headless::Uninstall();
  }

  // One mouse move waits; KeepAlive at tick t; true when it took the move.
  bool ServicedAt(uint32_t t) {
    g_tick = t;
    platform::PostMessage(window_, platform::MsgMouseMove, 0, 0);
    ::KeepAlive();
    platform::MessageRecord record;
    // Peeking with true removes the message, so a move that KeepAlive left behind cannot leak into
    // the next call. The queue must hold nothing else on entry, or the peek could return another
    // message and report a service that did not happen.
    bool moveLeft = platform::PeekMessage(&record, true) && record.message == platform::MsgMouseMove;
    return !moveLeft;
  }
  // The messages still queued, in order; a waiting quit message last.
  std::vector<uint32_t> Pending(bool quitExpected) {
    std::vector<uint32_t> messages;
    platform::MessageRecord record;
    while (platform::PeekMessage(&record, true)) messages.push_back(record.message);
    // GetMessage returns false for a quit message, so false means it was found. The flag limits
    // this call to cases that posted one.
    if (quitExpected && !platform::GetMessage(&record)) messages.push_back(record.message);
    return messages;
  }

  platform::WindowHandle window_{};
};

TEST_F(ConfigKeepAliveTest, ServicesOnlyAfterMoreThanThreeSeconds) {
  // Every 1000 ms: every fourth call.
  std::vector<bool> serviced;
  // The gap must exceed 3000 ms: 3000 - 0 does not, 4000 - 0 does. The service at 4000 restarts
  // the interval, so the next ones fall at 8000 and 12000.
  for (uint32_t k = 1; k <= 12; ++k) serviced.push_back(ServicedAt(1000 * k));
  const std::vector<bool> expected = {false, false, false, true, false, false,
                                      false, true, false, false, false, true};
  EXPECT_EQ(serviced, expected);

  // Calls 2000 ms apart: at most one of any two.
  g_keepAliveLastTick = 50000;
  int count = 0;
  // 53000 is exactly 3000 ms after 50000, so neither call is due. The 54500 call is, and 56500
  // comes only 2000 ms after it.
  for (uint32_t t : {51000u, 53000u}) count += ServicedAt(t) ? 1 : 0;
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(ServicedAt(54500));
  EXPECT_FALSE(ServicedAt(56500));
}

TEST_F(ConfigKeepAliveTest, ClockGoingBackServicesAtOnceAndAWrapCountsForward) {
  g_keepAliveLastTick = 10000;
  // As an unsigned 32-bit difference, 9999 - 10000 is 4294967295, far above the limit. The next
  // call is then measured from 9999, giving 501 ms.
  EXPECT_TRUE(ServicedAt(9999));
  EXPECT_FALSE(ServicedAt(10500)) << "the service restarted the interval";

  g_keepAliveLastTick = 0xFFFFFC00u;
  EXPECT_FALSE(ServicedAt(0x00000100u)) << "1280 ms across a wrap of the tick is forward";
  g_keepAliveLastTick = 0xFFFFFC00u;
  EXPECT_TRUE(ServicedAt(0x00000800u)) << "3072 ms across the wrap";
}

TEST_F(ConfigKeepAliveTest, KeysCommandsAndQuitStayQueued) {
  struct Case {
    std::vector<uint32_t> posted;
    bool quit;
    std::vector<uint32_t> left;
  };
  // The first case shows a mouse move being taken even when a key press is queued ahead of it, and
  // the key press staying.
  const Case cases[] = {
      {{platform::MsgKeyDown, platform::MsgMouseMove}, false, {platform::MsgKeyDown}},
      {{platform::MsgKeyDown}, false, {platform::MsgKeyDown}},
      {{platform::MsgCommand, platform::MsgUser}, false, {platform::MsgCommand, platform::MsgUser}},
      {{}, true, {platform::MsgQuit}},
  };
  uint32_t t = 0;
  for (const Case& c : cases) {
    // Steps of 5000 ms make each call due, whatever the previous case did.
    t += 5000;
    g_tick = t;
    for (uint32_t message : c.posted) platform::PostMessage(window_, message, 0, 0);
    if (c.quit) platform::PostQuitMessage(0);
    ::KeepAlive();
    // Several cases lose no message, so the stored tick is the proof that the service ran.
    EXPECT_EQ(g_keepAliveLastTick, t) << "the call was due";
    EXPECT_EQ(Pending(c.quit), c.left);
  }
}

}  // namespace
