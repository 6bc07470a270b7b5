// Pointing at the work: the grid node under a client point (from the node
// screen layer the painter keeps), a screen point back on the view plane,
// the pick of one work point by mouse mode with the picked-point list and
// the measurements, the attributes of a picked cell in the status bar, and
// the question whether a thinned display may be refined. UI thread only.
//
// The mouse state these fill (g_mouseCellX/Y, g_prevMousePos,
// g_mouseWorldPoint, the picked-point list, the measurements) is declared in
// view/view_state.h and work/view_camera.h, the stop cell in
// work/work_grid.h and cutting/run_state.h.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "work/picked_points.h"

// One-shot: the next UpdateCellUnderMouse yields no node and clears it (set
// when the command menu window sends a key).
extern int32_t g_skipNextCellPick;
// 1 while the measuring button is held (a mode-1 drag), set by the mouse
// handlers: every pick of that drag plays the work-set sound.
extern int32_t g_measureButtonDown;
// The node of the last pick or stroke (g_strokeLastIx, g_strokeLastIy) is
// the stroke state of work/picked_points.h.

// The pick state back to its start values (ResetViewState calls it).
void ResetPickingState();

// The grid node under a client point: the nearest corner of the nearest
// displayed quad whose screen box holds the point; (-1, 0) when the point
// is on or outside the view's edges or over no quad.
void ScreenPointToCell(int32_t x, int32_t y, int32_t* ix, int32_t* iy);
// The client point on the plane through the rotation centre normal to the
// view direction, by the inverse parallel projection (x, y grid-relative, z
// absolute); perspective is not taken into account.
void ScreenToViewPlane(int32_t x, int32_t y, double point[3]);
// Reads the cursor and sets g_prevMousePos, g_mouseWorldPoint and the node
// under it (g_mouseCellX/Y, also returned); no node while the one-shot is set.
void UpdateCellUnderMouse(platform::WindowHandle window, int32_t* ix, int32_t* iy);

// One pick at the cursor by g_mouseMode: measure (1), NC search (5), the
// stroke modes, and the stop cell (8 exact height, 9 any height). Nothing
// without a work.
void PickWorkPoint(platform::WindowHandle window);

// The radius of the circle through a, b and c; 100000.0 when they lie on a
// line (or coincide).
double ComputeRadiusThroughThreePoints(const float a[3], const float b[3], const double c[3]);
// The curvature radii along X and Y at node (ix, iy) of the work, one
// decimal, 10000.0 where the surface is flat along that axis (or the grid
// has fewer than 3 nodes along it); negative when the centre lies below.
void ComputeCurvatureRadii(int32_t ix, int32_t iy, double* radiusX, double* radiusY);

// Status-bar parts 3 to 6 from a cell's attribute byte: pen number, cut
// direction, user mark and penki (Japanese in both languages).
void ShowCellAttributes(uint8_t attributes);
// 1 when a thinned display is to be refined at step 1 before it is printed
// or saved: "DISPLAY GUIDANCE" DETAIL always, NO never, YES asks.
int32_t AskDetailDisplay(platform::WindowHandle window);
