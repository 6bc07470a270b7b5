/*
 * Turns a quad's corner heights and attribute bytes into two colour indices. Both entry points run
 * the same rules in ColorQuad and differ only in where the triangle shadings come from: worked out
 * on demand, or handed in by the caller. Attributes become group values, three group values become
 * a triangle's group, and highlight, paint, group and band are then tried in that order over the
 * shade. Flat quads can take g_topShade instead of a normal, so it must match the present view and
 * light.
 */
#include "view/shading.h"

#include <cmath>

#include "config/palette.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "cutting/run_state.h"
#include "view/view_state.h"
#include "work/work_grid.h"

int32_t g_topShade = 0;

void ShadeLevelFromNormal(const float normal[3], int32_t* shade) {
  *shade = ShadeLevelOf(normal[0], normal[1], normal[2], CurrentShadeView());
}

// The masks keep only the wanted bits, so the sign bits shifted in have no effect. In mode 0,
// attribute 0x42 shifts to 0x21 and gives 33, which TriangleGroup turns into group 9.
int32_t GroupValueOfAttribute(uint8_t attribute, int32_t colorMode) {
  const int32_t b = static_cast<int8_t>(attribute);
  if (colorMode == 0) return (b >> 1) & 0x27;
  if (colorMode == 1) return (b >> 4) & 3;
  return (b >> 7) & 1;
}

// Values 3, 3, 5 give 3 and 0, 0, 5 give 5, but 3, 5, 0 give 0, since two different marks cancel
// out.
int32_t TriangleGroup(int32_t g1, int32_t g2, int32_t g3) {
  int32_t group = 0;
  if (g1 != 0 && (g1 == g2 || g1 == g3)) {
    group = g1;
  } else if (g2 != 0 && g2 == g3) {
    group = g2;
  } else if ((g1 != 0) + (g2 != 0) + (g3 != 0) == 1) {
    group = g1 | g2 | g3;
  }
  return group > 7 ? group - 24 : group;
}

