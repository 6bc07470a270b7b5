#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/run_block.h"
#include "app/run_loop.h"
#include "app/run_step.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/fast_sweep.h"
#include "nc/nurbs_curve.h"
#include "run_fixture.h"

namespace {

struct ArcCase {
  int32_t motion;  // 2 G02, 3 G03
  double startRadius, endRadius;
};

// Arc steps against the circle: centre (5, 5), start direction +X, a
// quarter sweep, the radius changing linearly from start to end.
TEST_F(RunTest, RunStepArcStepsFollowTheCircle) {
  const ArcCase cases[] = {{3, 10.0, 10.0}, {2, 10.0, 10.0}, {3, 10.0, 12.0}};
  for (const ArcCase& c : cases) {
    g_nc.motionMode = c.motion;
    g_nc.planeAxis1 = 0;
    g_nc.planeAxis2 = 1;
    g_nc.planeNormalAxis = 2;
    g_nc.lengthOffsetMode = 0;
    g_nc.arcCentre[0] = g_nc.arcCentre[1] = 5.0;
    g_nc.arcCentre[2] = 0.0;
    g_nc.arcStartDirection[0] = 1.0;
    g_nc.arcStartDirection[1] = g_nc.arcStartDirection[2] = 0.0;
    g_nc.arcStartRadius = c.startRadius;
    g_nc.arcEndRadius = c.endRadius;
    g_nc.arcSweep = std::numbers::pi / 2;
    const double sign = c.motion == 2 ? -1.0 : 1.0;
    const double prev[3] = {5.0 + c.startRadius, 5.0, 3.0};
    const double end[3] = {5.0, 5.0 + sign * c.endRadius, 1.0};
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.prevMachinePos[a] = prev[a];
      g_nc.machinePos[a] = end[a];
      g_moveDelta[a] = end[a] - prev[a];
    }
    const int32_t n = 8;
    PlanMoveSteps(n, 20.0);
    EXPECT_DOUBLE_EQ(g_stepPlan.angleStep, sign * std::numbers::pi / 16);
    for (int32_t k = 1; k < n; ++k) {
      StepToolPosition(k, n);
      const double theta = sign * k * std::numbers::pi / 16;
      const double r = c.startRadius + (c.endRadius - c.startRadius) * k / n;
      EXPECT_NEAR(g_toolPosition[0], 5.0 + r * std::cos(theta), 1e-12) << c.motion << " k " << k;
      EXPECT_NEAR(g_toolPosition[1], 5.0 + r * std::sin(theta), 1e-12) << c.motion << " k " << k;
      EXPECT_NEAR(g_toolPosition[2], 3.0 - 2.0 * k / n, 1e-12);
    }
    StepToolPosition(n, n);
    EXPECT_EQ(g_toolPosition[1], end[1]);  // the last step lands exactly on the end
  }
}

TEST_F(RunTest, RunStepOptimisedStepsIndexArcsOnly) {
  WriteProgram("%\nG90 G00 Z40.\nX10. Y20.\nG01 Z15.5 F500.\nX15.\nG03 X25. I5. J0.\nG00 Z40.\nM30\n%\n");
  g_noDisplay = 1;
  g_optNc = 1;
  g_optCut = 0;  // the NC feed throughout
  g_cutData = 1;
  PlaceToolAbove();
  RunCommand(g_mainWindow, CMD_MACHINE_AND_OPTIMIZE, CMD_MACHINE_AND_OPTIMIZE, 0);
  // The line's steps are blocks of their own, the arc's steps one block.
  const std::string nc = ReadText(Path("OPTNC.NC"));
  EXPECT_NE(nc.find("\nX14000\nX15000\nG03X25000I5000\nG00Z40000\n"), std::string::npos) << nc;
  // The cut data numbers the steps within each move: one half circle of
  // radius 5 at pitch 1 for the arc.
  const std::string data = ReadText(Path("CUTDATA.TXT"));
  const int32_t arcSteps = static_cast<int32_t>(std::ceil(5.0 * std::numbers::pi));
  for (int32_t k = 1; k <= arcSteps; ++k) {
    char lead[16];
    std::snprintf(lead, sizeof lead, "\nN6(%04d)G03", k);
    EXPECT_NE(data.find(lead), std::string::npos) << k;
  }
  EXPECT_EQ(data.find("\nN6(0017)"), std::string::npos);
  EXPECT_NE(data.find("\nN5(0005)G01X15.000000Y20.000000Z15.500000F500(A"), std::string::npos);
  g_optNc = 0;
  g_cutData = 0;
}

