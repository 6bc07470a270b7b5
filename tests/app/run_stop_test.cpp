/*
 * Drives whole runs by posting CMD_MACHINE_AND_SHOW and checks where they pause, how they go on
 * and how they end. Posting the same command again continues a paused run, and a pause shows as
 * g_runMode still nonzero with g_running at 1. Between these tests stand checks of MoveStepCount
 * and ChooseFastTreatment, which are called directly on hand-set globals with no program running.
 * All of this state is global, so the tests that change the tool kind mount tool 2 again at their
 * end.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/fast_run.h"
#include "app/run_block.h"
#include "config/log.h"
#include "run_fixture.h"

namespace {

// The program's first move, then the line under test, then one more move.
std::string ProgramWith(const std::string& line) {
  // With a move on each side, a pause at the tested line can be told from the start and from the
  // end of the run.
  return "%\nG90 G00 Z40.\nX10. Y10.\n" + line + "\nX20.\nM30\n%\n";
}

struct StopCase {
  int32_t option;
  const char* line;
  bool stops;
};

TEST_F(RunTest, RunStopOptionsPauseBeforeTheirBlocks) {
  // Option 1 stops at M00 when it is the last M code of the line, so "M03 M00" pauses and "M00
  // M03" does not. A code inside brackets is a comment and does not count. Option 2 takes M01 or
  // its short form M1, and option 0 passes M00 by.
  const StopCase cases[] = {
      {1, "M03 M00", true}, {1, "M00 M03", false}, {1, "X11. (M0)", false}, {1, "M01", false},
      {2, "M01", true},     {2, "M1", true},       {0, "M00", false},
  };
  for (const StopCase& c : cases) {
    WriteProgram(ProgramWith(c.line));
    g_stopOption = c.option;
    g_runSeamCalls = RunSeamCalls{};
    Post(CMD_MACHINE_AND_SHOW);
    // A nonzero g_runMode alone would also fit a run that has merely yielded between time slices;
    // g_runInterrupted at 0 rules that out.
    const bool paused = g_runMode != 0 && g_running == 1 && g_runInterrupted == 0;
    EXPECT_EQ(paused, c.stops) << c.option << " " << c.line;
    if (paused) {
      EXPECT_EQ(std::string(g_currentNcText), c.line);
    }
    // Cleared before the continuation so that the rest of the program runs without a further stop.
    g_stopOption = 0;
    if (paused) Post(CMD_MACHINE_AND_SHOW);
    // The limit of 100 ticks turns a run that never ends into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 100 && g_runMode != 0; ++i) platform::headless::AdvanceClock(10);
    EXPECT_EQ(g_runMode, 0) << c.line;
  }
}

TEST_F(RunTest, RunStopSingleBlockRunsOneBlockPerContinuation) {
  WriteProgram(ProgramWith("X15."));
  g_stopOption = 3;
  Post(CMD_MACHINE_AND_SHOW);
  int32_t pauses = 0;
  while (g_runMode != 0 && pauses < 20) {
    ASSERT_EQ(g_running, 1);
    ++pauses;
    Post(CMD_MACHINE_AND_SHOW);
  }
  EXPECT_EQ(g_runMode, 0);
  // The program has five blocks between its % lines: G90 G00 Z40., X10. Y10., X15., X20. and M30.
  EXPECT_GE(pauses, 5);  // every line of the program paused once
}

TEST_F(RunTest, RunStopWithoutDisplayRunsToItsEndAndLogsOnce) {
  WriteProgram(ProgramWith("M00") + "");
  // Without display a stop would leave nobody to continue it, so one post must reach the end
  // although option 3 asks for a pause at every block.
  g_noDisplay = 1;
  g_batchStep = 5;
  g_stopOption = 3;
  Post(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_ignoredStopLogged, 1);
  EXPECT_EQ(g_running, 0);
  CloseLogFile();
}

TEST_F(RunTest, RunStopOptionCommandSetsTheOption) {
  // The option is the distance of the command from the base: base + 2 selects 2, the base itself
  // 0.
  Post(CMD_STOP_OPTION_BASE + 2);
  EXPECT_EQ(g_stopOption, 2);
  Post(CMD_STOP_OPTION_BASE);
  EXPECT_EQ(g_stopOption, 0);
}

// ---- Step counts of the block loop

TEST_F(RunTest, RunBlockStepCountSaturatesAndKeepsTheKegakiRule) {
  g_movePitch = 1.0;
  EXPECT_EQ(MoveStepCount(10.0, true), 10);
  // A move shorter than the pitch still takes one step, and a zero pitch gives one step as well.
  EXPECT_EQ(MoveStepCount(0.2, true), 1);
  g_movePitch = 0.0;
  EXPECT_EQ(MoveStepCount(10.0, true), 1);
  g_movePitch = 1e-300;
  // 10 / 1e-300 is far beyond int32_t, so the count is held at the largest value.
  EXPECT_EQ(MoveStepCount(10.0, true), std::numeric_limits<int32_t>::max());
  g_movePitch = 1.0;
  g_currentToolKind = TOOL_KIND_KEGAKI;
  g_currentTool.dims[0] = 0.5;
  // With dims[0] at 0.5 the step is 0.25 instead of the pitch of 1.0, so 10 / 0.25 = 40. A false
  // second argument or a zero dimension falls back to the pitch and gives 10.
  EXPECT_EQ(MoveStepCount(10.0, true), 40);
  EXPECT_EQ(MoveStepCount(10.0, false), 10);
  g_currentTool.dims[0] = 0.0;
  EXPECT_EQ(MoveStepCount(10.0, true), 10);
  Mount(2);
}

// ---- The FAST decision table

struct FastCase {
  int32_t kind;
  int32_t motion;
  int32_t plane;
  double startZ, endZ;
  int32_t pureZ;
  FastTreatment expected;
};

TEST_F(RunTest, FastRunDecisionTable) {
  const FastCase cases[] = {
      {TOOL_KIND_FLAT, 1, 17, 5.0, 5.0, 0, FastTreatment::Sweep},   // level line
      {TOOL_KIND_FLAT, 1, 17, 5.0, 3.0, 1, FastTreatment::Step},    // pure-Z plunge
      {TOOL_KIND_FLAT, 1, 17, 5.0, 3.0, 0, FastTreatment::Step},    // sloped line, flat tool
      {TOOL_KIND_BALL, 1, 17, 5.0, 3.0, 0, FastTreatment::Sweep},   // sloped line, ball
      {TOOL_KIND_FLAT, 2, 17, 5.0, 5.0, 0, FastTreatment::Sweep},   // XY arc
      {TOOL_KIND_FLAT, 2, 17, 5.0, 3.0, 0, FastTreatment::Step},    // helix
      {TOOL_KIND_FLAT, 3, 18, 5.0, 5.0, 0, FastTreatment::Step},    // ZX arc, flat tool
      {TOOL_KIND_BALL, 3, 18, 5.0, 5.0, 0, FastTreatment::Sweep},   // ZX arc, ball (the sweep may refuse)
      {TOOL_KIND_KEGAKI, 1, 17, 5.0, 5.0, 0, FastTreatment::Step},  // refused for the tool kind
      {TOOL_KIND_RADIUS, 2, 17, 5.0, 5.0, 0, FastTreatment::Step},
  };
  for (const FastCase& c : cases) {
    g_currentToolKind = c.kind;
    g_nc.motionMode = c.motion;
    g_nc.planeCode = c.plane;
    g_nc.planeNormalAxis = c.plane == 17 ? 2 : 1;
    g_nc.prevMachinePos[0] = 0.0;
    g_nc.prevMachinePos[1] = 0.0;
    g_nc.prevMachinePos[2] = c.startZ;
    // Pure-Z rows keep X at 0, so that start and end differ in Z alone; the other rows travel 10
    // along X.
    g_nc.machinePos[0] = c.pureZ != 0 ? 0.0 : 10.0;
    g_nc.machinePos[1] = 0.0;
    g_nc.machinePos[2] = c.endZ;
    g_rapidMoveHasZ = c.pureZ;
    EXPECT_EQ(ChooseFastTreatment(), c.expected) << c.kind << " G0" << c.motion << " G" << c.plane;
  }
  Mount(2);
}

TEST_F(RunTest, FastRunMatchesTheNormalRun) {
  const std::string pocket =
      "%\nG90 G00 Z40.\nX10. Y10.\nZ25.\nG01 Z15.5 F500.\nX30.\nY30.\nX10.\nY10.\nG00 Z25.\nM30\n%\n";
  WriteProgram(pocket);
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  const std::vector<float> normal(g_workHeights, g_workHeights + g_workCellCount);
  // The first run has cut the block, so the second needs a fresh one, or it would compare the same
  // heights with themselves.
  ASSERT_EQ(DefineBlockWork(), 1);
  Mount(2);
  g_overloadAlarm = 1;  // left over from an earlier run: cleared by the start
  RunCommandToEnd(CMD_FAST_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_fastMode, 0);
  EXPECT_EQ(g_overloadAlarm, 0);
  EXPECT_TRUE(AlarmCaptions().empty());
  double worst = 0.0;
  for (uint64_t i = 0; i < g_workCellCount; ++i) worst = std::max(worst, std::abs(double(g_workHeights[i]) - normal[i]));
  EXPECT_LT(worst, 0.5);
}

}  // namespace

namespace {

TEST_F(RunTest, RunStopPausedRunBlinksAndRoutesItsKeys) {
  WriteProgram(ProgramWith("M00"));
  g_stopOption = 3;
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(g_running, 1);
  ASSERT_EQ(g_waitingForGo, 1);
  platform::headless::AdvanceClock(500);
  EXPECT_EQ(g_waitingForGo, 0);
  platform::headless::AdvanceClock(500);
  EXPECT_EQ(g_waitingForGo, 1);
  // G on the paused run resumes it: one more block, then the next pause.
  const int32_t line = g_currentNcLineNo;
  GoOrStopRun(g_mainWindow, true);
  platform::headless::RunUntilIdle();
  EXPECT_GT(g_currentNcLineNo, line);
  ASSERT_EQ(g_running, 1);
  // The abort key while paused aborts: no end of the run by the user.
  for (double& v : g_stopToolPosition) v = -1.0;
  // Unlike a run that has yielded, a paused one is dropped without recording its stop position, so
  // the -1 markers must survive.
  AbortOrFinishRun(g_mainWindow);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_running, 0);
  EXPECT_EQ(g_stopToolPosition[0], -1.0);
}

TEST_F(RunTest, RunStopAbortWhileYieldedFinishesByTheUser) {
  WriteProgram(ProgramWith("X15."));
  g_stopOption = 3;
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(g_running, 1);
  // This flag is what separates the case from the paused run above: the same call now overwrites
  // the -1 markers.
  g_runInterrupted = 1;  // as after a slice end
  for (double& v : g_stopToolPosition) v = -1.0;
  AbortOrFinishRun(g_mainWindow);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_NE(g_stopToolPosition[0], -1.0);  // the end by the user records where it stopped
}

}  // namespace
