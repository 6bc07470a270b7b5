// The dialogs that collect the parameters of the edits of the whole work:
// rotate or mirror, move, the swing and the reverse of a turned or reversed
// load, the surface offset and the merge. Each answers 1 for its go button
// and 0 for Cancel; what a dialog stores at its go button it keeps in a
// working copy until then, what it sets at the click Cancel does not undo.
#pragma once

#include <cstdint>

#include "platform/window.h"

// g_rotateMirrorMode, set at each radio click.
intptr_t ShowRotateMirrorDialog(platform::WindowHandle owner);

// g_moveMode at each click; at go the chosen mode's three fields into
// g_moveShift or g_moveTarget. The minimum fields open on the work's minimum.
intptr_t ShowMoveDialog(platform::WindowHandle owner);

// g_swingAxis, g_swingCentre and g_swingAngle (each to single precision) at
// go. workKind is the kind of the file to load (work_loading.h): a DMF, a
// plug-in's or a DME file cannot be swung about Z.
intptr_t ShowSwingDialog(platform::WindowHandle owner, int32_t workKind);

// g_reversePressOrientation and the three keep flags at go; for an STL file
// (workKind 2) the keep flags cannot be changed.
intptr_t ShowReverseDialog(platform::WindowHandle owner, int32_t workKind);

// g_offsetDirection and g_offsetValue at go; g_offsetPaintedOnly and
// g_offsetObscureBoundary at each click.
intptr_t ShowOffsetDialog(platform::WindowHandle owner);

// g_mergePriority (+1 higher wins, -1 lower) at go.
intptr_t ShowMergeDialog(platform::WindowHandle owner);
