#include "cutting/clearance.h"

#include <algorithm>
#include <cmath>

#include "config/axis_mapping.h"
#include "config/numeric.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/run_state.h"
#include "nc/grid_frame.h"
#include "nc/nc_state.h"
#include "work/node_range.h"
#include "work/work_grid.h"

namespace {

// Samples of one move beyond this count are not taken (a move of absurd
// length against the move pitch would otherwise never end).
constexpr double MAX_MOVE_SAMPLES = 2147483647.0;

// The half-size of the square the assembly covers, as far as ARBOR CHECK
// counts its parts.
double FootprintHalfSize() {
  if (g_arborCheck == 0) return g_toolClearanceRadius;
  if (g_attachmentCheck) return g_attachmentOuterHalfWidth;
  if (g_currentArbor.loaded) {
    const int32_t n = std::clamp(g_currentArbor.count, 0, 10);
    if (g_currentArbor.type == ARBOR_TYPE_ARBOR3 && n >= 1 && g_currentArbor.codes[n - 1] != 0) {
      return g_arborLayerRadii[n + 1];
    }
    return g_arborLayerRadii[n];
  }
  return g_toolShankRadius;
}

// One half row scanned outward from the point.
struct HalfRowScan {
  float& z;       // the running result, raised as cells demand
  float carried;  // the envelope height at the last cell looked at
  double dy;
};

// Looks at the node dx from the point with height h; false when the half row
// is out of reach from here on.
bool ClearCell(HalfRowScan& scan, double dx, float h) {
  if (scan.carried >= h) return true;
  const double r = std::sqrt(dx * dx + scan.dy * scan.dy) - g_toolEnvelopeMargin;
  const double r2 = r <= 0.0 ? 0.0 : r * r;
  const bool inOuter = InsideZone(r2, g_toolOuterRadiusSq);
  if (g_arborCheck == 0) {
    if (!InsideZone(r2, g_toolCutRadiusSq)) return false;
  } else if (!inOuter && !g_attachmentCheck) {
    return false;
  }
  float e = 0.0f;
  double layer = 0.0;
  if (g_arborCheck == 0 || inOuter) {
    e = GetToolSurfaceZFromR2(scan.z, scan.z + g_toolCornerCentreZ, r2);
  } else if (AttachmentLayerHeight(dx, scan.dy, &layer)) {
    e = static_cast<float>(scan.z + layer);
  } else {
    return true;
  }
  if (h > e) scan.z += h - e;
  scan.carried = e;
  return true;
}

// The index range of the sampled positions start + i * step (i = 0..n) whose
// coordinate lies within [low, high]; false when none does.
bool SampleRange(double start, double step, double low, double high, double& first, double& last) {
  if (step == 0.0) return start >= low && start <= high;
  double a = (low - start) / step;
  double b = (high - start) / step;
  if (a > b) std::swap(a, b);
  first = std::max(first, std::floor(a));
  last = std::min(last, std::ceil(b));
  return first <= last;
}

float MaxClearZSampled(const double a[3], const double b[3]) {
  const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
  double n = std::ceil(length / g_movePitch);
  if (!(g_movePitch > 0.0) || n == 0.0) n = 1.0;
  if (std::isnan(n)) return NO_CLEARANCE_Z;
  n = std::min(n, MAX_MOVE_SAMPLES);
  const double stepX = (b[0] - a[0]) / n;
  const double stepY = (b[1] - a[1]) / n;
  // Samples whose footprint misses the grid leave the result as it is.
  const double reach = FootprintHalfSize() + g_workPitch;
  double first = 0.0;
  double last = n;
  if (!SampleRange(a[0], stepX, -reach, g_workLastIx * g_workPitch + reach, first, last) ||
      !SampleRange(a[1], stepY, -reach, g_workLastIy * g_workPitch + reach, first, last)) {
    return NO_CLEARANCE_Z;
  }
  float result = NO_CLEARANCE_Z;
  for (int64_t i = static_cast<int64_t>(first); i <= static_cast<int64_t>(last); ++i) {
    const double point[3] = {a[0] + i * stepX, a[1] + i * stepY, result};
    result = std::max(result, ComputeLowestClearZ(point));
  }
  return result;
}

float MaxClearZInBox(const double a[3], const double b[3]) {
  const double rf = FootprintHalfSize();
  GridNodeRange cols{};
  GridNodeRange rows{};
  if (!WorkGridReady() || !ClampNodeRange(std::min(a[0], b[0]) - rf, std::max(a[0], b[0]) + rf, g_workNx, cols) ||
      !ClampNodeRange(std::min(a[1], b[1]) - rf, std::max(a[1], b[1]) + rf, g_workNy, rows)) {
    return static_cast<float>(std::max(a[2], b[2]));
  }
  float highest = NO_CLEARANCE_Z;
  for (int32_t iy = rows.first; iy <= rows.last; ++iy) {
    const float* row = g_workHeights + static_cast<int64_t>(iy) * g_workNx;
    for (int32_t ix = cols.first; ix <= cols.last; ++ix) highest = std::max(highest, row[ix]);
  }
  return highest;
}

}  // namespace

float ComputeLowestClearZ(const double point[3]) {
  float z = static_cast<float>(point[2]);
  if (!WorkGridReady()) return z;
  const double x = point[0];
  const double y = point[1];
  const double rf = FootprintHalfSize();
  GridNodeRange cols{};
  GridNodeRange rows{};
  if (!ClampNodeRange(x - rf, x + rf, g_workNx, cols) || !ClampNodeRange(y - rf, y + rf, g_workNy, rows)) {
    return z;
  }
  const double p = g_workPitch;
  const int32_t ic = TruncateToInt32(x / p);
  for (int32_t iy = rows.first; iy <= rows.last; ++iy) {
    const float* row = g_workHeights + static_cast<int64_t>(iy) * g_workNx;
    const double dy = iy * p - y;
    if (ic >= 0) {
      HalfRowScan scan{z, z, dy};
      for (int32_t ix = std::min(ic, g_workLastIx); ix >= cols.first; --ix) {
        if (!ClearCell(scan, ix * p - x, row[ix])) break;
      }
    }
    if (ic < g_workLastIx) {
      HalfRowScan scan{z, z, dy};
      for (int32_t ix = std::max(ic + 1, 0); ix <= cols.last; ++ix) {
        if (!ClearCell(scan, ix * p - x, row[ix])) break;
      }
    }
  }
  return z;
}

float ComputeMaxClearZAlongMove(const double start[3], const double end[3]) {
  double a[3];
  double b[3];
  ProgramToGrid(start, a);
  ProgramToGrid(end, b);
  if (a[0] == b[0] || a[1] == b[1]) return MaxClearZSampled(a, b);
  return MaxClearZInBox(a, b);
}

