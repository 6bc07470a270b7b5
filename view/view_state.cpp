/*
 * Keeps the camera of the work picture and derives from it what the drawing code reads.
 * UpdateViewRotation copies the angles g_angleA and g_angleB into g_view and works out the
 * trigonometry there. The scale and the grid size feed SetDisplayStep, which lays out the
 * displayed lattice and then calls SetDrawOrderFromViewAngle, so a change of either has to be
 * followed by SetDisplayStep. The rotation centre has x and y relative to the grid origin and z
 * absolute.
 */
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/command_line_flags.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "view/info_panel.h"
#include "view/tool_display.h"
#include "view/projection.h"
#include "view/region_redraw.h"
#include "view/mouse_view.h"
#include "view/picking.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

platform::Rect g_viewRect = {INFO_PANEL_WIDTH, NC_LINE_STRIP_HEIGHT, 1920, 1080};
int32_t g_hideRapidPath = 0;
int32_t g_differenceDisplay = 0;
int32_t g_differenceStatus = 0;

float g_discolorLower[3] = {0.0f, 0.0f, 0.0f};
float g_discolorUpper[3] = {0.0f, 0.0f, 0.0f};
int32_t g_discolorUserSet[3] = {0, 0, 0};
int32_t g_discolorBandCount = 0;

platform::Point g_prevMousePos;
double g_mouseWorldPoint[3] = {0.0, 0.0, 0.0};

double g_measuredDelta[3] = {0.0, 0.0, 0.0};
double g_measuredDistance = 0.0;
double g_measuredRadiusX = 0.0;
double g_measuredRadiusY = 0.0;
double g_measuredRadius3Pt = 0.0;
int32_t g_pickedCellLine = 0;

// g_view returns to its defaults here, so its applied angles need not match g_angleA and g_angleB
// until UpdateViewRotation runs. g_viewRect, g_hideRapidPath and the two difference values are not
// assigned in this function.
void ResetViewState() {
  g_pickedPointCount = 0;
  std::fill_n(g_lastPickPoint, 3, 0.0);
  std::fill_n(g_measuredDelta, 3, 0.0);
  g_measuredDistance = g_measuredRadiusX = g_measuredRadiusY = g_measuredRadius3Pt = 0.0;
  g_pickedCellLine = 0;
  ResetInfoPanelState();
  ResetToolDisplayState();
  ResetMouseViewState();
  ResetPickingState();
  g_view = ViewState{};
  g_viewCentreX = g_viewCentreY = g_viewCentreZ = 0.0;
  g_eyeDistance = DEFAULT_EYE_DISTANCE;
  g_displayStep = 1;
  g_visibleCells = g_visibleCellsLastColumn = g_visibleCellsFirstRow = g_visibleCellsLastRow = 0;
  for (int32_t band = 0; band < 3; ++band) {
    g_discolorLower[band] = g_discolorUpper[band] = 0.0f;
    g_discolorUserSet[band] = 0;
  }
  g_discolorBandCount = 0;
  g_stopCell = 1;
  g_stopCellZ = 0.0f;
  g_watchCellExactZ = 0;
  g_viewSpinning = 0;
  g_mouseCellX = -1;
  g_mouseCellY = 0;
  g_prevMousePos = platform::Point{};
  for (double& v : g_mouseWorldPoint) v = 0.0;
  g_pendingBlitRect = NO_PENDING_BLIT;
  g_fullRepaint = g_redrawOverlays = g_infoPanelRedraw = g_panPending = g_zoomOutPending = 0;
  g_firstPaintDone = 0;
  g_renderedDisplayStep = 1;
  g_renderedMeshMode = 0;
  g_backBufferFlatBlock = 0;
}

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
constexpr double kRadiansToDegrees = 180.0 / std::numbers::pi;

// lastCell is a grid index while lastQuad counts displayed quads, which is why an increment of one
// and an increment of step are both stored.
void SetAxisOrder(DrawOrderAxis& axis, bool descending, int32_t lastCell, int32_t lastQuad,
                  int32_t step) {
  if (descending) {
    axis = {lastCell, 0, lastQuad, 0, -1, -step};
  } else {
    axis = {0, lastCell, 0, lastQuad, +1, +step};
  }
}

// Displayed count, last partial step of one axis for a step.
void SetAxisLattice(int32_t lastIndex, int32_t step, int32_t& count, int32_t& lastPartial) {
  // The last node is displayed even when step does not divide lastIndex. With lastIndex 10 and
  // step 4, q is 2 and rem is 2, so nodes 0, 4, 8 and 10 are displayed: count 4, last partial step
  // 2. With lastIndex 8 the count is 3 and the last step is a full 4. The step must not be 0.
  const int32_t q = lastIndex / step;
  const int32_t rem = lastIndex - q * step;
  if (rem == 0) {
    lastPartial = step;
    count = q + 1;
  } else {
    lastPartial = rem;
    count = q + 2;
  }
}

}  // namespace

