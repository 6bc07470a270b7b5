/*
 * Checks that the display setting dialogs show the current global settings, edit a working copy
 * and store it only on OK. Each test sets globals, runs a dialog with scripted user steps, then
 * compares the answer (1 for OK, 0 for Cancel), the globals and, where they matter, the message
 * boxes or the settings file. The fixture resets the globals these dialogs share and restores the
 * settings path, as one test redirects it. That test also covers the later step in which
 * SaveIniSettings carries the stored flags to the file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/display_setting_dialogs.h"
#include "app/main_window.h"
#include "app/resources/display_setting_templates.h"
#include "config/settings.h"
#include "platform/files.h"
#include "tests/app/dialog_fixture.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

// The settings these dialogs edit, put back around each test.
class DisplaySettingDialogs : public DialogTest {
 protected:
  // The path is saved before a test can change it; the whole buffer is copied, so its length
  // doesn't matter.
  void SetUp() override {
    DialogTest::SetUp();
    std::memcpy(savedIniPath_, g_iniPath, sizeof g_iniPath);
    ResetSettings();
  }
  void TearDown() override {
    ResetSettings();
    std::memcpy(g_iniPath, savedIniPath_, sizeof g_iniPath);
    DialogTest::TearDown();
  }
  // The base fixture doesn't reset these. The tests rely on the exact values, for example 5.0 for
  // the rate shown as "5.00", so a new default here means new expectations there.
  static void ResetSettings() {
    g_fitOnResize = 0;
    g_movePanelsOnResize = g_movePanelsOnMove = 1;
    g_expandRate = 5.0;
    g_weldingHeight = g_weldingWidth = g_grinderDepth = g_grinderWidth = 1.0f;
    g_paperDepth = g_paperWidth = g_brushWidth = g_heraWidth = 1.0f;
    g_saveDisplay = 1;
    g_commandMenuShown = g_toolDialogShown = 0;
    g_workColorMode = g_toolColorMode = g_lineColorMode = g_backgroundColorMode = 1;
  }
  // Hides the base's Run and fills in the owner window, so the tests pass just the template, the
  // show function and the steps.
  intptr_t Run(int templateId, intptr_t (*show)(WindowHandle), std::function<void(WindowHandle)> steps) {
    return DialogTest::Run(templateId, show, std::move(steps), owner_);
  }
  // The records build up until ClearRecords is called, so a test that counts boxes in a loop has
  // to clear them first.
  static std::vector<headless::ModalRecord> Boxes() {
    std::vector<headless::ModalRecord> boxes;
    for (const auto& r : headless::ModalRecords())
      if (r.kind == headless::ModalKind::MessageBox) boxes.push_back(r);
    return boxes;
  }

 private:
  char savedIniPath_[sizeof g_iniPath]{};
};

TEST_F(DisplaySettingDialogs, ResizeShowsTheFlagsAndStoresThemOnlyOnOk) {
  // Used for both the Cancel and the OK run. Its opening checks thus also prove, the second time,
  // that Cancel left the settings alone and that the dialog reads them afresh.
  const auto clickAll = [](WindowHandle d) {
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_FIT_NO));
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_FOLLOW_RESIZE_YES)) << "する at start";
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_FOLLOW_MOVE_YES));
    EXPECT_EQ(platform::GetControlText(d, IDC_FOLLOW_RESIZE_YES), "する");
    headless::Click(d, IDC_FIT_YES);
    headless::Click(d, IDC_FOLLOW_RESIZE_NO);
    headless::Click(d, IDC_FOLLOW_MOVE_NO);
    // Yes and No form a radio pair: choosing one must clear the other.
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_FOLLOW_RESIZE_NO));
    EXPECT_FALSE(platform::IsControlChecked(d, IDC_FOLLOW_RESIZE_YES));
  };
  EXPECT_EQ(Run(IDD_RESIZE_SETTINGS, ShowResizeSettingsDialog, [&](WindowHandle d) {
              clickAll(d);
              headless::Click(d, platform::AnswerCancel);
            }), 0);
  EXPECT_EQ(g_fitOnResize, 0);
  EXPECT_EQ(g_movePanelsOnResize, 1);
  EXPECT_EQ(g_movePanelsOnMove, 1);
  EXPECT_EQ(Run(IDD_RESIZE_SETTINGS, ShowResizeSettingsDialog, [&](WindowHandle d) {
              clickAll(d);
              headless::Click(d, platform::AnswerOk);
            }), 1);
  EXPECT_EQ(g_fitOnResize, 1);
  EXPECT_EQ(g_movePanelsOnResize, 0);
  EXPECT_EQ(g_movePanelsOnMove, 0);
}

// The title, the first group and the Yes/No buttons are translated, while the two panel group
// captions stay Japanese; the test pins down this mixture.
TEST_F(DisplaySettingDialogs, ResizeInEnglishKeepsThePanelGroupsJapanese) {
  g_languageEnglish = 1;
  Run(IDD_RESIZE_SETTINGS, ShowResizeSettingsDialog, [](WindowHandle d) {
    EXPECT_EQ(platform::GetWindowText(d), "Resize Work by Resizing Window");
    EXPECT_EQ(platform::GetControlText(d, IDC_FIT_GROUP), "Auto Resize Work");
    EXPECT_EQ(platform::GetControlText(d, IDC_FOLLOW_RESIZE_GROUP), "画面サイズ変更時の他パネルの移動");
    EXPECT_EQ(platform::GetControlText(d, IDC_FOLLOW_MOVE_GROUP), "画面移動時の他パネルの移動");
    EXPECT_EQ(platform::GetControlText(d, IDC_FOLLOW_MOVE_YES), "Yes");
    EXPECT_EQ(platform::GetControlText(d, IDC_FOLLOW_MOVE_NO), "No");
  });
}

// The zoom keys divide by the rate: 0 and below are refused, the dialog stays.
TEST_F(DisplaySettingDialogs, ExpandRateRefusesZeroAndBelow) {
  struct Case {
    int32_t english;
    const char* text;
    const char* caption;
  };
  for (const Case& c : {Case{0, "拡大／縮小率が0.0以下になっています。", "警告"},
                        Case{1, "The rate is 0.0 or less.", "Warning"}}) {
    g_languageEnglish = c.english;
    // Without this the English pass would also find the three Japanese boxes, and both the count
    // and the first text would be wrong.
    headless::ClearRecords();
    EXPECT_EQ(Run(IDD_EXPAND_RATE, ShowExpandRateDialog, [](WindowHandle d) {
                EXPECT_EQ(platform::GetControlText(d, IDC_EXPAND_RATE), "5.00");
                // Text that is not a number is refused just like 0. Each refusal must leave both
                // the dialog and the stored rate as they were, so all three attempts run in one
                // dialog.
                for (const char* bad : {"0", "-1.5", "abc"}) {
                  headless::EnterText(d, IDC_EXPAND_RATE, bad);
                  headless::Click(d, platform::AnswerOk);
                  EXPECT_TRUE(platform::IsWindow(d)) << bad << ": still open";
                  EXPECT_EQ(g_expandRate, 5.0);
                }
                headless::EnterText(d, IDC_EXPAND_RATE, "2.5");
                headless::Click(d, platform::AnswerOk);
              }), 1);
    EXPECT_EQ(g_expandRate, 2.5);
    const auto boxes = Boxes();
    // One box for each refused text; the accepted 2.5 adds none.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_NE(boxes[0].flags & platform::BoxTopMost, 0u);
    // The next pass expects to open with "5.00" again.
    g_expandRate = 5.0;
  }
}

TEST_F(DisplaySettingDialogs, HandToolSizesInSinglePrecision) {
  g_languageEnglish = 1;
  // The other sizes are 1.0, so finding 2.50 in the second field proves which global that field
  // shows.
  g_weldingWidth = 2.5f;
  EXPECT_EQ(Run(IDD_HAND_TOOL_PARAMETERS, ShowHandToolParametersDialog, [](WindowHandle d) {
              EXPECT_EQ(platform::GetControlText(d, IDC_WELDING_HEIGHT + 1), "2.50");
              EXPECT_EQ(platform::GetControlText(d, IDC_HAND_TOOL_LABEL_0 + 1), "Welding Depth(&U):");
              headless::EnterText(d, IDC_WELDING_HEIGHT + 1, "0.1");
              // Offset 7 is the eighth and last size field, stored in g_heraWidth.
              headless::EnterText(d, IDC_WELDING_HEIGHT + 7, "x");
              headless::Click(d, platform::AnswerOk);
            }), 1);
  // Compared with 0.1f because a value kept in double precision would not be equal to it.
  EXPECT_EQ(g_weldingWidth, 0.1f) << "field 130 is the bead width";
  EXPECT_EQ(g_weldingHeight, 1.0f);
  EXPECT_EQ(g_heraWidth, 0.0f) << "not a number gives 0";
}

// The start-up flags reach the settings file only at the program's end.
TEST_F(DisplaySettingDialogs, InitialConditionWritesAtTheEndOnly) {
  // The file starts with placement saving on and a path colour that differs from anything set
  // here, so a later rewrite of either would show.
  const std::string before = "[Define]\nTOP-PATH COLOR=(1,2,3)\n[Save]\nDISPLAY=1\n";
  ASSERT_TRUE(platform::ReplaceFileContents("vornak.ini", before));
  // A relative name, so the file lies in the fixture's temporary folder.
  std::strcpy(g_iniPath, "vornak.ini");
  g_lineColorMode = 0;
  EXPECT_EQ(Run(IDD_INITIAL_CONDITION, ShowInitialConditionDialog, [](WindowHandle d) {
              EXPECT_TRUE(platform::IsControlChecked(d, IDC_SAVE_PLACEMENT));
              EXPECT_FALSE(platform::IsControlChecked(d, IDC_SAVE_LINE_COLOR));
              headless::Click(d, IDC_SAVE_PLACEMENT);
              // Two clicks bring the box back to unticked, so OK stores 0 again and the path
              // colours must not be written.
              headless::Click(d, IDC_SAVE_LINE_COLOR);
              headless::Click(d, IDC_SAVE_LINE_COLOR);
              headless::Click(d, IDC_SHOW_COMMAND_MENU);
              EXPECT_EQ(g_commandMenuShown, 0) << "a working copy until OK";
              headless::Click(d, platform::AnswerOk);
            }), 1);
  EXPECT_EQ(g_saveDisplay, 0);
  EXPECT_EQ(g_commandMenuShown, 1);
  EXPECT_EQ(g_lineColorMode, 0);
  // Compares the whole file byte for byte: OK changes the globals, not the file.
  EXPECT_EQ(ReadBytes("vornak.ini"), before) << "nothing written before the end";
  // Stands in for the end of the program, where the stored flags take effect on the file.
  SaveIniSettings(owner_);
  const std::string after = ReadBytes("vornak.ini");
  EXPECT_NE(after.find("DISPLAY=0\n"), std::string::npos);
  // With placement saving off, no position or size key may appear. The leading line break in
  // "\nX=" and "\nY=" ties the match to the start of a line, so a longer key ending in X or Y
  // doesn't count.
  for (const char* key : {"SHOW=", "\nX=", "\nY=", "HEIGHT=", "WIDE="})
    EXPECT_EQ(after.find(key), std::string::npos) << key;
  EXPECT_NE(after.find("TOP-PATH COLOR=(1,2,3)\n"), std::string::npos) << "the path colours untouched";
  EXPECT_NE(after.find("VIEW_P=1\n"), std::string::npos);
  // ResetSettings left the work colour flag at 1 and the dialog didn't touch it, so this group is
  // written while the path colours keep their old line.
  EXPECT_NE(after.find("\nWORK COLOR=("), std::string::npos) << "the work colours written";
}

TEST_F(DisplaySettingDialogs, InitialConditionShowsNoWindowAndCancelKeepsAll) {
  // One flag starts at 1 and the other at 0, so the two clicks try both directions, hiding and
  // showing.
  g_toolDialogShown = 1;
  const int windowsBefore = platform::CountOtherTopLevelWindows(owner_);
  EXPECT_EQ(Run(IDD_INITIAL_CONDITION, ShowInitialConditionDialog, [&](WindowHandle d) {
              headless::Click(d, IDC_SHOW_COMMAND_MENU);
              headless::Click(d, IDC_SHOW_TOOL_DIALOG);
              // Handles anything the clicks may have queued; a window opened late would otherwise
              // escape the count.
              headless::RunUntilIdle();
              EXPECT_EQ(platform::CountOtherTopLevelWindows(owner_), windowsBefore + 1) << "only the dialog";
              headless::Click(d, platform::AnswerCancel);
            }), 0);
  // Both flags hold their opening values, 0 and 1, though both boxes had been toggled.
  EXPECT_EQ(g_commandMenuShown, 0);
  EXPECT_EQ(g_toolDialogShown, 1);
}

}  // namespace
