/*
 * Opens the settings dialogs from their menu commands and applies what the user chose. A command
 * id reaches a handler registered by RegisterSettingsDialogHandlers; the handler finds a template
 * number, and RunSettingsDialog turns it into a dialog function and passes back the answer, 1 for
 * accepted. The colour, pitch and control point commands act on that answer, while the offset and
 * coordinate commands redraw their panel cell whatever it was. Values travel between dialogs and
 * handlers in globals such as g_controlPointEdit and g_workPitchSetting.
 */
#include "app/settings_commands.h"

#include <algorithm>
#include <cstdio>

#include "app/colour_dialog.h"
#include "app/commands.h"
#include "app/discoloration_dialog.h"
#include "app/display_setting_dialogs.h"
#include "app/main_window.h"
#include "app/offset_table_dialogs.h"
#include "app/run_option_dialogs.h"
#include "app/work_define_dialogs.h"
#include "config/cursors_pens.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "config/work_box.h"
#include "platform/canvas.h"
#include "platform/message_box.h"
#include "view/info_panel.h"
#include "view/overlays.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t PITCH_TEMPLATE = 139;
constexpr int32_t CONTROL_POINT_TEMPLATE = 155;
constexpr int32_t TOOL_OFFSET_TEMPLATE = 234;
constexpr int32_t WORK_COORDINATE_TEMPLATE = 263;

// The dialogs whose command does nothing more than open them.
struct PlainDialog {
  uint32_t id;
  int32_t templateId;
};
// PlainDialogCommand serves all these ids, so a new dialog of this kind needs a row here and a
// case in SettingsDialog; without the case its command does nothing.
constexpr PlainDialog PLAIN_DIALOGS[] = {
    {CMD_OPTIONAL_BLOCK_SKIP, 236}, {CMD_INTERFERENCE_CHECKS, 272}, {CMD_RESIZE_SETTINGS, 127},
    {CMD_HAND_TOOL_PARAMETERS, 137}, {CMD_INITIAL_CONDITION, 207},  {CMD_EXPAND_RATE, 162}};

// The colour dialogs, redrawing the view after OK.
constexpr PlainDialog COLOUR_DIALOGS[] = {{CMD_DISCOLORATION_REGION, 217}, {CMD_COLORS, 218}};

using DialogFunction = intptr_t (*)(platform::WindowHandle owner);

// The dialog of a settings template; null for an unknown one.
DialogFunction SettingsDialog(int32_t templateId) {
  switch (templateId) {
    case 236: return ShowOptionalBlockSkipDialog;
    case 272: return ShowInterferenceChecksDialog;
    case TOOL_OFFSET_TEMPLATE: return ShowToolOffsetDialog;
    case WORK_COORDINATE_TEMPLATE: return ShowWorkCoordinateDialog;
    case PITCH_TEMPLATE: return ShowPitchDialog;
    case CONTROL_POINT_TEMPLATE: return ShowControlPointDialog;
    case 217: return ShowDiscolorationDialog;
    case 218: return ShowColourDialog;
    case 127: return ShowResizeSettingsDialog;
    case 137: return ShowHandToolParametersDialog;
    case 162: return ShowExpandRateDialog;
    case 207: return ShowInitialConditionDialog;
    default: return nullptr;
  }
}

// An unknown template answers 0, which the callers treat like a dialog that was not accepted.
int32_t RunSettingsDialog(platform::WindowHandle window, int32_t templateId) {
  const DialogFunction dialog = SettingsDialog(templateId);
  return dialog != nullptr ? static_cast<int32_t>(dialog(window)) : 0;
}

// An id that is not in the table gives 0, for which SettingsDialog has no case, so no dialog
// opens. N is deduced from the array, so the tables can grow without a separate count.
template <size_t N>
int32_t TemplateOf(const PlainDialog (&table)[N], uint32_t id) {
  for (const PlainDialog& d : table)
    if (d.id == id) return d.templateId;
  return 0;
}

// A cell of the information panel drawn raised (a button at rest).
void DrawRaisedCell(platform::WindowHandle window, const platform::Rect& rect, const char* text) {
  platform::DeviceContext* dc = AcquireViewDC(window);
  platform::DrawStatusText(dc, rect, text, platform::CellEdge::Raised);
  ReleaseViewDC(window);
}

// Both flags are set before the invalidation because UpdateWindow has the window painted before it
// returns; set later, they would miss that paint.
void RedrawView(platform::WindowHandle window) {
  g_redrawOverlays = 1;
  g_fullRepaint = 1;
  platform::InvalidateRect(window, &g_viewRect, true);
  platform::UpdateWindow(window);
}

intptr_t PlainDialogCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  RunSettingsDialog(window, TemplateOf(PLAIN_DIALOGS, id));
  return 0;
}

intptr_t ColourDialogCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  // The redraw, the cursor and the sound follow an accepted dialog; any other answer leaves the
  // view as it is.
  if (RunSettingsDialog(window, TemplateOf(COLOUR_DIALOGS, id)) != 1) return 0;
  RedrawView(window);
  RestoreModeCursor();
  PlaySoundBlock(g_soundWorkSet, platform::SoundMode::Async);
  return 0;
}