// The exact quarter turns have numbers of their own (0, 3, 6, 9) because such a view shows one
// side wall, while the angles between show two. The angle is expected from 0 to below 360: 45
// gives 2 and 225 gives 8, but 360 would give 11, not 0.
int32_t ViewOctant(double a) {
  if (a == 0.0) return 0;
  if (a < 45.0) return 1;
  if (a < 90.0) return 2;
  if (a == 90.0) return 3;
  if (a < 135.0) return 4;
  if (a < 180.0) return 5;
  if (a == 180.0) return 6;
  if (a < 225.0) return 7;
  if (a < 270.0) return 8;
  if (a == 270.0) return 9;
  if (a < 315.0) return 10;
  return 11;
}

void UpdateViewRotation() {
  if (g_noDisplay) return;
  g_view.appliedA = g_angleA;
  g_view.appliedB = g_angleB;
  const double a = g_view.appliedA * kDegreesToRadians;
  // Negating B makes the sine below come out as -sin(B), while the cosine is unaffected. The
  // resulting view vector has length 1: A = 0 and B = 90 give about (0, -1, 0).
  const double b = -g_view.appliedB * kDegreesToRadians;
  g_view.cosA = std::cos(a);
  g_view.sinA = std::sin(a);
  g_view.cosB = std::cos(b);
  g_view.minusSinB = std::sin(b);
  g_view.viewVector[0] = g_view.minusSinB * g_view.sinA;
  g_view.viewVector[1] = g_view.minusSinB * g_view.cosA;
  g_view.viewVector[2] = g_view.cosB;
  // The draw order is built from the displayed counts of the last SetDisplayStep, which mean
  // nothing without a work.
  if (g_workState != 0) {
    SetDrawOrderFromViewAngle();
    g_view.octant = ViewOctant(g_view.appliedA);
  }
}

void SetDrawOrderFromViewAngle() {
  // At A = 0 both axes run downwards, at A = 180 the columns run down and the rows up, and at A =
  // 270 both run up. Quads lie between displayed nodes, so the last quad index is the displayed
  // count less 2.
  const double a = g_view.appliedA;
  SetAxisOrder(g_view.drawOrder.columns, a <= 180.0, g_workLastIx, g_view.displayedColumns - 2,
               g_displayStep);
  SetAxisOrder(g_view.drawOrder.rows, !(a >= 90.0 && a <= 270.0), g_workLastIy,
               g_view.displayedRows - 2, g_displayStep);
}

bool DisplayedLatticeMatchesGrid() {
  const ViewState& v = g_view;
  if (v.displayedColumns < 2 || v.displayedRows < 2) return false;
  // All quads but the last span a full step: 4 columns, step 4 and partial step 2 reach 2 * 4 + 2
  // = 10, which must be the last grid index. The product is taken in 64 bits so that a stale
  // lattice cannot overflow it.
  return static_cast<int64_t>(v.displayedColumns - 2) * g_displayStep + v.lastPartialStepX == g_workLastIx &&
         static_cast<int64_t>(v.displayedRows - 2) * g_displayStep + v.lastPartialStepY == g_workLastIy;
}

void SetDisplayStep(int32_t optimise) {
  int32_t step = 1;
  if (optimise != 0) {
    // The step is dots / c, rounded by the added 0.5, so it grows as the scale shrinks. Scale 2
    // and pitch 0.9 give c = 2, and 6 dots then ask for a step of 3.
    const double c = g_view.scale * g_workPitch / 0.9;
    const double dots = g_optimizeDrawing ? static_cast<double>(g_optimizeDots) : 1.0;
    step = TruncateToScreen32(dots / c + 0.5);
    step = std::max(step, 1);
    step = std::min(step, g_workLastIx);
    step = std::min(step, g_workLastIy);
  }
  // The limits above can pull the step down to 0 or below when a last index is that small, so it
  // is put back to 1 before it is stored.
  if (g_workLastIx < 1 || g_workLastIy < 1) step = 1;  // no grid: nothing to thin
  g_displayStep = step;
  if (g_workLastIx < 1 || g_workLastIy < 1) {
    g_view.displayedColumns = std::max(g_workNx, 0);
    g_view.displayedRows = std::max(g_workNy, 0);
    g_view.lastPartialStepX = g_view.lastPartialStepY = 1;
  } else {
    SetAxisLattice(g_workLastIx, step, g_view.displayedColumns, g_view.lastPartialStepX);
    SetAxisLattice(g_workLastIy, step, g_view.displayedRows, g_view.lastPartialStepY);
  }
  g_view.lastDisplayedColumn = g_view.displayedColumns - 1;
  g_view.lastDisplayedRow = g_view.displayedRows - 1;
  g_view.lastQuadColumn = g_view.displayedColumns - 2;
  g_view.lastQuadRow = g_view.displayedRows - 2;
  // DrawFrontWalls passes these as the point counts of the side wall polygons, which have two
  // points more than the displayed nodes along the edge.
  g_view.outlineCountX = g_view.displayedColumns + 2;
  g_view.outlineCountY = g_view.displayedRows + 2;
  SetDrawOrderFromViewAngle();
}

