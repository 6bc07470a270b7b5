// Saving the work (interactive and unattended, with a mock save plug-in)
// and defining a block; and the road of a new user from the NC dialog to a
// saved and reloaded block.
#include "app/work_saving.h"
#include "view/info_panel.h"

#include "tests/app/command_fixture.h"

namespace {

// Each test starts from a block of 6 by 4 with Z -5 to 0, built without a dialog, so the tests
// deal with saving alone. The language is set to English first because the box texts are compared
// word for word.
class WorkSaveTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_languageEnglish = 1;
    const double min[3] = {0.0, 0.0, -5.0};
    const double max[3] = {6.0, 4.0, 0.0};
    ASSERT_EQ(BuildBlockWork(min, max), BlockResult::Built);
    // One cell is lowered below the flat top, to a height inside the block. A save or load that
    // lost or moved a height would then show up; on a flat block it could pass unseen.
    g_workHeights[7] = -3.5f;
    g_workState = 2;
  }
  // An unattended save takes its path from g_exportPath and its kind from the command's argument.
  // The interactive saves send the command without a kind and answer the file dialog through
  // ChooseFile.
  void SaveUnattended(const std::string& path, intptr_t kind) {
    std::snprintf(g_exportPath, sizeof g_exportPath, "%s", path.c_str());
    Command(CMD_SAVE_WORK, kind);
  }
};

// The round trip is checked twice: the work in memory after the load, then the bytes of a second
// save. The name is chosen without a suffix and the file appears as first.DMF, so the save adds
// it.
TEST_F(WorkSaveTest, DmfSaveLoadSaveIsByteIdentical) {
  ChooseFile("first", 1);
  Command(CMD_SAVE_WORK);
  const std::string first = ReadText(Path("first.DMF"));
  // Two empty texts would also compare equal below, so the first file must have content for the
  // byte comparison to mean something.
  ASSERT_FALSE(first.empty());
  const WorkImage saved = Work();
  ChooseFile("first.DMF", 1);
  Command(CMD_LOAD_WORK);
  EXPECT_TRUE(Work() == saved);
  ChooseFile("second", 1);
  Command(CMD_SAVE_WORK);
  EXPECT_EQ(ReadText(Path("second.DMF")), first);
  EXPECT_TRUE(Boxes().empty());
  // The proposed name is the loaded work's name.
  EXPECT_EQ(platform::headless::FileDialogRequests().back().startName, "first");
}

