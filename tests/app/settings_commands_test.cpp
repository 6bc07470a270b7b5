/*
 * Sends menu commands to the main window and checks what each one leaves behind: the setting, its
 * menu mark, message boxes, files and whether the view was rendered. The Command helper sends the
 * id and then empties the message queue, so that work posted by the handler is finished before the
 * checks. Answers to dialogs are scripted before the command that opens them, because the dialog
 * runs inside that command. Checks on drawing call ForgetLastRender first and ask Rendered
 * afterwards. Some commands act differently once a work exists, so MakeWork is called at the point
 * where a test needs one.
 */
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/offset_table_dialogs.h"
#include "app/progress.h"
#include "config/cursors_pens.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/machine_table.h"
#include "config/main_window_objects.h"
#include "config/palette.h"
#include "config/sounds.h"
#include "config/tool_table.h"
#include "config/work_box.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "tests/app/keyboard_fixture.h"

namespace {

// Adds the command and menu helpers to the keyboard fixture and resets the two globals that tests
// here set by hand to imitate a run or a dropped file.
class SettingsCommands : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    // The message box texts compared below are the English ones.
    g_languageEnglish = 1;
    // Clears what the base set-up recorded, so that the tests count their own boxes, dialogs and
    // sounds.
    platform::headless::ClearRecords();
  }
  void TearDown() override {
    // Tests set g_runMode without starting a run, so it goes back to 0 before the base class tears
    // the window down.
    g_runMode = 0;
    g_pathFromDrop = 0;
    KeyboardTest::TearDown();
  }
  static void Command(uint32_t id) {
    platform::SendMessage(g_mainWindow, platform::MsgCommand, id, 0);
    platform::headless::RunUntilIdle();
  }
  // Reads the check mark from the real menu rather than from the setting, so that a setting
  // changed without its mark is noticed. An id missing from the menu fails the test and is named
  // in the message.
  static bool Marked(uint32_t id) {
    platform::MenuItem item;
    EXPECT_TRUE(platform::GetMenuItem(g_mainMenu, platform::ById(id), &item)) << id;
    return (item.flags & platform::MenuChecked) != 0;
  }
  static std::string ReadFileText(const std::string& path) {
    std::string bytes;
    platform::ReadFileBytes(path, bytes);
    return bytes;
  }
  static bool Usable(uint32_t id) { return platform::IsMenuItemUsable(g_mainMenu, id); }
  // Keeps the order of the records and leaves out the dialogs, which are recorded in the same
  // list.
  static std::vector<platform::headless::ModalRecord> Boxes() {
    std::vector<platform::headless::ModalRecord> boxes;
    for (const auto& r : platform::headless::ModalRecords())
      if (r.kind == platform::headless::ModalKind::MessageBox) boxes.push_back(r);
    return boxes;
  }
  // The colour a brush fills with.
  static platform::Color BrushColor(const platform::Brush* brush) {
    // A brush is judged by what it paints: one pixel is filled and read back. The context draws on
    // the surface, so it is deleted before it.
    platform::Surface* surface = platform::CreateSurface(1, 1);
    platform::DeviceContext* dc = platform::CreateDeviceContext(surface);
    platform::FillRect(dc, {0, 0, 1, 1}, brush);
    const platform::Color colour = platform::GetPixel(dc, 0, 0);
    platform::DeleteDeviceContext(dc);
    platform::DeleteSurface(surface);
    return colour;
  }
};

// The toggles change their setting and mark and draw nothing.
TEST_F(SettingsCommands, TogglesMoveSettingAndMarkWithoutARedraw) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  const std::pair<uint32_t, int32_t*> toggles[] = {
      {CMD_PATH_WHILE_CUTTING, &g_showPathWhileCutting}, {CMD_PATH_IN_RESULT, &g_pathResult},
      {CMD_PATH_POINTS, &g_showConstructionPoints},      {CMD_SHOW_BOUNDARY_BOX, &g_showBoundaryBox},
      {CMD_SHOW_PROGRESS_BAR, &g_progressBar},           {CMD_SOUND, &g_soundOn}};
  for (const auto& [id, setting] : toggles) {
    // Two rounds cover both directions, on to off and off to on, and leave the setting as on or
    // off as it was.
    for (int32_t round = 0; round < 2; ++round) {
      const int32_t before = *setting;
      ForgetLastRender();
      Command(id);
      // Any nonzero value counts as on, and the toggle writes plain 0 or 1.
      EXPECT_EQ(*setting, before != 0 ? 0 : 1) << id;
      EXPECT_EQ(Marked(id), *setting != 0) << id;
      EXPECT_FALSE(Rendered()) << id;
    }
  }
}