namespace {

// The box that is fitted and centred: the target area (made grid-relative
// in x and y) when one is set, else the work.
void ViewBox(double low[3], double high[3]) {
  if (g_targetArea) {
    const double* t = g_targetAreaValues;
    // The target area holds its low corner first, then its high corner. Only x and y lose the work
    // origin; z stays absolute in both branches.
    low[0] = t[0] - g_workOrigin[0];
    high[0] = t[3] - g_workOrigin[0];
    low[1] = t[1] - g_workOrigin[1];
    high[1] = t[4] - g_workOrigin[1];
    low[2] = t[2];
    high[2] = t[5];
  } else {
    low[0] = 0.0;
    high[0] = g_workGridMax[0] - g_workOrigin[0];
    low[1] = 0.0;
    high[1] = g_workGridMax[1] - g_workOrigin[1];
    low[2] = g_workOrigin[2];
    high[2] = g_workGridMax[2];
  }
}

}  // namespace

void FitZoomToWindow() {
  if (g_noDisplay) return;
  const int32_t viewWidth = g_viewRect.right - g_viewRect.left;
  const int32_t viewHeight = g_viewRect.bottom - g_viewRect.top;
  if (viewWidth > 0 && viewHeight > 0) {
    // The box is measured at scale 1, so that the ratio of view size to measured size below is
    // itself the new scale.
    g_view.scale = 1.0;
    double low[3], high[3];
    ViewBox(low, high);
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (int corner = 0; corner < 8; ++corner) {
      int16_t sx, sy;
      ProjectPointToScreen16((corner & 1) ? high[0] : low[0], (corner & 2) ? high[1] : low[1],
                             (corner & 4) ? high[2] : low[2], &sx, &sy);
      minX = std::min<int32_t>(minX, sx);
      maxX = std::max<int32_t>(maxX, sx);
      minY = std::min<int32_t>(minY, sy);
      maxY = std::max<int32_t>(maxY, sy);
    }
    // A view 1000 pixels wide and a box 300 pixels wide at scale 1 allow 0.9 * 1000 / 300 = 3. The
    // smaller of the two limits wins so that the box fits both ways, and the minimum extent of 1
    // keeps a box seen edge-on from dividing by zero.
    const double a = 0.9 * viewWidth / std::max(maxX - minX, 1);
    const double b = 0.9 * viewHeight / std::max(maxY - minY, 1);
    g_view.scale = b > a ? a : b;
  }
  SetDisplayStep(1);
}

void SetRotationCentreAtCell(int32_t ix, int32_t iy) {
  if (g_noDisplay) return;
  g_viewCentreX = ix * g_workPitch;
  g_viewCentreY = iy * g_workPitch;
  // Without heights or a grid, x and y have already moved and z keeps its former value. std::clamp
  // also requires an upper bound that is not below 0.
  if (g_workHeights == nullptr || g_workLastIx < 0 || g_workLastIy < 0) return;
  const int64_t cx = std::clamp(ix, 0, g_workLastIx);
  const int64_t cy = std::clamp(iy, 0, g_workLastIy);
  g_viewCentreZ = g_workHeights[cy * g_workNx + cx];
}

void SetRotationCentreAtWorkCentre() {
  if (g_noDisplay) return;
  if (g_targetArea) {
    double low[3], high[3];
    ViewBox(low, high);
    g_viewCentreX = (low[0] + high[0]) / 2;
    g_viewCentreY = (low[1] + high[1]) / 2;
    g_viewCentreZ = (low[2] + high[2]) / 2;
    return;
  }
  g_viewCentreX = g_workNx * g_workPitch / 2;
  g_viewCentreY = g_workNy * g_workPitch / 2;
  g_viewCentreZ = (g_workBottomZ + g_workGridMax[2]) / 2;
}

