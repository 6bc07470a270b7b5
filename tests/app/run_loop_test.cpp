#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "app/tool_check_open.h"
#include "config/controller_settings.h"
#include "config/language.h"
#include "config/machine_table.h"
#include "config/tool_table.h"
#include "run_fixture.h"
#include "tests/nc/fake_plugins.h"

namespace {

const char* const POCKET = "%\nG90 G00 Z40.\nX10. Y10.\nZ25.\nG01 Z15.5 F500.\nX30.\nY30.\nX10.\nY10.\nG00 Z25.\nM30\n%\n";

TEST_F(RunTest, RunLoopRunsToItsEndOnce) {
  WriteProgram(POCKET);
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_running, 0);
  EXPECT_TRUE(AlarmCaptions().empty());
  EXPECT_TRUE(platform::IsMenuItemUsable(g_mainMenu, CMD_REAL_MACHINING));
  EXPECT_EQ(g_nc.ncFile, nullptr);
}

// A program read by a reader module: its ball tool cuts the scripted path
// from the scripted start point, and the stream is closed once.
TEST_F(RunTest, RunLoopCutsTheRecordsOfAReaderModuleWithItsTool) {
  FakePlugins plugins;
  plugins.Load("fake_read_full", "vkread");
  plugins.Script(
      "TOOL 1 6 = = = = = = = 0 1 BALL6\nSTARTPOINT 0 0 50\n"
      "PATH 0 0 10 10 25 0 0 0 17 0 0 0 G00\n"
      "PATH 0 1 10 10 15 0 0 0 17 500 0 0 G01Z15\n"
      "PATH 0 1 30 10 15 0 0 0 17 500 0 0 X30\n"
      "PATH 0 0 30 10 25 0 0 0 17 0 0 0 Z25\n");
  WriteProgram("x", "part.vkread");
  g_nc.activeReadPlugin = 0;
  RunCommandToEnd(CMD_REAL_MACHINING);
  EXPECT_TRUE(AlarmCaptions().empty()) << LastAlarm();
  EXPECT_EQ(g_activeToolNo, 0);
  EXPECT_NEAR(HeightAt(20.0, 10.0), 15.0, 1e-4) << "the ball's tip ran along Y 10";
  EXPECT_NEAR(HeightAt(20.0, 12.0), 18.0 - std::sqrt(5.0), 1e-4) << "its ball side, 2 mm off the path";
  EXPECT_EQ(HeightAt(20.0, 30.0), 20.0f);
  EXPECT_EQ(plugins.Count("vkread:CLOSE"), 1u);
  g_nc.activeReadPlugin = -1;
}

TEST_F(RunTest, RunLoopWithoutWorkDoesNothing) {
  WriteProgram(POCKET);
  g_workState = 0;
  platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_REAL_MACHINING), true);
  Post(CMD_REAL_MACHINING);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_TRUE(g_runSeamCalls.events.empty());
  EXPECT_TRUE(platform::IsMenuItemUsable(g_mainMenu, CMD_REAL_MACHINING));
}

TEST_F(RunTest, RunLoopMissingNcFileUndoesTheStart) {
  WriteProgram(POCKET);
  std::filesystem::remove(g_ncPath);
  Post(CMD_REAL_MACHINING);
  EXPECT_EQ(AlarmCaptions(), std::vector<std::string>{"The NC data does not exist."});
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_running, 0);
  EXPECT_EQ(g_nc.ncFile, nullptr);
  EXPECT_EQ(g_toolCheckFile, nullptr);
  EXPECT_TRUE(platform::IsMenuItemUsable(g_mainMenu, CMD_REAL_MACHINING));
}

TEST_F(RunTest, RunLoopPausedRunContinuesInTheNewMode) {
  WriteProgram(POCKET);
  g_stopOption = 3;
  Post(CMD_REAL_MACHINING);
  ASSERT_EQ(g_running, 1);
  ASSERT_EQ(g_runInterrupted, 0);
  EXPECT_EQ(g_runMode, 1);
  const int32_t line = g_currentNcLineNo;
  Post(CMD_SKIP_MACHINING);
  EXPECT_EQ(g_runMode, 2);
  EXPECT_GT(g_currentNcLineNo, line);  // the waiting block was carried out
}

