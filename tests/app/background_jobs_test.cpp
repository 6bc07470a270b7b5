// The offset and difference-painting jobs: the cheap forms at once, the
// worker jobs polled by their timer in order, the abort key, the end steps,
// the unattended choices and the hand-over of an unattended difference step.
#include <atomic>
#include <thread>

#include "app/command_line.h"
#include "app/menu_state.h"
#include "app/run_state.h"
#include "config/command_line_flags.h"
#include "config/settings.h"
#include "config/thread_buffers.h"
#include "platform/menu.h"
#include "tests/app/work_edit_fixture.h"
#include "work/difference.h"
#include "work/offset_workers.h"

namespace {

// Runs offset commands on a 12 by 8 block whose top lies at 0 and whose bottom lies at -5. A test
// either lets the program start its own workers and waits with RunJobToItsEnd, or enters workers
// of its own with InjectWorkers, ends them with Release and sends single timer messages with Tick.
// The job state lives in globals, so TearDown puts back what would carry over into the next test.
class BackgroundJobs : public WorkEditFixture {
 protected:
  void SetUp() override {
    WorkEditFixture::SetUp();
    g_multiThread = 4;
    AllocateThreadBuffers();
    Block(12, 8);
    g_offsetDirection = OFFSET_DIRECTION_NORMAL;
    g_offsetPaintedOnly = 0;
    g_offsetDialog = Ok;
  }
  void TearDown() override {
    // Opens the loops of injected workers that a failed test may have left spinning; they read
    // release_ through this, so they must be over before the fixture goes.
    for (auto& go : release_) go = true;
    ResetOffsetWorkers();
    g_backgroundJob = 0;
    g_batchDifferenceStep = 0;
    g_batchSaveKind = 0;
    g_noDisplay = 0;
    WorkEditFixture::TearDown();
  }
  // A shaped work: one pit in the middle.
  void Shape() {
    // With 12 nodes to a row, node (6, 4) has the attribute index 6 + 4 * 12 = 54, which later
    // tests paint and check. This one uneven height is enough to make a normal-direction offset
    // run as a job.
    Height(6, 4) = -2.0f;
    g_workState = 2;
  }
  void Tick(uint32_t id) { platform::SendMessage(g_mainWindow, platform::MsgTimer, id, 0); }
  // Lets the job's workers end and its timer tick until the job is over.
  void RunJobToItsEnd() {
    // Two clocks have to move: the sleep gives the real worker threads time, and the advance of
    // the virtual clock makes the poll timer due. The cap of 100 rounds turns a job that hangs
    // into a failed assertion instead of an endless loop.
    for (int i = 0; i < 100 && g_backgroundJob != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      platform::headless::AdvanceClock(BACKGROUND_JOB_POLL_MS);
    }
    ASSERT_EQ(g_backgroundJob, 0);
  }

  // Four workers of the test's own, each ending with 10 + k once released
  // (or once asked to stop), entered as the running offset's workers.
  void InjectWorkers() {
    for (int k = 0; k < 4; ++k) {
      release_[k] = false;
      ASSERT_EQ(platform::StartWorker(g_threadHandles[k],
                                      [this, k](const platform::StopFlag& stop) {
                                        while (!release_[k] && !platform::StopRaised(stop)) std::this_thread::yield();
                                        // The exit code names its worker, so a test can tell that
                                        // slot 2 received 12 and not the code of a neighbour.
                                        return 10 + k;
                                      }),
                platform::ThreadStatus::Ok);
      // Marks the worker as not yet joined; the tests read this slot to see how far a tick has
      // come.
      g_threadStates[k] = platform::kThreadStillActive;
      g_backgroundWorkers[k] = &g_threadHandles[k];
    }
    g_offsetWorkerCount = 4;
    g_offsetTarget = nullptr;
    g_backgroundJob = 1;
    g_offsetTimer = TIMER_OFFSET_JOB;
    platform::SetTimer(g_mainWindow, TIMER_OFFSET_JOB, BACKGROUND_JOB_POLL_MS);
  }
  // Waits until the exit code can be seen, so that the next Tick surely finds this worker ended;
  // raising the flag alone would leave a race between the thread and the tick.
  void Release(int k) {
    release_[k] = true;
    while (platform::WorkerExitCode(g_threadHandles[k]) == platform::kThreadStillActive) std::this_thread::yield();
  }
  static bool MenusUsable() { return platform::IsMenuItemUsable(g_mainMenu, CMD_LOAD_WORK); }

