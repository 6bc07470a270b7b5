/*
 * Tests whether the work grid is usable and turns an extent into node indices by dividing by its
 * pitch.
 */
#include "work/node_range.h"

#include <cmath>

#include "work/work_grid.h"

bool WorkGridReady() {
  return g_workHeights != nullptr && g_cellCoord != nullptr && g_workPitch > 0.0 && g_workNx > 0 && g_workNy > 0;
}

bool ClampNodeRange(double low, double high, int32_t count, GridNodeRange& range) {
  const double first = std::ceil(low / g_workPitch);
  const double last = std::trunc(high / g_workPitch);
  // Both values are tested as doubles before the casts. With pitch 0.5, the extent 0.6 to 0.9
  // gives first 2 and last 1, an empty range that still returns true.
  if (std::isnan(first) || std::isnan(last) || first >= count || last < 0.0) return false;
  range.first = first < 0.0 ? 0 : static_cast<int32_t>(first);
  range.last = last > count - 1 ? count - 1 : static_cast<int32_t>(last);
  return true;
}
