// Loading a work: the kind by the path, the load plug-in protocol with a
// mock module, the Basic Model, "STL FILTER", the command line's work box
// and files that cannot be used.
#include "app/work_loading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/command_line.h"
#include "app/run_state.h"
#include "config/controller_settings.h"
#include "config/settings.h"
#include "tests/app/command_fixture.h"
#include "work/dmf_file.h"
#include "work/work_backup.h"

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
  EXPECT_EQ(std::string(g_imageFileName), "part") << "a plug-in load names the image too";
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

// The start point of a new block 100 x 80 between machine Z -280 and -250,
// where the FANUC G54 zero lies at machine (10, 20, -250): BOX-TOP and
// CURRENT place the tool on the machine, and the run's reset takes that
// place into G54; a specified point and -S are program coordinates already.
class StartPointTest : public WorkLoadTest {
 protected:
  void TearDown() override {
    std::fill_n(g_workOffsets[1], 3, 0.0f);
    g_controllerProduct = PRODUCT_FANUC;
    std::fill_n(g_nc.workCoordinateOrigin, 3, 0.0);
    g_newControlPointD = 0;
    g_keepBackupLayers = 0;
    WorkLoadTest::TearDown();
  }
  // The command line's box as the new work, at pitch 1.
  void LoadBlock() {
    g_autoWorkPitch = 0;
    g_workPitchSetting = 1.0;
    g_workFromCommandLine = 1;
    g_workPath[0] = '\0';
    g_workBoxMin[0] = g_workBoxMin[1] = 0.0, g_workBoxMin[2] = -280.0;
    g_workBoxMax[0] = 100.0, g_workBoxMax[1] = 80.0, g_workBoxMax[2] = -250.0;
    ASSERT_EQ(Command(CMD_LOAD_WORK), 0);
  }
};

