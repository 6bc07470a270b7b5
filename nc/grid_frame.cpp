/*
 * Shifts program coordinates into the frame of the work grid and back. The three axis functions
 * use the current work origin, grid origin and tool shift, so a result holds only until one of
 * these changes. The box search converts its height and corners once, then compares plain grid
 * heights.
 */
#include "nc/grid_frame.h"

#include <algorithm>

#include "config/axis_mapping.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "work/node_range.h"
#include "work/work_grid.h"

double ProgramToGridX(double x) { return x + g_nc.workCoordinateOrigin[g_planeAxisIndex1] - g_workOrigin[0]; }

double ProgramToGridY(double y) { return y + g_nc.workCoordinateOrigin[g_planeAxisIndex2] - g_workOrigin[1]; }

// No grid origin is taken off here, unlike X and Y: z 10 with origin -50 and tool shift 20 gives
// -60.
double ProgramToGridTipZ(double z) { return z + g_nc.workCoordinateOrigin[g_toolAxisIndex] - g_currentToolShift; }

void ProgramToGrid(const double program[3], double grid[3]) {
  grid[0] = ProgramToGridX(program[0]);
  grid[1] = ProgramToGridY(program[1]);
  grid[2] = ProgramToGridTipZ(program[2]);
}

namespace {

// Run modes above this one only display paths.
constexpr int32_t LAST_CUTTING_RUN_MODE = 3;

}  // namespace

int32_t FindWorkAboveZInBox(const double cornerA[2], const double cornerB[2], double z, double position[2]) {
  if (g_workState == 0 || g_runMode > LAST_CUTTING_RUN_MODE || !WorkGridReady()) return 0;
  const double zt = ProgramToGridTipZ(z);
  const double ax = ProgramToGridX(cornerA[0]);
  const double ay = ProgramToGridY(cornerA[1]);
  // The corners may come in any order; min and max sort them below.
  const double bx = ProgramToGridX(cornerB[0]);
  const double by = ProgramToGridY(cornerB[1]);
  GridNodeRange cols{};
  GridNodeRange rows{};
  if (!ClampNodeRange(std::min(ax, bx), std::max(ax, bx), g_workNx, cols) ||
      !ClampNodeRange(std::min(ay, by), std::max(ay, by), g_workNy, rows)) {
    return 0;
  }
  for (int32_t iy = rows.first; iy <= rows.last; ++iy) {
    // The offset is computed in 64 bits so that a large grid cannot overflow it.
    const float* row = g_workHeights + static_cast<int64_t>(iy) * g_workNx;
    for (int32_t ix = cols.first; ix <= cols.last; ++ix) {
      // A node exactly at the tip height does not count as above it.
      if (static_cast<double>(row[ix]) > zt) {
        // The reverse of ProgramToGridX, applied to the node's distance from the grid origin.
        position[0] = g_workOrigin[0] + g_cellCoord[ix] - g_nc.workCoordinateOrigin[g_planeAxisIndex1];
        position[1] = g_workOrigin[1] + g_cellCoord[iy] - g_nc.workCoordinateOrigin[g_planeAxisIndex2];
        return 1;
      }
    }
  }
  return 0;
}
