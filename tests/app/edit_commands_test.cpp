// The Work menu's edits on the UI thread: turns, moves, the XYZ-Cut
// decision, thinning, the pen and penki masks with their sounds, the
// work-modifier plug-ins and the removed volume.
#include <cmath>

#include "app/pen_dialogs.h"
#include "app/run_state.h"
#include "app/resources/xyz_thin_templates.h"
#include "app/xyz_thin_dialogs.h"
#include "config/cell_attributes.h"
#include "config/settings.h"
#include "platform/menu.h"
#include "tests/app/work_edit_fixture.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

namespace {

// Starts each test from a block of 10 by 4 nodes at pitch 1, already marked as cut. Tests that
// need another shape call Block again.
class EditCommands : public WorkEditFixture {
 protected:
  void SetUp() override {
    WorkEditFixture::SetUp();
    Block(10, 4);
    // Gives each node its own height, for example -0.23 at (3, 2), so a lost, doubled or misplaced
    // node shows up in a comparison.
    for (int iy = 0; iy < 4; ++iy)
      for (int ix = 0; ix < 10; ++ix) Height(ix, iy) = -0.01f * static_cast<float>(iy * 10 + ix);
    // 2 is the state of a work with cuts in it; the thinning test expects the same value after
    // lowering a node.
    g_workState = 2;
  }
  // Sets up what a loaded Basic Model leaves behind, a path, a buffer and a usable menu item,
  // without reading a file. Turning or moving the work is expected to drop the buffer and disable
  // the item. A failed ASSERT here leaves only this helper, not the calling test.
  void LoadBasicModelStandIn() {
    std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", "model.dmf");
    ASSERT_EQ(AllocateBasicModelBuffer(), 1);
    platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_DIFFERENCE_PAINT), true);
  }
  static bool DifferenceEnabled() { return platform::IsMenuItemUsable(g_mainMenu, CMD_DIFFERENCE_PAINT); }
};

TEST_F(EditCommands, AQuarterTurnSwapsTheGridAndFourTurnsGiveTheWorkBack) {
  const WorkImage before = Work();
  LoadBasicModelStandIn();
  // The replaced dialog only answers OK, so the mode it would have stored is set by hand on the
  // next line.
  g_rotationMirrorDialog = Ok;
  g_rotateMirrorMode = 1;
  Command(CMD_ROTATE_MIRROR_WORK);
  EXPECT_EQ(g_workNx, 4);
  EXPECT_EQ(g_workNy, 10);
  EXPECT_EQ(g_workCellCount, 40u);
  // With pitch 1, 4 nodes span 3.0 and 10 nodes span 9.0, measured from the work's origin.
  EXPECT_DOUBLE_EQ(g_workGridMax[0], g_workOrigin[0] + 3.0);
  EXPECT_DOUBLE_EQ(g_workGridMax[1], g_workOrigin[1] + 9.0);
  // Every height is still there, laid on the turned grid.
  std::vector<float> turned(g_workHeights, g_workHeights + 40), original = before.heights;
  // A turn moves heights to other indices, so both lists are sorted; equal lists mean that no
  // height was lost, doubled or changed.
  std::sort(turned.begin(), turned.end());
  std::sort(original.begin(), original.end());
  EXPECT_EQ(turned, original);
  EXPECT_EQ(g_basicModelHeights, nullptr);
  EXPECT_FALSE(DifferenceEnabled());
  // The dialog answer and the mode still stand, so these three quarter turns complete the full
  // circle and the heights must be back in their first order.
  for (int i = 0; i < 3; ++i) Command(CMD_ROTATE_MIRROR_WORK);
  const WorkImage after = Work();
  EXPECT_EQ(after.nx, 10);
  EXPECT_EQ(after.heights, before.heights);
}

TEST_F(EditCommands, TheUnattendedTurnGivesTheSameGridAndACancelledDialogNothing) {
  const WorkImage before = Work();
  Command(CMD_ROTATE_MIRROR_WORK);  // the dialog answers Cancel
  EXPECT_TRUE(Work() == before);
  // A mode passed with the command is used without asking the dialog, which would still cancel,
  // and it is left in g_rotateMirrorMode.
  Command(CMD_ROTATE_MIRROR_WORK, 3);
  EXPECT_EQ(g_rotateMirrorMode, 3);
  EXPECT_EQ(g_workNx, 4);
  EXPECT_EQ(g_workNy, 10);
  EXPECT_DOUBLE_EQ(g_workGridMax[0], g_workOrigin[0] + 3.0);
}

