// Loading a work: the kind by the path, the load plug-in protocol with a
// mock module, the Basic Model, "STL FILTER", the command line's work box
// and files that cannot be used.
#include "app/work_loading.h"

#include "tests/app/command_fixture.h"
#include "work/dmf_file.h"

namespace {

class WorkLoadTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_languageEnglish = 1;
  }
  void TearDown() override {
    for (const char* name : {"VKTEST_LOAD_ANSWER", "VKTEST_LOAD_START", "VKTEST_LOAD_SIZE", "VKTEST_LOAD_HEIGHT",
                             "VKTEST_LOAD_DENT"})
      unsetenv(name);
    CommandTest::TearDown();
  }
  static void Block(double x, double y, double z0, double z1) {
    const double min[3] = {0.0, 0.0, z0};
    const double max[3] = {x, y, z1};
    ASSERT_EQ(BuildBlockWork(min, max), BlockResult::Built);
  }
  // A work file chosen in the load dialog.
  intptr_t LoadChosen(const std::string& name) {
    ChooseFile(name, 3);
    return Command(CMD_LOAD_WORK);
  }
};

TEST_F(WorkLoadTest, KindFollowsThePathEnd) {
  struct Case {
    const char* path;
    int32_t kind;
  } plain[] = {{"a.dmf", 1}, {"A.DME", 101}, {"a.stl", 2}, {"a.xyz", 2}, {"dmf", 2}};
  for (const Case& c : plain) EXPECT_EQ(WorkKindOfPath(c.path), c.kind) << c.path;
  FakeLoadSlot(0, "Zero", ".DMF;.XYZ");
  FakeLoadSlot(1, "One", ".STL");
  struct Case claimed[] = {{"a.dmf", 1}, {"a.xyz", 6}, {"a.Stl", 7}, {"a.dme", 101}};
  for (const Case& c : claimed) EXPECT_EQ(WorkKindOfPath(c.path), c.kind) << c.path;
}

TEST_F(WorkLoadTest, PluginRefusalOrNegativePitchLeavesTheWork) {
  LoadModule("mock_load_work", "vkload");
  WriteText("part.vkload", "x");
  ASSERT_NO_FATAL_FAILURE(Block(4.0, 4.0, 0.0, 10.0));
  const WorkImage before = Work();
  setenv("VKTEST_LOAD_ANSWER", "0", 1);
  LoadChosen("part.vkload");
  EXPECT_TRUE(Work() == before);
  setenv("VKTEST_LOAD_ANSWER", "1", 1);
  setenv("VKTEST_LOAD_SIZE", "0 0 0 20 20 5 -1", 1);
  LoadChosen("part.vkload");
  EXPECT_TRUE(Work() == before);
  setenv("VKTEST_LOAD_SIZE", "0 0 0 1e12 20 5 0.001", 1);
  LoadChosen("part.vkload");
  EXPECT_TRUE(Work() == before);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "Work Size");
}

TEST_F(WorkLoadTest, PluginPitchZeroLetsTheSystemChoose) {
  LoadModule("mock_load_work", "vkload");
  WriteText("part.vkload", "x");
  setenv("VKTEST_LOAD_SIZE", "1 2 -3 3.5 4.4 9 0", 1);
  setenv("VKTEST_LOAD_HEIGHT", "7", 1);
  ASSERT_EQ(LoadChosen("part.vkload"), 0);
  EXPECT_EQ(g_workFileType, 6);
  EXPECT_DOUBLE_EQ(g_workPitch, 1.0);
  EXPECT_EQ(g_workNx, 4);  // trunc(2.5 + 1.5)
  EXPECT_EQ(g_workNy, 3);  // trunc(2.4 + 1.5)
  EXPECT_DOUBLE_EQ(g_workOrigin[2], -3.0);
  EXPECT_DOUBLE_EQ(g_workGridMax[2], 7.0);
  EXPECT_EQ(g_workState, 1u);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], 1.0);
  EXPECT_DOUBLE_EQ(g_toolPosition[2], 7.0);

  setenv("VKTEST_LOAD_DENT", "1", 1);
  setenv("VKTEST_LOAD_START", "1 0 0 0", 1);
  g_toolPosition[2] = 30.0;
  LoadChosen("part.vkload");
  EXPECT_EQ(g_workState, 2u);
  EXPECT_DOUBLE_EQ(g_toolPosition[2], 30.0);
  g_toolPosition[2] = 2.0;
  LoadChosen("part.vkload");
  EXPECT_DOUBLE_EQ(g_toolPosition[2], 7.0);
}

