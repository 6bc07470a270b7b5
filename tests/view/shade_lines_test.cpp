// The line shading gives every quad exactly the colours and facing values of
// the quad-by-quad shading: random heights (with flat, one-plane and steep
// quads), marks, bands, highlight, light and view, square quads and the
// partial last ones.
#include <cstring>
#include <random>
#include <vector>

#include "tests/view/view_fixture.h"
#include "view/shade_lines.h"

namespace {

class LineShading : public ViewFixture {};

// The bits of a float, so that -0 and 0 differ and a NaN would show.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST_F(LineShading, MatchesTheQuadByQuadShadingOverRandomQuads) {
  std::mt19937 random(53);
  const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  constexpr int32_t nx = 40, ny = 12;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const double pitch = uniform(0.01, 2.0);
    ASSERT_TRUE(MakeSyntheticWork(nx, ny, pitch, [&](int32_t, int32_t) {
      // Heights on a coarse lattice repeat, which makes flat and one-plane quads.
      return pick(3) == 0 ? 10.0 + pick(3) * 0.5 : uniform(-5.0, 30.0) * (round % 4 == 0 ? 100.0 : 1.0);
    }));
    for (int32_t n = 0; n < nx * ny; ++n)
      g_workAttributes[n] = round % 3 == 0 ? 0 : static_cast<uint8_t>(pick(3) == 0 ? pick(256) : 0);
    g_paintMarkState = pick(3) - 1;
    g_colorMode = pick(3);
    g_discolorBandCount = pick(4);
    for (int i = 0; i < 3; ++i) g_discolorLower[i] = static_cast<float>(uniform(0, 15)), g_discolorUpper[i] = g_discolorLower[i] + 8.0f;
    g_runAlarmState = pick(5) == 0 ? HIGHLIGHT_ALARM_STATE : 0;
    double light[3] = {uniform(-1, 1), uniform(-1, 1), uniform(0, 1)};
    const double length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    for (int i = 0; i < 3; ++i) g_lightVector[i] = light[i] / length;
    g_angleA = static_cast<float>(uniform(0, 360));
    g_angleB = pick(6) == 0 ? 90.0f : static_cast<float>(uniform(0, 90));
    UpdateViewRotation();
    const float up[3] = {0.0f, 0.0f, 1.0f};
    ShadeLevelFromNormal(up, &g_topShade);
    // A run of quads along row iy, of dx by dy cells (dx != dy: a partial last quad).
    const int32_t dx = 1 + pick(3), dy = pick(2) == 0 ? dx : 1 + pick(4), iy = pick(ny - dy);
    const int32_t count = (nx - 1) / dx;
    std::vector<float> h00, h10, h01, h11;
    for (int32_t k = 0; k < count; ++k) {
      const QuadNodes q = ReadQuadNodes(k * dx, dx, iy, dy);
      h00.push_back(q.h00), h10.push_back(q.h10), h01.push_back(q.h01), h11.push_back(q.h11);
    }
    std::vector<TriangleShade> first(count), second(count);
    ShadeQuadLine(h00.data(), h10.data(), h01.data(), h11.data(), count, dx, dy, first.data(), second.data());
    for (int32_t k = 0; k < count; ++k) {
      int32_t expected[2] = {-1, -1}, got[2] = {-1, -1};
      float expected1 = 0, expected2 = 0, got1 = 0, got2 = 0;
      ComputeQuadColorIndices(k * dx, (k + 1) * dx, dx, iy, iy + dy, dy, expected, &expected1, &expected2);
      const TriangleShade shades[2] = {first[k], second[k]};
      QuadColorIndicesFromShades(ReadQuadNodes(k * dx, dx, iy, dy), shades, got, &got1, &got2);
      ASSERT_EQ(Bits(got1), Bits(expected1)) << "quad " << k;
      ASSERT_EQ(Bits(got2), Bits(expected2)) << "quad " << k;
      if (expected1 > 0.0f) {
        ASSERT_EQ(got[0], expected[0]) << "quad " << k;
      }
      if (expected2 > 0.0f) {
        ASSERT_EQ(got[1], expected[1]) << "quad " << k;
      }
    }
  }
}

}  // namespace