  std::atomic<bool> release_[4] = {};
};

TEST_F(BackgroundJobs, ABlockIsRaisedAtOnceWithTheWeldingSounds) {
  UseTestSounds();
  g_offsetValue = 2.0f;
  platform::headless::ClearRecords();
  Command(CMD_OFFSET_WORK);
  EXPECT_EQ(g_backgroundJob, 0);
  EXPECT_EQ(g_offsetTimer, 0u);
  EXPECT_EQ(g_backgroundWorkers[0], nullptr);
  EXPECT_FLOAT_EQ(Height(0, 0), 2.0f);
  EXPECT_DOUBLE_EQ(g_workGridMax[2], 2.0);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"welding.wav/loop", "stop", "weldoku.wav/async"}));
}

TEST_F(BackgroundJobs, AZAxisOffsetOfAShapedWorkRunsAtOnceAndZeroDoesNothing) {
  Shape();
  g_offsetValue = 0.0f;
  const WorkImage before = Work();
  // Cleared first so that the check after the command shows that a zero offset does not even take
  // a backup.
  g_workBackupValid = 0;
  Command(CMD_OFFSET_WORK);
  EXPECT_TRUE(Work() == before);
  EXPECT_EQ(g_workBackupValid, 0);
  g_offsetValue = -1.0f;
  // The choice 11 selects direction 2 for the whole work, which needs no job: the pit goes from -2
  // to -3 and the top from 0 to -1.
  Command(CMD_OFFSET_WORK, 11);
  EXPECT_EQ(g_backgroundJob, 0);
  EXPECT_FLOAT_EQ(Height(6, 4), -3.0f);
  EXPECT_FLOAT_EQ(Height(0, 0), -1.0f);
}

TEST_F(BackgroundJobs, TheUnattendedChoices) {
  struct Case {
    intptr_t lparam;
    int32_t direction, paintedOnly, obscure;
  } cases[] = {{1, 1, 0, 0},  {2, 1, 1, 0},  {3, 1, 1, 1},  {11, 2, 0, 7}, {12, 2, 1, 7},
               {21, 3, 0, 0}, {22, 3, 1, 0}, {23, 3, 1, 1}, {5, 9, 9, 7}};
  for (const Case& c : cases) {
    // The start values 9, 9 and 7 occur in no choice, so a field that still holds its own was left
    // alone. That is how 11 and 12 show that they do not touch the obscure boundary, and 5 that an
    // unknown choice changes nothing.
    g_offsetDirection = 9, g_offsetPaintedOnly = 9, g_offsetObscureBoundary = 7;
    ApplyUnattendedOffsetChoice(c.lparam);
    EXPECT_EQ(g_offsetDirection, c.direction) << c.lparam;
    EXPECT_EQ(g_offsetPaintedOnly, c.paintedOnly) << c.lparam;
    EXPECT_EQ(g_offsetObscureBoundary, c.obscure) << c.lparam;
  }
}

TEST_F(BackgroundJobs, AShapedWorkIsOffsetByAJobThatEndsOnItsTimer) {
  Shape();
  g_workAttributes[0] = 0x42;
  g_offsetValue = 1.5f;
  Command(CMD_OFFSET_WORK);
  EXPECT_EQ(g_backgroundJob, 1);
  EXPECT_EQ(g_offsetTimer, TIMER_OFFSET_JOB);
  EXPECT_FALSE(MenusUsable());
  RunJobToItsEnd();
  EXPECT_EQ(g_offsetTimer, 0u);
  EXPECT_TRUE(MenusUsable());
  EXPECT_FLOAT_EQ(Height(0, 0), 1.5f);
  EXPECT_EQ(g_workAttributes[0], 0);  // a whole-work offset clears the marks
  EXPECT_DOUBLE_EQ(g_workGridMax[2], 1.5);
  EXPECT_DOUBLE_EQ(g_workOrigin[2], -5.0);  // a positive offset leaves the bottom
}

