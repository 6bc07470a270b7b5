// The one world-to-screen projection of the view, and the projection of the
// displayed grid nodes into the node screen layer g_workScreenXY.
//
// World points are (x, y, z) with x and y relative to the grid origin and z
// absolute; screen points are client pixels. The projection is parallel, or
// perspective when g_perspective is set, except at an applied A of exactly
// 0, 90, 180 or 270 and at an applied B of exactly 0 or 90.
#pragma once

#include <cstdint>

// Truncation toward zero into the i32 range, saturating at its limits; NaN
// gives the lower limit. Every float-to-int conversion of the view goes
// through these two, so that no out-of-range value is undefined.
int32_t TruncateToScreen32(double value);
// The same, saturating at the i16 limits.
int16_t TruncateToScreen16(double value);

// Projects one point. Reads only the view state (no scratch), so the
// cutting kernel's workers may call it concurrently.
void ProjectPointToScreen16(double x, double y, double z, int16_t* screenX, int16_t* screenY);
void ProjectPointToScreen32(double x, double y, double z, int32_t* screenX, int32_t* screenY);

// Projects every displayed node into g_workScreenXY (after a zoom in on a
// shaped work only those inside the previous visible range), finds the
// visible cell range, builds the front-row and front-column outlines
// (g_workSidePointsX/Y) and the four bottom corners.
void ProjectWorkGrid();
// Converts the visible cell range into the visible range in quad steps.
void UpdateVisibleRangeInSteps();
