// Selecting the NC program (with the fitting work), the report's routing and
// the editor command.
#include "app/nc_selection.h"

#include "config/table_scan.h"
#include "nc/block_interpreter.h"
#include "nc/nc_reader.h"
#include "nc/reader_plugin.h"
#include "tests/app/command_fixture.h"
#include "tests/nc/fake_plugins.h"

namespace {

// Minimum above maximum marks that nothing was cut, so the box comes from the path. X and Y are
// widened by their margins on both sides. Z hangs from the path's lowest point, 2: the bottom is 2
// - 25 = -23 without margin, the top 2 - 5 + 3 = 0.
TEST(NcSelectionBox, RapidOnlyProgramLiesBelowItsPath) {
  const double none[3] = {9999999.0, 9999999.0, 9999999.0};
  const double noneMax[3] = {-9999999.0, -9999999.0, -9999999.0};
  const double pathMin[3] = {-10.0, -20.0, 2.0};
  const double pathMax[3] = {30.0, 40.0, 50.0};
  const float margin[3] = {1.0f, 2.0f, 3.0f};
  const FittingBox box = FittingWorkBox(none, noneMax, pathMin, pathMax, margin);
  EXPECT_DOUBLE_EQ(box.min[0], -11.0);
  EXPECT_DOUBLE_EQ(box.max[0], 31.0);
  EXPECT_DOUBLE_EQ(box.min[1], -22.0);
  EXPECT_DOUBLE_EQ(box.max[1], 42.0);
  EXPECT_DOUBLE_EQ(box.min[2], 2.0 - 25.0);
  EXPECT_DOUBLE_EQ(box.max[2], 2.0 - 5.0 + 3.0);
}

class NcSelectionTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The captions compared below are the English ones.
    g_languageEnglish = 1;
    WriteText("part.nc", "%\nG01 X1 F100\n%\n");
  }
  // The files opened in the editor (the default "notepad": the desktop's
  // opener) so far.
  static size_t EditorOpens() { return platform::headless::ProgramStarts().size(); }
  // The dialog chooses part.nc; box answers as given.
  intptr_t SelectPart(uint32_t id, std::initializer_list<int> answers = {}) {
    ChooseFile("part.nc");
    // The answers are queued before the command is sent, because the command shows its boxes and
    // takes their answers before it returns.
    for (int a : answers) Answer(a);
    return Command(id);
  }
  // part.nc cuts from (0, 0, 0) down to Z -5 and over to (xMax, yMax).
  void Extents(double xMax, double yMax) {
    char program[200];
    std::snprintf(program, sizeof program,
                  "%%\nG90 G54\nG00 X0. Y0. Z5.\nG01 Z0. F100.\nG01 Z-5.\nG01 X%.3f Y%.3f\nG00 Z50.\nM30\n%%\n", xMax,
                  yMax);
    WriteText("part.nc", program);
  }
};

// At pitch 1 the node count is the extent plus 1.5 with the fraction dropped, and at least 2. So
// 2.4 gives 3.9 and 3 nodes, 2.5 gives 4.0 and 4 nodes, and 0 gives 1, raised to 2.
TEST_F(NcSelectionTest, FittingWorkNodesFollowThePitchRule) {
  struct Case {
    double extent;
    int32_t nodes;
  } cases[] = {{0.0, 2}, {2.4, 3}, {2.5, 4}, {10.0, 11}};
  for (const Case& c : cases) {
    Extents(c.extent, 1.0);
    // From the second case on a work exists, and replacing it has to be confirmed; the first case
    // meets no question.
    if (g_workState != 0) SelectPart(CMD_SELECT_NC_FIT_WORK, {platform::AnswerYes});
    else SelectPart(CMD_SELECT_NC_FIT_WORK);
    ASSERT_EQ(g_workState, 1u) << c.extent;
    EXPECT_EQ(g_workNx, c.nodes) << c.extent;
    EXPECT_DOUBLE_EQ(g_workOrigin[0], g_cutMin[0]);
    // The far side follows from the nodes, not from the extent: 4 nodes end at 3.0 for an extent
    // of 2.5, and 3 nodes end at 2.0 for 2.4.
    EXPECT_DOUBLE_EQ(g_workGridMax[0], g_cutMin[0] + (c.nodes - 1) * 1.0);
    EXPECT_DOUBLE_EQ(g_workOrigin[2], g_cutMin[2] - 10.0);
    EXPECT_DOUBLE_EQ(g_workGridMax[2], g_cutMax[2]);
  }
}

