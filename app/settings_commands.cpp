/*
 * Handles the menu commands that change settings, from simple toggles to the choice of tool,
 * controller and machine tables. A handler changes its global, redraws or reloads what depends on
 * it and then brings the menu checks up to date through Marks. RegisterSettingsCommandHandlers
 * ties the command ids to the handlers; several ids can share one handler, which works out the
 * choice from the id. Such handlers depend on the ids being consecutive or on a matching case, so
 * ids and handlers have to be changed together.
 */
#include "app/settings_commands.h"

#include "app/commands.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "config/controller_table.h"
#include "config/cursors_pens.h"
#include "config/machine_table.h"
#include "config/main_window_objects.h"
#include "config/palette.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_watcher.h"
#include "config/tool_table.h"
#include "nc/comment_tool.h"
#include "platform/canvas.h"
#include "platform/sound.h"
#include "view/overlays.h"
#include "view/projection.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t DEFAULT_MOUSE_MODE = 11;  // rotate

void Marks() { UpdateMenuChecks(g_mainMenu); }

// Any nonzero value counts as on and becomes 0, so the flag is exactly 0 or 1 afterwards.
void Invert(int32_t& flag) { flag = flag != 0 ? 0 : 1; }

void RedrawView(platform::WindowHandle window) {
  // Both flags are set before UpdateWindow, which paints at once and would otherwise not see them.
  g_redrawOverlays = 1;
  g_fullRepaint = 1;
  platform::InvalidateRect(window, &g_viewRect, true);
  platform::UpdateWindow(window);
}

// ---- Toggles

// The toggles that only change their setting: the change shows at the next redraw.
int32_t* PlainToggle(uint32_t id) {
  switch (id) {
    case CMD_PATH_WHILE_CUTTING: return &g_showPathWhileCutting;
    case CMD_PATH_IN_RESULT: return &g_pathResult;
    case CMD_PATH_POINTS: return &g_showConstructionPoints;
    case CMD_SHOW_BOUNDARY_BOX: return &g_showBoundaryBox;
    default: return nullptr;
  }
}

intptr_t PlainToggleCommand(platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) {
  // The pointer is used without a test, so each id registered for this handler needs its own case
  // in PlainToggle.
  Invert(*PlainToggle(id));
  Marks();
  return 0;
}

intptr_t SoundCommand(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  Invert(g_soundOn);
  // Turning the sound on loads the sounds again; turning it off also silences a loop that is still
  // playing.
  if (g_soundOn != 0) LoadSounds();
  else platform::StopSound();
  Marks();
  return 0;
}

intptr_t ProgressBarCommand(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  Invert(g_progressBar);
  // Switching the bar off also closes one that is in progress.
  if (g_progressBar == 0) EndProgress();
  Marks();
  return 0;
}

intptr_t AxesCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  Invert(g_basicAxis);
  platform::DeviceContext* dc = AcquireViewDC(window);
  // The axes are drawn straight onto the window and not into the back buffer. Copying the buffer
  // over the view therefore removes them without a new drawing of the work.
  if (g_basicAxis == 0) {
    platform::CopyPixels(dc, g_viewRect.left, g_viewRect.top, g_viewWidth, g_viewHeight, g_backBufferDc,
                         g_viewRect.left, g_viewRect.top);
  } else {
    // The clip region keeps the axes inside the view and is taken off again before the DC is given
    // back.
    platform::SelectClipRegion(dc, g_viewClipRgn);
    DrawAxesAndMarkers(dc);
    platform::SelectClipRegion(dc, nullptr);
  }
  ReleaseViewDC(window);
  Marks();
  return 0;
}

// The key T switches the tool display.
intptr_t ToolDisplayCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  platform::PostMessage(window, platform::MsgKeyDown, 'T', 0);
  Marks();
  return 0;
}

intptr_t ToolDisplayWindowCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (g_toolDialogShown != 0) {
    platform::DestroyWindow(g_toolDisplayWindow);
    // The handle is reset with the window, because other code such as the tool change repaints
    // through it.
    g_toolDisplayWindow = platform::kNoWindow;
    g_toolDialogShown = 0;
  } else {
    CreateToolDisplayWindow(window);
    // Shown without activation, so that the keyboard stays with the window that had it.
    platform::ShowWindow(g_toolDisplayWindow, platform::ShowCommand::ShowNoActivate);
    DockToolWindows(window);
    g_toolDialogShown = 1;
  }
  Marks();
  return 0;
}

