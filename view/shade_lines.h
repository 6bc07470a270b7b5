// The shading of a line of quads at once: the normals, facing values and
// shade levels of both triangles of each quad, computed in vector lanes
// with exactly the roundings of ComputeQuadColorIndices.
#pragma once

#include <cstdint>

#include "view/shading.h"

// Quad k of the run (0 <= k < count) has the corner heights h00[k], h10[k],
// h01[k] and h11[k] and the size dx by dy cells; triangle 1's shading goes
// to first[k], triangle 2's to second[k].
void ShadeQuadLine(const float* h00, const float* h10, const float* h01, const float* h11,
                   int32_t count, int32_t dx, int32_t dy, TriangleShade* first,
                   TriangleShade* second);
