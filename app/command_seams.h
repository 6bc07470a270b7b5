// TEMPORARY seams of the shell's file and NC commands to modules that do not
// exist yet. Each is replaced by its owner's declaration when that module
// arrives:
//   - the drop's work flag;
//   - the run loop's stop line.
#pragma once

#include <cstdint>

#include "platform/window.h"

// ---- Drag and drop: a work file came with the drop being handled.
extern int32_t g_workFromDrop;

// ---- Run loop: the NC line of the last stop.
extern int32_t g_lastStopLineNumber;