TEST_F(RunTest, RunLoopModeThreeCutsThePocket) {
  WriteProgram(POCKET);
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  // The flat 12 mm tool (tip 0.5 below Z) at 15 around the square 10..30: the path's inside is cut 5 deep.
  EXPECT_NEAR(HeightAt(20, 10), 15.0, 0.5);
  EXPECT_NEAR(HeightAt(30, 20), 15.0, 0.5);
  EXPECT_NEAR(HeightAt(2, 2), 20.0, 1e-6);
  EXPECT_NEAR(HeightAt(20, 20), 20.0, 1e-6);  // the island in the middle stays
  // The ring 4..36 around the island 16..24, its outer corners rounded by the tool.
  const double ring = (32.0 * 32.0 - 8.0 * 8.0 - (4.0 - std::numbers::pi) * 36.0) * 5.0;
  EXPECT_NEAR(RemovedVolume(), ring, ring * 0.08);
}

TEST_F(RunTest, RunLoopModesOneAndTwoLeaveTheSameHeights) {
  WriteProgram(POCKET);
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  const std::vector<float> mode3(g_workHeights, g_workHeights + g_workCellCount);
  for (uint32_t id : {CMD_REAL_MACHINING, CMD_SKIP_MACHINING}) {
    ASSERT_EQ(DefineBlockWork(), 1);
    Mount(2);
    RunCommandToEnd(id);
    EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + g_workCellCount), mode3) << id;
  }
}

TEST_F(RunTest, RunLoopUnattendedRunInOneCallLogsAlarms) {
  WriteProgram(POCKET);
  g_noDisplay = 1;
  g_batchStep = 5;
  Post(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_sliceEnabled, 0);
  EXPECT_EQ(g_alarmToLog, 1);
  EXPECT_EQ(g_batchStep, 0);
}

// ---- The tables and tools a run that machines needs

// The texts of the message boxes shown so far.
std::vector<std::string> BoxTexts() {
  std::vector<std::string> texts;
  for (const auto& r : platform::headless::ModalRecords())
    if (r.kind == platform::headless::ModalKind::MessageBox) texts.push_back(r.text);
  return texts;
}

// A table its reader could not read (not found, or found missing and
// reported since) refuses a machining run with the table's own message and
// leaves the work uncut; the path display needs no table.
TEST_F(RunTest, RunLoopUnreadTableRefusesAMachiningRunWithItsMessage) {
  WriteProgram(POCKET);
  const std::vector<float> uncut(g_workHeights, g_workHeights + g_workCellCount);
  struct Case {
    int32_t* status;
    int32_t value;
    const char* message;
  };
  const Case cases[] = {{&g_ttlStatus, -1, "The TTL-file is not found."},
                        {&g_ctlStatus, 0, "The CTL-file is not found."},
                        {&g_mtlStatus, -1, "The MTL-file is not found."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    *c.status = c.value;
    for (uint32_t id : {CMD_REAL_MACHINING, CMD_FAST_MACHINE_AND_SHOW}) {
      platform::headless::ClearRecords();
      Post(id);
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(g_runMode, 0);
      EXPECT_EQ(g_runStoppedShort, 1);
      EXPECT_EQ(g_nc.ncFile, nullptr);
      EXPECT_TRUE(platform::IsMenuItemUsable(g_mainMenu, CMD_REAL_MACHINING));
    }
    platform::headless::ClearRecords();
    RunCommandToEnd(CMD_TOOL_TIP_PATH);
    EXPECT_TRUE(BoxTexts().empty());
    *c.status = 1;
  }
  EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + g_workCellCount), uncut);
}