TEST_F(SettingsCommands, SoundOffStopsTheSoundOnLoadsTheSounds) {
  g_soundOn = 1;
  Command(CMD_SOUND);
  const auto sounds = platform::headless::SoundRecords();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().kind, platform::headless::SoundRecord::Kind::Stop);
  // The sounds are freed while the setting is off, so g_soundsLoaded at 1 afterwards can only come
  // from switching it on again.
  FreeSounds();
  Command(CMD_SOUND);
  EXPECT_EQ(g_soundOn, 1);
  EXPECT_EQ(g_soundsLoaded, 1);
}

TEST_F(SettingsCommands, ProgressBarOffDuringARunEndsTheDisplay) {
  g_progressBar = 1;
  g_runMode = 1;
  StartProgress(g_mainWindow, 1, 100, "", "加工", "Run");
  AddProgress(40);
  UpdateProgress(1);
  // Text must be showing at this point, or the empty strings expected after the command would
  // prove nothing.
  ASSERT_FALSE(g_progress.statusText.empty());
  Command(CMD_SHOW_PROGRESS_BAR);
  EXPECT_EQ(g_progressBar, 0);
  EXPECT_TRUE(g_progress.statusText.empty());
  EXPECT_TRUE(g_progress.titleText.empty());
}

TEST_F(SettingsCommands, SaveAndRetentionLevels) {
  for (uint32_t level = 1; level <= 3; ++level) {
    // The levels count from 1 and the commands from 0, so level 2 is base + 1. The inner loop
    // checks that the other two marks are cleared.
    Command(CMD_SAVE_LEVEL_BASE + level - 1);
    EXPECT_EQ(g_saveLevel, static_cast<int32_t>(level));
    for (uint32_t other = 0; other < 3; ++other) EXPECT_EQ(Marked(CMD_SAVE_LEVEL_BASE + other), other == level - 1);
  }
  struct Case {
    uint32_t id;
    uint32_t backup, lines;
    int32_t mouseMode;
    bool removedVolume;
  };
  // The four commands are the four combinations of keeping backup layers and line numbers. The
  // removed volume is usable only where backups are kept, and mouse mode 5 gives way to 11 where
  // line numbers are not.
  const Case cases[] = {{32867, 1, 1, 5, true}, {32868, 1, 0, 11, true}, {32869, 0, 1, 5, false}, {32870, 0, 0, 11, false}};
  for (const Case& c : cases) {
    // Set again for each case, since a case without line numbers leaves the mode at 11.
    g_mouseMode = 5;
    Command(c.id);
    EXPECT_EQ(g_keepBackupLayers, c.backup) << c.id;
    EXPECT_EQ(g_keepLineNumberLayer, c.lines) << c.id;
    EXPECT_EQ(g_mouseMode, c.mouseMode) << c.id;
    EXPECT_EQ(Usable(CMD_REMOVED_VOLUME), c.removedVolume) << c.id;
    EXPECT_TRUE(Marked(c.id)) << c.id;
  }
  // The last case switched the line number layer off; it is put back for later tests.
  g_keepLineNumberLayer = 1;
}

TEST_F(SettingsCommands, DifferenceModeRedrawsOnlyWhenADifferenceIsShown) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_differenceDisplayAlways = 0;
  ForgetLastRender();
  Command(CMD_DIFFERENCE_ALWAYS);
  EXPECT_EQ(g_differenceDisplayAlways, 1);
  EXPECT_FALSE(Rendered());
  Command(CMD_DIFFERENCE_TEMPORARY);
  EXPECT_EQ(g_differenceDisplayAlways, 0);
  EXPECT_TRUE(Marked(CMD_DIFFERENCE_TEMPORARY));
  // With a difference on display, the same change of mode that drew nothing above must now redraw.
  g_differenceDisplay = 1;
  Command(CMD_DIFFERENCE_ALWAYS);
  EXPECT_TRUE(Rendered());
  EXPECT_TRUE(Marked(CMD_DIFFERENCE_ALWAYS));
}

