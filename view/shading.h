// Shade levels and colour groups of the work surface. A surface colour is a
// colour index into g_shadeBrushes (config/palette.h): group * 50 + shade.
// Groups: 0 work, 1..15 pens (or cut directions, or the user colour, by
// colour mode), 16..18 the discoloration bands, 19 penki, 20 the highlight.
#pragma once

#include <cstdint>

inline constexpr int32_t BAND_GROUP_BASE = 16;
inline constexpr int32_t PENKI_COLOR_BASE = 950;
inline constexpr int32_t HIGHLIGHT_COLOR_BASE = 1000;
// The run alarm state that paints every facing triangle in the highlight.
inline constexpr int32_t HIGHLIGHT_ALARM_STATE = 4;

// The shade of a horizontal face, refreshed by every full render.
extern int32_t g_topShade;

// Shade 0..49 of a unit normal under the light and view vectors: the
// ambient trunc(n.z * 24.5), brightened where V . (2n - L) > 0.
void ShadeLevelFromNormal(const float normal[3], int32_t* shade);

// Group value of one attribute byte under a colour mode: 0 the pen bits
// (32..39 for pens 8..15), 1 the cut direction, other modes bit 7.
int32_t GroupValueOfAttribute(uint8_t attribute, int32_t colorMode);
// Group of a triangle from its corners' group values: a value two corners
// share, else the only non-zero one, else 0; above 7 less 24.
int32_t TriangleGroup(int32_t g1, int32_t g2, int32_t g3);

// Colour indices and facing values (N . V) of the two triangles of the quad
// with corners (ix, iy), (ix + dx, iy), (ix, iy + dy), (ix + dx, iy + dy):
// triangle 1 (c00, c10, c01) gives colors[0] and facing1, triangle 2 (c10,
// c01, c11) colors[1] and facing2. The colour of a triangle that does not
// face the viewer (facing <= 0) is left as it was.
void ComputeQuadColorIndices(int32_t ix, int32_t ix1, int32_t dx, int32_t iy, int32_t iy1,
                             int32_t dy, int32_t colors[2], float* facing1, float* facing2);
