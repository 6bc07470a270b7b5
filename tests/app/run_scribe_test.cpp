// Runs of the scribing (KEGAKI) and RADIUS tools on the headless program:
// tool 9 is RADIUS 20, 5, 3 (pen 9), tool 10 KEGAKI 6, 0.2 (pen 10).
#include <gtest/gtest.h>

#include "config/cell_attributes.h"
#include "run_fixture.h"

namespace {

constexpr int32_t RADIUS_TOOL = 9;
constexpr int32_t KEGAKI_TOOL = 10;

// A general tool's cut that ends at the tool change: a scribing tool's G00
// after it reports nothing cut, so the run ends without a G00 alarm.
TEST_F(RunTest, RunScribeRapidAfterAGeneralCutRaisesNoAlarm) {
  WriteProgram("%\nG90 G00 Z40.\nX10. Y10.\nG01 Z15. F500.\nX30.\nT10 M06\nG00 X20. Y30.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_activeToolNo, KEGAKI_TOOL);
  EXPECT_LT(HeightAt(20, 10), 20.0f);
  EXPECT_TRUE(AlarmCaptions().empty()) << LastAlarm();
}

// The scribed line lies at the block's top minus the depth 0.2 whatever Z
// the program moves the tool at; beyond the radius 3 the work stays.
TEST_F(RunTest, RunScribeLinesLieAtTopMinusDepthAtAnyZ) {
  for (const char* z : {"30.", "20.", "5."}) {
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(KEGAKI_TOOL);
    WriteProgram(std::string("%\nG90 G00 Z40.\nX10. Y20.\nG01 Z") + z + " F500.\nX30.\nG00 Z40.\nM30\n%\n");
    RunCommandToEnd(CMD_MACHINE_AND_SHOW);
    for (double x : {10.0, 20.0, 30.0}) {
      EXPECT_EQ(HeightAt(x, 20), 19.8f) << z << " x " << x;
      EXPECT_EQ(HeightAt(x, 22), 19.8f) << z << " x " << x;
      EXPECT_EQ(HeightAt(x, 23), 20.0f) << z << " x " << x;
    }
    EXPECT_EQ(HeightAt(35, 20), 20.0f) << z;
    EXPECT_TRUE(AlarmCaptions().empty()) << LastAlarm();
  }
  Mount(2);
}

// A FAST run steps both tools as the normal run does: the same heights, and
// every changed node holds the pen code alone.
TEST_F(RunTest, RunScribeFastRunsGiveTheNormalHeights) {
  const char* program = "%\nG90 G00 Z40.\nX-10. Y20.\nG01 Z17.5 F500.\nX15. Y24.\nX30.\nG00 Z40.\nM30\n%\n";
  for (int32_t tool : {RADIUS_TOOL, KEGAKI_TOOL}) {
    WriteProgram(program);
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(tool);
    RunCommandToEnd(CMD_MACHINE_AND_SHOW);
    const std::vector<float> normal(g_workHeights, g_workHeights + g_workCellCount);
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(tool);
    RunCommandToEnd(CMD_FAST_MACHINE_AND_SHOW);
    int32_t changed = 0;
    for (uint64_t i = 0; i < g_workCellCount; ++i) {
      ASSERT_EQ(g_workHeights[i], normal[i]) << tool << " node " << i;
      if (g_workHeights[i] == 20.0f) continue;
      ++changed;
      ASSERT_EQ(g_workAttributes[i], g_penCode) << tool << " node " << i;
    }
    EXPECT_GT(changed, 0) << tool;
  }
  Mount(2);
}

}  // namespace
