/*
 * Holds the geometry and bookkeeping of one mouse stroke over the work grid. A stroke is cut into
 * steps of about one cell, each step covers a square of cells, and the screen positions of touched
 * nodes widen the dirty rectangle that bounds the change. PutPickedPoint fills the free slot of
 * the picked-point list without counting it; FinishStrokeCall counts it afterwards and remembers
 * the cell where the next call goes on. BeginStrokeDrawing and EndStrokeDrawing belong in pairs
 * around the redraws.
 */
#include "work/stroke_steps.h"

#include <algorithm>
#include <cmath>

#include "config/main_window_objects.h"
#include "config/numeric.h"
#include "work/picked_points.h"
#include "work/redraw_region.h"
#include "work/view_hooks.h"
#include "work/work_grid.h"
#include "work/work_hooks.h"

int32_t StrokeStepCount(int32_t x0, int32_t y0, int32_t ix, int32_t iy) {
  // Widened before subtracting, so far-apart cells cannot overflow int32_t.
  const double dx = static_cast<double>(ix) - x0;
  const double dy = static_cast<double>(iy) - y0;
  const float dist = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  // From (0, 0) to (3, 4) the distance 5 gives 5 steps; a stroke that stays in its cell still gets
  // one.
  return std::max(1, TruncateToInt32(dist + 0.5f));
}

StrokeStep StrokeStepAt(int32_t x0, int32_t y0, int32_t ix, int32_t iy, int32_t s, int32_t steps) {
  // The last step is the target cell exactly, free of rounding; it also keeps a step count of 1 or
  // less out of the division.
  if (s >= steps) return {ix, iy};
  auto along = [&](int32_t from, int32_t to) {
    // The 0.1 lifts a value that f32 rounding left just under a whole number. Step 2 of 5 from 0
    // to 4 gives 1.7, so cell 1.
    const float f = static_cast<float>(from) +
                    static_cast<float>(to - from) * static_cast<float>(s) / static_cast<float>(steps) + 0.1f;
    return TruncateToInt32(f);
  };
  return {along(x0, ix), along(y0, iy)};
}

int32_t StrokeHalfWidth(float width) {
  // The 1 in the list keeps the limit at 0 or more when there is no grid, as std::clamp needs.
  const int32_t limit = std::max({g_workNx, g_workNy, 1}) - 1;
  if (!(g_workPitch > 0.0)) return 0;
  // A width of 10 at pitch 0.5 gives 10 cells to each side, 21 across with the middle one.
  return std::clamp(TruncateToInt32(static_cast<double>(width) * 0.5 / g_workPitch), 0, limit);
}

// Both ends are inclusive: x 2 with half width 5 gives 0 to 7. A step far outside the grid gives a
// first cell above the last, an empty range.
StrokeSquare StrokeSquareAt(StrokeStep step, int32_t halfWidth) {
  return {std::max(step.x - halfWidth, 0), std::min(step.x + halfWidth, g_workNx - 1),
          std::max(step.y - halfWidth, 0), std::min(step.y + halfWidth, g_workNy - 1)};
}

void ResetStrokeDirtyRect() {
  // Minima above maxima mark it empty, so the first point sets both.
  g_dirtyMinX = g_dirtyMinY = 9999;
  g_dirtyMaxX = g_dirtyMaxY = -9999;
}

void GrowDirtyRect(int32_t x, int32_t y) {
  g_dirtyMinX = std::min(g_dirtyMinX, x);
  g_dirtyMaxX = std::max(g_dirtyMaxX, x);
  g_dirtyMinY = std::min(g_dirtyMinY, y);
  g_dirtyMaxY = std::max(g_dirtyMaxY, y);
}

void GrowDirtyRectByNode(uint64_t index) {
  if (g_workScreenXY == nullptr) return;
  // The array holds the X of every node first, then every Y, hence the offset by the cell count.
  GrowDirtyRect(g_workScreenXY[index], g_workScreenXY[g_workCellCount + index]);
}

void BeginStrokeDrawing() {
  if (g_workViewHooks.acquireViewDc != nullptr) g_workViewHooks.acquireViewDc(g_mainWindow);
}

void RedrawStrokeStep() { CallHook(g_workViewHooks.redrawWorkRegion, g_backBufferDc, 0); }

void EndStrokeDrawing() { CallHook(g_workViewHooks.releaseViewDc, g_mainWindow); }

void StrokePointAt(int32_t x, int32_t y, double z, double point[3]) {
  double controlOrigin[3] = {0.0, 0.0, 0.0};
  CallHook(g_workHooks.copyNcWorkOrigin, controlOrigin);
  // Column 10 at pitch 0.5, work origin 100 and control origin 20 gives 85. The height is already
  // in world coordinates and only loses the control origin.
  point[0] = static_cast<double>(x) * g_workPitch + g_workOrigin[0] - controlOrigin[0];
  point[1] = static_cast<double>(y) * g_workPitch + g_workOrigin[1] - controlOrigin[1];
  point[2] = z - controlOrigin[2];
}

void PutPickedPoint(const double point[3]) {
  // Updated even when the list is full or not allocated.
  for (int i = 0; i < 3; ++i) g_lastPickPoint[i] = point[i];
  if (g_pickedPoints == nullptr || g_pickedPointLinks == nullptr || g_pickedPointCount >= PICKED_POINT_LIMIT) return;
  for (int i = 0; i < 3; ++i) g_pickedPoints[g_pickedPointCount][i] = static_cast<float>(point[i]);
  g_pickedPointLinks[g_pickedPointCount] = 1;
}

void FinishStrokeCall(bool listWasFull, bool countPoint, StrokeStep last) {
  if (listWasFull) {
    g_pickedPointCount = 0;
    // With the list emptied there is no cell to go on from; -1 marks that.
    g_strokeLastIx = g_strokeLastIy = -1;
    return;
  }
  if (countPoint) {
    ++g_pickedPointCount;
    CallHook(g_workViewHooks.showPickedPointInfo);
  }
  g_strokeLastIx = last.x;
  g_strokeLastIy = last.y;
}

void LiftStrokePen() {
  // Link 0 on the last point makes StrokeContinues return false.
  if (g_pickedPointCount > 0 && g_pickedPointLinks != nullptr) g_pickedPointLinks[g_pickedPointCount - 1] = 0;
}

bool StrokeContinues() {
  // The count is tested first, since an empty list would index slot -1.
  return g_pickedPointCount > 0 && g_pickedPointLinks != nullptr && g_pickedPointLinks[g_pickedPointCount - 1] == 1;
}