intptr_t ToolOffsetCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  // Must be set before the dialog opens: both commands share one template, and this flag is what
  // tells them apart.
  g_offsetDialogHCode = id == CMD_H_CODE ? 1 : 0;
  RunSettingsDialog(window, TOOL_OFFSET_TEMPLATE);
  // The answer is not looked at, so the cell of the command that was used goes back to its raised
  // state after a cancel too.
  if (id == CMD_H_CODE) DrawRaisedCell(window, g_hCodeRect, LanguageText("\t長補正値", "\tH-Code"));
  else DrawRaisedCell(window, g_dCodeRect, LanguageText("\t径補正値", "\tD-Code"));
  return 0;
}

intptr_t WorkCoordinateCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  RunSettingsDialog(window, WORK_COORDINATE_TEMPLATE);
  DrawRaisedCell(window, g_coordinateRect, LanguageText("\tﾜｰｸ座標", "\tCoordinate"));
  return 0;
}

intptr_t PitchCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  FinishPitchDialog(window, RunSettingsDialog(window, PITCH_TEMPLATE), true);
  return 0;
}

// The tool at its new place: the panel's position, the view from the back
// buffer (the old tool erased), the tool when shown, the tripod.
void ShowMovedControlPoint(platform::WindowHandle window) {
  SetCursorTo(g_waitCursor);
  platform::DeviceContext* dc = AcquireViewDC(window);
  ShowCurrentPosition(1);
  // The back buffer is copied before the tool and the tripod are drawn, since the copy covers the
  // whole view and would wipe them out.
  platform::CopyPixels(dc, g_viewRect.left, g_viewRect.top, g_viewWidth, g_viewHeight, g_backBufferDc,
                       g_viewRect.left, g_viewRect.top);
  if (g_toolDisplay != 0 && g_workState > 0) {
    ProjectToolAtPosition(g_toolPosition);
    DrawTool(dc);
  }
  DrawOrientationTripod(dc);
  ReleaseViewDC(window);
  RestoreModeCursor();
}

intptr_t ControlPointCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  // The dialog works on a copy of the position. The tool moves when the answer is 1, and after a
  // cancel g_toolPosition still holds its old value.
  std::copy_n(g_toolPosition, 3, g_controlPointEdit);
  if (RunSettingsDialog(window, CONTROL_POINT_TEMPLATE) == 1) {
    std::copy_n(g_controlPointEdit, 3, g_toolPosition);
    ShowMovedControlPoint(window);
  }
  DrawRaisedCell(window, g_controlPointRect, LanguageText("\t制御点座標値", "\tControl Point"));
  return 0;
}

}  // namespace

// The pitch applies at once without a work; with one it waits for the next
// work, which the user is told when asked for and the value differs.
void FinishPitchDialog(platform::WindowHandle window, int32_t answer, bool noteRedefinition) {
  if (answer == 1) {
    // With no work the new pitch takes effect here. For example, a setting of 0.5 makes
    // g_workPitch 0.5 and its square 0.25; the two must change together. The active tool is then
    // set again with the new pitch.
    if (g_workState == 0) {
      g_workPitch = g_workPitchSetting;
      g_workPitchSquared = g_workPitch * g_workPitch;
      SetCurrentTool(g_activeToolNo, 0, g_workPitch);
    } else if (noteRedefinition && g_workPitchSetting != g_workPitch) {
      platform::MessageBox(window,
                           LanguageText("被切削材の精度は、再定義時に反映されます。",
                                        "Work pitch is reflected, When redefining work."),
                           "VORNAK7000", platform::BoxOk | platform::BoxTopMost);
    }
  }
  // The cell shows the pitch in force, not the setting: with a work at 0.5 and a new setting of
  // 0.2 it reads 0.500.
  char text[64];
  std::snprintf(text, sizeof text, LanguageText("\t精度:%5.3f\t", "\tPitch:%5.3f\t"), g_workPitch);
  DrawRaisedCell(window, g_workInfoCells[0], text);
}

void RegisterSettingsDialogHandlers() {
  // One handler is registered under several ids; it receives the id again with each command and
  // uses it to look up the template.
  for (const PlainDialog& d : PLAIN_DIALOGS) RegisterCommandHandler(d.id, PlainDialogCommand);
  for (const PlainDialog& d : COLOUR_DIALOGS) RegisterCommandHandler(d.id, ColourDialogCommand);
  RegisterCommandHandler(CMD_D_CODE, ToolOffsetCommand);
  RegisterCommandHandler(CMD_H_CODE, ToolOffsetCommand);
  RegisterCommandHandler(CMD_WORK_COORDINATES, WorkCoordinateCommand);
  RegisterCommandHandler(CMD_PITCH, PitchCommand);
  RegisterCommandHandler(CMD_CONTROL_POINT, ControlPointCommand);
}
