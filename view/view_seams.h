// TEMPORARY seams: what the view draws with or reads but that belongs to
// modules not written yet. Each goes to its owner when that module arrives:
//   - the cell under the mouse (picking).
// UpdateCellUnderMouse answers "no cell".
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// The node under the cursor: always none (ix = -1, iy = 0).
void UpdateCellUnderMouse(platform::WindowHandle window, int32_t* ix, int32_t* iy);