// The tool display command posts the key T, whose handler switches it.
TEST_F(SettingsCommands, ToolDisplayGoesThroughTheKeyT) {
  const int32_t before = g_toolDisplay;
  // Sent directly instead of through Command, which would empty the queue and carry out the posted
  // key before it could be examined.
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_TOOL_DISPLAY, 0);
  platform::MessageRecord posted;
  // The false argument leaves the message in the queue, so that RunUntilIdle below still delivers
  // it and the display is switched.
  ASSERT_TRUE(platform::PeekMessage(&posted, false));
  EXPECT_EQ(posted.message, platform::MsgKeyDown);
  EXPECT_EQ(posted.wparam, static_cast<uintptr_t>('T'));
  EXPECT_EQ(posted.lparam, 0);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(g_toolDisplay, before != 0 ? 0 : 1);
  EXPECT_EQ(Marked(CMD_TOOL_DISPLAY), g_toolDisplay != 0);
}

// The active colouring again does nothing; the other makes exactly the
// brushes of groups 1 to 3 again.
TEST_F(SettingsCommands, ColouringRemakesGroupsOneToThreeOnlyOnAChange) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_colorMode = 0;
  // The mode was set behind the menu's back, so the marks have to be brought into line before the
  // first command.
  UpdateMenuChecks(g_mainMenu);
  // Takes the colour of every shade brush in order; a brush that does not exist counts as 0, so
  // the lists stay comparable index by index.
  const auto colours = [] {
    std::vector<platform::Color> all;
    for (platform::Brush* brush : g_shadeBrushes) all.push_back(brush != nullptr ? BrushColor(brush) : 0);
    return all;
  };
  const std::vector<platform::Color> before = colours();
  ForgetLastRender();
  Command(CMD_COLOR_BY_PEN);
  EXPECT_EQ(colours(), before);
  EXPECT_FALSE(Rendered());

  Command(CMD_COLOR_BY_DIRECTION);
  EXPECT_EQ(g_colorMode, 1);
  EXPECT_TRUE(Rendered());
  const std::vector<platform::Color> after = colours();
  const uint32_t byDirection[3] = {g_upCutColor, g_downCutColor, g_verticalCutColor};
  for (int32_t i = 0; i < SHADE_BRUSH_COUNT; ++i) {
    const int32_t group = i / SHADES_PER_GROUP;
    // Brushes outside groups 1 to 3 must keep their colours. With 50 shades to a group, those are
    // the indices below 50 and from 200 up.
    if (group < 1 || group > 3) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  }
  for (int32_t group = 1; group <= 3; ++group) {
    // Group 2, for example, has its plain colour at index 2 * 50 + 25 = 125, which is the down-cut
    // colour here and pen colour 2 before the change.
    EXPECT_EQ(after[group * 50 + 25], static_cast<platform::Color>(byDirection[group - 1])) << "shade 25 is the colour";
    EXPECT_EQ(before[group * 50 + 25], static_cast<platform::Color>(g_penColors[group]));
  }
  EXPECT_TRUE(Marked(CMD_COLOR_BY_DIRECTION));
  EXPECT_FALSE(Usable(CMD_REMOVE_PEN_COLORS)) << "removing pen colours needs colouring by pen";
  Command(CMD_COLOR_BY_PEN);
  EXPECT_TRUE(Usable(CMD_REMOVE_PEN_COLORS));
  // Going back to pens must restore every colour, not just the middle shades checked above.
  EXPECT_EQ(colours(), before);
}

// During a run the grid is projected again before the redraw; otherwise not.
TEST_F(SettingsCommands, ColouringDuringARunProjectsFirst) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_colorMode = 0;
  const int16_t projected = g_workScreenXY[0];
  // Changing the scale alone leaves the stored screen coordinates stale, so a new value in
  // g_workScreenXY[0] shows that the grid was projected again.
  g_view.scale *= 2.0;
  Command(CMD_COLOR_BY_DIRECTION);
  EXPECT_EQ(g_workScreenXY[0], projected) << "no run: the grid keeps its projection";
  g_runMode = 1;
  Command(CMD_COLOR_BY_PEN);
  EXPECT_NE(g_workScreenXY[0], projected);
}

TEST_F(SettingsCommands, MeshAndPrecisionWithoutAWorkOnlyMoveTheMark) {
  for (uint32_t id : {CMD_MESH, CMD_OPTIMIZE_DRAWING}) {
    int32_t& setting = id == CMD_MESH ? g_meshMode : g_optimizeDrawing;
    const int32_t before = setting;
    ForgetLastRender();
    Command(id);
    EXPECT_EQ(setting, before != 0 ? 0 : 1);
    EXPECT_EQ(Marked(id), setting != 0);
    EXPECT_FALSE(Rendered());
    // The second command puts the setting back before the next id or the part with a work begins.
    Command(id);
  }
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_optimizeDrawing = 0;
  // The view is made twenty times smaller, so that many cells fall close together and thinning
  // takes effect.
  g_view.scale *= 0.05;
  // Computes the step while drawing is not optimised, so that the later value above 1 comes from
  // the command.
  SetDisplayStep(0);
  ForgetLastRender();
  Command(CMD_OPTIMIZE_DRAWING);
  EXPECT_TRUE(Rendered());
  EXPECT_GT(g_displayStep, 1) << "the display step computed again, thinned";
  Command(CMD_OPTIMIZE_DRAWING);
}

