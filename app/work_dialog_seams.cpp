// TEMPORARY: see work_dialog_seams.h.
#include "app/work_dialog_seams.h"

#include <algorithm>

WorkDialogEntry g_rotationMirrorDialog = nullptr;
WorkDialogEntry g_moveDialog = nullptr;
WorkDialogEntry g_offsetDialog = nullptr;
WorkDialogEntry g_mergeWorkDialog = nullptr;
WorkDialogEntry g_xyzCutDialog = nullptr;
WorkDialogEntry g_thinDialog = nullptr;
WorkDialogEntry g_clearPenkiDialog = nullptr;
WorkDialogEntry g_emphasisDialog = nullptr;
WorkDialogEntry g_penkiOfDifferenceDialog = nullptr;
WorkDialogEntry g_cuttingVolumeDialog = nullptr;
double g_xyzCutBox[4] = {};
int32_t g_penRemovalFlags[15] = {};
int32_t g_penRemovalChoice = 0;

int32_t RunWorkDialog(WorkDialogEntry dialog, platform::WindowHandle owner) {
  return dialog != nullptr ? dialog(owner) : 0;
}

void ResetWorkDialogSeams() {
  for (WorkDialogEntry* seam : {&g_rotationMirrorDialog, &g_moveDialog, &g_offsetDialog, &g_mergeWorkDialog,
                                &g_xyzCutDialog, &g_thinDialog, &g_clearPenkiDialog, &g_emphasisDialog,
                                &g_penkiOfDifferenceDialog, &g_cuttingVolumeDialog})
    *seam = nullptr;
  std::fill(std::begin(g_xyzCutBox), std::end(g_xyzCutBox), 0.0);
  std::fill(std::begin(g_penRemovalFlags), std::end(g_penRemovalFlags), 0);
  g_penRemovalChoice = 0;
}
