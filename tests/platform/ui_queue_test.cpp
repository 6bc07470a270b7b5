// The message queue, sent messages across threads, timers, keep-alive, paint
// and the frame messages, on the headless backend.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/canvas.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "tests/platform/ui_fixture.h"

namespace {

using namespace platform;
using uitest::HeadlessUi;
using uitest::Messages;

using PlatformUiQueue = HeadlessUi;

TEST_F(PlatformUiQueue, PostedMessagesArriveInOrderAndQuitEndsTheLoopWithItsCode) {
  WindowHandle a = MakeWindow();
  WindowHandle b = MakeWindow();
  for (uint32_t i = 0; i < 6; ++i) PostMessage(i % 2 ? a : b, MsgUser + i, i * 10, -static_cast<intptr_t>(i));
  PostQuitMessage(7);
  EXPECT_EQ(RunMessageLoop(nullptr), 7);

  std::vector<uitest::Received> users;
  for (const uitest::Received& r : uitest::Inbox()) {
    if (r.message >= MsgUser) users.push_back(r);
  }
  ASSERT_EQ(users.size(), 6u);
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(users[i].message, MsgUser + i);
    EXPECT_EQ(users[i].window, i % 2 ? a : b);
    EXPECT_EQ(users[i].wparam, i * 10);
    EXPECT_EQ(users[i].lparam, -static_cast<intptr_t>(i));
  }
}

TEST_F(PlatformUiQueue, MessagesToAWindowThatIsGoneAreRefusedOrDropped) {
  WindowHandle w = MakeWindow();
  PostMessage(w, MsgUser, 0, 0);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessage(w, MsgUser, 1, 0));
  EXPECT_EQ(SendMessage(w, MsgUser, 2, 0), 0);
  uitest::Inbox().clear();
  headless::RunUntilIdle();
  EXPECT_TRUE(Messages(MsgUser).empty());

  intptr_t result = -1;
  std::thread sender([&] { result = SendMessage(w, MsgUser, 3, 0); });
  sender.join();  // returns at once: nothing serves it
  EXPECT_EQ(result, 0);
}

// Written by the UI thread's handler, read by the sender after its send returns.
int g_handlerWrite = 0;
std::atomic<bool> g_sendServed{false};

intptr_t SendTargetProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MsgUser) {
    g_handlerWrite = static_cast<int>(wparam) * 3;
    g_sendServed = true;
    return 4321;
  }
  return uitest::RecordingProc(window, message, wparam, lparam);
}

// What the sending thread saw; process-wide so that a sender still blocked
// after a failed test never writes into a finished test's frame.
std::atomic<intptr_t> g_sendResult{0};
std::atomic<int> g_seenBySender{0};
std::atomic<bool> g_senderDone{false};
std::atomic<bool> g_senderOnUiThread{true};

TEST_F(PlatformUiQueue, CrossThreadSendIsServedDuringAModalBoxAndSeesTheHandlersWrites) {
  WindowHandle w = MakeWindow(SendTargetProc);
  g_handlerWrite = 0;
  g_sendServed = false;
  g_senderDone = false;
  std::thread::id uiThread = std::this_thread::get_id();
  std::thread sender([w, uiThread] {
    g_senderOnUiThread = std::this_thread::get_id() == uiThread;
    g_sendResult = SendMessage(w, MsgUser, 14, 0);
    g_seenBySender = g_handlerWrite;
    g_senderDone = true;
  });
  headless::ScriptMessageBox(headless::BoxScript{AnswerOk, 0, [] { return g_sendServed.load(); }, 5000});
  int answer = MessageBox(w, "Running", "Wait", BoxOk);
  bool servedInsideTheBox = g_sendServed;

  for (int i = 0; i < 5000 && !g_senderDone; ++i) {
    headless::RunUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (g_senderDone) {
    sender.join();
  } else {
    sender.detach();  // released with 0 when the backend goes
  }
  ASSERT_TRUE(g_senderDone);
  EXPECT_FALSE(g_senderOnUiThread);
  EXPECT_EQ(answer, AnswerOk);
  EXPECT_TRUE(servedInsideTheBox);
  EXPECT_EQ(g_sendResult, 4321);
  EXPECT_EQ(g_seenBySender, 42);
  std::vector<headless::ModalRecord> records = headless::ModalRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].scripted);
  EXPECT_EQ(records[0].text, "Running");
}

