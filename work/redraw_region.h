// What a change of the work leaves for the painter: the screen rectangle to
// redraw and whether it is drawn in the highlight colour. The cutting calls
// and the work's own strokes fill them; the view redraws the rectangle.
#pragma once

#include <cstdint>

// Screen rectangle to redraw (old and new positions of changed nodes); reset
// only in run mode 1, and in run mode 2 when the caller draws.
extern int32_t g_dirtyMinX, g_dirtyMaxX, g_dirtyMinY, g_dirtyMaxY;

// 0 none, 1 cutting, 2 feed move in the air, 4 interference or alarm pending
// (the painter then shows the redrawn region in the highlight colour).
extern int32_t g_runAlarmState;