// With only G00 moves the cut extents stay inverted, which the first check confirms, and the path
// extents size the block instead. It is 20 high, from 25 to 5 below the lowest point of the path.
TEST_F(NcSelectionTest, RapidOnlyProgramGetsABlockBelowItsPath) {
  WriteText("part.nc", "%\nG90 G54\nG00 X0. Y0. Z10.\nG00 X20. Y10. Z2.\nM30\n%\n");
  SelectPart(CMD_SELECT_NC_FIT_WORK);
  ASSERT_EQ(g_workState, 1u);
  EXPECT_GT(g_cutMin[0], g_cutMax[0]);
  EXPECT_EQ(g_workNx, static_cast<int32_t>(g_pathMax[0] - g_pathMin[0] + 1.5));
  EXPECT_DOUBLE_EQ(g_workOrigin[0], g_pathMin[0]);
  EXPECT_DOUBLE_EQ(g_workOrigin[2], g_pathMin[2] - 25.0);
  EXPECT_DOUBLE_EQ(g_workGridMax[2], g_pathMin[2] - 5.0);
}

// With neither cut nor path extents there is nothing to size a block from. The command shows one
// box and leaves the program without a work.
TEST_F(NcSelectionTest, ProgramWithoutMovesGetsNoBlock) {
  WriteText("part.nc", "%\nG90 G54\nM30\n%\n");
  SelectPart(CMD_SELECT_NC_FIT_WORK);
  EXPECT_EQ(g_workState, 0u);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "Work Size");
}

TEST_F(NcSelectionTest, FirstSelectionAsksForTheFittingWork) {
  Extents(10.0, 5.0);
  // Set beforehand to values that the program text does not contain, so that the tool position
  // checked below can be traced to the start point.
  g_nc.programStartPoint[0] = 1.0, g_nc.programStartPoint[1] = 2.0, g_nc.programStartPoint[2] = 50.0;
  EXPECT_EQ(SelectPart(CMD_SELECT_NC, {platform::AnswerYes}), 0);
  EXPECT_EQ(std::string(g_ncPath), Path("part.nc"));
  EXPECT_EQ(g_ncSelected, 1);
  EXPECT_EQ(g_nc.activeReadPlugin, -1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "Is the most suitable work set?");
  EXPECT_EQ(Boxes()[0].flags, platform::BoxYesNo | platform::BoxIconQuestion | platform::BoxTopMost);
  EXPECT_EQ(g_workState, 1u);
  EXPECT_EQ(g_workNx, 11);
  EXPECT_EQ(g_workNy, 6);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(g_toolPosition[k], g_nc.programStartPoint[k]);
  EXPECT_TRUE(platform::IsMenuItemUsable(g_mainMenu, CMD_REAL_MACHINING));
}

// Refusing the fitting work does not undo the selection: the program stays selected, and a second
// box asks for a work to be loaded.
TEST_F(NcSelectionTest, AnsweringNoAsksToLoadAWork) {
  Extents(10.0, 5.0);
  SelectPart(CMD_SELECT_NC, {platform::AnswerNo});
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].caption, "Please Load Work.");
  EXPECT_EQ(g_workState, 0u);
  EXPECT_EQ(g_ncSelected, 1);
}