TEST_F(WorkLoadTest, DmfRoundTripFollowsBasicModelAndStlFilterRaisesCells) {
  ASSERT_NO_FATAL_FAILURE(Block(5.0, 3.0, -10.0, 0.0));
  g_workHeights[2] = -12.0f;
  g_workState = 2;
  std::snprintf(g_exportPath, sizeof g_exportPath, "%s", Path("low.dmf").c_str());
  ASSERT_EQ(WriteWorkDmf(g_exportPath), 1u);
  g_basicModelSet = 0;
  g_stlFilter = 1;
  LoadChosen("low.dmf");
  g_stlFilter = 0;
  ASSERT_EQ(g_workState, 2u);
  EXPECT_EQ(g_workHeights[2], -10.0f);
  EXPECT_EQ(std::string(g_basicModelPath), Path("low.dmf"));
  EXPECT_EQ(std::string(g_basicModelTitle), "low.dmf");
  EXPECT_EQ(std::string(g_imageFileName), "low");
  EXPECT_EQ(std::string(g_dmfFolder), folder_ + "/");

  g_basicModelSet = 1;
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "named.dmf");
  LoadChosen("low.dmf");
  EXPECT_EQ(std::string(g_basicModelPath), "named.dmf");
  g_basicModelSet = 0;
  g_basicModelPath[0] = '\0';
}

TEST_F(WorkLoadTest, CommandLineWorkBoxBecomesANeverCutBlock) {
  g_workFromCommandLine = 1;
  g_workBoxMin[0] = -5.0, g_workBoxMin[1] = 0.0, g_workBoxMin[2] = -20.0;
  g_workBoxMax[0] = 5.0, g_workBoxMax[1] = 4.0, g_workBoxMax[2] = 0.0;
  EXPECT_EQ(Command(CMD_LOAD_WORK), 0);
  EXPECT_EQ(g_workState, 1u);
  EXPECT_EQ(g_workNx, 11);
  EXPECT_EQ(g_workNy, 5);
  EXPECT_EQ(g_workHeights[0], 0.0f);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], -5.0);
  EXPECT_TRUE(platform::headless::FileDialogRequests().empty());
}

TEST_F(WorkLoadTest, UnusableFilesLeaveTheWorkWithOneReport) {
  ASSERT_NO_FATAL_FAILURE(Block(4.0, 4.0, 0.0, 10.0));
  const WorkImage before = Work();
  WriteText("short.dmf", "VORNAK          ");
  WriteText("empty.stl", "solid nothing\nendsolid nothing\n");
  for (const char* name : {"short.dmf", "empty.stl"}) {
    platform::headless::ClearRecords();
    LoadChosen(name);
    EXPECT_TRUE(Work() == before) << name;
    ASSERT_EQ(Boxes().size(), 1u) << name;
    EXPECT_EQ(Boxes()[0].caption, "The Work data does not exist.");
    EXPECT_EQ(Boxes()[0].text, Path(name));
  }
  platform::headless::ClearRecords();
  g_batchStep = 5;
  LoadChosen("empty.stl");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(Log().find(Path("empty.stl") + " - The Work data does not exist.\n"), std::string::npos) << Log();
}

TEST_F(WorkLoadTest, MissingCommandLineFileIsReported) {
  g_workFromCommandLine = 1;
  std::snprintf(g_programDir, sizeof g_programDir, "%s/prog/", folder_.c_str());
  std::snprintf(g_workPath, sizeof g_workPath, "gone.dmf");
  EXPECT_EQ(Command(CMD_LOAD_WORK), 1);
  EXPECT_EQ(g_workCheckFile, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "The Work data does not exist.");
  EXPECT_EQ(g_workState, 0u);

  WriteText("here.stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 1\nvertex 3 0 1\nvertex 0 3 1\n"
                        "endloop\nendfacet\nendsolid s\n");
  std::snprintf(g_workPath, sizeof g_workPath, "here.stl");
  EXPECT_EQ(Command(CMD_LOAD_WORK), 0);
  EXPECT_EQ(g_workCheckFile, 1);
  EXPECT_EQ(std::string(g_workPath), Path("here.stl"));
  EXPECT_EQ(g_workState, 2u);
}

TEST_F(WorkLoadTest, DroppedPathIsLoadedWithoutDialog) {
  WriteText("drop.stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 2\nvertex 4 0 2\nvertex 0 4 2\n"
                        "endloop\nendfacet\nendsolid s\n");
  std::snprintf(g_workPath, sizeof g_workPath, "%s", Path("drop.stl").c_str());
  g_pathFromDrop = 1;
  EXPECT_EQ(Command(CMD_LOAD_WORK), 0);
  EXPECT_EQ(g_pathFromDrop, 0);
  EXPECT_EQ(g_workState, 2u);
  EXPECT_EQ(g_workFileType, 2);
  EXPECT_TRUE(platform::headless::FileDialogRequests().empty());
  EXPECT_EQ(platform::GetForegroundWindow(), g_mainWindow);
}

TEST_F(WorkLoadTest, TurnedLoadFromTheCommandLineLoadsNothing) {
  g_workFromCommandLine = 1;
  g_openForSwing = 1;
  std::snprintf(g_workPath, sizeof g_workPath, "any.dmf");
  Command(CMD_LOAD_WORK);
  EXPECT_EQ(g_workState, 0u);
  EXPECT_EQ(g_openForSwing, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "The turned or reversed load is not available.");
}

}  // namespace