TEST_F(EditCommands, ATurnWhoseTablesCannotBeMadeLeavesTheWorkUnturned) {
  const WorkImage before = Work();
  // Refuses one named buffer and grants the others, so the turn fails with part of its tables
  // made. The command must then show one message and leave a work equal to the one before.
  g_workAllocationHook = [](const char* buffer, uint64_t) { return std::string(buffer) != "g_workSidePointsY"; };
  Command(CMD_ROTATE_MIRROR_WORK, 1);
  // Cleared at once, since the hook is global and would refuse the same buffer in later tests.
  g_workAllocationHook = nullptr;
  EXPECT_TRUE(Work() == before);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Memory over! Try again!");
  EXPECT_EQ(Boxes()[0].caption, "Work Size");
}

// The move shifts the origin by 5.0 in X and drops the Basic Model, which no longer lies over the
// work. Typing C afterwards must neither undo the shift nor add a second one.
TEST_F(EditCommands, AMoveThenCLeavesTheWorkMoved) {
  LoadBasicModelStandIn();
  g_moveDialog = Ok;
  g_moveMode = 1;
  g_moveShift[0] = 5.0;
  Command(CMD_MOVE_WORK);
  EXPECT_DOUBLE_EQ(g_workOrigin[0], 5.0);
  EXPECT_FALSE(DifferenceEnabled());
  EXPECT_EQ(g_basicModelHeights, nullptr);
  platform::headless::TypeChar(g_mainWindow, U'C');
  platform::headless::RunUntilIdle();
  EXPECT_DOUBLE_EQ(g_workOrigin[0], 5.0);
}

// Finds out when XYZ-Cut counts as a cut: when the box is smaller than the work, when the top
// stands above the Z-Cut, when "to bottom" is set, or when the lower Z is not the work's bottom.
// If none of these holds, the work and the backup flag must stay as they were.
TEST_F(EditCommands, TheXyzCutDecision) {
  struct Case {
    const char* what;
    double box[4];   // X min, X max, Y min, Y max
    float zCut, zMin;
    int32_t toBottom;
    bool backup;     // something was cut
    int32_t nx;      // nodes in X afterwards
  };
  // The block spans X 0 to 9, Y 0 to 3 and has its bottom at -5. A box from X 1 to 9 keeps 9
  // nodes, and so does one from 0 to 8. The Y crops leave 10 nodes in X, so in these rows only the
  // backup flag shows that something was cut.
  const Case cases[] = {
      {"X min inside", {1.0, 9.0, 0.0, 3.0}, 0.0f, -5.0f, 0, true, 9},
      {"Y min inside", {0.0, 9.0, 1.0, 3.0}, 0.0f, -5.0f, 0, true, 10},
      {"X max inside", {0.0, 8.0, 0.0, 3.0}, 0.0f, -5.0f, 0, true, 9},
      {"Y max inside", {0.0, 9.0, 0.0, 2.0}, 0.0f, -5.0f, 0, true, 10},
      {"crop with a Z-Cut below the top", {1.0, 9.0, 0.0, 3.0}, -0.05f, -5.0f, 0, true, 9},
      {"top above the Z-Cut", {0.0, 9.0, 0.0, 3.0}, -0.05f, -5.0f, 0, true, 10},
      {"to bottom at the top", {0.0, 9.0, 0.0, 3.0}, 0.0f, -5.0f, 1, true, 10},
      {"Z-min not the bottom", {0.0, 9.0, 0.0, 3.0}, 0.0f, -6.0f, 0, true, 10},
      {"nothing to cut", {0.0, 9.0, 0.0, 3.0}, 0.0f, -5.0f, 0, false, 10},
  };
  g_xyzCutDialog = Ok;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, because the case before may have cropped the grid or lowered its
    // heights.
    Block(10, 4);
    // One row lies at -0.1, already below the Z-Cut of -0.05 used by two cases, while the recorded
    // top is 0. The cut therefore meets nodes on both sides of its level.
    for (int ix = 0; ix < 10; ++ix) Height(ix, 0) = -0.1f;
    g_workState = 2;
    g_workGridMax[2] = 0.0;
    // Cleared so that a set flag afterwards can only come from this command, which makes it the
    // sign of a cut.
    g_workBackupValid = 0;
    g_xyzCutBox.xMin = c.box[0], g_xyzCutBox.xMax = c.box[1], g_xyzCutBox.yMin = c.box[2], g_xyzCutBox.yMax = c.box[3];
    g_xyzCutZValue = c.zCut;
    g_xyzCutZMin = c.zMin;
    g_xyzCutToBottom = c.toBottom;
    const WorkImage before = Work();
    Command(CMD_XYZ_CUT);
    EXPECT_EQ(g_workBackupValid != 0, c.backup);
    EXPECT_EQ(g_workNx, c.nx);
    if (!c.backup) {
      EXPECT_TRUE(Work() == before);
    }
    // The crop applies the Z range inside it: the heights lie at or below the Z-Cut.
    if (c.zCut < 0.0f) {
      // At or below, not equal: the row at -0.1 keeps its height, and only nodes above -0.05 have
      // to come down.
      for (uint64_t i = 0; i < g_workCellCount; ++i) EXPECT_LE(g_workHeights[i], c.zCut);
    }
  }
}

