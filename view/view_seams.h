// TEMPORARY seams: what the view draws with or reads but that belongs to
// modules not written yet. Each goes to its owner when that module arrives:
//   - the NURBS curve drawing of the NC interpretation.
// The drawing seams draw nothing.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// ---- Drawing of the view's later parts (draw nothing for now).
// The current NURBS move on the shared view DC with the pen.
void DrawNurbsCurve(platform::Pen* pen);