void InitializeViewForWork() {
  const double top = g_workGridMax[2];
  const double base = g_workOrigin[2];
  SetRotationCentreAtWorkCentre();
  // This reads the centre just set, so the order matters. A centre of (100, 50) and a height of 40
  // give max(2000, 1000, 300, 400) = 2000.
  g_eyeDistance = std::max({20.0 * g_viewCentreX, 20.0 * g_viewCentreY, 300.0,
                            10.0 * (top - g_workBottomZ)});
  for (int band = 0; band < 3; ++band) {
    if (g_discolorUserSet[band]) continue;
    g_discolorLower[band] = static_cast<float>(base);
    g_discolorUpper[band] = static_cast<float>(base + (top - base) * 2.0 / 3.0);
  }
}

void FollowResizedWork(const double oldOrigin[2]) {
  SetDisplayStep(1);
  // The centre is relative to the origin, so it moves the opposite way to stay on the same spot of
  // the work: an origin going from 0 to -10 adds 10.
  if (g_workOrigin[0] != oldOrigin[0]) g_viewCentreX -= g_workOrigin[0] - oldOrigin[0];
  if (g_workOrigin[1] != oldOrigin[1]) g_viewCentreY -= g_workOrigin[1] - oldOrigin[1];
}

void SetRotationCentreAtMousePoint() {
  if (g_noDisplay) return;
  g_viewCentreX = g_mouseWorldPoint[0];
  g_viewCentreY = g_mouseWorldPoint[1];
  g_viewCentreZ = g_mouseWorldPoint[2];
}

void CentreAndFitWork() {
  SetRotationCentreAtWorkCentre();
  FitZoomToWindow();
}

void ApplyViewChange(platform::WindowHandle mainWindow) {
  if (g_noDisplay) return;
  if (g_workState == 0) {
    UpdateViewRotation();
    return;
  }
  g_redrawOverlays = 1;
  if (platform::IsKeyHeld(platform::KeyControl)) {
    // The rotation comes first because the fit projects the box corners with the new angles.
    UpdateViewRotation();
    CentreAndFitWork();
    return;
  }
  int32_t ix = -1, iy = 0;
  // The cell is looked up before the rotation is updated, while g_view still holds the previous
  // angles. An ix of -1, which view_seams.cpp always answers, leaves the rotation centre where it
  // is.
  UpdateCellUnderMouse(mainWindow, &ix, &iy);
  UpdateViewRotation();
  if (ix != -1) SetRotationCentreAtCell(ix, iy);
}

void UpdateLightDirection(int32_t mode) {
  if (g_noDisplay) return;
  double* l = g_lightVector;
  if (mode == 1) {
    const double az = g_lightAzimuth * kDegreesToRadians;
    const double pol = g_lightPolarAngle * kDegreesToRadians;
    l[0] = std::cos(az) * std::sin(pol);
    l[1] = std::sin(az) * std::sin(pol);
    l[2] = std::cos(pol);
    return;
  }
  const LightDragState& drag = g_view.lightDrag;
  const double phi0 = drag.referenceAzimuth * kDegreesToRadians;
  const double e = drag.elevation * kDegreesToRadians;
  // The drag gives an offset along the reference azimuth (horizontal), one at right angles to it
  // (t) and a height (zc). With reference azimuth and elevation 0, horizontal 3 and radius 4, the
  // vector is (3, 0, 4), normalised to (0.6, 0, 0.8).
  const double t = drag.radius * std::sin(e);
  const double zc = drag.radius * std::cos(e);
  l[0] = std::cos(phi0) * drag.horizontal - std::sin(phi0) * t;
  l[1] = std::sin(phi0) * drag.horizontal + std::cos(phi0) * t;
  l[2] = zc;
  const double length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  if (length > 0.0) {
    for (int i = 0; i < 3; ++i) l[i] /= length;
  }
  const double p = std::sqrt(l[0] * l[0] + l[1] * l[1]);
  // A vertical or zero vector has no azimuth, and dividing by p would fail, so both angles become
  // 0.
  if (p == 0.0) {
    g_lightAzimuth = 0.0;
    g_lightPolarAngle = 0.0;
    return;
  }
  // The arc cosine covers only 0 to 180 degrees, so a negative y is mirrored: (0, -1) gives 90 and
  // then 270. The clamp keeps a rounding error beyond 1 from producing a NaN.
  double azimuth = std::acos(std::clamp(l[0] / p, -1.0, 1.0)) * kRadiansToDegrees;
  if (l[1] < 0.0) azimuth = 360.0 - azimuth;
  g_lightAzimuth = azimuth;
  g_lightPolarAngle = std::asin(std::clamp(p, -1.0, 1.0)) * kRadiansToDegrees;
}
