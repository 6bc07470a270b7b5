/*
 * Bounds where the current tool can touch the work, so that positions and moves can be tested
 * against a plain box. CurrentStampReach builds the box from WidestStampRadius; InStampReach tests
 * a point and ClipToStampReach a segment against it.
 */
#include "cutting/stamp_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/tool_assembly.h"
#include "work/work_grid.h"

double WidestStampRadius() {
  double r = std::max({g_toolCutRadius, g_toolClearanceRadius, g_toolShankRadius, g_toolOuterRadius});
  if (g_currentArbor.loaded) {
    for (double level : g_arborLayerRadii) r = std::max(r, level);
  }
  if (g_attachmentCheck) {
    for (double half : g_attachmentHalfWidths) r = std::max(r, half);
  }
  return r;
}

StampReach CurrentStampReach(int32_t nx, int32_t ny, double pitch) {
  const double margin = WidestStampRadius() + 2.0 * pitch;
  return StampReach{{-margin, -margin, -std::numeric_limits<double>::infinity()},
                    {(nx - 1) * pitch + margin, (ny - 1) * pitch + margin, g_workGridMax[2] + pitch}};
}

bool InStampReach(const StampReach& reach, const double point[3]) {
  for (int32_t axis = 0; axis < 3; ++axis) {
    // Written as a negated test so that a NaN coordinate counts as outside.
    if (!(point[axis] >= reach.min[axis] && point[axis] <= reach.max[axis])) return false;
  }
  return true;
}

bool ClipToStampReach(const StampReach& reach, const double a[3], const double b[3], double* t0, double* t1) {
  *t0 = 0.0;
  *t1 = 1.0;
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(a[axis]) || !std::isfinite(b[axis])) return true;
  }
  for (int32_t axis = 0; axis < 3; ++axis) {
    const double d = b[axis] - a[axis];
    // A segment parallel to this axis has no crossing to compute, and dividing by 0 could give
    // NaN.
    if (d == 0.0) {
      if (a[axis] < reach.min[axis] || a[axis] > reach.max[axis]) return false;
      continue;
    }
    // From 0 to 10 against a reach of -2..5 gives -0.2 and 0.5, which leaves t at 0..0.5; min and
    // max below order the two for either direction.
    const double from = (reach.min[axis] - a[axis]) / d;
    const double to = (reach.max[axis] - a[axis]) / d;
    *t0 = std::max(*t0, std::min(from, to));
    *t1 = std::min(*t1, std::max(from, to));
  }
  return *t0 <= *t1;
}
