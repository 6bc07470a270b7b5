/*
 * Turns absurd or non-finite move data into an NC error, putting each coordinate and length
 * through one comparison. NaN fails that comparison just as a too-large value does, so neither
 * needs a test of its own.
 */
#include "nc/move_range.h"

#include <cmath>

#include "config/geometry.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "work/work_grid.h"

namespace {

// False for a value beyond the bound, an infinity or NaN.
bool InRange(double value) { return WithinMoveRange(std::abs(value)); }

bool PointInRange(const double point[3]) {
  return InRange(point[0]) && InRange(point[1]) && InRange(point[2]);
}

bool IsArc() { return g_nc.motionMode == 2 || g_nc.motionMode == 3; }

}  // namespace

bool WithinMoveRange(double length) { return length <= MOVE_RANGE_MM; }

void CheckMoveRange() {
  if (g_nc.ncError != 0) return;
  // Both ends can pass while the path fails: X -900000 to X 900000 is 1800000 mm long. arcLength
  // counts only for motion 2 and 3.
  const bool inRange = PointInRange(g_nc.prevMachinePos) && PointInRange(g_nc.machinePos) &&
                       PointInRange(g_nc.workCoordinateOrigin) &&
                       InRange(DistanceVector3(g_nc.prevMachinePos, g_nc.machinePos)) &&
                       (!IsArc() || InRange(g_nc.arcLength)) && PointInRange(g_workOrigin);
  if (!inRange) g_nc.ncError = NC_ERROR_MOVE_RANGE;
}

void CheckNurbsSpanRange() {
  int32_t first = 0, end = 0;
  if (g_nc.ncError != 0 || !NurbsSpanRange(first, end)) return;
  for (int32_t i = first; i < end; ++i) {
    // Equal knots enclose an empty span, which is not measured.
    if (g_nurbsKnots[i + 1] > g_nurbsKnots[i] && !WithinMoveRange(MeasureNurbsSpan(i))) {
      g_nc.ncError = NC_ERROR_MOVE_RANGE;
      return;
    }
  }
}
