// One pick at the cursor: the picked point, the picked-point list, the
// measurements, the stop cell and what the panel and the view show of it.
#include <cmath>

#include "config/main_window_objects.h"
#include "config/sounds.h"
#include "config/work_box.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "view/info_panel.h"
#include "view/panel_drawing.h"
#include "view/picking.h"
#include "view/view_state.h"
#include "work/difference_measure.h"
#include "work/screen_projection.h"
#include "work/work_grid.h"

int32_t g_measureButtonDown = 0;

void ResetPickingState() {
  g_skipNextCellPick = 0;
  g_measureButtonDown = 0;
  g_strokeLastIx = g_strokeLastIy = -1;
}

namespace {

constexpr int32_t kModeMeasure = 1;
constexpr int32_t kModeNcSearch = 5;
constexpr int32_t kModeWatchCellExact = 8;
constexpr int32_t kModeWatchCellAny = 9;
constexpr int32_t kOffWorkLine = -99999999;

bool WatchCellMode(int32_t mode) { return mode == kModeWatchCellExact || mode == kModeWatchCellAny; }

void ClearStopCell() {
  g_stopCell = static_cast<int64_t>(g_workCellCount) + 1;
  g_watchedCellLine = 0;
}

bool SameAsLastListPoint(const double point[3]) {
  if (g_pickedPointCount <= 0) return false;
  const float* last = g_pickedPoints[g_pickedPointCount - 1];
  for (int32_t k = 0; k < 3; ++k)
    if (static_cast<float>(point[k]) != last[k]) return false;
  return true;
}

// R(X), R(Y) at the node and R(3PT) through the last two list points and
// the pick.
void MeasureRadii(int32_t ix, int32_t iy, const double point[3]) {
  ComputeCurvatureRadii(ix, iy, &g_measuredRadiusX, &g_measuredRadiusY);
  const int32_t count = g_pickedPointCount;
  g_measuredRadius3Pt =
      count >= 2 ? ComputeRadiusThroughThreePoints(g_pickedPoints[count - 2], g_pickedPoints[count - 1], point) : 0.0;
}

// The deltas and the distance from the previous list point (mode 1 with
// one), else all 0.
void MeasureDeltas(int32_t mode, const double point[3]) {
  double length2 = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    const bool measured = mode == kModeMeasure && g_pickedPointCount > 0;
    g_measuredDelta[k] = measured ? point[k] - g_pickedPoints[g_pickedPointCount - 1][k] : 0.0;
    length2 += g_measuredDelta[k] * g_measuredDelta[k];
  }
  g_measuredDistance = std::sqrt(length2);
}

// A full list is emptied and the pick not added; otherwise every mode but
// the watch-cell modes stores it in the next slot, which only mode 1 keeps.
void AddToPickedList(int32_t mode, int32_t ix, int32_t iy, const double point[3]) {
  if (g_pickedPointCount >= PICKED_POINT_LIMIT) {
    g_pickedPointCount = 0;
    g_strokeLastIx = g_strokeLastIy = -1;
    if (WatchCellMode(mode)) ClearStopCell();
    return;
  }
  if (!WatchCellMode(mode)) {
    const int32_t slot = g_pickedPointCount;
    g_pickedPointLinks[slot] = 1;
    for (int32_t k = 0; k < 3; ++k) g_pickedPoints[slot][k] = static_cast<float>(point[k]);
    MeasureDeltas(mode, point);
    if (mode == kModeMeasure) ++g_pickedPointCount;
  }
  g_strokeLastIx = ix;
  g_strokeLastIy = iy;
}

platform::Point NodeOnScreen(int64_t node) {
  return {g_workScreenXY[node], g_workScreenXY[g_workCellCount + node]};
}

void DrawLine(platform::DeviceContext* dc, platform::Point from, platform::Point to) {
  platform::MoveTo(dc, from.x, from.y);
  platform::LineTo(dc, to.x, to.y);
}

void DrawCrossHair(platform::DeviceContext* dc, platform::Point at) {
  platform::SelectPen(dc, g_redPen);
  DrawLine(dc, {at.x - 2, at.y}, {at.x + 2, at.y});
  DrawLine(dc, {at.x, at.y - 2}, {at.x, at.y + 2});
}

platform::Point ProjectedPoint(const double point[3]) {
  int16_t x = 0, y = 0;
  ProjectPointToScreen16(point[0], point[1], point[2], &x, &y);
  return {x, y};
}

// Mode 5: the cell's attributes, then the difference to the Basic Model with
// lines to the model points it was measured to.
void ShowCellAndDifference(platform::DeviceContext* dc, int64_t node) {
  ShowCellAttributes(g_workAttributes[node]);
  float vertical = 0.0f, nearest = 0.0f;
  double first[3] = {}, second[3] = {};
  const int32_t code = MeasureDifferenceAtCell(&vertical, &nearest, first, second);
  if (code == 1 || code == 2) ShowDifferenceAtPoint(code, 0.0f, 0.0f);
  if (code != 0) return;
  ShowDifferenceAtPoint(0, vertical, nearest);
  if (vertical == 0.0f || dc == nullptr) return;
  platform::SelectPen(dc, vertical > 0.0f ? g_plusPen : g_minusPen);
  const platform::Point at = NodeOnScreen(node);
  DrawLine(dc, at, ProjectedPoint(first));
  if (nearest != 0.0f) DrawLine(dc, at, ProjectedPoint(second));
}

}  // namespace

void PickWorkPoint(platform::WindowHandle window) {
  if (g_workState == 0) return;
  const int32_t mode = g_mouseMode;
  int32_t ix = -1, iy = 0;
  UpdateCellUnderMouse(window, &ix, &iy);
  if (ix == -1) {
    g_pickedCellLine = kOffWorkLine;
    if (WatchCellMode(mode)) ClearStopCell();
    return;
  }
  const int64_t node = int64_t{iy} * g_workNx + ix;
  if (g_workLineNumbers != nullptr) g_pickedCellLine = g_workLineNumbers[node];
  if (mode == kModeNcSearch) PlaySoundBlock(g_soundTouch, platform::SoundMode::Async);
  const double* origin = g_nc.workCoordinateOrigin;
  const double point[3] = {ix * g_workPitch + g_workOrigin[0] - origin[0], iy * g_workPitch + g_workOrigin[1] - origin[1],
                           g_workHeights[node] - origin[2]};
  for (int32_t k = 0; k < 3; ++k) g_lastPickPoint[k] = point[k];
  if (SameAsLastListPoint(point)) return;
  if (g_measureButtonDown != 0) PlaySoundBlock(g_soundWorkSet, platform::SoundMode::Async);
  if (mode == kModeMeasure) MeasureRadii(ix, iy, point);
  AddToPickedList(mode, ix, iy, point);
  if (WatchCellMode(mode)) {
    g_stopCell = node;
    g_stopCellZ = g_workHeights[node];
  }
  PanelDc panel;
  ShowPickedPointInfo();
  if (mode == kModeMeasure) ShowMeasurementValues();
  if (panel.dc() != nullptr) DrawCrossHair(panel.dc(), NodeOnScreen(node));
  if (mode == kModeNcSearch) ShowCellAndDifference(panel.dc(), node);
}
