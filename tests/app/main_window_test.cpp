/*
 * Runs the started program on the headless platform and drives its main window as a user or the
 * system would, then reads the program's globals and windows to see what the window procedure did.
 * Time moves only where a test advances the clock, so the timer checks are exact. Moves, show
 * commands and sent messages are checked straight after the call, while the batch thread tests
 * must also pump messages until the thread has ended. Several tests set globals such as
 * g_workState by hand and put them back at the end.
 */
#include <atomic>

#include "app/commands.h"
#include "app/status_bar.h"
#include "platform/clock.h"
#include "platform/status_bar.h"
#include "view/info_panel.h"
#include "tests/app/app_fixture.h"
#include "view/work_painter.h"

namespace {

using MainWindowFrame = StartedProgramTest;

// The result holds edges, not a size: OuterAt(800, 600) gives left 100, top 100, right 900, bottom
// 700.
platform::Rect OuterAt(int width, int height) { return {100, 100, 100 + width, 100 + height}; }

TEST_F(MainWindowFrame, ResizeBurstRendersOnceAfterTheLast) {
  Start();
  // With g_workState at 0 a resize starts no timer, as the next test shows, so it must be set
  // before the moves.
  g_workState = 1;
  for (int i = 0; i < 3; ++i) {
    // The widths are 800, 810 and 820, so each move changes the size, and the 100 ms steps are too
    // short for the redraw to come between two of them.
    platform::headless::UserMoveWindow(g_mainWindow, OuterAt(800 + 10 * i, 600));
    platform::headless::AdvanceClock(100);
  }
  EXPECT_EQ(g_resizeRedrawPending, 1);
  const uint32_t last = g_lastResizeTick;
  // The step is worked out from the current time, so the clock lands exactly on last + 350
  // whatever the loop has used up. The redraw needs more than 350 ms, so it is still pending here.
  platform::headless::AdvanceClock(last + 350 - platform::headless::Now());
  EXPECT_EQ(g_resizeRedrawPending, 1) << "not yet at 350 ms";
  platform::headless::AdvanceClock(50);
  EXPECT_EQ(g_resizeRedrawPending, 0);
  // The redraw writes g_lastResizeTick again, so its distance from the earlier value is the delay:
  // above 350 and at most 400 ms.
  const uint32_t redrawnAt = g_lastResizeTick;
  EXPECT_GT(redrawnAt - last, 350u);
  EXPECT_LE(redrawnAt - last, 400u);
  // One redraw only: the timer is gone.
  EXPECT_FALSE(platform::KillTimer(g_mainWindow, TIMER_RESIZE_REDRAW));
  g_workState = 0;
}

TEST_F(MainWindowFrame, ResizeWithoutAWorkStartsNoTimer) {
  Start();
  platform::headless::UserMoveWindow(g_mainWindow, OuterAt(700, 500));
  EXPECT_EQ(g_resizeRedrawPending, 0);
  // KillTimer returns false when there is no such timer, which makes it a test for a timer that
  // was never started.
  EXPECT_FALSE(platform::KillTimer(g_mainWindow, TIMER_RESIZE_REDRAW));
  EXPECT_EQ(g_viewRect.left, INFO_PANEL_WIDTH);
  EXPECT_EQ(g_viewRect.top, NC_LINE_STRIP_HEIGHT);
  EXPECT_EQ(g_viewRect.bottom, platform::GetClientRect(g_mainWindow).bottom - g_statusBarHeight);
  // The panel reaches down to the status bar, the NC strip across the window.
  const int32_t panelBottom = platform::GetClientRect(g_mainWindow).bottom - g_statusBarHeight;
  EXPECT_EQ(g_infoPanelRect.bottom, panelBottom);
  EXPECT_EQ(g_infoPanelFillRect.bottom, panelBottom - 1);
  EXPECT_EQ(g_ncLineTextRect.right, platform::GetClientRect(g_mainWindow).right);
  // The status bar's part edges follow the client width.
  EXPECT_EQ(platform::StatusBarPartCount(g_mainWindow), 10);
  // The client width beyond 190 is shared out in eighths. With a client width of 690, d is 500,
  // part 2 ends at 190 + 62 = 252 and part 8 at 190 + 437 = 627. Multiplying before dividing
  // matters: 7 * (d / 8) would give 624.
  const int d = platform::GetClientRect(g_mainWindow).right - 190;
  EXPECT_EQ(g_statusBarParts[2], 190 + d / 8);
  EXPECT_EQ(g_statusBarParts[8], 190 + 7 * d / 8);
}

TEST_F(MainWindowFrame, MinimiseThenRestoreToTheSameSizeRedrawsThePanelOnly) {
  Start();
  g_workState = 1;
  platform::headless::UserShowWindow(g_mainWindow, platform::ShowCommand::Minimize);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(g_minimized, 1);
  EXPECT_EQ(g_sliceLength, 500);
  // Cleared after minimising, so that the 1 below can only come from the restore.
  g_infoPanelRedraw = 0;
  platform::headless::UserShowWindow(g_mainWindow, platform::ShowCommand::Restore);
  EXPECT_EQ(g_infoPanelRedraw, 1);
  // The size is the same as before, so no delayed redraw is started although a work is present.
  EXPECT_EQ(g_resizeRedrawPending, 0);
  EXPECT_EQ(g_sliceLength, 200);
  g_workState = 0;
}

TEST_F(MainWindowFrame, DockingFollowsTheFlags) {
  struct Case {
    bool shown;
    int32_t followResize;
    bool moves;
  };
  // The command menu window follows the frame only when it is visible and g_movePanelsOnResize is
  // set; either one alone leaves it where it was.
  for (const Case& c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 1, false}, Case{false, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.shown) + " " + std::to_string(c.followResize));
    if (!started_) Start();
    platform::ShowWindow(g_commandMenuWindow, c.shown ? platform::ShowCommand::ShowNoActivate : platform::ShowCommand::Hide);
    g_movePanelsOnResize = c.followResize;
    // Taken after the show or hide and just before the resize, so only the resize can make a
    // difference.
    const platform::Rect before = platform::GetWindowRect(g_commandMenuWindow);
    platform::headless::UserMoveWindow(g_mainWindow, OuterAt(900, 640));
    const platform::Rect outer = platform::GetWindowRect(g_mainWindow);
    const platform::Rect after = platform::GetWindowRect(g_commandMenuWindow);
    if (c.moves) {
      // The docked place is the lower right corner of the frame, inset by g_dockFrame and raised
      // by the status bar height.
      EXPECT_EQ(after.left, outer.right - g_commandMenuSize.width - g_dockFrame);
      EXPECT_EQ(after.top, outer.bottom - g_commandMenuSize.height - g_dockFrame - g_statusBarHeight);
      EXPECT_TRUE(platform::IsWindowVisible(g_commandMenuWindow));
    } else {
      EXPECT_EQ(after.left, before.left);
      EXPECT_EQ(after.top, before.top);
    }
    // Back to the smaller size, so that 900 by 640 is a real size change in the next pass too.
    platform::headless::UserMoveWindow(g_mainWindow, OuterAt(800, 600));
  }
}

