// The one conversion of a point from program coordinates into the grid frame
// that the clearance queries, the cutting stamp and the FAST sweeps share:
//   grid X = X + work-coordinate origin[g_planeAxisIndex1] - grid origin X
//   grid Y = Y + work-coordinate origin[g_planeAxisIndex2] - grid origin Y
//   tip Z  = Z + work-coordinate origin[g_toolAxisIndex] - g_currentToolShift
// Grid X and Y are measured from grid node (0, 0), node i lying at i * pitch;
// the tip Z is compared with the grid's heights as it stands.
#pragma once

#include <cstdint>

double ProgramToGridX(double x);
double ProgramToGridY(double y);
double ProgramToGridTipZ(double z);

// All three at once: grid[0..2] from program[0..2].
void ProgramToGrid(const double program[3], double grid[3]);

// cornerA, cornerB: X, Y in program coordinates; z a tip height in program
// coordinates. 1 when a node of the rectangle (rows, then columns, upwards)
// stands above z, with position set to that node in program coordinates;
// 0 otherwise, position untouched. Always 0 without work and in the
// path-display run modes (above 3).
int32_t FindWorkAboveZInBox(const double cornerA[2], const double cornerB[2], double z, double position[2]);
