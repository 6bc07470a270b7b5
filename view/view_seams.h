// TEMPORARY seams: what the view draws with or reads but that belongs to
// modules not written yet. Each goes to its owner when that module arrives:
//   - the NURBS curve drawing of the NC interpretation,
//   - the cell under the mouse (picking).
// The drawing seams draw nothing; UpdateCellUnderMouse answers "no cell".
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// ---- Drawing of the view's later parts (draw nothing for now).
// The current NURBS move on the shared view DC with the pen.
void DrawNurbsCurve(platform::Pen* pen);
// The node under the cursor: always none (ix = -1, iy = 0).
void UpdateCellUnderMouse(platform::WindowHandle window, int32_t* ix, int32_t* iy);