// The main window of an unattended run: timer 5 continues the work until 50
// slices are done; the batch thread's command and its closing message end it.
std::atomic<int> g_slices{0};
std::atomic<int> g_batchCommands{0};

intptr_t BatchMainProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case MsgTimer:
      if (++g_slices == 50) KillTimer(window, 5);
      return 0;
    case MsgCommand:
      ++g_batchCommands;
      return 1;
    case MsgUser:
      DestroyWindow(window);
      return 0;
    case MsgDestroy:
      PostQuitMessage(3);
      return 0;
    default:
      return DefaultWindowProc(window, message, wparam, lparam);
  }
}

TEST_F(PlatformUiQueue, AnUnattendedMessageLoopRunsOnTimersAndAnotherThreadsMessages) {
  g_slices = 0;
  g_batchCommands = 0;
  WindowHandle w = MakeWindow(BatchMainProc);
  SetTimer(w, 5, 20);
  std::thread batch([w] {
    while (g_slices < 50) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SendMessage(w, MsgCommand, PackWords(32776, CommandClicked), 0);
    PostMessage(w, MsgUser, 0, 0);
  });
  int code = RunMessageLoop(nullptr);  // waits for the thread once the timer is gone
  batch.join();
  EXPECT_EQ(code, 3);
  EXPECT_EQ(g_slices, 50);
  EXPECT_EQ(g_batchCommands, 1);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(headless::Now(), 1000u);  // the loop's waits moved the virtual clock from timer to timer
}

using PlatformUiTimer = HeadlessUi;

size_t TimerTicks(uint32_t id) {
  size_t count = 0;
  for (const uitest::Received& r : Messages(MsgTimer)) count += r.wparam == id;
  return count;
}

TEST_F(PlatformUiTimer, SettingAnIdAgainReplacesItsPeriodAndAnUnhandledTickKeepsItArmed) {
  WindowHandle w = MakeWindow();
  ASSERT_TRUE(SetTimer(w, 5, 100));
  headless::AdvanceClock(250);
  EXPECT_EQ(TimerTicks(5), 2u);  // at 100 and 200; the recorder leaves every tick unhandled

  ASSERT_TRUE(SetTimer(w, 5, 30));
  uitest::Inbox().clear();
  headless::AdvanceClock(100);
  EXPECT_EQ(TimerTicks(5), 3u);  // at 30, 60, 90 from the new setting

  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
  uitest::Inbox().clear();
  headless::AdvanceClock(500);
  EXPECT_TRUE(Messages(MsgTimer).empty());
}

// A handler that takes 100 ms and posts a follow-up message.
intptr_t SlowHandlerProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MsgUser) {
    headless::JumpClock(100);
    PostMessage(window, MsgUser + 1, 0, 0);
  }
  return uitest::RecordingProc(window, message, wparam, lparam);
}

TEST_F(PlatformUiTimer, TicksWaitForQueuedMessagesAndCoalesceToOnePerTimer) {
  WindowHandle w = MakeWindow(SlowHandlerProc);
  SetTimer(w, 1, 10);
  SetTimer(w, 2, 25);
  PostMessage(w, MsgUser, 0, 0);
  headless::RunUntilIdle();

  std::vector<uint32_t> order;
  for (const uitest::Received& r : uitest::Inbox()) {
    if (r.message == MsgTimer) order.push_back(1000 + static_cast<uint32_t>(r.wparam));
    if (r.message >= MsgUser) order.push_back(r.message);
  }
  // 100 ms passed inside the handler: ten periods of timer 1, four of timer 2,
  // yet each delivers one tick, after the follow-up message.
  EXPECT_EQ(order, (std::vector<uint32_t>{MsgUser, MsgUser + 1, 1001, 1002}));

  uitest::Inbox().clear();
  headless::AdvanceClock(10);
  EXPECT_EQ(TimerTicks(1), 1u);
  EXPECT_EQ(TimerTicks(2), 0u);
}

