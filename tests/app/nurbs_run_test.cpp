// A NURBS group cut by the run: span by span along the curve, ending at its
// last control point; a span beyond the bound of a move ends the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc/nurbs_curve.h"
#include "run_fixture.h"

namespace {

using NcNurbsRun = RunTest;

// An order-2 group is the polyline (5, 20) - (35, 20) - (35, 35) at Z 15:
// the work is cut as by G01 moves through the same points, and the run ends
// at the last control point.
TEST_F(NcNurbsRun, CutsTheGroupSpanBySpanToItsLastPoint) {
  const std::string start = "%\nG90 G00 Z40.\nX5. Y20.\nG01 Z15. F500.\n";
  const double cells[][2] = {{5, 20}, {20, 20}, {35, 28}, {20, 32}, {35, 35}, {20, 14}};
  WriteProgram(start + "X35.\nY35.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  std::vector<float> lines;
  for (const auto& c : cells) lines.push_back(HeightAt(c[0], c[1]));
  ASSERT_LT(lines[1], 20.0f) << "the lines cut";
  ASSERT_EQ(lines[3], 20.0f) << "inside the corner, beyond the tool";
  const std::string group = "G06.2 P2 K0. X5. Y20. Z15.\nK0. X35.\nK1. Y35.\nK2.\nK2.\nM30\n%\n";
  for (uint32_t command : {CMD_MACHINE_AND_SHOW, CMD_FAST_MACHINE_AND_SHOW}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(2);
    WriteProgram(start + group);
    RunCommandToEnd(command);
    EXPECT_EQ(g_runMode, 0);
    EXPECT_EQ(g_nc.ncError, 0);
    EXPECT_EQ(LastAlarm(), "");
    EXPECT_NEAR(g_toolPosition[0], 35.0, 1e-9);
    EXPECT_NEAR(g_toolPosition[1], 35.0, 1e-9);
    EXPECT_NEAR(g_toolPosition[2], 15.0, 1e-9);
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(HeightAt(cells[k][0], cells[k][1]), lines[k]) << k;
    EXPECT_EQ(g_nurbsBuffersAllocated, 0) << "freed when the run finished";
  }
}

TEST_F(NcNurbsRun, SpanBeyondTheBoundEndsTheRunAtTheGroupsLine) {
  WriteProgram("%\nG90 G00 Z40.\nG06.2 P2 K0. X0.\nK0. X900000.\nK1. X-900000.\nK2.\nK2.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_nc.ncError, NC_ERROR_MOVE_RANGE);
  EXPECT_EQ(LastAlarm(), "Move Out of Range!(7Line)");
}

}  // namespace