namespace {

// First band containing every height, or -1.
int32_t BandOf(float h1, float h2, float h3) {
  // At most three bands count: a fourth would be group 19, whose colours start at 950 like the
  // paint's.
  for (int32_t i = 0; i < g_discolorBandCount && i < 3; ++i) {
    const float lo = g_discolorLower[i], hi = g_discolorUpper[i];
    if (lo <= h1 && h1 <= hi && lo <= h2 && h2 <= hi && lo <= h3 && h3 <= hi) return i;
  }
  return -1;
}

bool Highlight() { return g_runAlarmState == HIGHLIGHT_ALARM_STATE; }

// Colour of a facing triangle of shade s, by the first rule that applies.
int32_t TriangleColor(int32_t shade, int32_t group, bool paint, float h1, float h2, float h3) {
  if (Highlight()) return shade + HIGHLIGHT_COLOR_BASE;
  if (paint) return shade + PENKI_COLOR_BASE;
  if (group != 0) return shade + SHADES_PER_GROUP * group;
  const int32_t band = BandOf(h1, h2, h3);
  if (band >= 0) return shade + SHADES_PER_GROUP * (BAND_GROUP_BASE + band);
  return shade;
}

struct Triangle {
  int32_t group = 0;
  bool paint = false;
};

// The colour of triangle t from its shading, when it faces the viewer.
void ColorTriangle(const TriangleShade& shade, const Triangle& t, float h1, float h2, float h3,
                   int32_t* color, float* facing) {
  *facing = shade.facing;
  if (shade.facing > 0.0f) *color = TriangleColor(shade.shade, t.group, t.paint, h1, h2, h3);
}

// The colour rules of a quad; shadesOf(TriangleShade[2]) gives the
// shadings of the general case and is called only when that is reached.
template <typename ShadesOf>
void ColorQuad(const QuadNodes& q, ShadesOf&& shadesOf, int32_t colors[2], float* facing1,
               float* facing2) {
  const bool flat = QuadIsFlat(q.h00, q.h10, q.h01, q.h11);
  const uint8_t attributes = q.a00 | q.a10 | q.a01 | q.a11;
  const bool unmarked = g_paintMarkState <= 0 && attributes == 0;
  // The common case, a sloped unmarked quad without bands or highlight.
  if (ShadesMayBeColors() && QuadTakesItsShades(attributes, flat)) {
    TriangleShade shades[2];
    shadesOf(shades);
    ShadesAsColors(shades, colors, facing1, facing2);
    return;
  }
  // A level face has the normal (0, 0, 1), for which the facing formula leaves only cosB.
  const float flatFacing = static_cast<float>(g_view.cosB);
  Triangle t1, t2;

  if (unmarked) {
    if (flat) {
      int32_t color = g_topShade;
      const int32_t band = BandOf(q.h00, q.h00, q.h00);
      if (Highlight()) {
        color += HIGHLIGHT_COLOR_BASE;
      } else if (band >= 0) {
        color += SHADES_PER_GROUP * (BAND_GROUP_BASE + band);
      }
      colors[0] = colors[1] = color;
      *facing1 = *facing2 = flatFacing;
      return;
    }
  } else {
    const int32_t mode = g_colorMode;
    const int32_t g00 = GroupValueOfAttribute(q.a00, mode), g10 = GroupValueOfAttribute(q.a10, mode);
    const int32_t g01 = GroupValueOfAttribute(q.a01, mode), g11 = GroupValueOfAttribute(q.a11, mode);
    t1 = {TriangleGroup(g00, g10, g01), (q.a00 & q.a10 & q.a01 & 1) != 0};
    t2 = {TriangleGroup(g10, g01, g11), (q.a10 & q.a01 & q.a11 & 1) != 0};
    if (flat) {
      // Triangle 1's paint or group colours both halves of a flat quad; if no rule applies, base
      // stays -1 and the general case below follows.
      int32_t base = -1;
      const int32_t band = BandOf(q.h00, q.h00, q.h00);
      if (Highlight()) {
        base = HIGHLIGHT_COLOR_BASE;
      } else if (t1.paint) {
        base = PENKI_COLOR_BASE;
      } else if (t1.group != 0) {
        base = SHADES_PER_GROUP * t1.group;
      } else if (band >= 0) {
        base = SHADES_PER_GROUP * (BAND_GROUP_BASE + band);
      }
      if (base >= 0) {
        colors[0] = colors[1] = g_topShade + base;
        *facing1 = *facing2 = flatFacing;
        return;
      }
    }
  }
  // Where the quad is one plane (h00 = h10 and h01 = h11, or h00 = h01 and
  // h10 = h11) both triangles have one normal and one band test, so
  // triangle 2 needs no shortcut of its own.
  TriangleShade shades[2];
  shadesOf(shades);
  ColorTriangle(shades[0], t1, q.h00, q.h10, q.h01, &colors[0], facing1);
  ColorTriangle(shades[1], t2, q.h11, q.h10, q.h01, &colors[1], facing2);
}

}  // namespace

void ComputeQuadColorIndices(int32_t ix, int32_t, int32_t dx, int32_t iy, int32_t, int32_t dy,
                             int32_t colors[2], float* facing1, float* facing2) {
  const QuadNodes q = ReadQuadNodes(ix, dx, iy, dy);
  // Kept as a callable so that a quad settled by the flat rules costs no normal or square root.
  const auto shadesOf = [&](TriangleShade shades[2]) {
    const QuadNormalTerms terms = QuadNormalTermsOf(dx, dy, g_workPitch);
    const ShadeView view = CurrentShadeView();
    // On a square quad the normal is the height drop along x, the drop along y and the width: a
    // drop of 1 along x over a width of 1 gives (1, 0, 1), leaning 45 degrees to the low side.
    shades[0] = ShadeOfNormal(terms.x(q.h00, q.h10), q.h00 - q.h01, terms.z, view);
    shades[1] = ShadeOfNormal(terms.x(q.h01, q.h11), q.h10 - q.h11, terms.z, view);
  };
  ColorQuad(q, shadesOf, colors, facing1, facing2);
}

void QuadColorIndicesFromShades(const QuadNodes& nodes, const TriangleShade shades[2],
                                int32_t colors[2], float* facing1, float* facing2) {
  const auto shadesOf = [&](TriangleShade out[2]) { out[0] = shades[0], out[1] = shades[1]; };
  ColorQuad(nodes, shadesOf, colors, facing1, facing2);
}
