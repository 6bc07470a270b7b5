/*
 * Runs the two commands that bring in a second model from a file, and hands the Basic Model's
 * heights to plug-ins. Both commands load through LoadReferenceModel and stop when the load fails,
 * before painting or merging. The Basic Model stays loaded for the difference painting, while the
 * merge model is freed as soon as it has been merged.
 */
#include "app/model_commands.h"

#include <cstdio>

#include "app/commands.h"
#include "app/file_dialogs.h"
#include "app/menu_state.h"
#include "app/command_line.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "app/work_dialog_seams.h"
#include "app/work_edit_commands.h"
#include "config/cursors_pens.h"
#include "config/files.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "platform/menu.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/reference_model.h"
#include "work/stl_reader.h"
#include "work/work_backup.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

namespace {

constexpr size_t BASIC_MODEL_TITLE_BYTES = 64;

void EnableDifferencePainting() {
  platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_DIFFERENCE_PAINT), true);
}

intptr_t BasicModelCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  // The flag is up only while the chooser is open; cancelling returns before the title, the status
  // bar or the loaded model is touched.
  g_basicModelDialog = 1;
  const int32_t chosen = ChooseOpenFile(window, OPEN_BASIC_MODEL, g_dmfDialogDir, g_basicModelPath);
  g_basicModelDialog = 0;
  if (chosen == 0) return 0;
  // Chosen here, not named by the settings: the next plain load replaces it.
  g_basicModelSet = 0;
  SetCursorTo(g_waitCursor);
  GetFileNamePart(g_basicModelPath, 1, g_basicModelTitle, BASIC_MODEL_TITLE_BYTES);
  UpdateStatusBar();
  if (g_basicModelPath[0] != '\0') {
    if (LoadReferenceModel(window, g_basicModelPath, &g_basicModelHeights) == 0) return 0;
    EnableDifferencePainting();
  }
  if (g_differenceDisplayAlways != 0 && g_differenceDisplay != 0) {
    g_redrawOverlays = 1;
    RepaintWorkNow(window);
  }
  return 0;
}

// Loads the Merge Model and merges it with the priority; false when it could not be loaded.
bool MergeModel(platform::WindowHandle window, int32_t priority) {
  if (LoadReferenceModel(window, g_mergeModelPath, &g_mergeModelHeights) == 0) return false;
  // The backup must come before the merge to hold the unmerged work; a failed load takes no backup
  // and merges nothing.
  SaveWorkBackup();
  MergeModelIntoWork(priority);
  FreeMergeModel();
  return true;
}

void MergeCommandSteps(platform::WindowHandle window, intptr_t lparam) {
  // A nonzero lparam is itself the priority: the model already named in g_mergeModelPath is merged
  // without dialogs and without a repaint here.
  if (lparam != 0) {
    MergeModel(window, static_cast<int32_t>(lparam));
    return;
  }
  if (ChooseOpenFile(window, OPEN_WORK_MODEL, g_dmfDialogDir, g_mergeModelPath) == 0) return;
  if (RunWorkDialog(g_mergeWorkDialog, window) == 0) return;
  if (MergeModel(window, g_mergePriority)) RepaintWorkNow(window);
}

intptr_t MergeWorkCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  // Wraps the steps so that each early return in them still clears the flag.
  g_openForMerge = 1;
  MergeCommandSteps(window, lparam);
  g_openForMerge = 0;
  return 0;
}

}  // namespace

float* BasicModelForPlugin(platform::WindowHandle window) {
  if (g_basicModelPath[0] != '\0' && LoadReferenceModel(window, g_basicModelPath, &g_basicModelHeights) != 0)
    EnableDifferencePainting();
  // Tested after the load: the heights need room for every cell of the current grid, so 10000
  // cells with a capacity of 9000 give null.
  if (g_basicModelHeights == nullptr || g_basicModelCapacity < g_workCellCount) return nullptr;
  return g_basicModelHeights;
}

void RegisterModelCommandHandlers() {
  RegisterCommandHandler(CMD_BASIC_MODEL, BasicModelCommand);
  RegisterCommandHandler(CMD_MERGE_WORK, MergeWorkCommand);
}