TEST_F(StartPointTest, BoxTopAndCurrentAreMachinePositionsAtTheRunsReset) {
  struct Case {
    const char* name;
    int32_t product;
    int32_t mode;              // NEW CONTROL POINTD
    const char* commandLine;   // a -S option, or nullptr
    double before[3];          // the tool position before the load ...
    double beforeOrigin[3];    // ... in the frame of this origin
    double atReset[3];         // the run's start in program coordinates
  } cases[] = {
      {"box top", PRODUCT_FANUC, 0, nullptr, {70, 70, 70}, {}, {-10, -20, 0}},
      {"current below the top", PRODUCT_FANUC, 1, nullptr, {30, 40, -300}, {}, {20, 20, 0}},
      {"current after a G54 run", PRODUCT_FANUC, 1, nullptr, {30, 40, 50}, {10, 20, -250}, {30, 40, 50}},
      {"specified", PRODUCT_FANUC, 2, nullptr, {70, 70, 70}, {}, {5, 6, 100}},
      {"-S", PRODUCT_FANUC, 0, "-S(5,6,100)", {70, 70, 70}, {}, {5, 6, 100}},
      {"box top, OSP at machine zero", PRODUCT_OSP, 0, nullptr, {70, 70, 70}, {}, {0, 0, -250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_controllerProduct = c.product;
    g_workOffsets[1][0] = 10.0f, g_workOffsets[1][1] = 20.0f, g_workOffsets[1][2] = -250.0f;
    g_newControlPointD = c.mode;
    g_specifiedPointD[0] = 5.0, g_specifiedPointD[1] = 6.0, g_specifiedPointD[2] = 100.0;
    std::copy_n(c.before, 3, g_toolPosition);
    std::copy_n(c.beforeOrigin, 3, g_nc.workCoordinateOrigin);
    g_toolPositionOnMachine = 0;
    if (c.commandLine != nullptr) ParseCommandLine(c.commandLine);
    LoadBlock();
    ResetNcInterpreter();
    for (int32_t a = 0; a < 3; ++a) {
      EXPECT_DOUBLE_EQ(g_toolPosition[a], c.atReset[a]) << a;
      EXPECT_DOUBLE_EQ(g_nc.moveEnd[a], c.atReset[a]) << a;
      EXPECT_DOUBLE_EQ(g_nc.programStartPoint[a], c.atReset[a]) << a;
    }
    // A second run goes on from the first one's positions: nothing is taken off again.
    ResetNcInterpreter();
    EXPECT_DOUBLE_EQ(g_toolPosition[2], c.atReset[2]);
  }
}

// The C key brings back the work with the tool position as it was placed,
// still a machine position for the next run.
TEST_F(StartPointTest, BackupKeepsTheFrameOfTheToolPosition) {
  g_workOffsets[1][2] = -250.0f;
  g_keepBackupLayers = 1;
  LoadBlock();
  ResetNcInterpreter();
  ASSERT_DOUBLE_EQ(g_toolPosition[2], 0.0);
  g_toolPosition[2] = -3.0;  // where a run left the tool
  SwapWorkBackup();
  EXPECT_DOUBLE_EQ(g_toolPosition[2], -250.0);
  ResetNcInterpreter();
  EXPECT_DOUBLE_EQ(g_toolPosition[2], 0.0);
}

// Files whose structure no work can have: one box with the path and the
// reason, or in an unattended run one log line; the work stays as it was.
TEST_F(WorkLoadTest, RefusedFilesLeaveTheWorkWithTheirReason) {
  ASSERT_NO_FATAL_FAILURE(Block(4.0, 3.0, 0.0, 10.0));
  g_workHeights[5] = 7.0f;
  g_workState = 2;
  ASSERT_EQ(WriteWorkDmf(Path("good.dmf").c_str()), 1u);
  const std::string good = ReadText(Path("good.dmf"));
  auto patched = [&good](size_t offset, auto value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  WriteText("short.dmf", "VORNAK          ");
  WriteText("inf origin.dmf", patched(16 + 8 * 9, static_cast<double>(INFINITY)));
  WriteText("nan height.dmf", patched(156 + 4 * 5, NAN));
  WriteText("empty.stl", "solid nothing\nendsolid nothing\n");
  // A binary STL whose head claims ten million triangles and holds one.
  std::string cut(80, ' ');
  const uint32_t claimed = 10000000;
  cut.append(reinterpret_cast<const char*>(&claimed), 4);
  const float triangle[12] = {0, 0, 1, 0, 0, 1, 4, 0, 1, 0, 4, 1};
  cut.append(reinterpret_cast<const char*>(triangle), sizeof triangle).append(2, '\0');
  WriteText("cut.stl", cut);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"short.dmf", "The file is shorter than a DMF head."},
      {"inf origin.dmf", "The DMF transform holds a value that is not a finite number."},
      {"nan height.dmf", "A DMF height or the bottom Z is not a finite number."},
      {"empty.stl", "The file holds no triangle."},
      {"cut.stl", "The file holds fewer triangles than its STL head declares."},
  };
  const WorkImage before = Work();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::headless::ClearRecords();
    g_batchStep = 0;
    LoadChosen(c.name);
    EXPECT_TRUE(Work() == before);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "The Work data cannot be read.");
    EXPECT_EQ(Boxes()[0].text, Path(c.name) + "\n" + c.reason);
    EXPECT_EQ(std::string(g_workLoadRefusal), Path(c.name) + " - " + c.reason);

    platform::headless::ClearRecords();
    g_batchStep = 5;
    LoadChosen(c.name);
    EXPECT_TRUE(Work() == before);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(Log().find(Path(c.name) + " - " + c.reason + "\n"), std::string::npos) << Log();
  }
  // A load that is not refused forgets the refusal.
  LoadChosen("good.dmf");
  EXPECT_EQ(g_workLoadRefusal[0], '\0');
}

// A 172-byte uniform block that claims more nodes than the memory available
// can hold: "Memory over! Try again!" before anything is released.
TEST_F(WorkLoadTest, GridBeyondTheMemoryIsMemoryOverAndTheWorkStays) {
  ASSERT_NO_FATAL_FAILURE(Block(4.0, 3.0, 0.0, 10.0));
  ASSERT_EQ(WriteWorkDmf(Path("block.dmf").c_str()), 1u);
  std::string block = ReadText(Path("block.dmf"));
  ASSERT_EQ(block.size(), 172u);
  const int32_t nodes = 60000;
  std::memcpy(block.data() + 112, &nodes, 4);
  std::memcpy(block.data() + 116, &nodes, 4);
  WriteText("huge.dmf", block);
  const WorkImage before = Work();
  platform::SetAvailableMemoryKbForTests(4.0 * 1024 * 1024);
  LoadChosen("huge.dmf");
  EXPECT_TRUE(Work() == before);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "Work Size");
  EXPECT_EQ(Boxes()[0].text, "Memory over! Try again!");

  platform::headless::ClearRecords();
  g_batchStep = 6;
  LoadChosen("huge.dmf");
  EXPECT_TRUE(Work() == before);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(Log().find(Path("huge.dmf") + " - Memory over! Try again!\n"), std::string::npos) << Log();
  EXPECT_EQ(std::string(g_workLoadRefusal), Path("huge.dmf") + " - Memory over! Try again!");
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

}  // namespace