TEST_F(WorkSaveTest, UnattendedSaveDispatchesBySuffixFirst) {
  // A known suffix beats the kind: a.stl sent with kind 7 still becomes an STL and leaves
  // g_workSaveKind at 2, in upper case too. For .wrl the kind picks the variant. An unknown suffix
  // such as .out with kind 3 falls back to DMF, kind 1.
  struct Case {
    const char* name;
    intptr_t kind;
    const char* starts;
    int32_t savedKind;
  } cases[] = {{"a.stl", 7, "solid", 2},        {"b.STL", 2, "solid", 2},
               {"c.wrl", 6, "#VRML V2.0", 6},   {"d.wrl", 5, "#VRML V2.0", 5},
               {"e.out", 3, "VORNAK", 1}};
  for (const Case& c : cases) {
    SaveUnattended(Path(c.name), c.kind);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ReadText(Path(c.name)).rfind(c.starts, 0), 0u) << c.name;
    EXPECT_EQ(g_workSaveKind, c.savedKind) << c.name;
  }
  // Both VRML variants open with the same header, so only the body tells them apart: a height grid
  // for kind 6, a face set for kind 5.
  EXPECT_NE(ReadText(Path("c.wrl")).find("ElevationGrid"), std::string::npos);
  EXPECT_NE(ReadText(Path("d.wrl")).find("IndexedFaceSet"), std::string::npos);
  // A bare name goes to the settings' work folder, not to where loads moved.
  std::filesystem::create_directories(Path("ini"));
  // The two folders are set to different places, so the result shows which one is used. The save
  // also writes the completed path back into g_exportPath.
  std::snprintf(g_dmfDialogDir, sizeof g_dmfDialogDir, "%s", Path("ini").c_str());
  std::snprintf(g_dmfFolder, sizeof g_dmfFolder, "%s", Path("moved").c_str());
  SaveUnattended("bare.dmf", 1);
  EXPECT_EQ(std::string(g_exportPath), Path("ini/bare.dmf"));
  EXPECT_EQ(ReadText(Path("ini/bare.dmf")).rfind("VORNAK", 0), 0u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkSaveTest, WriteFailuresGoToABoxOrInAnUnattendedSaveToTheLog) {
  // The folder is never created, so opening the file for writing fails. The log line joins the
  // path, the box caption and the box text.
  const std::string blocked = Path("nofolder/x.dmf");
  SaveUnattended(blocked, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(Log().find(blocked + " - Disk Over? Write Error\n"), std::string::npos) << Log();
  SaveUnattended(Path("nofolder/x.stl"), 2);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(Log().find(Path("nofolder/x.stl") + " - Disk Over? Write Error\n"), std::string::npos) << Log();

  for (uint32_t filter : {1u, 2u}) {
    // Records are cleared in each pass, so the count of one box belongs to this save and not to
    // the one before.
    platform::headless::ClearRecords();
    ChooseFile(filter == 1 ? "nofolder/y.dmf" : "nofolder/y.stl", filter);
    Command(CMD_SAVE_WORK);
    ASSERT_EQ(Boxes().size(), 1u) << filter;
    EXPECT_EQ(Boxes()[0].text, "Write Error");
    EXPECT_EQ(Boxes()[0].caption, "Disk Over?");
  }
}

// With a suffix of no built-in format, kind 7 reaches the plug-in. The unattended name keeps its
// .out, while the dialog's bare name gets the plug-in's own suffix, vksave.
TEST_F(WorkSaveTest, SavePluginWithoutBasicModelEntrySaves) {
  LoadModule("mock_save_work", "vksave");
  SaveUnattended(Path("work.out"), 7);
  EXPECT_EQ(ReadText(Path("work.out")), "7 5 1.000 0.000\n");
  ChooseFile("dialog", 7);
  Command(CMD_SAVE_WORK);
  EXPECT_EQ(g_workSaveKind, 7);
  EXPECT_EQ(ReadText(Path("dialog.vksave")), "7 5 1.000 0.000\n");
}

TEST_F(WorkSaveTest, SavePluginNeedingABasicModelEndsWithoutOne) {
  LoadModule("mock_save_basic", "vksave");
  // The empty path is what makes this plug-in's save end early: a box when interactive, a log line
  // when unattended, and no file in either case.
  g_basicModelPath[0] = '\0';
  ChooseFile("needs", 7);
  Command(CMD_SAVE_WORK);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Please select!");
  EXPECT_EQ(Boxes()[0].caption, "Basic Model");
  EXPECT_FALSE(std::filesystem::exists(Path("needs.vksave")));
  platform::headless::ClearRecords();
  SaveUnattended(Path("quiet.out"), 7);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(Path("quiet.out")));
  // Unattended, a save the plug-in never got is a write that failed.
  EXPECT_NE(Log().find(Path("quiet.out") + " - Disk Over? Write Error\n"), std::string::npos) << Log();
}

class DefineWorkTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_languageEnglish = 1;
  }
  // The Define Work dialog answered with OK on the box and pitch it shows.
  void Define() {
    // The script must be queued before the command, because the command does not return until its
    // dialog has been answered.
    platform::headless::ScriptDialog(
        {148, [](platform::WindowHandle d) { platform::headless::Click(d, platform::AnswerOk); }});
    Command(CMD_DEFINE_WORK);
  }
  // The first three values are the minimum corner and the last three the maximum. Nothing is
  // checked here, so a test can set reversed axes.
  static void Box(double x0, double y0, double z0, double x1, double y1, double z1) {
    const double v[6] = {x0, y0, z0, x1, y1, z1};
    std::copy_n(v, 3, g_workBoxMin);
    std::copy_n(v + 3, 3, g_workBoxMax);
  }
};

