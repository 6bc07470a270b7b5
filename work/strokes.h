// The edits along a mouse drag: the brush paints and the spatula erases the
// penki mark; the hand tools change the heights (welding builds up, the
// grinder grinds down to a level held for the stroke, the paper sands) and
// mark the touched cells with their pen. Each call carries the stroke from
// the last stroke cell (or the cell itself) to the cell under the mouse in
// steps of about one cell, redraws each step and adds one point to the
// picked-point list. UI thread.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The drag flags the mouse handlers set: the left button held in the
// brush's mode (paint; otherwise the brush call erases) and in the spatula's.
extern int32_t g_drawPathButtonDown;
extern int32_t g_drawPath2ButtonDown;

// The mouse mode of the spatula.
inline constexpr int32_t MOUSE_MODE_SPATULA = 7;

// Where the mouse is: the node under it (ix < 0 when it is outside the
// work), and the cursor now and at the mouse event before.
struct StrokeCell {
  int32_t ix = -1;
  int32_t iy = -1;
  platform::Point cursor;
  platform::Point previousCursor;
};

enum HandToolKind : uint32_t {
  HAND_TOOL_WELDING = 1,
  HAND_TOOL_GRINDER = 2,
  HAND_TOOL_PAPER = 3,
};

// The brush (paint, while g_drawPathButtonDown) or the spatula (erase) with a
// footprint `width` mm wide.
void PaintPenkiWithBrush(const StrokeCell& at, float width);

// The hand tool `kind` with the height change dz (welding > 0, grinder and
// paper < 0) and a footprint `width` mm wide.
void ApplyHandToolStroke(const StrokeCell& at, uint32_t kind, float dz, float width);
