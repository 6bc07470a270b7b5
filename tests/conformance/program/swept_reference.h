// The heights a tool leaves on a grid when it is swept along a list of moves,
// worked out here apart from the cutting kernel: per grid node the lowest
// point of the cylinder (flat end mill) or sphere (ball end mill) over every
// position of every move. Lines are solved in closed form (the interval of a
// line within reach; the lowest point of a capsule); arcs in the XY plane by
// their angular interval within reach (a ball only on a level arc, by its
// nearest point); arcs in the ZX and YZ planes at one level of the plane's
// normal (a ball only) by their angular intervals within reach, searched for
// the lowest point.
#pragma once

#include <string>
#include <vector>

#include "tests/conformance/conformance_moves.h"

struct SweptTool {
  bool ball;
  double radius;
};

// Heights of nx x ny nodes, node (i, j) at (x0 + i pitch, y0 + j pitch).
struct ReferenceGrid {
  int nx, ny;
  double x0, y0, pitch;
  std::vector<double> heights;
  double& At(int i, int j) { return heights[static_cast<size_t>(j) * nx + i]; }
};

// Lowers the grid's heights along the moves (tool tip positions), the first
// starting at start. A move of a kind it cannot sweep sets error.
void SweepTool(const std::vector<ConformanceMove>& moves, const double start[3], const SweptTool& tool,
               ReferenceGrid& grid, std::string& error);
