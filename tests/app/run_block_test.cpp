#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "app/run_block.h"
#include "app/run_loop.h"
#include "app/run_tool_change.h"
#include "config/machine_table.h"
#include "run_fixture.h"

namespace {

// ---- Tool changes

struct ToolChangeCase {
  int32_t atc;
  int32_t mCode;
  int32_t tWord;
  int32_t plugin;
  int32_t active, selected, pending;  // after the change, from tool 2 in use and 1 selected, T5 pending
};

TEST_F(RunTest, RunBlockToolChangeTable) {
  const ToolChangeCase cases[] = {
      {ATC_TYPE_DIRECT, -1, 5, -1, 5, 5, 0},  // DIRECT mounts T
      {ATC_TYPE_WAIT, 6, 5, -1, 5, 5, 0},     // WAIT with M06 mounts T
      {ATC_TYPE_WAIT, -1, 5, -1, 2, 5, 5},    // WAIT without M06 preselects
      {ATC_TYPE_WAIT, -1, 5, 0, 5, 5, 0},     // ... but a reader plug-in mounts
      {ATC_TYPE_WAIT2, 6, 5, -1, 1, 5, 5},    // WAIT2, M06 and a T word: the selected tool, then T selected
      {ATC_TYPE_WAIT2, 6, 0, -1, 5, 5, 0},    // WAIT2, M06 without a T word mounts T
  };
  for (const ToolChangeCase& c : cases) {
    Mount(2);
    g_selectedToolNo = 1;
    g_atcType = c.atc;
    g_nc.mCode = c.mCode;
    g_nc.tWord = c.tWord;
    g_nc.tNumber = 5;
    g_nc.activeReadPlugin = c.plugin;
    ChangeToolForMove();
    EXPECT_EQ(g_activeToolNo, c.active) << c.atc << " M" << c.mCode << " T" << c.tWord << " " << c.plugin;
    EXPECT_EQ(g_selectedToolNo, c.selected) << c.atc << " M" << c.mCode << " T" << c.tWord << " " << c.plugin;
    EXPECT_EQ(g_nc.tNumber, c.pending) << c.atc << " M" << c.mCode << " T" << c.tWord << " " << c.plugin;
  }
  g_nc.activeReadPlugin = -1;
  // An undefined tool only clears the pending T.
  Mount(2);
  g_atcType = ATC_TYPE_DIRECT;
  g_nc.tNumber = 99;
  ChangeToolForMove();
  EXPECT_EQ(g_activeToolNo, 2);
  EXPECT_EQ(g_nc.tNumber, 0);
  g_atcType = ATC_TYPE_DIRECT;
}

TEST_F(RunTest, RunBlockToolTipPathTakesOnlyADeclaredReaderColour) {
  g_nc.activeReadPlugin = 1;
  g_readPluginPathColorCounts[1] = 2;
  g_readPluginPathPens[1][1] = g_cutPathPen;
  struct Case {
    int32_t colour;
    platform::Pen* solid;
  };
  for (const Case& c : {Case{1, g_cutPathPen}, Case{2, g_topPathPen}, Case{9, g_topPathPen}, Case{-1, g_topPathPen}}) {
    g_nc.pluginRecordExtra[0] = c.colour;
    EXPECT_EQ(ToolTipPathPens().solid, c.solid) << "colour " << c.colour;
  }
  g_nc.activeReadPlugin = -1;
  g_nc.pluginRecordExtra[0] = 1;
  EXPECT_EQ(ToolTipPathPens().solid, g_topPathPen) << "a text program";
  g_readPluginPathPens[1][1] = nullptr;
  g_readPluginPathColorCounts[1] = 0;
}

TEST_F(RunTest, RunBlockOptimisedNcGetsTheBlockWordsFirst) {
  WriteProgram("%\nG90 G00 Z40.\nT2 M6 S1200\nX10.\nM30\n%\n");
  g_optNc = 1;
  g_noDisplay = 1;  // no optimisation dialog
  PlaceToolAbove();
  RunCommand(g_mainWindow, CMD_MACHINE_AND_OPTIMIZE, CMD_MACHINE_AND_OPTIMIZE, 0);
  for (int i = 0; i < 100 && g_runMode != 0; ++i) platform::headless::AdvanceClock(10);
  // The rapid before each word line is written out first: from where the
  // program has not yet placed the tool, over the work, to X0 Y0, up; then across.
  EXPECT_EQ(ReadText(Path("OPTNC.NC")), "%\nG00Z23500\nX0Y0\nZ40000\nT02M06S1200\nG00X10000\nM30\n%\n");
  g_optNc = 0;
}

// ---- Moves that cut and moves that do not

struct MoveCase {
  const char* name;
  const char* program;
  bool cuts;
  const char* alarm;  // the alarm reported at the end, "" none
};

TEST_F(RunTest, RunBlockMoveTable) {
  const MoveCase cases[] = {
      {"Z down", "G00 Z40.\nX10. Y10.\nG01 Z15.5 F500.\n", true, ""},
      {"Z up after it", "G00 Z40.\nX10. Y10.\nG01 Z15.5 F500.\nZ40.\n", true, ""},
      {"zero length", "G00 Z40.\nX10. Y10.\nG01 X10. Y10. F500.\n", false, ""},
      {"above the top", "G00 Z40.\nG01 X30. Y30. F500.\n", false, ""},
      {"G92", "G00 Z40.\nX10. Y10.\nG92 X10. Y10. Z15.\n", false, ""},
      {"rapid into the work", "G00 Z40.\nX10. Y10.\nZ15.5\n", true, "The tool was dameged. (G00 interference)"},
  };
  for (const MoveCase& c : cases) {
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(2);
    platform::headless::ClearRecords();
    WriteProgram(std::string("%\nG90\n") + c.program + "M30\n%\n");
    g_interferenceCheck = 1;
    RunCommandToEnd(CMD_MACHINE_AND_SHOW);
    EXPECT_EQ(RemovedVolume() > 0.0, c.cuts) << c.name;
    EXPECT_EQ(LastAlarm(), c.alarm) << c.name;
  }
  // With IGNORE G00 the rapid into the work is passed over.
  ASSERT_EQ(DefineBlockWork(), 1);
  platform::headless::ClearRecords();
  g_ignoreG00 = 1;
  WriteProgram("%\nG90\nG00 Z40.\nX10. Y10.\nZ15.5\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(RemovedVolume(), 0.0);
  EXPECT_TRUE(AlarmCaptions().empty());
  g_ignoreG00 = 0;
}

// ---- Moves out of range

// A move that is not finite or leaves the range of 10^6 mm, and a work whose
// origin is not a number, end every kind of run at that move with the NC
// error naming its line.
TEST_F(RunTest, RunBlockMoveOutOfRangeEndsTheRunAtItsLine) {
  const std::string tenTo400 = "1" + std::string(400, '0');
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string program;
    double workOriginX;
    const char* alarm;
  } cases[] = {
      {"%\nG90 G00 Z40.\nX10. Y10.\nG01 Z15.5 F500.\nX" + tenTo400 + "\nM30\n%\n", 0.0, "Move Out of Range!(5Line)"},
      {"%\nG90 G00 Z40.\nX10. Y10.\nG01 Z15.5 F500.\nG91 X900000.\nX900000.\nM30\n%\n", 0.0,
       "Move Out of Range!(6Line)"},
      {"%\nG90 G00 Z40.\nX10. Y10.\nM30\n%\n", nan, "Move Out of Range!(2Line)"},
      {"%\nG90 G00 Z40.\nX10. Y10.\nM30\n%\n", inf, "Move Out of Range!(2Line)"},
  };
  for (uint32_t command : {CMD_MACHINE_AND_SHOW, CMD_REAL_MACHINING, CMD_FAST_MACHINE_AND_SHOW}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(command) + " " + c.alarm + " " + std::to_string(c.workOriginX));
      ASSERT_EQ(DefineBlockWork(), 1);
      Mount(2);
      g_workOrigin[0] = c.workOriginX;
      platform::headless::ClearRecords();
      WriteProgram(c.program);
      RunCommandToEnd(command);
      EXPECT_EQ(g_runMode, 0);
      EXPECT_EQ(g_nc.ncError, NC_ERROR_MOVE_RANGE);
      EXPECT_EQ(LastAlarm(), c.alarm);
    }
  }
}