// ---- Levels and difference mode

intptr_t SaveLevelCommand(platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) {
  // The three ids give levels 1 to 3: the base id is level 1, base + 2 is level 3.
  g_saveLevel = static_cast<int32_t>(id - CMD_SAVE_LEVEL_BASE) + 1;
  Marks();
  return 0;
}

// 32867 keeps both layers, 32868 drops the line numbers, 32869 the backup
// pair, 32870 both; without the line numbers the mouse goes back to rotating,
// without the backup there is no removed volume.
intptr_t RetentionLevelCommand(platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) {
  const uint32_t choice = id - CMD_RETENTION_LEVEL_BASE;
  // The choice is read as two bits: the upper one drops the backup pair, the lower one the line
  // numbers. Choice 2 gives backup 0 and line numbers 1; choice 3 gives 0 for both.
  g_keepBackupLayers = choice < 2 ? 1 : 0;
  g_keepLineNumberLayer = choice % 2 == 0 ? 1 : 0;
  // Keeping the line numbers again later does not bring the former mouse mode back.
  if (g_keepLineNumberLayer == 0) g_mouseMode = DEFAULT_MOUSE_MODE;
  platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_REMOVED_VOLUME), g_keepBackupLayers != 0);
  Marks();
  return 0;
}

intptr_t DifferenceModeCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  const int32_t always = id == CMD_DIFFERENCE_ALWAYS ? 1 : 0;
  if (g_differenceDisplayAlways != always) {
    g_differenceDisplayAlways = always;
    // Only the change to always redraws, and only while a difference is displayed; the change to
    // temporary leaves the picture as it is.
    if (always != 0 && g_differenceDisplay > 0) RedrawView(window);
  }
  Marks();
  return 0;
}

// ---- Colouring, mesh, display precision

// Groups 1..3 from pen colours 1..3, or from the cut-direction colours.
void RemakeDirectionGroups() {
  // The order fixes the groups: 1 is up cut, 2 down cut, 3 vertical. Group 0 is not remade here.
  const uint32_t byDirection[3] = {g_upCutColor, g_downCutColor, g_verticalCutColor};
  for (int32_t group = 1; group <= 3; ++group)
    CreateShadeBrushes(group * SHADES_PER_GROUP, g_colorMode == 0 ? g_penColors[group] : byDirection[group - 1]);
}

intptr_t ColouringCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  const int32_t mode = id == CMD_COLOR_BY_DIRECTION ? 1 : 0;
  // Choosing the mode already in use returns before the brushes are made and the work is redrawn.
  if (g_colorMode == mode) return 0;
  SetCursorTo(g_waitCursor);
  g_colorMode = mode;
  // The brushes must be remade after g_colorMode is set, which selects their colours, and before
  // the redraw that uses them.
  RemakeDirectionGroups();
  if (g_workState > 0) {
    if (g_runMode > 0 || g_backgroundJob != 0) ProjectWorkGrid();
    RedrawView(window);
    PlaySoundBlock(g_soundWorkSet, platform::SoundMode::Async);
  }
  RestoreModeCursor();
  Marks();
  EnableWorkMenus(g_mainMenu);
  UpdateStatusBar();
  return 0;
}

intptr_t MeshOrPrecisionCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  const bool precision = id == CMD_OPTIMIZE_DRAWING;
  Invert(precision ? g_optimizeDrawing : g_meshMode);
  // The setting changes even without a work; there is just nothing to redraw then.
  if (g_workState > 0) {
    SetCursorTo(g_waitCursor);
    // A change of precision needs the work projected again, after the display step and the visible
    // range have been set. The mesh needs only the redraw.
    if (precision) {
      SetDisplayStep(1);
      UpdateVisibleRangeInSteps();
      ProjectWorkGrid();
    }
    RedrawView(window);
    RestoreModeCursor();
  }
  Marks();
  return 0;
}

// ---- Tables