TEST_F(EditCommands, TheXyzCutPlaysTheGrinderThenItsClosingSound) {
  UseTestSounds();
  g_xyzCutDialog = Ok;
  // An X minimum of 1.0 lies inside the block, so there is something to cut and the sounds are
  // due.
  g_xyzCutBox.xMin = 1.0, g_xyzCutBox.xMax = 9.0, g_xyzCutBox.yMax = 3.0;
  g_xyzCutZValue = 0.0f;
  g_xyzCutZMin = -5.0f;
  // Empties the record just before the command, so that the exact comparison below holds only its
  // sounds.
  platform::headless::ClearRecords();
  Command(CMD_XYZ_CUT);
  // The grinder plays synchronously and is stopped before the closing sound starts. That one is
  // asynchronous, so the command does not wait for it.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"grinder2.wav/sync", "stop", "grindoff.wav/async"}));
}

// The pen number sits in bits 1 to 3, with bit 6 adding 8: 0x02 is pen 1, and 0x42 is 1 + 8 = 9.
// Removing a pen clears just these bits in cells of that pen and leaves the other bits alone.
TEST_F(EditCommands, PenMasksKeepWhatIsNotThePensColour) {
  g_workAttributes[0] = 0x42;                       // pen 9
  g_workAttributes[1] = 0x02;                       // pen 1
  g_workAttributes[2] = 0x42 | 0x01 | 0x30 | 0x80;  // pen 9 with penki, cut direction, bit 7
  g_noDisplay = 1;
  Command(CMD_REMOVE_PEN_COLORS, 9);
  EXPECT_EQ(g_workAttributes[0], 0x00);
  EXPECT_EQ(g_workAttributes[1], 0x02);
  // The cell held 0x42 | 0x01 | 0x30 | 0x80 = 0xF3; without the pen bits 0x42 it is 0xB1.
  EXPECT_EQ(g_workAttributes[2], 0xB1);
  // All four pen bits set, which is 7 + 8 = pen 15. The number 16 then stands for every pen: this
  // cell and the one with pen 1 both lose their colour.
  g_workAttributes[0] = 0x4E;
  Command(CMD_REMOVE_PEN_COLORS, 16);
  EXPECT_EQ(g_workAttributes[0], 0x00);
  EXPECT_EQ(g_workAttributes[1], 0x00);
  g_noDisplay = 0;
  // With the dialog: the flagged pens one after the other.
  g_workAttributes[0] = 0x02, g_workAttributes[1] = 0x04, g_workAttributes[2] = 0x06;
  g_clearPenkiDialog = [](platform::WindowHandle) -> intptr_t {
    // The flags count from zero, so entries 0 and 2 stand for pens 1 and 3. The cells 0x02 and
    // 0x06 are cleared, while 0x04, pen 2, keeps its colour.
    g_penRemovalFlags[0] = g_penRemovalFlags[2] = 1;
    return 1;
  };
  Command(CMD_REMOVE_PEN_COLORS);
  EXPECT_EQ(g_workAttributes[0], 0x00);
  EXPECT_EQ(g_workAttributes[1], 0x04);
  EXPECT_EQ(g_workAttributes[2], 0x00);
}

