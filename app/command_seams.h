// TEMPORARY seams of the shell's file and NC commands to modules that do not
// exist yet. Each is replaced by its owner's declaration when that module
// arrives:
//   - the run loop's stop line, and the "Define Work" dialog.
#pragma once

#include <cstdint>

#include "platform/window.h"

// ---- Run loop: the NC line of the last stop.
extern int32_t g_lastStopLineNumber;

// ---- The "Define Work" dialog: edits the work box, pitch, control point
// mode and point; the answer (Cancel until the dialog exists).
extern int (*g_defineWorkDialog)(platform::WindowHandle owner);
