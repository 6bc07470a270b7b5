// The projection of the displayed grid nodes into the node screen layer
// g_workScreenXY, by the one world-to-screen projection of the view
// (work/screen_projection.h).
#pragma once

#include <cstdint>

#include "work/screen_projection.h"

// Projects every displayed node into g_workScreenXY (after a zoom in on a
// shaped work only those inside the previous visible range), finds the
// visible cell range, builds the front-row and front-column outlines
// (g_workSidePointsX/Y) and the four bottom corners.
void ProjectWorkGrid();
// Converts the visible cell range into the visible range in quad steps.
void UpdateVisibleRangeInSteps();