TEST_F(BackgroundJobs, ANegativeOffsetLowersBottomAndBaseToTheLowestHeight) {
  Shape();
  // The pit has to end below the old bottom for this case: -4.5 - 1.0 = -5.5, under -5, so the
  // bottom and the base must follow it down.
  Height(6, 4) = -4.5f;
  g_offsetValue = -1.0f;
  Command(CMD_OFFSET_WORK);
  RunJobToItsEnd();
  EXPECT_FLOAT_EQ(Height(6, 4), -5.5f);
  EXPECT_DOUBLE_EQ(g_workOrigin[2], -5.5);
  EXPECT_DOUBLE_EQ(g_workBottomZ, -5.5);
}

TEST_F(BackgroundJobs, OnlyThePaintedPartKeepsTheMarksOfUnchangedCells) {
  Shape();
  g_workAttributes[6 + 4 * 12] = 0x01;  // the pit is painted
  g_workAttributes[0] = 0x42;           // a pen mark far from it
  g_offsetValue = 1.0f;
  g_offsetPaintedOnly = 1;
  g_keepBackupLayers = 0;               // the source from copies
  Command(CMD_OFFSET_WORK);
  RunJobToItsEnd();
  EXPECT_EQ(g_workAttributes[0], 0x42);
  EXPECT_FLOAT_EQ(Height(0, 0), 0.0f);
  EXPECT_GT(Height(6, 4), -2.0f);
}

TEST_F(BackgroundJobs, TheTickJoinsInOrderAndStopsAtTheFirstWorkerStillRunning) {
  InjectWorkers();
  Release(2);
  // Worker 2 has ended, but the tick asks worker 0 first and stops there, so slot 2 stays unjoined
  // although its thread is over.
  Tick(TIMER_OFFSET_JOB);
  EXPECT_EQ(g_threadStates[2], platform::kThreadStillActive);
  EXPECT_NE(g_backgroundWorkers[2], nullptr);
  EXPECT_EQ(g_backgroundJob, 1);
  Release(0);
  Release(1);
  Tick(TIMER_OFFSET_JOB);  // joins 0, 1 and 2, stops at 3
  EXPECT_EQ(g_threadStates[2], 12);
  EXPECT_EQ(g_backgroundWorkers[2], nullptr);
  EXPECT_EQ(g_threadStates[3], platform::kThreadStillActive);
  Release(3);
  Tick(TIMER_OFFSET_JOB);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g_threadStates[k], 10 + k);
  EXPECT_EQ(g_backgroundJob, 0);
  EXPECT_EQ(g_offsetTimer, 0u);
  Tick(TIMER_OFFSET_JOB);  // ignored: no offset job runs
  EXPECT_EQ(g_backgroundJob, 0);
}

TEST_F(BackgroundJobs, TheAbortKeyActsOnlyWithTheMainWindowInFront) {
  InjectWorkers();
  g_workAttributes[0] = 0x42;
  // The key stays down through both ticks; between them only the window in front changes, so that
  // alone decides whether the job is aborted.
  platform::headless::KeyDown(g_mainWindow, static_cast<uint32_t>(g_escapeKey));
  platform::SetForegroundWindow(g_commandMenuWindow);
  ASSERT_NE(platform::GetForegroundWindow(), g_mainWindow);
  Tick(TIMER_OFFSET_JOB);
  EXPECT_EQ(g_backgroundJob, 1);
  EXPECT_EQ(g_threadStates[0], platform::kThreadStillActive);
  platform::SetForegroundWindow(g_mainWindow);
  ASSERT_EQ(platform::GetForegroundWindow(), g_mainWindow);
  Tick(TIMER_OFFSET_JOB);
  // No worker was released here, so these exit codes can only come from the stop request that the
  // abort raised, and they show that the tick waited for the workers to end.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(g_threadStates[k], 10 + k);
    EXPECT_EQ(g_backgroundWorkers[k], nullptr);
  }
  EXPECT_EQ(g_backgroundJob, 0);
  EXPECT_EQ(g_workAttributes[0], 0);  // the end steps ran
  EXPECT_TRUE(MenusUsable());
  platform::headless::KeyUp(g_mainWindow, static_cast<uint32_t>(g_escapeKey));
}

