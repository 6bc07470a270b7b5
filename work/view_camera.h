// The camera's coefficients, which the one world-to-screen projection
// (screen_projection.h) reads: the view written by view/, the projection
// called per node by the cutting kernel's workers while the UI thread waits.
#pragma once

#include <cstdint>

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

extern double g_viewCentreX;   // rotation centre, grid-relative (mm)
extern double g_viewCentreY;
extern double g_viewCentreZ;   // absolute Z
extern double g_eyeDistance;   // perspective eye distance (mm)
inline constexpr double DEFAULT_EYE_DISTANCE = 300.0;

// Grid cells per displayed quad edge (>= 1): read per node by the cutting
// kernel's workers and by the work's strokes, written by the view.
extern int32_t g_displayStep;

// Visible grid nodes, first and last column and row, and the node under the
// mouse: written by the view, read by the difference lines and measurement.
extern int32_t g_visibleCells;             // first visible column
extern int32_t g_visibleCellsLastColumn;
extern int32_t g_visibleCellsFirstRow;
extern int32_t g_visibleCellsLastRow;
extern int32_t g_mouseCellX;  // -1 when none
extern int32_t g_mouseCellY;