// A tool the program changes to, or the tool in use when the program cuts
// without a change, that the tool table does not define stops the run with
// an alarm naming it, instead of cutting with another tool.
TEST_F(RunTest, RunLoopToolNotInTheTableStopsTheRun) {
  const std::vector<float> uncut(g_workHeights, g_workHeights + g_workCellCount);
  struct Case {
    const char* program;
    int32_t activeTool;
    const char* alarm;
  };
  const Case cases[] = {{"%\nT40 M06\nG90 G00 Z40.\nX10. Y10.\nG01 Z15. F500.\nX30.\n%\n", 2, "T40 is not in the TTL-file."},
                        {POCKET, 40, "T40 is not in the TTL-file."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    WriteProgram(c.program);
    Mount(c.activeTool);
    platform::headless::ClearRecords();
    RunCommandToEnd(CMD_MACHINE_AND_SHOW);
    EXPECT_EQ(AlarmCaptions(), std::vector<std::string>{c.alarm});
    EXPECT_EQ(g_runMode, 0);
    EXPECT_EQ(g_runStoppedShort, 1);
    EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + g_workCellCount), uncut);
  }
  WriteProgram(POCKET);
  Mount(2);
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runStoppedShort, 0);
}

// ---- The tool-check report's name and opening

struct NamingCase {
  int32_t naming;
  int32_t english;
  const char* ncPath;
  const char* expected;  // relative to the length folder, or an absolute path for AUTO
};

TEST_F(RunTest, RunLoopToolCheckReportNames) {
  std::snprintf(g_lengthFolder, sizeof g_lengthFolder, "%s", "reports");
  const NamingCase cases[] = {
      {0, 1, "/nc/part.nc", "reports/length.txt"},
      {0, 0, "/nc/part.nc", "reports/突出し長.txt"},
      {1, 0, "/nc/part.nc", "reports/length.txt"},
      {2, 1, "/nc/PART.NC", "/nc/PART_length.txt"},
      {2, 1, "/nc/PART", "/nc/PART_length.txt"},
      {2, 1, "/nc.v2/PART", "/nc.v2/PART_length.txt"},
      {2, 1, "D:\\nc.v2\\PART", "D:\\nc.v2\\PART_length.txt"},
  };
  g_arborCheck = 1;
  for (const NamingCase& c : cases) {
    g_namingModeLength = c.naming;
    g_languageEnglish = c.english;
    EXPECT_EQ(ToolCheckReportPath(c.ncPath), c.expected) << c.naming << " " << c.ncPath;
  }
  g_languageEnglish = 1;
  g_arborCheck = 0;
  g_heightCheck = 1;
  g_namingModeLength = 0;
  EXPECT_EQ(ToolCheckReportPath("x.nc"), "reports/height.txt");
  g_heightCheck = 0;
}

TEST_F(RunTest, RunLoopToolCheckReportAppendsAndWritesTheCutTool) {
  WriteProgram(POCKET);
  g_lengthFolder[0] = '\0';
  g_namingModeLength = 1;
  g_createModeLength = 1;
  g_arborCheck = 1;
  std::ofstream(Path("length.txt")) << "earlier\n";
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  const std::string head = "earlier\n" + std::string(g_ncPath) + "\nT02:F12:";
  const std::string text = ReadText(Path("length.txt"));
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  g_arborCheck = 0;
  g_createModeLength = 0;
}

TEST_F(RunTest, RunLoopUncreatableReportFolderRunsWithoutReport) {
  WriteProgram(POCKET);
  std::snprintf(g_lengthFolder, sizeof g_lengthFolder, "%s", Path("no/such/folder").c_str());
  g_namingModeLength = 1;
  g_arborCheck = 1;
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_NEAR(HeightAt(20, 10), 15.0, 0.5);
  g_arborCheck = 0;
}

TEST_F(RunTest, RunLoopPathModesTakeNoBackupAndNoReport) {
  WriteProgram(POCKET);
  g_namingModeLength = 1;
  g_lengthFolder[0] = '\0';
  g_arborCheck = 1;
  for (uint32_t id : {CMD_TOOL_TIP_PATH, CMD_COMMAND_POINT_PATH}) {
    RunCommandToEnd(id);
    EXPECT_FALSE(std::filesystem::exists(Path("length.txt")));
    EXPECT_NEAR(HeightAt(20, 10), 20.0, 1e-6);
  }
  g_arborCheck = 0;
}

}  // namespace