// Paint is bit 0 of the attribute byte, and both commands must touch that bit alone. The sounds
// depend on the work's state: with state 2 the long brush or scraper sound is looped until the
// stop, with state 1 it is played through once.
TEST_F(EditCommands, PaintAllAndRemovePaintSetTheBitsTakeNoBackupAndPlayTheirSounds) {
  UseTestSounds();
  struct Case {
    uint32_t state;
    std::vector<std::string> paint, remove;
  } cases[] = {
      {1, {"hake.wav/sync", "stop", "kanoku.wav/async"},
       {"hera1.wav/sync", "hera2.wav/sync", "stop", "heraoku.wav/async"}},
      {2, {"hake.wav/loop", "stop", "kanoku.wav/async"},
       {"hera1.wav/sync", "hera2.wav/loop", "stop", "heraoku.wav/async"}},
  };
  for (const Case& c : cases) {
    g_workState = c.state;
    // Starts at 0 and is checked after both commands, which shows that neither of them saved a
    // backup.
    g_workBackupValid = 0;
    // A cell with pen 9 but no paint: painting makes it 0x43, and removing the paint must give
    // exactly 0x42 back.
    g_workAttributes[3] = 0x42;
    platform::headless::ClearRecords();
    Command(CMD_PAINT_ALL);
    EXPECT_EQ(Sounds(), c.paint);
    EXPECT_EQ(g_paintMarkState, 1);
    for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workAttributes[i] & 1, 1);
    platform::headless::ClearRecords();
    Command(CMD_REMOVE_PAINT);
    EXPECT_EQ(Sounds(), c.remove);
    EXPECT_EQ(g_paintMarkState, 0);
    for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workAttributes[i] & 1, 0);
    EXPECT_EQ(g_workAttributes[3], 0x42);
    EXPECT_EQ(g_workBackupValid, 0);
  }
}

// A count of 3 keeps every third node, so the pitch grows from 1 to 3 and its square to 9. The
// last index, cell count, node coordinates and top all have to follow the new grid, since a value
// left from the old one would send later loops outside it.
TEST_F(EditCommands, ThinningReDerivesTheGridAndTheState) {
  g_thinDialog = Ok;
  g_thinCount = 3;
  struct Case {
    bool cut;
    uint32_t state;
  } cases[] = {{false, 1}, {true, 2}};
  for (const Case& c : cases) {
    // The grid was thinned by the case before, so each case begins with a full, uncut block.
    Block(10, 4);
    // Indices 3 and 3 are multiples of the count, so this cut survives and the state must be 2.
    // Without it the thinned block is whole and the state is 1.
    if (c.cut) Height(3, 3) = -1.0f;  // a node that thinning keeps
    Command(CMD_THIN_WORK);
    EXPECT_EQ(g_workState, c.state);
    EXPECT_EQ(g_workLastIx, g_workNx - 1);
    EXPECT_EQ(g_workCellCount, static_cast<uint64_t>(g_workNx) * g_workNy);
    EXPECT_DOUBLE_EQ(g_workPitch, 3.0);
    EXPECT_DOUBLE_EQ(g_workPitchSquared, 9.0);
    EXPECT_DOUBLE_EQ(g_workPitchSetting, 3.0);
    EXPECT_DOUBLE_EQ(g_cellCoord[1], 3.0);
    EXPECT_DOUBLE_EQ(g_workGridMax[2], 0.0);
  }
}

