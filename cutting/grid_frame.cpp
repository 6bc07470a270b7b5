/*
 * Turns programmed coordinates into grid coordinates by adding the work coordinate origin of each
 * mapped axis. X and Y then subtract the work grid's origin, while the tip Z subtracts the current
 * tool shift.
 */
#include "cutting/grid_frame.h"

#include "config/axis_mapping.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "work/work_grid.h"

double ProgramToGridX(double x) { return x + g_nc.workCoordinateOrigin[g_planeAxisIndex1] - g_workOrigin[0]; }

double ProgramToGridY(double y) { return y + g_nc.workCoordinateOrigin[g_planeAxisIndex2] - g_workOrigin[1]; }

double ProgramToGridTipZ(double z) { return z + g_nc.workCoordinateOrigin[g_toolAxisIndex] - g_currentToolShift; }

void ProgramToGrid(const double program[3], double grid[3]) {
  grid[0] = ProgramToGridX(program[0]);
  grid[1] = ProgramToGridY(program[1]);
  grid[2] = ProgramToGridTipZ(program[2]);
}
