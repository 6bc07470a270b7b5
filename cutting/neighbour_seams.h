// TEMPORARY seams of the current tool and the clearance queries to modules
// that do not exist yet. Each is replaced by its owner's own declaration when
// that module arrives:
//   - the controller's axis mapping: the machine axes of the working plane;
//   - the shared pens: the tool-top pen's colour follows the current pen;
//   - the tool display: the tool outline.
// A null function pointer means the module is not there: the call is skipped.
#pragma once

#include <cstdint>

// The machine axes (0..2) of the program's first and second in-plane axis and
// of the tool axis (0, 1, 2 until a controller table maps them).
extern int32_t g_planeAxisIndex1, g_planeAxisIndex2, g_toolAxisIndex;

// Brings the tool-top pen's colour up to date for g_currentPen (TOOL-TOP
// COLOR MODE), recreating the pen when the colour changed.
extern void (*g_updateToolTopPen)();
// Rebuilds the tool outline of the tool display from the current tool.
extern void (*g_buildToolProfile)();