// The figure is the height change against the backup, weighted by the area around a node. Lowering
// one node by 1.0 at pitch 1 gives -1.0 inside, -0.5 on an edge and -0.25 at a corner, where only
// one of four quarter cells exists. The case with -1 changes nothing and gives 0.
TEST_F(EditCommands, TheRemovedVolumeWeighsEdgesAndCorners) {
  struct Case {
    int ix, iy;
    double volume;
  } cases[] = {{-1, -1, 0.0}, {4, 1, -1.0}, {4, 0, -0.5}, {0, 2, -0.5}, {9, 3, -0.25}};
  for (const Case& c : cases) {
    Command(CMD_REMOVED_VOLUME);  // nothing shown here; the figure is kept
    // Takes the present heights as the base, so nodes lowered in earlier cases do not add to this
    // one.
    SaveWorkBackup();
    if (c.ix >= 0) Height(c.ix, c.iy) -= 1.0f;
    // A value no case can give, so a command that failed to store its result would be noticed.
    g_removedVolume = 99.0;
    Command(CMD_REMOVED_VOLUME);
    EXPECT_NEAR(g_removedVolume, c.volume, 1e-6) << c.ix << "," << c.iy;
    SaveWorkBackup();
  }
}

// Thinning leaves a backup with the old 10 by 4 nodes beside a smaller work. The two cannot be
// compared node by node, so the command must show its message and keep the old figure, here 99.0.
TEST_F(EditCommands, TheVolumeAgainstABackupOfAnotherGridShowsTheMessageInBothLanguages) {
  struct Case {
    int32_t english;
    const char* text;
    const char* caption;
  } cases[] = {{1, "The backup has another grid size.", "Cutting Volume"},
               {0, "バックアップのグリッドサイズが異なります。", "除去体積算出"}};
  g_thinDialog = Ok;
  g_thinCount = 2;
  for (const Case& c : cases) {
    Block(10, 4);
    Command(CMD_THIN_WORK);
    g_languageEnglish = c.english;
    g_removedVolume = 99.0;
    // Boxes from the steps before are dropped, so the single box counted below belongs to the
    // volume command.
    platform::headless::ClearRecords();
    Command(CMD_REMOVED_VOLUME);
    EXPECT_DOUBLE_EQ(g_removedVolume, 99.0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, c.text);
    EXPECT_EQ(Boxes()[0].caption, c.caption);
  }
}

// The recording work-modifier module in slot 0.
class EditCommandsPlugin : public EditCommands {
 protected:
  void SetUp() override {
    EditCommands::SetUp();
    // Both variables are set before the module is loaded, so they are in place whenever it reads
    // them.
    setenv("VKTEST_PLUGIN_LOG", Path("plugin.log").c_str(), 1);
    setenv("VKTEST_PLUGIN_SCRIPT", Path("plugin.script").c_str(), 1);
    LoadModule("mock_mod_work", "vkmod1");
    ASSERT_NE(g_modPlugins[0].module.handle, nullptr);
  }
  void TearDown() override {
    // The module goes first, while the log and script variables still stand, and before the base
    // fixture is taken down.
    UnloadPluginModules();
    unsetenv("VKTEST_PLUGIN_LOG");
    unsetenv("VKTEST_PLUGIN_SCRIPT");
    EditCommands::TearDown();
  }
  std::string Calls() const { return ReadText(Path("plugin.log")); }
};

// The script makes the module answer 0 to its first request. The log must end there, the work must
// be unchanged and no backup may have been taken.
TEST_F(EditCommandsPlugin, AParameterAnswerOfZeroChangesNothing) {
  WriteText("plugin.script", "PARAMETER 0\n");
  const WorkImage before = Work();
  g_workBackupValid = 0;
  Command(CMD_WORK_PLUGIN_BASE);
  EXPECT_EQ(Calls(), "vkmod1:PARAMETER\n");
  EXPECT_TRUE(Work() == before);
  EXPECT_EQ(g_workBackupValid, 0);
}

TEST_F(EditCommandsPlugin, WithoutABasicModelItAsksForOneAndStillReDerives) {
  g_basicModelPath[0] = '\0';
  FreeBasicModelBuffer();
  // Wrong on purpose: the highest node is at 0.0, so finding 0.0 afterwards proves that the top
  // was worked out again although the module got no Basic Model.
  g_workGridMax[2] = 7.0;
  Command(CMD_WORK_PLUGIN_BASE);
  EXPECT_EQ(Calls(), "vkmod1:PARAMETER\nvkmod1:GETBASICMODEL null\n");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Please select!");
  EXPECT_EQ(Boxes()[0].caption, "Basic Model");
  EXPECT_DOUBLE_EQ(g_workGridMax[2], 0.0);  // re-derived from the heights
}