std::atomic<int> g_workLoads{0};

// Stands in for the load handler and only counts, so the test needs no real work.dmf.
intptr_t CountWorkLoad(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  ++g_workLoads;
  return 0;
}

TEST_F(MainWindowFrame, TheBatchThreadIsResumedExactlyOnceByTheFirstPaint) {
  // A work named on the command line: the batch thread loads it and leaves the program open.
  g_workLoads = 0;
  // A failed ASSERT inside the helper only leaves the helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(StartUnserved({"-D", "work.dmf"}));
  CommandHandler* slot = CommandHandlerSlot(CMD_LOAD_WORK);
  const CommandHandler saved = *slot;
  *slot = CountWorkLoad;
  // The thread waits for a paint, which comes only if this thread keeps pumping messages. A plain
  // join here would wait forever.
  while (platform::WorkerExitCode(g_batchThread) == platform::kThreadStillActive) {
    platform::headless::RunUntilIdle();
    platform::SleepThreadMs(1);
  }
  EXPECT_EQ(g_batchThreadWaiting, 0);
  // A second paint after the thread has ended must not start another load, so the count stays at
  // 1.
  platform::InvalidateRect(g_mainWindow, nullptr, false);
  platform::UpdateWindow(g_mainWindow);
  platform::JoinWorker(g_batchThread);
  EXPECT_EQ(g_workLoads.load(), 1);
  EXPECT_TRUE(platform::IsWindow(g_mainWindow));
  *slot = saved;
}