TEST_F(DefineWorkTest, FirstReversedAxisIsReported) {
  SetInfoPanelLayout();
  // X is 3 to 3, Y 5 to 1 and Z 9 to 2, yet only X is reported: equal bounds count as reversed,
  // and the check stops at the first bad axis. The second box has a good X and an equal Y, so Y is
  // named.
  Box(3.0, 5.0, 9.0, 3.0, 1.0, 2.0);
  Define();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The maximum and the minimum of X value are reversed.");
  EXPECT_EQ(Boxes()[0].caption, "VORNAK7000");
  EXPECT_EQ(g_workState, 0u);
  Box(0.0, 1.0, 0.0, 3.0, 1.0, 2.0);
  Define();
  EXPECT_EQ(Boxes().back().text, "The maximum and the minimum of Y value are reversed.");
  // The Work button is shown raised again after the dialog.
  const platform::Surface* front = platform::FrontSurface(g_mainWindow);
  ASSERT_NE(front, nullptr);
  const platform::Rect& cell = g_workInfoRows[0];
  // A raised cell is light at its top left pixel and dark at its bottom right one. The right and
  // bottom of the rectangle lie outside it, hence the minus one.
  EXPECT_EQ(platform::PixelToColor(platform::SurfaceRow(front, cell.top)[cell.left]), platform::kCellHighlightColor);
  EXPECT_EQ(platform::PixelToColor(platform::SurfaceRow(front, cell.bottom - 1)[cell.right - 1]),
            platform::kCellShadowColor);
}

TEST_F(DefineWorkTest, BlockFollowsThePitchRuleAndPitchZeroIsRefused) {
  // At pitch 1, X 2 to 12 gives 10 steps and 11 nodes. Y 3 to 7.9 is 4.9 long and gets 5 steps and
  // 6 nodes, so the grid ends at 8.0, past the box.
  Box(2.0, 3.0, -10.0, 12.0, 7.9, 0.0);
  g_initialControlPointMode = 0;
  // A newly defined block belongs to no file, so the old path must be gone afterwards.
  std::snprintf(g_workPath, sizeof g_workPath, "old.dmf");
  Define();
  ASSERT_EQ(g_workState, 1u);
  EXPECT_EQ(g_workNx, 11);
  EXPECT_EQ(g_workNy, 6);
  EXPECT_DOUBLE_EQ(g_workGridMax[1], 3.0 + 5.0);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], 2.0);
  EXPECT_DOUBLE_EQ(g_toolPosition[2], 0.0);
  EXPECT_EQ(g_workPath[0], '\0');
  EXPECT_NE(ReadText(g_iniPath).find("NEW CONTROL POINT=BOX-TOP"), std::string::npos);

  const WorkImage before = Work();
  // With the automatic pitch off, the dialog shows the stored setting of 0. The box itself is
  // valid, so the pitch alone causes the refusal.
  g_autoWorkPitch = 0;
  g_workPitchSetting = 0.0;
  Box(0.0, 0.0, -1.0, 50.0, 50.0, 0.0);
  Define();
  EXPECT_TRUE(Work() == before);
  EXPECT_DOUBLE_EQ(g_workPitch, 1.0);
  EXPECT_EQ(g_workPitchSetting, 0.0);
  // The dialog refuses the pitch and stays open; nothing reaches the command.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "The pitch is 0.0 or less.");
  EXPECT_EQ(Boxes()[0].caption, "Warning");
}

TEST_F(DefineWorkTest, CancelledDialogChangesNothing) {
  Box(0.0, 0.0, -1.0, 5.0, 5.0, 0.0);
  // No script is queued here, and the dialog then ends as cancelled.
  Command(CMD_DEFINE_WORK);
  EXPECT_EQ(g_workState, 0u);
  EXPECT_TRUE(Boxes().empty());
}

// A new user: the pocket program chosen in the NC dialog, Yes to the fitting
// work, the block saved as DMF through the dialog and loaded back.
TEST_F(DefineWorkTest, NewUserFitsSavesAndReloadsABlock) {
  std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/tests/app/data/pocket.nc", Path("pocket.nc"));
  // The pocket's cutting moves span X 10..40, Y 10..30, Z -6..0.
  ChooseFile("pocket.nc", 1);
  // The answer is queued before the command, which asks its question while it runs.
  Answer(platform::AnswerYes);
  Command(CMD_SELECT_NC);
  ASSERT_EQ(g_workState, 1u);
  // At pitch 1, X 10 to 40 gives 31 nodes and Y 10 to 30 gives 21. The block's bottom lies 10
  // below the deepest cut, so at -16 for a cut to -6.
  EXPECT_EQ(g_workNx, 31);
  EXPECT_EQ(g_workNy, 21);
  EXPECT_DOUBLE_EQ(g_workOrigin[2], g_cutMin[2] - 10.0);
  const WorkImage fitted = Work();
  ChooseFile("pocket_block", 1);
  Command(CMD_SAVE_WORK);
  ChooseFile("pocket_block.DMF", 1);
  Command(CMD_LOAD_WORK);
  EXPECT_TRUE(Work() == fitted);
}

}  // namespace
