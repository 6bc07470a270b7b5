// The dialogs the Work menu's commands open, one entry each: the program's
// entries are the dialogs themselves; a test may point one at a function of
// its own to play the user without driving the dialog's controls. Each edits
// the dialog's settings and answers 1 for OK, 0 for Cancel.
#pragma once

#include <cstdint>

#include "platform/window.h"

using WorkDialogEntry = intptr_t (*)(platform::WindowHandle owner);

extern WorkDialogEntry g_rotationMirrorDialog;     // template 223: g_rotateMirrorMode
extern WorkDialogEntry g_moveDialog;               // template 224: g_moveMode, shift, target
extern WorkDialogEntry g_offsetDialog;             // template 201: the offset choices and value
extern WorkDialogEntry g_mergeWorkDialog;          // template 278: g_mergePriority
extern WorkDialogEntry g_xyzCutDialog;             // template 216: the cut range and Z options
extern WorkDialogEntry g_thinDialog;               // template 279: g_thinCount and the end handling
extern WorkDialogEntry g_clearPenkiDialog;         // template 219: g_penRemovalFlags, g_penRemovalChoice
extern WorkDialogEntry g_emphasisDialog;           // template 277: g_emphasisPenNo, g_emphasisRadius
extern WorkDialogEntry g_penkiOfDifferenceDialog;  // template 271: the difference choices
extern WorkDialogEntry g_cuttingVolumeDialog;      // template 220: shows g_removedVolume

// The entry's answer.
int32_t RunWorkDialog(WorkDialogEntry dialog, platform::WindowHandle owner);
// Every entry back to its dialog, the crop box and the pen choices cleared.
void ResetWorkDialogSeams();