TEST_F(EditCommandsPlugin, AShrunkGridIsReDerivedAndOneBeyondTheLayersIsPutBack) {
  // The Basic Model: the work itself, saved as a DMF file.
  std::snprintf(g_exportPath, sizeof g_exportPath, "%s", Path("model.dmf").c_str());
  Command(CMD_SAVE_WORK, 1);
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", g_exportPath);
  // One answer for each of the three runs below. 5 by 4 fits into the present grid and is
  // accepted; 50 by 4 is larger than the grid's tables and is refused, once for each language.
  WriteText("plugin.script", "MODWORK 5 4\nMODWORK 50 4\nMODWORK 50 4\n");
  Command(CMD_WORK_PLUGIN_BASE);
  // The module is told the size before its change, 10 by 4.
  EXPECT_NE(Calls().find("MODWORK 10 4 "), std::string::npos);
  EXPECT_EQ(Calls().find("GETBASICMODEL null"), std::string::npos);
  // The model file was really read this time, which makes the difference display usable.
  EXPECT_TRUE(DifferenceEnabled());
  EXPECT_EQ(g_workNx, 5);
  EXPECT_EQ(g_workLastIx, 4);
  EXPECT_EQ(g_workCellCount, 20u);
  EXPECT_TRUE(Boxes().empty());
  struct Case {
    int32_t english;
    const char* text;
  } cases[] = {{1, "The plug-in returned an invalid work size."}, {0, "プラグインが返したワークサイズが不正です。"}};
  for (const Case& c : cases) {
    g_languageEnglish = c.english;
    // Taken after the first run, so a refused size has to bring back the 5 by 4 work, not the
    // first block.
    const WorkImage before = Work();
    platform::headless::ClearRecords();
    Command(CMD_WORK_PLUGIN_BASE);
    EXPECT_TRUE(Work() == before);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, c.text);
    EXPECT_EQ(Boxes()[0].caption, "Work Size");
  }
}

}  // namespace

namespace {

// As a user would: XYZ-Cut from the menu with its maximum X edge spun down
// twice, then Thin with the count 2 — the commands carry out what the real
// dialogs left.
TEST_F(EditCommands, TheXyzCutAndThinDialogsDriveTheirCommands) {
  // 11 by 5 nodes at pitch 1 reach from X 0 to 10, so two steps down set the edge to 8 and leave 9
  // nodes.
  Block(11, 5);
  g_noDisplay = 0;
  // The script is handed over before the command is sent, because the dialog opens and closes
  // while the command runs.
  platform::headless::ScriptDialog({IDD_XYZ_CUT, [](platform::WindowHandle d) {
                                      // The edge's box is ticked before its spin is used, as a
                                      // user would do to make that edge count.
                                      platform::headless::Click(d, IDC_EDGE_XMAX.box);
                                      platform::headless::Scroll(d, IDC_EDGE_XMAX.spin, platform::ScrollLineDown);
                                      platform::headless::Scroll(d, IDC_EDGE_XMAX.spin, platform::ScrollLineDown);
                                      platform::headless::Click(d, platform::AnswerOk);
                                    }});
  Command(CMD_XYZ_CUT);
  EXPECT_EQ(g_workNx, 9) << "two pitches shorter";
  EXPECT_DOUBLE_EQ(g_workGridMax[0], 8.0);
  platform::headless::ScriptDialog({IDD_THIN, [](platform::WindowHandle d) {
                                      platform::headless::EnterText(d, IDC_THIN_COUNT, "2");
                                      platform::headless::Click(d, platform::AnswerOk);
                                    }});
  Command(CMD_THIN_WORK);
  // Every second node of 9 by 5 stays: X 0, 2, 4, 6, 8 and Y 0, 2, 4.
  EXPECT_EQ(g_workNx, 5);
  EXPECT_EQ(g_workNy, 3);
  EXPECT_DOUBLE_EQ(g_workPitch, 2.0);
}

}  // namespace
