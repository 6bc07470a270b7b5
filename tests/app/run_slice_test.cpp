#include <gtest/gtest.h>

#include "app/run_slices.h"
#include "app/main_window.h"
#include "app/mouse_state.h"
#include "run_fixture.h"

namespace {

// One long cutting line along X at Y 20 from X -30 to X 70: 100 steps at move pitch 1.
const char* const LONG_LINE = "%\nG90 G00 Z40.\nX-30. Y20.\nG01 Z15.5 F500.\nX70.\nG00 Z40.\nM30\n%\n";

// Starts the program with single block, stops before the cutting line's
// block, waits `pauseMs`, and continues non-stop.
void PauseBeforeTheLineAndContinue(uint32_t pauseMs, uint32_t id = CMD_MACHINE_AND_SHOW) {
  g_stopOption = 3;
  platform::PostMessage(g_mainWindow, platform::MsgCommand, id, 0);
  platform::headless::RunUntilIdle();
  for (int block = 0; block < 10 && std::string(g_currentNcText) != "X70."; ++block) {
    platform::PostMessage(g_mainWindow, platform::MsgCommand, id, 0);
    platform::headless::RunUntilIdle();
  }
  ASSERT_EQ(std::string(g_currentNcText), "X70.");
  g_stopOption = 0;
  platform::headless::AdvanceClock(pauseMs);
  platform::PostMessage(g_mainWindow, platform::MsgCommand, id, 0);
  platform::headless::RunUntilIdle();
}

TEST_F(RunTest, RunSliceAfterAPauseTheFirstTestYieldsAtOnce) {
  WriteProgram(LONG_LINE);
  ASSERT_NO_FATAL_FAILURE(PauseBeforeTheLineAndContinue(3000));
  // The slice start was not taken again: the first step yields, the move prepared.
  EXPECT_EQ(g_running, 1);
  EXPECT_EQ(g_runInterrupted, 1);
  EXPECT_EQ(g_resumeLoop, RESUME_STEP_LOOP);
  EXPECT_EQ(g_resumeStep, 1);
  EXPECT_EQ(g_stepPlan.count, 100);
  EXPECT_NEAR(HeightAt(0, 20), 20.0, 1e-6);
  // The run timer continues it and the line is cut from its first step.
  for (int i = 0; i < 100 && g_runMode != 0; ++i) platform::headless::AdvanceClock(10);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_NEAR(HeightAt(0, 20), 15.0, 0.5);
  EXPECT_NEAR(HeightAt(39, 20), 15.0, 0.5);
}

TEST_F(RunTest, RunSliceContinuationStartsAtTheRecordedStep) {
  WriteProgram(LONG_LINE);
  ASSERT_NO_FATAL_FAILURE(PauseBeforeTheLineAndContinue(3000));
  ASSERT_EQ(g_resumeStep, 1);
  // As if the slice had ended before step 37: steps 1..36 done, the tool at step 36.
  g_resumeStep = 37;
  g_toolPosition[0] = -30.0 + 36.0;
  for (int i = 0; i < 100 && g_runMode != 0; ++i) platform::headless::AdvanceClock(10);
  EXPECT_EQ(g_runMode, 0);
  // Step 37 (X 7) sweeps from step 36's position (X 6) on: what lies behind
  // it is left to the steps that were not carried out.
  EXPECT_NEAR(HeightAt(0, 20), 20.0, 1e-6);
  EXPECT_NEAR(HeightAt(2, 20), 20.0, 1e-6);
  EXPECT_NEAR(HeightAt(8, 20), 15.0, 0.5);
  EXPECT_NEAR(HeightAt(39, 20), 15.0, 0.5);
}

TEST_F(RunTest, RunSliceStopKeyMidMoveResumesThereAndPausesBeforeTheNextBlock) {
  WriteProgram(LONG_LINE);
  ASSERT_NO_FATAL_FAILURE(PauseBeforeTheLineAndContinue(3000));
  ASSERT_EQ(g_runInterrupted, 1);
  uint32_t timer = TIMER_RUN;
  PauseRun(g_mainWindow, &timer);  // the STOP key on the yielded run
  ASSERT_EQ(g_runInterrupted, 0);
  ASSERT_EQ(g_running, 1);
  ResumeRun(g_mainWindow, TIMER_RUN, TIMER_VIEW_SPIN);  // G
  platform::headless::RunUntilIdle();
  // The move was completed from its recorded step, then the run paused before "G00 Z40.".
  EXPECT_NEAR(HeightAt(0, 20), 15.0, 0.5);
  EXPECT_EQ(g_running, 1);
  EXPECT_EQ(g_runInterrupted, 0);
  EXPECT_EQ(std::string(g_currentNcText), "G00 Z40.");
  EXPECT_NE(g_runMode, 0);
}

TEST_F(RunTest, RunSliceLengthsFollowUserActivity) {
  g_runMode = 3;
  g_running = 1;
  struct { int32_t ticks; int32_t active; int32_t length; int32_t ticksAfter; } cases[] = {
      {0, 200, 1000, 0}, {30, 200, 200, 29}, {1, 500, 500, 0}};
  for (const auto& c : cases) {
    g_runInterrupted = 1;
    g_userActiveTicks = c.ticks;
    g_sliceLengthActive = c.active;
    OnRunTimer(g_mainWindow);
    EXPECT_EQ(g_sliceLength, c.length);
    EXPECT_EQ(g_userActiveTicks, c.ticksAfter);
  }
  // A drag defers the continuation: the timer message is ignored.
  g_runInterrupted = 1;
  g_stopAtNextBlock = 1;
  g_viewDragging = 1;
  OnRunTimer(g_mainWindow);
  EXPECT_EQ(g_stopAtNextBlock, 1);
  g_viewDragging = 0;
  OnRunTimer(g_mainWindow);
  EXPECT_EQ(g_stopAtNextBlock, 0);
  g_running = g_runInterrupted = 0;
  g_runMode = 0;
  platform::headless::RunUntilIdle();
}

TEST_F(RunTest, RunSliceActivationGivesThirtyShortSlices) {
  platform::headless::Activate(g_mainWindow);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(g_userActiveTicks, 30);
}

TEST_F(RunTest, FastRunTestsTheSliceBeforeTheMove) {
  WriteProgram(LONG_LINE);
  ASSERT_NO_FATAL_FAILURE(PauseBeforeTheLineAndContinue(3000, CMD_FAST_MACHINE_AND_SHOW));
  // The FAST run yields before the move, not at its first step.
  EXPECT_EQ(g_runInterrupted, 1);
  EXPECT_EQ(g_resumeLoop, RESUME_MOVE_DISPLAY);
  EXPECT_NEAR(HeightAt(20, 20), 20.0, 1e-6);
  for (int i = 0; i < 100 && g_runMode != 0; ++i) platform::headless::AdvanceClock(10);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_NEAR(HeightAt(20, 20), 15.0, 0.5);
}

TEST_F(RunTest, FastRunModesTwoAndThreeCutTheSame) {
  WriteProgram(LONG_LINE);
  RunCommandToEnd(CMD_FAST_MACHINE_AND_SHOW);
  const std::vector<float> mode3(g_workHeights, g_workHeights + g_workCellCount);
  EXPECT_NEAR(HeightAt(20, 20), 15.0, 0.5);
  ASSERT_EQ(DefineBlockWork(), 1);
  Mount(2);
  RunCommandToEnd(CMD_FAST_SKIP_MACHINING);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + g_workCellCount), mode3);
}

}  // namespace
