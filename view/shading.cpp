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
  const int32_t ambient = static_cast<int32_t>(normal[2] * 49.0f * 0.5f);
  int32_t result = ambient;
  double r[3];
  for (int i = 0; i < 3; ++i) {
    const float twice = 2.0f * normal[i];
    r[i] = static_cast<double>(twice) - g_lightVector[i];
  }
  const double* v = g_view.viewVector;
  const double d = v[0] * r[0] + v[1] * r[1] + v[2] * r[2];
  if (d > 0.0) {
    const double c = d / std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double c2 = c * c, c4 = c2 * c2;
    const double value = (49 - ambient) * (c4 * c4) + ambient;
    result = value >= 49.0 ? 49 : static_cast<int32_t>(value);
  }
  *shade = result;
}

int32_t GroupValueOfAttribute(uint8_t attribute, int32_t colorMode) {
  const int32_t b = static_cast<int8_t>(attribute);
  if (colorMode == 0) return (b >> 1) & 0x27;
  if (colorMode == 1) return (b >> 4) & 3;
  return (b >> 7) & 1;
}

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

// Normal (a, b, dx * pitch) normalised in single precision, its facing N.V
// and, when it faces, its colour.
void ShadeTriangle(float a, float b, int32_t dx, const Triangle& t, float h1, float h2, float h3,
                   int32_t* color, float* facing) {
  float n[3] = {a, b, static_cast<float>(dx * g_workPitch)};
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length > 0.0f) {
    for (float& c : n) c /= length;
  }
  const ViewState& v = g_view;
  *facing = static_cast<float>((n[1] * v.cosA + n[0] * v.sinA) * v.minusSinB + n[2] * v.cosB);
  if (*facing > 0.0f) {
    int32_t shade;
    ShadeLevelFromNormal(n, &shade);
    *color = TriangleColor(shade, t.group, t.paint, h1, h2, h3);
  }
}

}  // namespace

void ComputeQuadColorIndices(int32_t ix, int32_t, int32_t dx, int32_t iy, int32_t, int32_t dy,
                             int32_t colors[2], float* facing1, float* facing2) {
  const int64_t nx = g_workNx;
  const int64_t n00 = iy * nx + ix, n10 = n00 + dx;
  const int64_t n01 = (iy + dy) * nx + ix, n11 = n01 + dx;
  const float h00 = g_workHeights[n00], h10 = g_workHeights[n10];
  const float h01 = g_workHeights[n01], h11 = g_workHeights[n11];
  const uint8_t a00 = g_workAttributes[n00], a10 = g_workAttributes[n10];
  const uint8_t a01 = g_workAttributes[n01], a11 = g_workAttributes[n11];
  const bool flat = h00 == h10 && h00 == h01 && h00 == h11;
  const float flatFacing = static_cast<float>(g_view.cosB);
  Triangle t1, t2;

  if (g_paintMarkState <= 0 && (a00 | a10 | a01 | a11) == 0) {
    if (flat) {
      int32_t color = g_topShade;
      const int32_t band = BandOf(h00, h00, h00);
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
    const int32_t g00 = GroupValueOfAttribute(a00, mode), g10 = GroupValueOfAttribute(a10, mode);
    const int32_t g01 = GroupValueOfAttribute(a01, mode), g11 = GroupValueOfAttribute(a11, mode);
    t1 = {TriangleGroup(g00, g10, g01), (a00 & a10 & a01 & 1) != 0};
    t2 = {TriangleGroup(g10, g01, g11), (a10 & a01 & a11 & 1) != 0};
    if (flat) {
      int32_t base = -1;
      const int32_t band = BandOf(h00, h00, h00);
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

  // The x component carries dx / dy where the quad is not square (the last
  // partial column or row), computed as (hi - lo) * dx / dy in f32.
  const auto xTerm = [&](float hi, float lo) { return dx != dy ? (hi - lo) * dx / dy : hi - lo; };
  ShadeTriangle(xTerm(h00, h10), h00 - h01, dx, t1, h00, h10, h01, &colors[0], facing1);
  const bool onePlane = (h00 == h10 && h01 == h11) || (h00 == h01 && h10 == h11);
  if (onePlane && g_paintMarkState <= 0 && (a00 | a10 | a01 | a11) == 0) {
    colors[1] = colors[0];
    *facing2 = *facing1;
    return;
  }
  ShadeTriangle(xTerm(h01, h11), h10 - h11, dx, t2, h11, h10, h01, &colors[1], facing2);
}
