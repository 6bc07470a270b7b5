// The redraw of only the changed part of the picture: while a run cuts the
// work (and while the brush and hand tools change it) the back buffer is
// repainted inside the dirty rectangle of the last cut, one polygon per
// quad, and the rectangle is copied to the window or added to the pending
// copy of the tool refresh. UI thread only; nothing in no-display mode.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

// The screen area still to be copied from the back buffer to the window
// together with the moved tool (left, top, right, bottom).
extern platform::Rect g_pendingBlitRect;
// The empty pending copy: every rectangle widens it to itself.
inline constexpr platform::Rect NO_PENDING_BLIT = {999999, 999999, -999999, -999999};

// Repaints the dirty rectangle g_dirtyMinX..g_dirtyMaxX, g_dirtyMinY..
// g_dirtyMaxY (grown by one cell) in the target, back to front, with the
// front walls there; then copies it to the shared view DC (defer 0) or
// widens g_pendingBlitRect (defer != 0). Never resets the dirty rectangle.
void RedrawWorkRegion(platform::DeviceContext* target, int32_t defer);

// Draws one quad at once: one polygon when both triangles face with one
// colour, else each facing triangle alone.
void DrawGridQuad(platform::DeviceContext* dc, int32_t ix, int32_t ix1, int32_t dx, int32_t iy,
                  int32_t iy1, int32_t dy);