TEST_F(NcSelectionTest, SecondSelectionClearsLineNumbersAndNoKeepsWorkButForgetsPath) {
  Extents(10.0, 5.0);
  SelectPart(CMD_SELECT_NC, {platform::AnswerYes});
  ASSERT_EQ(g_workState, 1u);
  // One cell is marked in both arrays to tell them apart: selecting a program again clears the
  // line numbers, while the heights, and so the cut shape, remain. No fitting question comes up
  // this time, because a work is there.
  g_workLineNumbers[3] = 77;
  g_workHeights[3] = -1.0f;
  SelectPart(CMD_SELECT_NC);
  EXPECT_EQ(g_ncSelected, 2);
  EXPECT_EQ(g_workLineNumbers[3], 0);
  EXPECT_EQ(g_workHeights[3], -1.0f);

  std::snprintf(g_workPath, sizeof g_workPath, "%s", Path("old.dmf").c_str());
  // The image is taken after the marks and before the refused update, so the comparison covers the
  // whole work. Only the path is lost: answering No still empties g_workPath.
  const WorkImage before = Work();
  SelectPart(CMD_SELECT_NC_FIT_WORK, {platform::AnswerNo});
  EXPECT_EQ(Boxes().back().caption, "Do you update the work?");
  EXPECT_EQ(g_workPath[0], '\0');
  EXPECT_TRUE(Work() == before);
}

// The stop line is reset even though the dialog is cancelled; the selection count and the path
// keep their values, and no box appears.
TEST_F(NcSelectionTest, CancelKeepsTheProgramButResetsItsStopLine) {
  g_lastStopLineNumber = 12;
  CancelFile();
  EXPECT_EQ(Command(CMD_SELECT_NC), 0);
  EXPECT_EQ(g_lastStopLineNumber, 0);
  EXPECT_EQ(g_ncSelected, 0);
  EXPECT_EQ(g_ncPath[0], '\0');
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NcSelectionTest, NcErrorWhileFittingLeavesTheOldWork) {
  Extents(10.0, 5.0);
  SelectPart(CMD_SELECT_NC, {platform::AnswerYes});
  // The height, attribute and state are moved off their fresh values before the image is taken. A
  // fitting that built a new block before the check had passed would wipe them and fail the
  // comparison.
  g_workHeights[5] = -2.0f;
  g_workAttributes[5] = 4;
  g_workState = 2;
  const WorkImage before = Work();
  const double pitch = g_workPitch;
  // Without its start code the check ends with error 3.
  WriteText("part.nc", "G90 G54\nG01 X40. Y40. Z-1. F100.\nM30\n");
  SelectPart(CMD_SELECT_NC_FIT_WORK, {platform::AnswerYes});
  ASSERT_FALSE(Boxes().empty());
  // A search from the back that starts at position 0 can match only there, so this asks whether
  // the caption begins with the text.
  EXPECT_EQ(Boxes().back().caption.rfind("Start Code(", 0), 0u) << Boxes().back().caption;
  EXPECT_EQ(Boxes().back().text, Path("part.nc"));
  EXPECT_TRUE(Work() == before);
  EXPECT_EQ(g_workPitch, pitch);
}