TEST_F(SettingsCommands, PitchAppliesAtOnceOnlyWithoutAWork) {
  // Only queues the answer: the script waits for dialog 139 and acts when CMD_PITCH opens it, so
  // it must be called once before each such command.
  const auto typePitch = [] {
    platform::headless::ScriptDialog({139, [](platform::WindowHandle d) {
                                        platform::headless::EnterText(d, 140, "0.5");
                                        platform::headless::Click(d, platform::AnswerOk);
                                      }});
  };
  typePitch();
  Command(CMD_PITCH);
  EXPECT_EQ(g_workPitch, 0.5);
  // The square is stored separately and has to follow the pitch: 0.5 * 0.5 = 0.25.
  EXPECT_EQ(g_workPitchSquared, 0.25);
  EXPECT_TRUE(Boxes().empty());

  typePitch();
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  Command(CMD_PITCH);
  // MakeWork has set the pitch to 1.0, so a typed 0.5 that took effect at once would show here.
  EXPECT_EQ(g_workPitch, 1.0) << "the work keeps its pitch";
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Work pitch is reflected, When redefining work.");
  EXPECT_EQ(boxes[0].caption, "VORNAK7000");
  EXPECT_NE(boxes[0].flags & platform::BoxTopMost, 0u);
}

TEST_F(SettingsCommands, ControlPointOkMovesTheToolCancelOnlyTheHeading) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_toolPosition[0] = 1.0;
  // Painted once so that the window already shows 1.0 when the comparison pixels are taken.
  platform::SendMessage(g_mainWindow, platform::MsgPaint, 0, 0);
  // What the window shows in the panel's X value cell.
  const auto shownX = [] {
    std::vector<uint32_t> pixels;
    const platform::Rect& r = g_controlPointValueCells[0];
    const platform::Surface* surface = platform::FrontSurface(g_mainWindow);
    // The right and bottom edges of the cell are exclusive, as the loop and the copied row range
    // take them.
    for (int32_t y = r.top; y < r.bottom; ++y)
      pixels.insert(pixels.end(), platform::SurfaceRow(surface, y) + r.left, platform::SurfaceRow(surface, y) + r.right);
    return pixels;
  };
  const std::vector<uint32_t> before = shownX();
  // The field must open with the current position each time; after the Cancel it is therefore
  // still 1.000 and not the 12 typed before.
  const auto typeX = [](int answer) {
    platform::headless::ScriptDialog({155, [answer](platform::WindowHandle d) {
                                        EXPECT_EQ(platform::GetControlText(d, 156), "    1.000");
                                        platform::headless::EnterText(d, 156, "12");
                                        platform::headless::Click(d, answer);
                                      }});
  };
  typeX(platform::AnswerCancel);
  Command(CMD_CONTROL_POINT);
  EXPECT_EQ(g_toolPosition[0], 1.0);
  // Comparing pixels catches a redraw with a wrong value, which the global alone would not show.
  EXPECT_EQ(shownX(), before) << "Cancel: the position is not drawn again";
  typeX(platform::AnswerOk);
  Command(CMD_CONTROL_POINT);
  EXPECT_EQ(g_toolPosition[0], 12.0);
  EXPECT_NE(shownX(), before) << "OK: the panel shows the new position";
}

// The tool offset dialog learns its table before it opens; whatever the
// answer, the panel's button is drawn raised again.
TEST_F(SettingsCommands, TheOffsetDialogLearnsItsTable) {
  Command(CMD_H_CODE);
  EXPECT_EQ(g_offsetDialogHCode, 1);
  Command(CMD_D_CODE);
  EXPECT_EQ(g_offsetDialogHCode, 0);
  std::vector<int> templates;
  for (const auto& r : platform::headless::ModalRecords())
    if (r.kind == platform::headless::ModalKind::Dialog) templates.push_back(r.templateId);
  // Both commands open the same template, so g_offsetDialogHCode is what tells the dialog which
  // table to edit.
  EXPECT_EQ(templates, (std::vector<int>{234, 234}));
}

