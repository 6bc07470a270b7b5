/*
 * Replaces the tick, local-time and sleep sources with lambdas over local variables and checks
 * what the clock functions then return. The tests that install one finish by setting an empty
 * source, which brings back the real clock and drops the references to locals before they go out
 * of scope.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformOsClock, TickDifferenceIsWrapSafe) {
  // The subtraction wraps: 5 - 0xFFFFFFFB is 10 modulo 2^32, the distance from just before the
  // overflow to just after it.
  EXPECT_EQ(platform::TickDifference(5u, 0xFFFFFFFBu), 10);
  EXPECT_EQ(platform::TickDifference(100u, 40u), 60);
  EXPECT_EQ(platform::TickDifference(40u, 100u), -60);  // clock went back
}

TEST(PlatformOsClock, SourcesAreInjectableAndRestorable) {
  uint32_t virtualNow = 0xFFFFFFF0u;
  platform::SetTickSource([&] { return virtualNow; });
  EXPECT_EQ(platform::TickCountMs(), 0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 overflows 32 bits and leaves 0x10.
  virtualNow += 0x20u;
  EXPECT_EQ(platform::TickCountMs(), 0x10u);

  platform::LocalTime fixed;
  fixed.year = 2010; fixed.month = 3; fixed.day = 2;
  fixed.hour = 9; fixed.minute = 5; fixed.second = 3;
  platform::SetLocalTimeSource([&] { return fixed; });
  EXPECT_EQ(platform::CurrentLocalTime().year, 2010);
  EXPECT_EQ(platform::CurrentLocalTime().second, 3);

  platform::SetTickSource({});
  platform::SetLocalTimeSource({});
  uint32_t a = platform::TickCountMs();
  uint32_t b = platform::TickCountMs();
  EXPECT_GE(platform::TickDifference(b, a), 0);
  EXPECT_GE(platform::CurrentLocalTime().year, 2020);
}

TEST(PlatformOsClock, SleepWaitsOnTheClockInUse) {
  uint32_t virtualNow = 1000;
  platform::SetSleepHandler([&](uint32_t ms) { virtualNow += ms; });
  platform::SleepMs(100);
  EXPECT_EQ(virtualNow, 1100u);

  platform::SetSleepHandler({});
  const uint32_t before = platform::TickCountMs();
  platform::SleepMs(20);
  EXPECT_GE(platform::TickDifference(platform::TickCountMs(), before), 20);
}

}  // namespace