// The paths run half a pitch off the node rows, so that no node lies exactly
// on the rim of the ball, where the sweep's closed footprint and the stamps'
// samples differ by the whole ball radius.
struct FastToolCase {
  int32_t tool;
  const char* program;
  double tolerance;  // 0: the same heights exactly
};

TEST_F(RunTest, FastRunMatchesTheNormalRunPerTool) {
  const FastToolCase cases[] = {
      {9, "G00 Z40.\nX-10. Y20.\nG01 Z15.5 F500.\nX50. Y22.\n", 0.0},       // RADIUS: stepped as normally
      {2, "G00 Z40.\nX-10. Y20.\nG01 Z15.5 F500.\nX50.\n", 0.1},            // level line: swept
      {1, "G00 Z40.\nX-10. Y20.5\nG01 Z15.5 F500.\nX50. Z12.\n", 0.1},       // sloped line, ball: swept
      {1, "G00 Z40.\nX10. Y20.5\nG01 Z15. F500.\nG18 G02 X30. Z15. I10. K0.\n", 0.5},  // ZX arc, ball: the stamps' sag
      // A ZX arc through the circle's extreme point along X: the sweep refuses it (-1),
      // and it is stepped exactly as the normal run steps it.
      {1, "G00 Z40.\nX20. Y20.5\nG01 Z15. F500.\nG18 G03 X20. Z35. I0. K10.\n", 0.0},
      {1, "G00 Z40.\nX20. Y20.5\nG01 Z15. F500.\nG18 G02 X20. Z35. I0. K10.\n", 0.0},
  };
  for (const FastToolCase& c : cases) {
    const std::string program = std::string("%\nG90\n") + c.program + "G00 Z40.\nM30\n%\n";
    WriteProgram(program);
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(c.tool);
    RunCommandToEnd(CMD_MACHINE_AND_SHOW);
    const std::vector<float> normal(g_workHeights, g_workHeights + g_workCellCount);
    EXPECT_GT(RemovedVolume(), 0.0) << c.tool;
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(c.tool);
    RunCommandToEnd(CMD_FAST_MACHINE_AND_SHOW);
    double worst = 0.0;
    for (uint64_t i = 0; i < g_workCellCount; ++i)
      worst = std::max(worst, std::abs(double(g_workHeights[i]) - normal[i]));
    EXPECT_LE(worst, c.tolerance) << c.tool << " " << c.program;
  }
  Mount(2);
}

TEST_F(RunTest, FastRunAfterAnOverloadReportsTooFastFeedAsAlarm6) {
  g_toolLimits[2] = ToolLimit{TOOL_LIMIT_LIMIT, {0.5f, 0.5f, 0.5f, 0.5f}};
  WriteProgram("%\nG90 G00 Z40.\nX-10. Y20.\nG01 Z15.5 F500.\nX50.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(LastAlarm(), "Too heavy Cutting. Tool was dameged.(General-Cut)");
  ASSERT_EQ(DefineBlockWork(), 1);
  Mount(2);
  g_interferenceCheck = 1;
  g_rapidFeedrate = 5000.0;
  WriteProgram("%\nG90 G00 Z40.\nX-10. Y20.\nG01 Z15.5 F500.\nX50. F6000.\nM30\n%\n");
  RunCommandToEnd(CMD_FAST_MACHINE_AND_SHOW);
  EXPECT_EQ(LastAlarm(), "RAPID Interference(Too fast Feedrate).");
  g_toolLimits[2] = ToolLimit{};
}

TEST_F(RunTest, RunLoopClosingTheWindowStopsTheKernelPool) {
  WriteProgram("%\nG90 G00 Z40.\nX10. Y10.\nM30\n%\n");
  g_threadNc = 3;
  AllocateCutWorkers();
  g_stopOption = 3;
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(g_running, 1);
  ASSERT_GT(g_cutBandCount, 0);
  platform::DestroyWindow(g_mainWindow);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(g_cutBandCount, 0);
  g_threadNc = 0;
}
}  // namespace