// As a user would: H05 changed in the H-code dialog opened from the menu is
// written into the controller table beside its ".bak", the table watcher
// takes the program's own rewrite silently, and a new read gives the value.
TEST_F(SettingsCommands, AnHCodeEditedFromTheMenuReachesTheControllerTable) {
  // Kept to prove that the backup holds the table exactly as it stood before the edit.
  const std::string before = ReadFileText(Path("hanuc.ctl"));
  platform::headless::ScriptDialog({234, [](platform::WindowHandle d) {
                                      platform::headless::EnterText(d, 1095, "12.5");
                                      platform::headless::Click(d, platform::AnswerOk);
                                    }});
  platform::headless::ChooseMenuItem(g_mainWindow, CMD_H_CODE);
  platform::headless::RunUntilIdle();
  const std::string after = ReadFileText(Path("hanuc.ctl"));
  EXPECT_NE(after.find("MEMORY H05= 12.5"), std::string::npos) << after;
  EXPECT_EQ(ReadFileText(Path("hanuc.ctl.bak")), before);
  // Gives the table watcher time to notice the rewritten file; a box here would mean that it took
  // the program's own write for a foreign change.
  platform::headless::AdvanceClock(10000);
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().caption;
  // Cleared in memory, so that the 12.5 found after the read must come from the file.
  g_hOffsetMemory[5] = 0.0f;
  ReadControllerTable();
  EXPECT_EQ(g_hOffsetMemory[5], 12.5f);
}

TEST_F(SettingsCommands, ADroppedTableIsReadWithoutADialogACancelledOneNotAtAll) {
  // With no window in front, the later check shows that reading a dropped table brings the main
  // window forward.
  platform::SetForegroundWindow(platform::kNoWindow);
  g_ttlStatus = 0;
  // Marks the path as already given by a drop. The command uses the flag up, so the next one asks
  // for a file again.
  g_pathFromDrop = 1;
  Command(CMD_TOOL_FILE);
  EXPECT_EQ(g_ttlStatus, 1);
  EXPECT_EQ(g_pathFromDrop, 0);
  EXPECT_TRUE(platform::headless::FileDialogRequests().empty());
  EXPECT_EQ(platform::GetForegroundWindow(), g_mainWindow);

  for (uint32_t id : {CMD_TOOL_FILE, CMD_MACHINE_FILE}) {
    // Both states are cleared for each id, so a cancelled choice that read either table would be
    // seen.
    g_ttlStatus = g_mtlStatus = 0;
    platform::headless::FileScript cancel;
    cancel.cancel = true;
    platform::headless::ScriptFileChoice(cancel);
    Command(id);
    EXPECT_EQ(g_ttlStatus, 0);
    EXPECT_EQ(g_mtlStatus, 0);
  }
  // One request for each cancelled command; the dropped file made none.
  EXPECT_EQ(platform::headless::FileDialogRequests().size(), 2u);
}

TEST_F(SettingsCommands, TheToolDisplayWindowIsDockedThenDestroyed) {
  // The window may already be open from the start, so it is closed first to make the next command
  // an opening one.
  if (g_toolDialogShown != 0) Command(CMD_TOOL_DISPLAY_DIALOG);
  ASSERT_FALSE(platform::IsWindow(g_toolDisplayWindow));
  Command(CMD_TOOL_DISPLAY_DIALOG);
  ASSERT_TRUE(platform::IsWindow(g_toolDisplayWindow));
  EXPECT_TRUE(platform::IsWindowVisible(g_toolDisplayWindow));
  EXPECT_EQ(g_toolDialogShown, 1);
  EXPECT_TRUE(Marked(CMD_TOOL_DISPLAY_DIALOG));
  const platform::Rect outer = platform::GetWindowRect(g_mainWindow);
  const platform::Rect tool = platform::GetWindowRect(g_toolDisplayWindow);
  // The window sits against the left side of the command menu and on top of the status bar, with
  // the frame width taken off both outer edges.
  EXPECT_EQ(tool.left, outer.right - g_toolDisplaySize.width - g_commandMenuSize.width - g_dockFrame);
  EXPECT_EQ(tool.top, outer.bottom - g_dockFrame - g_statusBarHeight - g_toolDisplaySize.height);
  // The second command destroys the window rather than hiding it, so its handle must no longer be
  // valid.
  Command(CMD_TOOL_DISPLAY_DIALOG);
  EXPECT_FALSE(platform::IsWindow(g_toolDisplayWindow));
  EXPECT_EQ(g_toolDialogShown, 0);
  EXPECT_FALSE(Marked(CMD_TOOL_DISPLAY_DIALOG));
}

}  // namespace
