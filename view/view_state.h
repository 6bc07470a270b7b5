// The camera of every picture of the work: the view angles (g_angleA,
// g_angleB of the settings) with their applied copies and trigonometry, the
// view vector, the octant and the back-to-front draw order, the scale, the
// rotation centre and the screen origin, the perspective eye distance, the
// light and the display step that thins the grid on screen. Plus the view
// state the other subsystems read or write (bands, stop cell, mouse cell).
//
// UI thread only, except ProjectPointToScreen16 (projection.h), which the
// cutting kernel's workers call while the UI thread waits. Apart from the
// projection and SetDisplayStep every operation returns at once in
// no-display mode.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// Back-to-front traversal of one axis of the displayed quads.
struct DrawOrderAxis {
  int32_t firstCell = 0;   // grid index the traversal starts at
  int32_t lastCell = 0;    // the front edge, nearest to the viewer
  int32_t firstQuad = 0;
  int32_t lastQuad = 0;
  int32_t direction = 1;   // +1 or -1
  int32_t cellStep = 1;    // direction * display step
};

struct DrawOrder {
  DrawOrderAxis columns;
  DrawOrderAxis rows;
};

struct ScreenPoint16 {
  int16_t x = 0;
  int16_t y = 0;
};

// The light drag's reference (Part of the mouse view control): azimuth phi0
// (degrees), the component h of L along it, the length r of L in the plane
// normal to it, and the drag elevation e (degrees, -90..90).
struct LightDragState {
  double referenceAzimuth = 0.0;
  double horizontal = 0.0;
  double radius = 0.0;
  double elevation = 0.0;
};

// The camera. Angles A and B are g_angleA and g_angleB (config/settings.h,
// degrees, the callers hold 0 <= A < 360, 0 <= B <= 90); the perspective flag
// is g_perspective and the light g_lightVector with its azimuth and polar
// angle. The rotation centre is g_viewCentreX/Y/Z, the display step
// g_displayStep (below).
struct ViewState {
  double appliedA = 315.0;  // copies taken by UpdateViewRotation; every
  double appliedB = 45.0;   // derived value and exact-angle test uses them
  double cosA = 0.0, sinA = 0.0, cosB = 0.0;
  double minusSinB = 0.0;   // sin(-B)
  double viewVector[3] = {0.0, 0.0, 1.0};  // from the scene towards the viewer
  int32_t octant = 0;       // 0..11
  double scale = 1.0;       // pixels per mm
  double screenOrigin[2] = {0.5, 0.5};  // pixel position of the rotation centre
  LightDragState lightDrag;
  // Displayed lattice (SetDisplayStep). Counts are i32 so that wide grids
  // at step 1 keep their true counts.
  int32_t displayedColumns = 0;
  int32_t displayedRows = 0;
  int32_t lastPartialStepX = 1;   // width in cells of the last quad column
  int32_t lastPartialStepY = 1;
  int32_t lastDisplayedColumn = 0;  // count - 1
  int32_t lastDisplayedRow = 0;
  int32_t lastQuadColumn = 0;       // count - 2
  int32_t lastQuadRow = 0;
  int32_t outlineCountX = 0;        // count + 2: front-row outline points
  int32_t outlineCountY = 0;        // front-column outline points
  DrawOrder drawOrder;
  // Visible range in quad units, in draw order (start first).
  int32_t startQuadColumn = 0, endQuadColumn = 0;
  int32_t startQuadRow = 0, endQuadRow = 0;
  // Screen positions of the bottom corners (0,0), (0,lastIy), (lastIx,0),
  // (lastIx,lastIy) at the bottom Z.
  ScreenPoint16 bottomCorners[4];
  int32_t zoomInPending = 0;  // the next ProjectWorkGrid keeps to the visible range
};

extern ViewState g_view;

// ---- View state shared with the other subsystems ---------------------------

extern double g_viewCentreX;   // rotation centre, grid-relative (mm)
extern double g_viewCentreY;
extern double g_viewCentreZ;   // absolute Z
extern double g_eyeDistance;   // perspective eye distance (mm)
inline constexpr double DEFAULT_EYE_DISTANCE = 300.0;
extern int32_t g_displayStep;  // grid cells per displayed quad edge (>= 1)

// Visible grid nodes: first and last column and row.
extern int32_t g_visibleCells;             // first visible column
extern int32_t g_visibleCellsLastColumn;
extern int32_t g_visibleCellsFirstRow;
extern int32_t g_visibleCellsLastRow;

// Discoloration bands (Z colour bands): lower and upper Z, whether the user
// set each, and the number in use (0..3).
extern float g_discolorLower[3];
extern float g_discolorUpper[3];
extern int32_t g_discolorUserSet[3];
extern int32_t g_discolorBandCount;

// The stop cell: node index (cell count + 1 when none), its height when
// picked, and 1 when it counts only while it still has that height.
extern int64_t g_stopCell;
extern float g_stopCellZ;
extern int32_t g_watchCellExactZ;

// 1 while the view keeps spinning after a fast drag.
extern uint32_t g_viewSpinning;

// The mouse over the view: the node under it (x -1 when none), the cursor
// before the last look-up, and the world point under it on the view plane
// (x, y grid-relative, z absolute).
extern int32_t g_mouseCellX;
extern int32_t g_mouseCellY;
extern platform::Point g_prevMousePos;
extern double g_mouseWorldPoint[3];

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
// The scale at which the work (or the target area) fills 90% of the view,
// then SetDisplayStep(1). A view without width or height keeps the scale.
void FitZoomToWindow();
// Rotation centre at grid node (ix, iy): x, y unclamped, z the height of the
// node clamped into the grid.
void SetRotationCentreAtCell(int32_t ix, int32_t iy);
// Rotation centre at the middle of the target area, else of the work:
// nx * pitch / 2, ny * pitch / 2, (bottom + top) / 2.
void SetRotationCentreAtWorkCentre();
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
