// The Basic Model command, the Merge Work command with its purpose mark, and
// the Basic Model step of a save plug-in.
#include "app/model_commands.h"
#include "app/run_state.h"
#include "config/settings.h"
#include "platform/menu.h"
#include "tests/app/work_edit_fixture.h"
#include "work/stl_reader.h"

namespace {

// Leaves two work files for the tests: block.dmf, uncut, and pocket.dmf, the same block with one
// pit and one lowered corner. The block has to be saved before the heights are changed. The basic
// model is then cleared, so each test starts without one.
class ModelCommands : public WorkEditFixture {
 protected:
  void SetUp() override {
    WorkEditFixture::SetUp();
    Block(6, 5);
    SaveAs("block.dmf");
    Height(2, 2) = -3.0f;
    Height(0, 0) = -1.25f;
    g_workState = 2;
    SaveAs("pocket.dmf");
    g_basicModelSet = 0;
    g_basicModelPath[0] = '\0';
    FreeBasicModelBuffer();
  }
  // The path goes in through g_exportPath, so no file has to be chosen for the save.
  void SaveAs(const std::string& name) {
    std::snprintf(g_exportPath, sizeof g_exportPath, "%s", Path(name).c_str());
    Command(CMD_SAVE_WORK, 1);
  }
  static bool DifferenceEnabled() { return platform::IsMenuItemUsable(g_mainMenu, CMD_DIFFERENCE_PAINT); }
};

TEST_F(ModelCommands, AChosenBasicModelIsLoadedAndAPlainLoadReplacesIt) {
  ChooseFile("pocket.dmf", 3);
  Command(CMD_BASIC_MODEL);
  EXPECT_EQ(std::string(g_basicModelPath), Path("pocket.dmf"));
  EXPECT_EQ(std::string(g_basicModelTitle), "pocket.dmf");
  ASSERT_NE(g_basicModelHeights, nullptr);
  // The buffer is one flat array with rows of 6, the block's first dimension, so cell (2, 2) is at
  // index 14.
  EXPECT_FLOAT_EQ(g_basicModelHeights[2 * 6 + 2], -3.0f);
  EXPECT_TRUE(DifferenceEnabled());
  EXPECT_EQ(g_basicModelDialog, 0);
  ChooseFile("block.dmf", 3);
  Command(CMD_LOAD_WORK);
  EXPECT_EQ(std::string(g_basicModelPath), Path("block.dmf"));
}

TEST_F(ModelCommands, AFailedLoadKeepsTheNewPathAndGreysTheDifferencePainting) {
  platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_DIFFERENCE_PAINT), false);
  WriteText("broken.dmf", "not a work");
  Answer(1);
  ChooseFile("broken.dmf", 3);
  Command(CMD_BASIC_MODEL);
  // Path and title are set even though the load fails, and they are not rolled back; only the
  // heights stay null.
  EXPECT_EQ(std::string(g_basicModelPath), Path("broken.dmf"));
  EXPECT_EQ(std::string(g_basicModelTitle), "broken.dmf");
  EXPECT_EQ(g_basicModelHeights, nullptr);
  EXPECT_FALSE(DifferenceEnabled());
}

TEST_F(ModelCommands, TheUncutBlockMergesBackByPriority) {
  struct Case {
    // Priority 1 gives the uncut surface, 0 in both cells. Priority -1 keeps the cuts at -3 and
    // -1.25.
    intptr_t priority;
    float pit, corner;
  } cases[] = {{1, 0.0f, 0.0f}, {-1, -3.0f, -1.25f}};
  for (const Case& c : cases) {
    // Loaded again in each pass, because the first merge fills the pit.
    ChooseFile("pocket.dmf", 3);
    Command(CMD_LOAD_WORK);
    std::snprintf(g_mergeModelPath, sizeof g_mergeModelPath, "%s", Path("block.dmf").c_str());
    Command(CMD_MERGE_WORK, c.priority);
    EXPECT_FLOAT_EQ(Height(2, 2), c.pit) << c.priority;
    EXPECT_FLOAT_EQ(Height(0, 0), c.corner) << c.priority;
    EXPECT_EQ(g_openForMerge, 0);
    EXPECT_EQ(g_mergeModelHeights, nullptr);
  }
}

TEST_F(ModelCommands, TheInteractiveMergeAsksForFileAndPriorityAndAFailedLoadChangesNothing) {
  // Takes the place of the priority dialog: it stores the choice in g_mergePriority and returns 1
  // to go on.
  g_mergeWorkDialog = [](platform::WindowHandle) -> intptr_t {
    g_mergePriority = 1;
    return 1;
  };
  ChooseFile("block.dmf", 3);
  Command(CMD_MERGE_WORK);
  EXPECT_FLOAT_EQ(Height(2, 2), 0.0f);
  EXPECT_EQ(platform::headless::FileDialogRequests().back().okLabel, "&Merge");
  EXPECT_EQ(g_openForMerge, 0);
  // The merge above filled the pit, so it is cut again; a failed merge that still changed the work
  // would then show.
  Height(2, 2) = -3.0f;
  const WorkImage before = Work();
  WriteText("broken.dmf", "not a work");
  Answer(1);
  ChooseFile("broken.dmf", 3);
  Command(CMD_MERGE_WORK);
  EXPECT_TRUE(Work() == before);
  EXPECT_EQ(g_openForMerge, 0);
}

TEST_F(ModelCommands, ASavePluginAskingForTheBasicModelGetsItsHeights) {
  setenv("VKTEST_PLUGIN_LOG", Path("plugin.log").c_str(), 1);
  LoadModule("mock_save_basic", "vksave");
  // Only the path is given. SetUp freed the heights, so the save has to load them before the
  // plug-in can get them.
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", Path("pocket.dmf").c_str());
  platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_DIFFERENCE_PAINT), false);
  std::snprintf(g_exportPath, sizeof g_exportPath, "%s", Path("out.vksave").c_str());
  Command(CMD_SAVE_WORK, 7);
  UnloadPluginModules();
  unsetenv("VKTEST_PLUGIN_LOG");
  // -1.250 is the corner height of pocket.dmf, written with three decimals.
  EXPECT_NE(ReadText(Path("plugin.log")).find("vksave:GETBASICMODEL -1.250"), std::string::npos)
      << ReadText(Path("plugin.log"));
  EXPECT_TRUE(DifferenceEnabled());
}

}  // namespace