// ---- Tool limits

TEST_F(RunTest, RunStepLimitEndsTheRunAtTheContactWithAlarm7) {
  g_toolLimits[2] = ToolLimit{TOOL_LIMIT_LIMIT, {0.5f, 0.5f, 0.5f, 0.5f}};
  WriteProgram("%\nG90 G00 Z40.\nX-10. Y20.\nG01 Z15.5 F500.\nX50.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(LastAlarm(), "Too heavy Cutting. Tool was dameged.(General-Cut)");
  EXPECT_EQ(g_contactToolNo, 2);
  EXPECT_GT(g_contactPosition[0], -10.0);
  EXPECT_LT(g_contactPosition[0], 0.0);  // the first step that cut into the block's edge
  EXPECT_NEAR(HeightAt(35, 20), 20.0, 1e-6);
  g_toolLimits[2] = ToolLimit{};
}

TEST_F(RunTest, RunStepLimitsPWritesItsLinesAndGoesOn) {
  g_toolLimits[2] = ToolLimit{TOOL_LIMIT_LIMITS_P, {1.0f, 1.0f, 1.0f, 1.0f}};
  WriteProgram("%\nG90 G00 Z40.\nX-10. Y20.\nG01 Z15.5 F500.\nX50.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_TRUE(AlarmCaptions().empty());
  EXPECT_NEAR(HeightAt(35, 20), 15.0, 0.5);
  const std::string text = ReadText(Path("limitsp.txt"));
  ASSERT_FALSE(text.empty());
  // The first line: the NC line, the step's position and the compared value, then the direction.
  EXPECT_EQ(text.rfind("5:X-", 0), 0u) << text;
  EXPECT_NE(text.find("Y20.000000Z15.500000:"), std::string::npos) << text;
  // Every line in the record form, each compared value above the limit.
  const std::regex record(R"((\d+):X(-?\d+\.\d{6})Y20\.000000Z15\.500000:(\d+\.\d{6})\((V|U|D|A)\))");
  std::istringstream lines(text);
  std::string line;
  int32_t count = 0;
  while (std::getline(lines, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, record)) << line;
    EXPECT_EQ(m[1], "5");
    EXPECT_GT(std::stod(m[3]), 1.0) << line;
    ++count;
  }
  EXPECT_GT(count, 10);
  g_toolLimits[2] = ToolLimit{};
}

}  // namespace