namespace {

// A cubic NURBS move of two spans with a repeated inner knot between them
// (empty spans): its control points lie evenly on a line 20 mm along +X, so
// the curve is that line.
TEST_F(RunTest, RunStepNurbsSpansSkipEmptySpansAndEndOnTheCurve) {
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
  ASSERT_TRUE(AllocateNurbsBuffers());
  g_nurbsOrder = 4;
  g_nurbsKnotCount = 11;
  g_nurbsControlPointCount = 7;
  for (int32_t i = 0; i < 11; ++i) g_nurbsKnots[i] = knots[i];
  for (int32_t i = 0; i < 7; ++i) {
    g_nurbsControlX[i] = 5.0 + 10.0 * i / 3.0;
    g_nurbsControlY[i] = 20.5;
    g_nurbsControlZ[i] = 15.5;
    g_nurbsWeights[i] = 1.0;
  }
  g_runMode = 3;
  g_nc = NcState{};
  g_nc.motionMode = 132;
  g_nc.moveStart[0] = 5.0;
  g_nc.moveStart[1] = 20.5;
  g_nc.moveStart[2] = 15.5;
  for (int32_t a = 0; a < 3; ++a) g_nc.machinePos[a] = g_nc.prevMachinePos[a] = g_toolPosition[a] = g_nc.moveStart[a];
  g_resumeStep = g_nurbsOrder - 1;
  g_sliceEnabled = 0;
  SetCutKernelGrid(g_workHeights, g_workAttributes, g_workLineNumbers, g_workNx, g_workNy, g_workLastIx,
                   g_workLastIy, g_workPitchSquared);
  EXPECT_EQ(RunNurbsSpans(g_mainWindow), PassFlow::Go);
  EXPECT_NEAR(g_toolPosition[0], 25.0, 1e-9);
  EXPECT_EQ(g_nc.motionMode, 0);
  EXPECT_NEAR(HeightAt(15, 20), 15.0, 0.5);
  EXPECT_NEAR(HeightAt(35, 20), 20.0, 1e-6);
  g_runMode = 0;
}

// What the run shows on the window while it cuts, counted as the flushes of
// window drawing (region redraws; path and tool display off, plus the one
// flush of the tool and tripod drawn at the run's end), and the final
// render of the run's end. The plunge at Z15.5 takes 10 steps, the last 6
// of them in the material (tip 0.5 below Z); the line X10 -> X30 20 steps,
// all cutting. The rapid line runs into the block and ends the run with an
// alarm at its first contact (a FAST run sweeps it whole and ends before
// its redraw: the final render shows it).
struct DisplayCase {
  uint32_t command;
  const char* program;
  int flushes;
};

// Long moves at cutting depth far beside the work, through it and past it
// (lines, diagonals, an arc over the work), and a rapid from far away into
// the work: the runs that jump over the steps out of the tool's reach (run
// mode 3, a hidden view, FAST without drawing) leave the same heights and
// alarms as the runs that draw, and so carry out, every step.
TEST_F(RunTest, RunStepStepsOutOfReachLeaveTheSameResults) {
  const char* const programs[] = {
      "%\nG90 G00 Z40.\nX-5000. Y20.\nG01 Z15.5 F500.\nX5000. Y25.\nY-4980.\nX-4980.\n"
      "G02 X5020. Y-4980. I5000. J0.\nG01 X-10. Y-10. Z15.\nX50. Y50.\nG00 Z40.\nM30\n%\n",
      "%\nG90 G00 Z40.\nX-5000. Y20.\nZ15.5\nX20.\nM30\n%\n",
  };
  struct Run {
    uint32_t command;
    int32_t noDisplay;
  };
  const Run drawn[] = {{CMD_REAL_MACHINING, 0}, {CMD_FAST_SKIP_MACHINING, 0}};
  const Run jumping[] = {{CMD_MACHINE_AND_SHOW, 0}, {CMD_REAL_MACHINING, 1}, {CMD_FAST_MACHINE_AND_SHOW, 0}};
  g_interferenceCheck = 1;
  for (const char* program : programs) {
    WriteProgram(program);
    auto run = [&](const Run& r) {
      ASSERT_EQ(DefineBlockWork(), 1);
      Mount(2);
      platform::headless::ClearRecords();
      g_noDisplay = r.noDisplay;
      RunCommandToEnd(r.command);
      g_noDisplay = 0;
      ASSERT_EQ(g_runMode, 0);
    };
    for (const Run& d : drawn) {
      run(d);
      const std::vector<float> heights(g_workHeights, g_workHeights + g_workCellCount);
      const std::vector<std::string> alarms = AlarmCaptions();
      EXPECT_GT(RemovedVolume(), 0.0);
      for (const Run& j : jumping) {
        if ((j.command == CMD_FAST_MACHINE_AND_SHOW) != (d.command == CMD_FAST_SKIP_MACHINING)) continue;
        SCOPED_TRACE(std::to_string(j.command) + " " + std::to_string(j.noDisplay) + " " + program);
        run(j);
        EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + g_workCellCount), heights);
        EXPECT_EQ(AlarmCaptions(), alarms);
      }
    }
  }
}

