// The camera of every picture of the work: the view angles (g_angleA,
// g_angleB of the settings) with their applied copies and trigonometry, the
// view vector, the octant and the back-to-front draw order, the scale, the
// rotation centre and the screen origin, the perspective eye distance, the
// light and the display step that thins the grid on screen. Plus the view
// state the other subsystems read or write (bands, stop cell, mouse cell).
//
// UI thread only, except ProjectPointToScreen16 (work/screen_projection.h), which the
// cutting kernel's workers call while the UI thread waits. Apart from the
// projection and SetDisplayStep every operation returns at once in
// no-display mode.
#pragma once

#include <cstdint>

#include "config/cursors_pens.h"
#include "cutting/run_state.h"
#include "work/view_camera.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "work/picked_points.h"
#include "work/work_grid.h"

// ---- View state shared with the other subsystems ---------------------------

// The visible grid nodes and the node under the mouse: work/view_camera.h.

// Discoloration bands (Z colour bands): lower and upper Z, whether the user
// set each, and the number in use (0..3).
extern float g_discolorLower[3];
extern float g_discolorUpper[3];
extern int32_t g_discolorUserSet[3];
extern int32_t g_discolorBandCount;

// The mouse over the view: the cursor before the last look-up, and the world
// point under it on the view plane (x, y grid-relative, z absolute).
extern platform::Point g_prevMousePos;
extern double g_mouseWorldPoint[3];

// ---- Picked points and measurements ------------------------------------------

// The picked-point list, its count and the last picked point:
// work/picked_points.h (the strokes of the work write them too).
// The measurements of the last picks: the deltas between the last two picks
// and their length, the curvature radii along X and Y (10000.0: flat) and
// the radius through the last three picks (100000.0 collinear, 0 fewer than
// three picks).
extern double g_measuredDelta[3];
extern double g_measuredDistance;
extern double g_measuredRadiusX;
extern double g_measuredRadiusY;
extern double g_measuredRadius3Pt;
// The NC line stored for the picked node; -99999999 off the work.
extern int32_t g_pickedCellLine;

// ---- Operations -------------------------------------------------------------

// The camera, every value above, the pending copy of the region redraw and
// the paint flags back to their values at program start (a fixture calls it
// before each case).
void ResetViewState();
// Takes the applied angles from g_angleA/B and derives the trigonometry and
// the view vector; with a work also the draw order and the octant.
void UpdateViewRotation();
// The octant of an applied angle A (0..11).
int32_t ViewOctant(double appliedA);
// Sets g_view.drawOrder from the applied A and the displayed lattice.
void SetDrawOrderFromViewAngle();
// optimise 0: step 1 (every node); otherwise the step from the scale and the
// pitch ("OPTIMIZE DRAWING", "OPTIMIZE DOTS"), at least 1 and at most the
// last column and row index. Sets the displayed counts and the draw order.
// Computes also in no-display mode.
void SetDisplayStep(int32_t optimise);

// True when the displayed lattice that SetDisplayStep set belongs to the
// current grid. A lattice left from another grid (before the next full
// render re-derives it) would walk nodes outside this one.
bool DisplayedLatticeMatchesGrid();
// The scale at which the work (or the target area) fills 90% of the view,
// then SetDisplayStep(1). A view without width or height keeps the scale.
void FitZoomToWindow();
// Rotation centre at grid node (ix, iy): x, y unclamped, z the height of the
// node clamped into the grid.
void SetRotationCentreAtCell(int32_t ix, int32_t iy);
// Rotation centre at the middle of the target area, else of the work:
// nx * pitch / 2, ny * pitch / 2, (bottom + top) / 2.
void SetRotationCentreAtWorkCentre();

// The view of a work just defined or loaded: the rotation centre at the work
// centre, the eye distance, and the discoloration bands the user did not set
// from the work's base to two thirds of its height.
void InitializeViewForWork();
// The view after the grid changed size: the displayed lattice anew and the
// view centre moved with the grid origin, from oldOrigin.
void FollowResizedWork(const double oldOrigin[2]);
// Rotation centre at g_mouseWorldPoint.
void SetRotationCentreAtMousePoint();
// Rotation centre at the work centre, then the zoom fitted to the window.
void CentreAndFitWork();
// After a view key changed A or B: rotation, then with Ctrl held re-centre
// and fit, else turn about the surface point under the cursor.
void ApplyViewChange(platform::WindowHandle mainWindow);
// mode 1: L from the light azimuth and polar angle; other modes: L from the
// light drag, then the azimuth and polar angle derived again.
void UpdateLightDirection(int32_t mode);

// The view area (client pixels): right of the information panel and below
// the NC-line strip.
constexpr int32_t INFO_PANEL_WIDTH = 140;
constexpr int32_t NC_LINE_STRIP_HEIGHT = 15;
extern platform::Rect g_viewRect;

extern int32_t g_hideRapidPath;    // Shift was held at the start: the path leaves out rapid moves

// The difference display the keys L, "+" and "-" chose: 0 off, 1 both sides,
// 2 only where the work lies above the Basic Model, 3 only below; and what
// the last difference drawing answered.
extern int32_t g_differenceDisplay;
extern int32_t g_differenceStatus;
