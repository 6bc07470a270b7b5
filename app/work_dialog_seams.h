// TEMPORARY seams of the Work menu's commands to their dialogs, which are
// built elsewhere. Each is the dialog's entry: it edits the dialog's settings
// and answers 1 for OK, 0 for Cancel. Null (until the dialog exists) answers
// Cancel; the tests set them to play the user. Each is replaced by the
// dialog's own declaration when it arrives.
#pragma once

#include <cstdint>

#include "platform/window.h"

using WorkDialogEntry = int32_t (*)(platform::WindowHandle owner);

extern WorkDialogEntry g_rotationMirrorDialog;   // template 223: g_rotateMirrorMode
extern WorkDialogEntry g_moveDialog;             // template 224: g_moveMode, shift, target
extern WorkDialogEntry g_offsetDialog;           // template 201: the offset choices and value
extern WorkDialogEntry g_mergeWorkDialog;        // template 278: g_mergePriority
extern WorkDialogEntry g_xyzCutDialog;           // template 216: the cut range and Z options
extern WorkDialogEntry g_thinDialog;             // template 279: g_thinCount and the end handling
extern WorkDialogEntry g_clearPenkiDialog;       // template 219: g_penRemovalFlags, g_penRemovalChoice
extern WorkDialogEntry g_emphasisDialog;         // template 277: g_emphasisPenNo, g_emphasisRadius
extern WorkDialogEntry g_penkiOfDifferenceDialog;  // template 271: the difference choices
extern WorkDialogEntry g_cuttingVolumeDialog;    // template 220: shows g_removedVolume

// What the XYZ-Cut dialog leaves beside the Z values of work/work_edits.h:
// the crop box X minimum, X maximum, Y minimum, Y maximum.
extern double g_xyzCutBox[4];
// What the Clear Penki dialog leaves: one flag per pen 1..15 (index pen - 1),
// and 16 when every pen is chosen (0 otherwise).
extern int32_t g_penRemovalFlags[15];
extern int32_t g_penRemovalChoice;

// The seam's answer: the dialog's, or Cancel (0) while it is null.
int32_t RunWorkDialog(WorkDialogEntry dialog, platform::WindowHandle owner);
// Every seam null, the crop box and the pen choices cleared (tests).
void ResetWorkDialogSeams();