TEST_F(RunTest, RunStepDisplayFollowsTheRunMode) {
  const char* const cut = "%\nG90 G00 Z40.\nX10. Y20.\nZ25.\nG01 Z15.5 F500.\nX30.\nG00 Z25.\nM30\n%\n";
  const char* const rapid = "%\nG90 G00 Z40.\nX-10. Y20.\nG01 Z15.5 F500.\nG00 X30.\nM30\n%\n";
  const DisplayCase cases[] = {
      {CMD_REAL_MACHINING, cut, 27},        {CMD_SKIP_MACHINING, cut, 3},
      {CMD_MACHINE_AND_SHOW, cut, 1},       {CMD_FAST_SKIP_MACHINING, cut, 3},
      {CMD_FAST_MACHINE_AND_SHOW, cut, 1},  {CMD_REAL_MACHINING, rapid, 2},
      {CMD_SKIP_MACHINING, rapid, 3},       {CMD_MACHINE_AND_SHOW, rapid, 1},
      {CMD_FAST_SKIP_MACHINING, rapid, 2},  {CMD_FAST_MACHINE_AND_SHOW, rapid, 1},
  };
  g_toolDisplay = 0;
  g_showPathWhileCutting = 0;
  g_interferenceCheck = 1;
  for (const DisplayCase& c : cases) {
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(2);
    WriteProgram(c.program);
    const int flushes = platform::headless::FlushRequestCount(g_mainWindow);
    const int presents = platform::headless::PresentCount(g_mainWindow);
    const size_t alarms = AlarmCaptions().size();
    RunCommandToEnd(c.command);
    ASSERT_EQ(g_runMode, 0);
    EXPECT_EQ(platform::headless::FlushRequestCount(g_mainWindow) - flushes, c.flushes)
        << c.command << (c.program == cut ? " cut" : " rapid");
    EXPECT_GT(platform::headless::PresentCount(g_mainWindow), presents) << c.command;  // the final render
    if (c.program == cut) EXPECT_NEAR(HeightAt(20, 20), 15.0, 0.5) << c.command;
    else EXPECT_EQ(AlarmCaptions().size(), alarms + 1) << c.command;
  }
}

}  // namespace
