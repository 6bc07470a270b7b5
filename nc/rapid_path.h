// The path model of rapid moves: how the machine really travels a G00 when
// its axes do not run in step (controller setting G00MODE). A modelled rapid
// becomes break points in the rapid sub-move queue of g_nc, or, for ASYNC2,
// a time profile per axis whose positions are computed when served.
#pragma once

#include <cstdint>

// Models the rapid move from start to end under mode (0 LINE, 1 ASYNC,
// 2 ASYNC2, 9 UNKNOWN). Modes 1 and 9 append break points to points at index
// count (the last is end) and raise count; mode 2 sets count to the number
// of time steps and keeps the profile in g_nc. count stays as it was when the
// move is straight, always so under G00PATH LINE in run modes 4 and 5.
void BuildRapidPath(int32_t mode, const double start[3], const double end[3], int32_t& count,
                    double points[][3]);

// The ASYNC2 position after step i (1..n) of n time steps; exactly the
// target at i = n.
void RapidAxisPositionAtStep(int32_t n, int32_t i, double point[3]);