// The name comes without folder or suffix and is completed to prog/job.NC, so no file dialog is
// needed. With g_workFromCommandLine set, the question about a fitting work stays away too.
TEST_F(NcSelectionTest, CommandLineNameFoundWithNcSuffixInTheProgramFolder) {
  std::filesystem::create_directories(Path("prog"));
  WriteText("prog/job.NC", "%\n%\n");
  std::snprintf(g_programDir, sizeof g_programDir, "%s/prog/", folder_.c_str());
  std::snprintf(g_ncPath, sizeof g_ncPath, "job");
  g_ncFromCommandLine = 1;
  g_workFromCommandLine = 1;
  EXPECT_EQ(Command(CMD_SELECT_NC), 0);
  EXPECT_EQ(std::string(g_ncPath), Path("prog/job.NC"));
  EXPECT_EQ(g_ncSelected, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(platform::headless::FileDialogRequests().empty());
}

// At batch step 5 nobody is there to answer a box, so the message goes to the log, the main window
// is destroyed and the step returns to 0. The command returns 1 for the name it could not find.
TEST_F(NcSelectionTest, MissingCommandLineNameAtStepFiveLogsAndEndsTheProgram) {
  std::snprintf(g_programDir, sizeof g_programDir, "%s/prog/", folder_.c_str());
  std::snprintf(g_ncPath, sizeof g_ncPath, "missing");
  g_ncFromCommandLine = 1;
  g_batchStep = 5;
  EXPECT_EQ(Command(CMD_SELECT_NC), 1);
  EXPECT_NE(Log().find("missing - The NC data does not exist.\n"), std::string::npos) << Log();
  EXPECT_FALSE(platform::IsWindow(g_mainWindow));
  EXPECT_EQ(g_batchStep, 0);
  EXPECT_EQ(g_ncSelected, 0);
}

// The same missing name without a batch step: the command still returns 1, but the user gets a box
// and the window stays open.
TEST_F(NcSelectionTest, MissingCommandLineNameInteractiveShowsABox) {
  std::snprintf(g_programDir, sizeof g_programDir, "%s/prog/", folder_.c_str());
  std::snprintf(g_ncPath, sizeof g_ncPath, "missing");
  g_ncFromCommandLine = 1;
  EXPECT_EQ(Command(CMD_SELECT_NC), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "The NC data does not exist.");
  EXPECT_TRUE(platform::IsWindow(g_mainWindow));
}

TEST_F(NcSelectionTest, FirstMatchingReaderSlotReadsTheProgramAndEditSkipsIt) {
  WriteText("part.tap", "x");
  g_readPluginCount = 3;
  // Slots 1 and 2 both claim .tap, so the expected 1 shows that the lowest matching slot wins.
  // Slot 0 is counted but has no module here, and must be passed over.
  for (int slot : {1, 2}) {
    g_readPlugins[slot].module.handle = this;
    std::snprintf(g_readPluginExtensions[slot], PLUGIN_EXTENSION_SIZE, ".tap");
  }
  fakeSlots_ = true;
  g_workFromCommandLine = 1;
  ChooseFile("part.tap", 0);
  Command(CMD_SELECT_NC);
  EXPECT_EQ(g_nc.activeReadPlugin, 1);
  Command(CMD_EDIT_NC);
  EXPECT_EQ(EditorOpens(), 0u);
  // A suffix that no slot claims sets the reader back to -1, after which the edit command opens
  // the editor again.
  ChooseFile("part.nc", 0);
  Command(CMD_SELECT_NC);
  EXPECT_EQ(g_nc.activeReadPlugin, -1);
  Command(CMD_EDIT_NC);
  EXPECT_EQ(EditorOpens(), 1u);
}

TEST_F(NcSelectionTest, TheSelectedReaderIsTheOneTheReaderInterpreterAndDataCheckUse) {
  FakePlugins plugins;
  plugins.Load("fake_read_full", "vkread");
  plugins.Script("PATH 4 1 10 20 30 0 0 0 17 100 0 0 X\nPATH 4 1 10 20 30 0 0 0 17 100 0 0 X\n");
  WriteText("part.vkread", "x");
  g_workFromCommandLine = 1;
  ChooseFile("part.vkread", 0);
  Command(CMD_SELECT_NC);
  ASSERT_EQ(g_nc.activeReadPlugin, 0);
  ResetNcInterpreter();
  OpenNcThroughReaderPlugin();
  ASSERT_EQ(ReadNextNcBlock(), 1);
  InterpretNcBlock(g_lineBuffer);
  EXPECT_EQ(g_nc.ncLineNumber, 4);
  EXPECT_EQ(g_nc.moveEnd[1], 20.0);
  // Counted after the block has been read, so that the one further close can be put down to the
  // data check.
  const size_t closes = plugins.Count("vkread:CLOSE");
  ASSERT_TRUE(CheckNcData(g_mainWindow));
  EXPECT_EQ(plugins.Count("vkread:CLOSE"), closes + 1);
  EXPECT_GE(plugins.Count("vkread:OPEN"), 2u);
  // The fake plug-ins go out of scope here, and slot 0 must not stay selected after them.
  g_nc.activeReadPlugin = -1;
}

// The first selection succeeds and opens the editor once. The second looks for a name that does
// not exist, and the count staying at 1 shows that no edit command followed it.
TEST_F(NcSelectionTest, SelectOpenSendsTheEditCommandUnlessTheSearchGaveUp) {
  g_selectOpen = 1;
  g_workFromCommandLine = 1;
  SelectPart(CMD_SELECT_NC);
  EXPECT_EQ(EditorOpens(), 1u);
  std::snprintf(g_programDir, sizeof g_programDir, "%s/prog/", folder_.c_str());
  std::snprintf(g_ncPath, sizeof g_ncPath, "missing");
  g_ncFromCommandLine = 1;
  Command(CMD_SELECT_NC);
  EXPECT_EQ(EditorOpens(), 1u);
  g_selectOpen = 0;
}

class ReportCommandTest : public NcSelectionTest {};

// Two values send the alarm to the log: g_batchStep 4 or g_batchReportStep 5. The other pairs,
// such as step 2 with report step 6, show a box. No case opens or writes a report, since the check
// fails first.
TEST_F(ReportCommandTest, AlarmGoesToLogOrBoxByTheUnattendedSteps) {
  struct Case {
    int32_t step, reportStep;
    bool toLog;
  } cases[] = {{4, 0, true}, {0, 5, true}, {1, 0, false}, {3, 0, false}, {0, 1, false}, {2, 6, false}};
  // A program without its start code ends the check with error 3.
  WriteText("nostart.nc", "G01 X1 F100\n");
  std::snprintf(g_ncPath, sizeof g_ncPath, "%s", Path("nostart.nc").c_str());
  for (const Case& c : cases) {
    g_batchStep = c.step;
    g_batchReportStep = c.reportStep;
    platform::headless::ClearRecords();
    // The log is removed for each case, so that a line found in it was written by this case and
    // not by an earlier one.
    std::filesystem::remove(Path("vornak.log"));
    EXPECT_EQ(Command(CMD_REPORT), 0);
    EXPECT_TRUE(platform::headless::ProgramStarts().empty());
    ASSERT_EQ(Boxes().size(), c.toLog ? 0u : 1u) << c.step << "/" << c.reportStep;
    if (c.toLog) {
      EXPECT_NE(Log().find(Path("nostart.nc") + "(1) - Start Code(%)"), std::string::npos) << Log();
      EXPECT_NE(Log().find(") is Not Found !\n"), std::string::npos) << Log();
    } else {
      EXPECT_EQ(Boxes()[0].caption.rfind("Start Code(", 0), 0u);
      EXPECT_EQ(Boxes()[0].text, Path("nostart.nc"));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(Path("verify.txt")));
}

TEST_F(ReportCommandTest, InteractiveReportIsOpenedAndTheToolGoesToTheStart) {
  Extents(10.0, 5.0);
  std::snprintf(g_ncPath, sizeof g_ncPath, "%s", Path("part.nc").c_str());
  // Moves the tool away from the start, so that its return there is the command's doing.
  g_toolPosition[2] = -1.0;
  Command(CMD_REPORT, 0);
  EXPECT_TRUE(Boxes().empty());
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(g_toolPosition[k], g_nc.programStartPoint[k]);
    EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[k], g_nc.resetOrigin[k]);
  }
  ASSERT_EQ(platform::headless::ProgramStarts().size(), 1u);
  const platform::ProgramStart opened = platform::headless::ProgramStarts()[0];
  ASSERT_FALSE(opened.arguments.empty());
  // Program and last argument are searched together, because the report's name may stand in
  // either, depending on how the desktop opens a file.
  EXPECT_NE((opened.program + opened.arguments.back()).find("verify"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Path("verify.txt")));
  // The extents of the cutting moves the real check found.
  EXPECT_DOUBLE_EQ(g_cutMax[0] - g_cutMin[0], 10.0);
  EXPECT_DOUBLE_EQ(g_cutMax[2] - g_cutMin[2], 5.0);

  platform::headless::ClearRecords();
  // The same report with 1 as the argument: it runs without opening anything. The records were
  // cleared just before, or the first opening would still be counted.
  Command(CMD_REPORT, 1);
  EXPECT_TRUE(platform::headless::ProgramStarts().empty());
}

}  // namespace
