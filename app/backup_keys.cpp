/*
 * Saves the work to its backup, swaps the two or copies the view, and after a swap brings pitch,
 * tool, display step and projection into line with the grid now in place.
 */
#include "app/backup_keys.h"

#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/picture_output.h"
#include "app/run_state.h"
#include "app/work_loading.h"
#include "config/cursors_pens.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "config/tool_assembly.h"
#include "view/info_panel.h"
#include "view/projection.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_backup.h"
#include "work/work_grid.h"

bool HandleBackupKey(platform::WindowHandle window, char32_t character) {
  if (character == U'B') {
    if (g_keepBackupLayers == 0 || g_workState == 0 || g_backgroundJob != 0) return false;
    SaveWorkBackup();
    RestoreModeCursor();
    return true;
  }
  if (character != U'C') return false;
  // Tested before the plain C, so copying the view also works during a run or a background job and
  // without backup layers.
  if (g_workState != 0 && CtrlDownInFront(window)) {
    g_fullRepaint = 0;
    CopyViewToClipboard(window);
    RestoreModeCursor();
    return true;
  }
  if (g_keepBackupLayers == 0 || g_workState == 0 || g_runMode != 0 || g_backgroundJob != 0) return false;
  RestoreWorkBackup(window);
  return true;
}

void FollowGridChange() {
  FollowWorkPitch();
  // Needs the pitch of the new grid, so a caller must have changed the grid before calling.
  SetCurrentTool(g_activeToolNo, 1, g_workPitch);
  SetDisplayStep(1);
  UpdateVisibleRangeInSteps();
}

void RestoreWorkBackup(platform::WindowHandle window) {
  // The swap rebuilds the last indices, the cell count, the cell coordinates
  // and the squared pitch from the restored size and pitch.
  SwapWorkBackup();
  // Must follow the swap and precede the projection, which would otherwise use the old display
  // step.
  FollowGridChange();
  ProjectWorkGrid();
  platform::InvalidateRect(window, nullptr, true);
  platform::UpdateWindow(window);
  ShowWorkExtents();
  RestoreModeCursor();
}
