// The Z shift and the XYZ-Cut (Z range and crop).
#include "work/work_edits.h"

#include <algorithm>
#include <cstring>

#include "config/numeric.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "work/edit_layers.h"
#include "work/view_camera.h"
#include "work/work_grid.h"

float g_xyzCutZValue = 0.0f;
float g_xyzCutZMin = 0.0f;
int32_t g_xyzCutToBottom = 0;
int32_t g_xyzCutBottomToMinimum = 0;
int32_t g_rotateMirrorMode = 1;
int32_t g_mergePriority = 1;
int32_t g_moveMode = 1;
double g_moveShift[3] = {0.0, 0.0, 0.0};
double g_moveTarget[3] = {0.0, 0.0, 0.0};

namespace {

bool HaveWork() { return g_workState != 0 && g_workHeights != nullptr && g_workCellCount > 0; }

// After a negative shift: the top from the heights, base and bottom down to
// the lowest height.
void FollowLoweredHeights() {
  double lowest = g_workBottomZ;
  for (uint64_t i = 0; i < g_workCellCount; ++i) lowest = std::min(lowest, static_cast<double>(g_workHeights[i]));
  g_workGridMax[2] = HighestHeight(-99999999.9);
  g_workOrigin[2] = g_workBottomZ = lowest;
}

// Shifts the nodes `shifts` picks by g_offsetValue from the source.
template <typename Picks>
void ShiftHeights(Picks shifts) {
  g_paintMarkState = 0;
  const float* source = EditSourceHeights();
  const float shift = g_offsetValue;
  for (uint64_t i = 0; i < g_workCellCount; ++i) {
    if (!shifts(i)) continue;
    g_workHeights[i] = source[i] + shift;
    ClearNodeMarks(i);
    g_workGridMax[2] = std::max(g_workGridMax[2], static_cast<double>(g_workHeights[i]));
  }
  if (shift < 0.0f) FollowLoweredHeights();
}

// The Z-range rule of one height; true when the node changed. A changed
// node never ends below Z-Min, the new base.
bool ApplyZRangeRule(float& h, float zCut, float zMin, float base) {
  float next;
  if (g_xyzCutToBottom != 0 ? h >= zCut : h > zCut) {
    next = g_xyzCutToBottom != 0 ? base : zCut;
  } else if ((g_xyzCutBottomToMinimum != 0 && h == base) || h < zMin) {
    next = zMin;
  } else {
    return false;
  }
  h = std::max(next, zMin);
  return true;
}

// The Z range over every current node; the top is the higher of Z-Cut and
// the highest height, base and bottom Z-Min.
void ApplyZRange() {
  const float zCut = g_xyzCutZValue;
  const float zMin = g_xyzCutZMin;
  const float base = static_cast<float>(g_workOrigin[2]);
  uint64_t changed = 0;
  for (uint64_t i = 0; i < g_workCellCount; ++i) {
    if (!ApplyZRangeRule(g_workHeights[i], zCut, zMin, base)) continue;
    ++changed;
    ClearNodeMarks(i);
    if (g_paintMarkState == 1) g_paintMarkState = 2;
  }
  if (changed == g_workCellCount) g_paintMarkState = 0;
  g_workGridMax[2] = HighestHeight(static_cast<double>(zCut));
  g_workOrigin[2] = g_workBottomZ = zMin;
}

struct NodeSpan {
  int32_t first;
  int32_t last;
  double firstCoordinate;  // the world coordinate the grid starts at
  double lastCoordinate;
};

// The nodes from c0 to c1 along an axis of n nodes from origin: indices
// trunc((c - origin) / pitch + 0.1) taken into the grid; a corner moved into
// the grid takes its node's coordinate.
NodeSpan SpanOf(double c0, double c1, double origin, int32_t n) {
  auto index = [&](double c, double& coordinate) {
    const int32_t raw = TruncateToInt32((c - origin) / g_workPitch + 0.1);
    const int32_t i = std::clamp(raw, 0, n - 1);
    coordinate = i == raw ? c : origin + static_cast<double>(i) * g_workPitch;
    return i;
  };
  NodeSpan span{};
  span.first = index(c0, span.firstCoordinate);
  span.last = index(c1, span.lastCoordinate);
  return span;
}

// Rows iy0 .. of columns ix0 .. into the first nx' x ny' nodes of the layer
// (towards its start, so a layer may be its own source).
template <typename T>
void CropLayer(const T* source, T* target, const NodeSpan& xs, const NodeSpan& ys) {
  const int64_t nx = g_workNx;
  const int64_t width = xs.last - xs.first + 1;
  for (int64_t r = 0; r <= ys.last - ys.first; ++r) {
    std::memmove(target + r * width, source + (ys.first + r) * nx + xs.first, static_cast<size_t>(width) * sizeof(T));
  }
}

bool ZRangeChangesNothing() {
  const double top = g_workGridMax[2];
  const double zCut = g_xyzCutZValue;
  if (g_xyzCutToBottom != 0 && top == zCut) return false;
  return !(top > zCut) && static_cast<double>(g_xyzCutZMin) == g_workBottomZ;
}

}  // namespace

int32_t ShiftWorkZ() {
  if (!HaveWork()) return 0;
  ShiftHeights([](uint64_t) { return true; });
  return 1;
}

int32_t ShiftPaintedCellsZ() {
  if (!HaveWork()) return 0;
  ShiftHeights([](uint64_t i) { return (g_workAttributes[i] & PENKI_MARK) != 0; });
  return 1;
}

int32_t CutWorkByZRange() {
  if (!HaveWork()) return 0;
  ApplyZRange();
  return 1;
}

int32_t CropWork(double x0, double y0, double x1, double y1) {
  if (!HaveWork() || !(g_workPitch > 0.0)) return 0;
  const NodeSpan xs = SpanOf(x0, x1, g_workOrigin[0], g_workNx);
  const NodeSpan ys = SpanOf(y0, y1, g_workOrigin[1], g_workNy);
  if (xs.last - xs.first < 1 || ys.last - ys.first < 1) return 0;
  if (xs.first > 0) g_viewCentreX -= xs.firstCoordinate - g_workOrigin[0];
  if (ys.first > 0) g_viewCentreY -= ys.firstCoordinate - g_workOrigin[1];
  CropLayer(EditSourceHeights(), g_workHeights, xs, ys);
  CropLayer(EditSourceAttributes(), g_workAttributes, xs, ys);
  if (g_keepLineNumberLayer != 0 && g_workLineNumbers != nullptr) CropLayer(g_workLineNumbers, g_workLineNumbers, xs, ys);
  g_workOrigin[0] = g_workBoxMin[0] = xs.firstCoordinate;
  g_workOrigin[1] = g_workBoxMin[1] = ys.firstCoordinate;
  g_workNx = xs.last - xs.first + 1;
  g_workNy = ys.last - ys.first + 1;
  g_workGridMax[0] = xs.lastCoordinate;
  g_workGridMax[1] = ys.lastCoordinate;
  UpdateDerivedWorkGeometry();
  g_workGridMax[2] = HighestHeight(-9999999.0);
  if (!ZRangeChangesNothing()) ApplyZRange();
  return 1;
}

void ResetWorkEditSettings() {
  g_xyzCutZValue = g_xyzCutZMin = 0.0f;
  g_xyzCutToBottom = g_xyzCutBottomToMinimum = 0;
  g_rotateMirrorMode = 1;
  g_mergePriority = 1;
  g_moveMode = 1;
  for (int i = 0; i < 3; ++i) g_moveShift[i] = g_moveTarget[i] = 0.0;
}