using PlatformUiKeepAlive = HeadlessUi;

TEST_F(PlatformUiKeepAlive, DispatchesNothingAndDropsAtMostOneMouseMoveOrPaint) {
  WindowHandle w = MakeWindow();
  headless::Mouse(w, MsgMouseMove, Point{10, 10});
  headless::Mouse(w, MsgMouseMove, Point{12, 11});  // merged into the queued move
  PostMessage(w, MsgUser, 0, 0);
  headless::Mouse(w, MsgMouseMove, Point{20, 20});
  KeepAlive();
  EXPECT_TRUE(uitest::Inbox().empty());

  headless::RunUntilIdle();
  std::vector<uitest::Received> moves = Messages(MsgMouseMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(UnpackPoint(moves[0].lparam).x, 20);
  EXPECT_EQ(Messages(MsgUser).size(), 1u);

  uitest::Inbox().clear();
  InvalidateRect(w, nullptr, false);
  PostMessage(w, MsgUser, 0, 0);
  KeepAlive();  // no move queued: the paint request goes
  headless::RunUntilIdle();
  EXPECT_TRUE(Messages(MsgPaint).empty());
  EXPECT_EQ(Messages(MsgUser).size(), 1u);
}

using PlatformUiPaint = HeadlessUi;

constexpr Color kPaintColour = Rgb(0x33, 0x66, 0x99);

intptr_t PaintingProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MsgPaint) {
    PaintInfo paint = BeginPaint(window);
    Brush* brush = CreateSolidBrush(kPaintColour);
    FillRect(paint.dc, Rect{0, 0, 10000, 10000}, brush);  // the context clips to the area
    DeleteBrush(brush);
    EndPaint(window, paint);
  }
  return uitest::RecordingProc(window, message, wparam, lparam);
}

Color PixelAt(WindowHandle window, int x, int y) { return PixelToColor(SurfaceRow(FrontSurface(window), y)[x]); }

TEST_F(PlatformUiPaint, UpdatePaintsAtOnceClippedToTheInvalidArea) {
  WindowHandle w = MakeWindow(PaintingProc);
  Rect client = GetClientRect(w);
  ASSERT_EQ(SurfaceWidth(FrontSurface(w)), RectWidth(client));
  ASSERT_EQ(SurfaceHeight(FrontSurface(w)), RectHeight(client));
  EXPECT_EQ(PixelAt(w, 5, 5), kPaintColour);  // the first paint after showing

  DeviceContext* dc = GetWindowDC(w);
  Brush* black = CreateSolidBrush(Rgb(0, 0, 0));
  FillRect(dc, client, black);
  Rect area{10, 20, 30, 40};
  InvalidateRect(w, &area, false);
  UpdateWindow(w);  // synchronous, no queue run
  ASSERT_EQ(Messages(MsgPaint).size(), 1u);
  EXPECT_EQ(PixelAt(w, 10, 20), kPaintColour);
  EXPECT_EQ(PixelAt(w, 29, 39), kPaintColour);
  EXPECT_EQ(PixelAt(w, 30, 39), Rgb(0, 0, 0));
  EXPECT_EQ(headless::LastPresentedArea(w), area);
  DeleteBrush(black);
  ReleaseWindowDC(w, dc);
}

