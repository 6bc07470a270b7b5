// Shade levels and colour groups of the work surface. A surface colour is a
// colour index into g_shadeBrushes (config/palette.h): group * 50 + shade.
// Groups: 0 work, 1..15 pens (or cut directions, or the user colour, by
// colour mode), 16..18 the discoloration bands, 19 penki, 20 the highlight.
#pragma once

#include <cmath>
#include <cstdint>

#include "config/settings.h"
#include "view/view_state.h"
#include "work/redraw_region.h"
#include "work/work_grid.h"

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

// The view's angles and the light and view vectors, copied once for a run of
// shading (so that a loop over many triangles keeps them in registers).
struct ShadeView {
  double cosA, sinA, minusSinB, cosB;
  double light[3];
  double view[3];
};

inline ShadeView CurrentShadeView() {
  const ViewState& v = g_view;
  return {v.cosA,
          v.sinA,
          v.minusSinB,
          v.cosB,
          {g_lightVector[0], g_lightVector[1], g_lightVector[2]},
          {v.viewVector[0], v.viewVector[1], v.viewVector[2]}};
}

// ShadeLevelFromNormal of (x, y, z), without branches so that loops over
// many normals run in vector lanes with the same roundings.
inline int32_t ShadeLevelOf(float x, float y, float z, const ShadeView& s) {
  const int32_t ambient = static_cast<int32_t>(z * 49.0f * 0.5f);
  const double r0 = static_cast<double>(2.0f * x) - s.light[0];
  const double r1 = static_cast<double>(2.0f * y) - s.light[1];
  const double r2 = static_cast<double>(2.0f * z) - s.light[2];
  const double d = s.view[0] * r0 + s.view[1] * r1 + s.view[2] * r2;
  const double c = d / std::sqrt(r0 * r0 + r1 * r1 + r2 * r2);
  const double c2 = c * c, c4 = c2 * c2;
  const double value = (49 - ambient) * (c4 * c4) + ambient;
  const int32_t lit = value >= 49.0 ? 49 : static_cast<int32_t>(value);
  return d > 0.0 ? lit : ambient;
}

// The shading of one triangle from its unnormalised normal (x, y, z): the
// facing value N . V of the unit normal and, when that is above 0, the
// shade level.
struct TriangleShade {
  float facing = 0.0f;
  int32_t shade = 0;
};

inline TriangleShade ShadeOfNormal(float x, float y, float z, const ShadeView& s) {
  const float length = std::sqrt(x * x + y * y + z * z);
  const float divisor = length > 0.0f ? length : 1.0f;
  x /= divisor, y /= divisor, z /= divisor;
  TriangleShade t;
  t.facing = static_cast<float>((y * s.cosA + x * s.sinA) * s.minusSinB + z * s.cosB);
  // A triangle that faces away keeps shade 0 and its normal takes no part,
  // so that no lane converts a value an integer cannot hold.
  const bool faces = t.facing > 0.0f;
  t.shade = ShadeLevelOf(faces ? x : 0.0f, faces ? y : 0.0f, faces ? z : 1.0f, s);
  t.shade = faces ? t.shade : 0;
  return t;
}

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
// The parts of a quad's triangle normals that depend on its size: the x
// component carries dx / dy where the quad is not square (the last partial
// column or row), computed as (hi - lo) * dx / dy in f32; z is dx * pitch.
struct QuadNormalTerms {
  int32_t dx, dy;
  float z;
  float x(float hi, float lo) const { return dx != dy ? (hi - lo) * dx / dy : hi - lo; }
};

inline QuadNormalTerms QuadNormalTermsOf(int32_t dx, int32_t dy, double pitch) {
  return {dx, dy, static_cast<float>(dx * pitch)};
}

// The four corners' heights and attribute bytes of a quad.
struct QuadNodes {
  float h00, h10, h01, h11;
  uint8_t a00, a10, a01, a11;
};
// The quad whose corner c00 is node n00, c10 node n00 + right, c01 node
// n00 + down and c11 node n00 + right + down.
inline QuadNodes QuadNodesAt(int64_t n00, int64_t right, int64_t down) {
  const float* h = g_workHeights + n00;
  const uint8_t* a = g_workAttributes + n00;
  const int64_t both = right + down;
  return {h[0], h[right], h[down], h[both], a[0], a[right], a[down], a[both]};
}
inline QuadNodes ReadQuadNodes(int32_t ix, int32_t dx, int32_t iy, int32_t dy) {
  const int64_t nx = g_workNx;
  return QuadNodesAt(iy * nx + ix, dx, dy * nx);
}

inline bool QuadIsFlat(float h00, float h10, float h01, float h11) {
  return (h00 == h10) & (h00 == h01) & (h00 == h11);
}
// While no paint marks, discoloration bands or highlight apply, an unmarked
// quad that is not flat takes its triangles' shades as their colours
// (ShadesAsColors), which is the colour rules' common case.
inline bool ShadesMayBeColors() {
  return g_paintMarkState <= 0 && g_discolorBandCount <= 0 && g_runAlarmState != HIGHLIGHT_ALARM_STATE;
}
inline bool QuadTakesItsShades(uint8_t attributesOr, bool flat) { return attributesOr == 0 && !flat; }
// Each facing triangle takes its shade as its colour; the colour of one
// that faces away is left as it was.
inline void ShadesAsColors(const TriangleShade shades[2], int32_t colors[2], float* facing1, float* facing2) {
  *facing1 = shades[0].facing, *facing2 = shades[1].facing;
  if (shades[0].facing > 0.0f) colors[0] = shades[0].shade;
  if (shades[1].facing > 0.0f) colors[1] = shades[1].shade;
}

// ComputeQuadColorIndices of the quad with these corners, the shadings of
// its two triangles' normals given (ShadeQuadLine) as they would be
// computed.
void QuadColorIndicesFromShades(const QuadNodes& nodes, const TriangleShade shades[2],
                                int32_t colors[2], float* facing1, float* facing2);
