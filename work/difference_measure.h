// The difference between the work and the Basic Model at the node under the
// mouse (g_mouseCellX, g_mouseCellY): the vertical difference and the nearest
// 3-D distance from the work's node to the model's surface nodes, with the
// two points. Points are (ix * pitch, iy * pitch) relative to the grid origin
// and absolute in Z.
#pragma once

#include <cstdint>

// With the Basic Model in memory: 0 measured, 1 the node lies outside the
// grid, 2 the model has no data there. nearest carries the sign of vertical.
int32_t MeasureDifferenceAtCellInMemory(float* vertical, float* nearest, double first[3], double second[3]);

// The same; without the Basic Model in memory its file g_basicModelPath is
// read row by row, which adds the codes of CheckDmfMatchesWork (1 the file
// cannot be opened or is refused, 2 positions, 3 sizes, 4 pitches differ).
int32_t MeasureDifferenceAtCell(float* vertical, float* nearest, double first[3], double second[3]);