TEST_F(PlatformUiPaint, AWindowContextFollowsSizeChangesAndOutlivesItsWindow) {
  WindowHandle w = MakeWindow();
  DeviceContext* dc = GetWindowDC(w);
  SetPixel(dc, 3, 4, Rgb(200, 0, 0));
  Rect outer = GetWindowRect(w);
  headless::UserMoveWindow(w, Rect{outer.left, outer.top, outer.right + 300, outer.bottom + 200});
  Rect client = GetClientRect(w);
  EXPECT_EQ(SurfaceWidth(FrontSurface(w)), RectWidth(client));
  EXPECT_EQ(PixelAt(w, 3, 4), Rgb(200, 0, 0));  // kept where old and new overlap
  SetPixel(dc, client.right - 1, client.bottom - 1, Rgb(0, 200, 0));
  EXPECT_EQ(PixelAt(w, client.right - 1, client.bottom - 1), Rgb(0, 200, 0));

  DestroyWindow(w);
  SetPixel(dc, 1, 1, Rgb(1, 2, 3));  // draws nowhere
  EXPECT_EQ(GetPixel(dc, 1, 1), kInvalidColor);
  ReleaseWindowDC(w, dc);
}

TEST_F(PlatformUiPaint, FlushesOfTheFrontSurfaceAreRateLimited) {
  WindowHandle w = MakeWindow();
  int presents = headless::PresentCount(w);
  headless::AdvanceClock(50);
  FlushFrontSurface(w, Rect{0, 0, 5, 5});
  FlushFrontSurface(w, Rect{100, 100, 110, 120});  // within the interval: put off
  EXPECT_EQ(headless::PresentCount(w), presents + 1);
  headless::RunUntilIdle();  // the idle moment shows what was put off
  EXPECT_EQ(headless::PresentCount(w), presents + 2);
  EXPECT_EQ(headless::LastPresentedArea(w), (Rect{100, 100, 110, 120}));
  headless::AdvanceClock(20);
  FlushFrontSurface(w, Rect{0, 0, 5, 5});  // past the interval: shown at once
  EXPECT_EQ(headless::PresentCount(w), presents + 3);
  EXPECT_EQ(headless::FlushRequestCount(w), 3);  // every request counts, merged or not
}

using PlatformUiFrame = HeadlessUi;

TEST_F(PlatformUiFrame, ShowMinimiseRestoreMoveAndCloseSendTheirMessages) {
  FrameWindowOptions options;
  options.useDefaultPlacement = false;
  options.placement = Rect{50, 60, 850, 660};
  WindowHandle w = CreateFrameWindow(options, uitest::RecordingProc);
  ASSERT_EQ(Messages(MsgCreate).size(), 1u);
  EXPECT_TRUE(Messages(MsgSize).empty());  // nothing before the window is shown

  ShowWindow(w, ShowCommand::Normal);
  std::vector<uitest::Received> sizes = Messages(MsgSize);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wparam, SizeRestored);
  Rect client = GetClientRect(w);
  EXPECT_EQ(UnpackPoint(sizes[0].lparam).x, RectWidth(client));
  EXPECT_EQ(UnpackPoint(sizes[0].lparam).y, RectHeight(client));
  EXPECT_EQ(Messages(MsgActivate).size(), 1u);
  EXPECT_EQ(GetForegroundWindow(), w);

  headless::UserShowWindow(w, ShowCommand::Minimize);
  EXPECT_EQ(Messages(MsgSize).back().wparam, SizeMinimized);
  EXPECT_TRUE(IsMinimized(w));
  EXPECT_TRUE(RectIsEmpty(GetClientRect(w)));
  headless::UserShowWindow(w, ShowCommand::Restore);
  EXPECT_EQ(Messages(MsgSize).back().wparam, SizeRestored);
  EXPECT_EQ(RectWidth(GetClientRect(w)), RectWidth(client));

  uitest::Inbox().clear();
  headless::UserMoveWindow(w, Rect{70, 60, 870, 660});  // moved, same size
  EXPECT_EQ(Messages(MsgMove).size(), 1u);
  EXPECT_TRUE(Messages(MsgSize).empty());
  EXPECT_EQ(ClientToScreen(w, Point{0, 0}).x, UnpackPoint(Messages(MsgMove)[0].lparam).x);

  headless::PressCloseBox(w);
  headless::RunUntilIdle();
  EXPECT_EQ(Messages(MsgClose).size(), 1u);
  EXPECT_EQ(Messages(MsgDestroy).size(), 1u);  // the default processing of close
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