struct TableChoice {
  // One row per table: the command, its file dialog, the folder and path buffers that the dialog
  // is given, and the functions that read the table and then update what depends on it.
  uint32_t id;
  int32_t dialogKind;
  char* folder;
  char* path;
  void (*read)();
  void (*after)(platform::WindowHandle window);
};
// TableCommand finds its row by the distance of the id from CMD_TOOL_FILE, so the rows must stay
// in the order of the ids and the ids must be consecutive. The machine file has to be
// CMD_TOOL_FILE + 2 to reach the third row.
const TableChoice TABLE_CHOICES[] = {
    {CMD_TOOL_FILE, OPEN_TTL, g_targetTtlDir, g_ttlPath, ReadToolTable, AfterToolTableRead},
    {CMD_CONTROLLER_FILE, OPEN_CTL, g_targetCtlDir, g_ctlPath, ReadControllerTable, AfterControllerTableRead},
    {CMD_MACHINE_FILE, OPEN_MTL, g_targetMtlDir, g_mtlPath, ReadMachineTable, AfterMachineTableRead},
};

// A dropped or named path is read without a dialog, the window brought to the front.
intptr_t TableCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  const TableChoice& table = TABLE_CHOICES[id - CMD_TOOL_FILE];
  if (g_pathFromDrop == 0) {
    // Any answer but 1 leaves the table in use as it is.
    if (ChooseOpenFile(window, table.dialogKind, table.folder, table.path) != 1) return 0;
  } else {
    platform::SetForegroundWindow(window);
  }
  table.read();
  // Cleared after one use, so that the next menu choice opens the dialog again.
  g_pathFromDrop = 0;
  table.after(window);
  Marks();
  return 0;
}

// On: the tools from the NC program's comments again; off: the tool table.
intptr_t NcCommentPluginCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  Invert(g_ncCommentPluginEnabled);
  Marks();
  // The flag has already been inverted, so this tests the new state. Either way the tools have
  // been replaced, and the tool shown is refreshed at the end.
  if (g_ncCommentPluginEnabled != 0) {
    ReadToolFromNcFile();
  } else {
    ReadToolTable();
    g_pathFromDrop = 0;
    UpdateWindowTitle(window);
  }
  RefreshShownTool(window);
  return 0;
}

}  // namespace

void RegisterSettingsCommandHandlers() {
  // These ids must match the cases of PlainToggle.
  for (uint32_t id : {CMD_PATH_WHILE_CUTTING, CMD_PATH_IN_RESULT, CMD_PATH_POINTS, CMD_SHOW_BOUNDARY_BOX})
    RegisterCommandHandler(id, PlainToggleCommand);
  RegisterCommandHandler(CMD_SOUND, SoundCommand);
  RegisterCommandHandler(CMD_SHOW_PROGRESS_BAR, ProgressBarCommand);
  RegisterCommandHandler(CMD_SHOW_AXES, AxesCommand);
  RegisterCommandHandler(CMD_TOOL_DISPLAY, ToolDisplayCommand);
  RegisterCommandHandler(CMD_TOOL_DISPLAY_DIALOG, ToolDisplayWindowCommand);
  // The counts of 3 save levels and 4 retention levels set the range of values the two handlers
  // can work out from the id.
  for (uint32_t id = CMD_SAVE_LEVEL_BASE; id < CMD_SAVE_LEVEL_BASE + 3; ++id) RegisterCommandHandler(id, SaveLevelCommand);
  for (uint32_t id = CMD_RETENTION_LEVEL_BASE; id < CMD_RETENTION_LEVEL_BASE + 4; ++id)
    RegisterCommandHandler(id, RetentionLevelCommand);
  RegisterCommandHandler(CMD_DIFFERENCE_TEMPORARY, DifferenceModeCommand);
  RegisterCommandHandler(CMD_DIFFERENCE_ALWAYS, DifferenceModeCommand);
  RegisterCommandHandler(CMD_COLOR_BY_PEN, ColouringCommand);
  RegisterCommandHandler(CMD_COLOR_BY_DIRECTION, ColouringCommand);
  RegisterCommandHandler(CMD_MESH, MeshOrPrecisionCommand);
  RegisterCommandHandler(CMD_OPTIMIZE_DRAWING, MeshOrPrecisionCommand);
  // The table ids come from the rows themselves, so a new row is registered without a change here.
  for (const TableChoice& table : TABLE_CHOICES) RegisterCommandHandler(table.id, TableCommand);
  RegisterCommandHandler(CMD_TOGGLE_NC_COMMENT_PLUGIN, NcCommentPluginCommand);
}