// Compares a work with one pit against a Basic Model of the same block without it. The model is
// written through the program's own save command and read back by the difference command, so these
// tests cover the loading of the model as well.
class BackgroundJobsDifference : public BackgroundJobs {
 protected:
  void SetUp() override {
    BackgroundJobs::SetUp();
    // The Basic Model: the uncut block, saved as a DMF file.
    std::snprintf(g_exportPath, sizeof g_exportPath, "%s", Path("model.dmf").c_str());
    Command(CMD_SAVE_WORK, 1);
    std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", g_exportPath);
    // Drops a model already in memory, so the command has to load it from g_basicModelPath.
    FreeBasicModelBuffer();
    // Must come after the save: the model keeps the height 0 at node (6, 4) while the work gets
    // -2, a difference far beyond the margin of 0.01.
    Shape();
    g_penkiOfDifferenceDialog = Ok;
    g_differenceMargin = 0.01;
    g_differenceSide = -1;
    g_differenceWithPen = 0;
    g_differenceEmphasisWidth = -1.0;
  }
  void TearDown() override {
    ResetDifferenceState();
    BackgroundJobs::TearDown();
  }
};

TEST_F(BackgroundJobsDifference, TheHeightModeMarksAtOnce) {
  g_differenceNormalMode = 0;
  Command(CMD_DIFFERENCE_PAINT);
  EXPECT_EQ(g_backgroundJob, 0);
  EXPECT_NE(g_basicModelHeights, nullptr);
  EXPECT_EQ(g_workAttributes[6 + 4 * 12] & 1, 1);
  EXPECT_EQ(g_workAttributes[0] & 1, 0);
  EXPECT_EQ(g_differenceFlags, nullptr);
}

TEST_F(BackgroundJobsDifference, TheNormalModeRunsAsAJobToItsEnd) {
  g_differenceNormalMode = 1;
  Command(CMD_DIFFERENCE_PAINT);
  EXPECT_EQ(g_backgroundJob, 1);
  EXPECT_EQ(g_differenceTimer, TIMER_DIFFERENCE_JOB);
  EXPECT_FALSE(MenusUsable());
  RunJobToItsEnd();
  EXPECT_EQ(g_differenceTimer, 0u);
  EXPECT_EQ(g_differenceFlags, nullptr);
  EXPECT_TRUE(MenusUsable());
  EXPECT_EQ(g_workAttributes[6 + 4 * 12] & 1, 1);
  EXPECT_EQ(g_workAttributes[0] & 1, 0);
}

TEST_F(BackgroundJobsDifference, WithoutAnyBasicModelNothingHappens) {
  // SetUp has already freed the buffer, so with the path emptied there is neither a model in
  // memory nor a file to load.
  g_basicModelPath[0] = '\0';
  const WorkImage before = Work();
  Command(CMD_DIFFERENCE_PAINT);
  EXPECT_EQ(g_backgroundJob, 0);
  EXPECT_TRUE(Work() == before);
}

TEST_F(BackgroundJobsDifference, AnUnattendedNormalStepSavesThenEndsTheRun) {
  std::vector<std::string> events;
  static std::vector<std::string>* s_events = &events;
  CommandHandler* slot = CommandHandlerSlot(CMD_SAVE_WORK);
  const CommandHandler saved = *slot;
  *slot = [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t lparam) -> intptr_t {
    // Records the save instead of writing a file; the value is the save kind set below, so kind 1
    // must arrive as "save 1".
    s_events->push_back("save " + std::to_string(lparam));
    return 0;
  };
  g_differenceNormalMode = 1;
  g_batchDifferenceStep = 1;
  g_batchSaveKind = 1;
  Command(CMD_DIFFERENCE_PAINT);
  // Also stops when the window is gone, because the end of this job closes the program.
  for (int i = 0; i < 100 && platform::IsWindow(g_mainWindow) && g_backgroundJob != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    platform::headless::AdvanceClock(BACKGROUND_JOB_POLL_MS);
  }
  *slot = saved;
  EXPECT_EQ(events, (std::vector<std::string>{"save 1"}));
  EXPECT_EQ(g_batchSaveKind, 0);
  EXPECT_EQ(g_batchDifferenceStep, 0);
  EXPECT_FALSE(platform::IsWindow(g_mainWindow));  // WM_USER ended the program
}

}  // namespace