TEST_F(MainWindowFrame, WmUserJoinsTheBatchThreadThenCloses) {
  // Step 5 with a work file that is not there: the thread ends the program at once.
  { std::FILE* nc = std::fopen(Path("p.nc").c_str(), "w"); std::fputs("%\n", nc); std::fclose(nc); }
  ASSERT_NO_FATAL_FAILURE(StartUnserved({"-X5", "-D", "missing.dmf", "p.nc"}));
  EXPECT_EQ(RunProgramLoop(), 0);
  EXPECT_FALSE(platform::IsWindow(g_mainWindow));
  // The handle is no longer joinable because the thread was joined before the loop returned.
  EXPECT_FALSE(g_batchThread.thread.joinable());
}

TEST_F(MainWindowFrame, CommandsWithoutAHandlerGetDefaultProcessing) {
  Start();
  for (uint32_t id : {32780u, 32880u, CMD_VERSION}) {
    EXPECT_EQ(platform::SendMessage(g_mainWindow, platform::MsgCommand, platform::PackWords(id, 0), 0), 0);
    EXPECT_TRUE(platform::IsWindow(g_mainWindow));
  }
  // Help opens the help page through the desktop opener, home page does nothing without an address.
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_HOME_PAGE, 0);
  EXPECT_TRUE(platform::headless::ProgramStarts().empty());
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_HELP, 0);
  ASSERT_EQ(platform::headless::ProgramStarts().size(), 1u);
  EXPECT_EQ(platform::headless::ProgramStarts()[0].arguments.back(), std::string(g_helpPath));
  // Exit comes last because it destroys the window the other commands are sent to.
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_EXIT, 0);
  EXPECT_FALSE(platform::IsWindow(g_mainWindow));
}

TEST_F(MainWindowFrame, DestroyStopsAndJoinsTheBackgroundWorkers) {
  Start();
  platform::WorkerThread workers[2];
  for (platform::WorkerThread& worker : workers) {
    // Each worker spins until its stop flag is raised. The exit code 5 therefore shows that it was
    // told to stop and returned by itself.
    platform::StartWorker(worker, [](const platform::StopFlag& stop) {
      while (!platform::StopRaised(stop)) platform::YieldProcessor();
      return 5;
    });
  }
  g_backgroundWorkers[0] = &workers[0];
  g_backgroundWorkers[1] = &workers[1];
  g_backgroundJob = 1;
  platform::DestroyWindow(g_mainWindow);
  for (platform::WorkerThread& worker : workers) {
    EXPECT_FALSE(worker.thread.joinable());
    EXPECT_EQ(platform::WorkerExitCode(worker), 5);
  }
  // The workers are local to this test, so the global pointers must not outlive them.
  g_backgroundWorkers[0] = g_backgroundWorkers[1] = nullptr;
  g_backgroundJob = 0;
}

TEST_F(MainWindowFrame, FocusOnlyMarksTheUserActive) {
  Start();
  g_userActiveTicks = 0;
  platform::SendMessage(g_mainWindow, platform::MsgSetFocus, 0, 0);
  EXPECT_EQ(g_userActiveTicks, 30);
  EXPECT_EQ(g_tableWatchState, 1);
}

}  // namespace
