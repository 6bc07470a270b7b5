/*
 * Routes the Work menu's dialog calls through replaceable function pointers, so a command calls
 * whatever its entry holds at that moment. RunWorkDialog makes the call and hands back the answer,
 * and ResetWorkDialogSeams undoes replacements together with the settings left over from earlier
 * dialogs.
 */
#include "app/work_dialog_seams.h"

#include "app/pen_dialogs.h"
#include "app/work_transform_dialogs.h"
#include "app/xyz_thin_dialogs.h"

WorkDialogEntry g_rotationMirrorDialog = ShowRotateMirrorDialog;
WorkDialogEntry g_moveDialog = ShowMoveDialog;
WorkDialogEntry g_offsetDialog = ShowOffsetDialog;
WorkDialogEntry g_mergeWorkDialog = ShowMergeDialog;
WorkDialogEntry g_xyzCutDialog = ShowXyzCutDialog;
WorkDialogEntry g_thinDialog = ShowThinDialog;
WorkDialogEntry g_clearPenkiDialog = ShowClearPenColorsDialog;
WorkDialogEntry g_emphasisDialog = ShowEmphasisDialog;
WorkDialogEntry g_penkiOfDifferenceDialog = ShowDifferencePaintDialog;
WorkDialogEntry g_cuttingVolumeDialog = ShowCuttingVolumeDialog;

int32_t RunWorkDialog(WorkDialogEntry dialog, platform::WindowHandle owner) {
  return static_cast<int32_t>(dialog(owner));
}

void ResetWorkDialogSeams() {
  // This list repeats the initial values above: an entry added there but not here would keep a
  // replaced function after a reset.
  g_rotationMirrorDialog = ShowRotateMirrorDialog;
  g_moveDialog = ShowMoveDialog;
  g_offsetDialog = ShowOffsetDialog;
  g_mergeWorkDialog = ShowMergeDialog;
  g_xyzCutDialog = ShowXyzCutDialog;
  g_thinDialog = ShowThinDialog;
  g_clearPenkiDialog = ShowClearPenColorsDialog;
  g_emphasisDialog = ShowEmphasisDialog;
  g_penkiOfDifferenceDialog = ShowDifferencePaintDialog;
  g_cuttingVolumeDialog = ShowCuttingVolumeDialog;
  ResetXyzCutBox();
  ResetPenDialogState();
}
