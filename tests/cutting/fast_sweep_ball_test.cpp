// The FAST sweep of a ball along sloped lines and along arcs in the ZX and YZ
// planes: the tangent line, the end balls, the uncut start region, and every
// node against the exact lowest point of the ball over the move.
#include "cutting/fast_sweep.h"

#include "config/tool_records.h"
#include "cut_fixture.h"
#include "cutting/tool_assembly.h"
#include "work/work_grid.h"

#include <cmath>
#include <functional>

namespace {

constexpr double PI = 3.141592653589793;
constexpr double OUT = 1e9, RIM = 2e9;  // the ball never above the node; only its rim

class FastSweepBallTest : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    g_keepLineNumberLayer = 1;
    g_stopCell = -1;
    MakeWork(81, 41, 0.5, 0.0f);
    UseTool(TOOL_KIND_BALL, {6, 3, 0, 3, 0, 0, 0, 20});
  }

  int32_t Sweep(const double from[3], const double to[3], int32_t motion) {
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.prevMachinePos[a] = from[a];
      g_nc.machinePos[a] = to[a];
    }
    g_nc.motionMode = motion;
    return CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy, g_workLastIx,
                            g_workLastIy, g_workPitch, g_runMode);
  }
  int32_t Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    const double from[3] = {x0, y0, z0}, to[3] = {x1, y1, z1};
    g_nc.planeNormalAxis = 2;
    return Sweep(from, to, 1);
  }

  // An arc about (cu, cz) in the G18 (normal 1, u = X) or G19 (normal 0,
  // u = Y) plane at v, from (u0, z0) to (u1, z1) through the sweep; the
  // motion code sets the way round.
  int32_t VerticalArc(int32_t normal, int32_t motion, double cu, double v, double cz, double r, double u0, double z0,
                      double u1, double z1, double sweep) {
    const int32_t u = normal == 1 ? 0 : 1;
    g_nc.planeNormalAxis = normal;
    g_nc.planeAxis1 = normal == 1 ? 2 : 1;
    g_nc.planeAxis2 = normal == 1 ? 0 : 2;
    g_nc.arcStartRadius = g_nc.arcEndRadius = r;
    g_nc.arcSweep = sweep;
    double from[3], to[3];
    from[u] = u0;
    to[u] = u1;
    from[1 - u] = to[1 - u] = v;
    from[2] = z0;
    to[2] = z1;
    g_moveArcCentre[u] = cu;
    g_moveArcCentre[1 - u] = v;
    g_moveArcCentre[2] = cz;
    return Sweep(from, to, motion);
  }
  float H(double x, double y) const { return heights[At(static_cast<int32_t>(std::lround(x / g_workPitch)),
                                                      static_cast<int32_t>(std::lround(y / g_workPitch)))]; }

  // Every node is either at the ball's exact lowest height over the centre
  // path (within 1e-5), or untouched where the path's lowest point lies at or
  // above the work, or untouched within the ball's reach of the uncut start.
  void ExpectReference(const std::function<void(double, double[3])>& centre, bool startCut) {
    const double Rb = g_toolCutRadius;
    double s[3], e[3];
    centre(0.0, s);
    centre(1.0, e);
    for (int32_t iy = 0; iy < g_workNy; ++iy) {
      for (int32_t ix = 0; ix < g_workNx; ++ix) {
        const double x = ix * g_workPitch, y = iy * g_workPitch;
        const double ref = LowestBall(centre, x, y, Rb);
        const float h = heights[At(ix, iy)];
        const bool nearStart = std::hypot(x - s[0], y - s[1]) <= Rb + g_workPitch;
        // Exactly at the ball radius the ball touches single points only.
        if (ref == RIM || std::hypot(x - e[0], y - e[1]) == Rb) continue;
        if (ref >= 0.0) {
          EXPECT_EQ(h, 0.0f) << x << "," << y << " ref " << ref;
        } else if (!(h == 0.0f && nearStart && !startCut)) {
          EXPECT_NEAR(h, ref, 1e-5) << x << "," << y;
        }
      }
    }
  }

  // The lowest point of the ball over t in [0, 1] above (x, y): samples, then
  // golden-section refinement around the best sample until below 1e-9.
  static double LowestBall(const std::function<void(double, double[3])>& centre, double x, double y, double Rb) {
    auto at = [&](double t) {
      double c[3];
      centre(t, c);
      const double d2 = (x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]);
      return d2 > Rb * Rb ? OUT : c[2] - std::sqrt(std::max(Rb * Rb - d2, 0.0));
    };
    constexpr int32_t N = 400;
    int32_t best = 0;
    for (int32_t i = 1; i <= N; ++i) {
      if (at(double(i) / N) < at(double(best) / N)) best = i;
    }
    double lo = std::max(0.0, (best - 1.0) / N), hi = std::min(1.0, (best + 1.0) / N);
    const double g = 0.6180339887498949;
    while (hi - lo > 1e-12) {
      const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
      if (at(a) < at(b)) hi = b; else lo = a;
    }
    const double lowest = std::min({at(lo), at(0.0), at(1.0), at(double(best) / N)});
    return lowest == OUT && ReachesRim(centre, x, y, Rb) ? RIM : lowest;
  }

  // Whether the path passes within a hair of the ball radius of (x, y).
  static bool ReachesRim(const std::function<void(double, double[3])>& centre, double x, double y, double Rb) {
    for (int32_t i = 0; i <= 2000; ++i) {
      double c[3];
      centre(i / 2000.0, c);
      if (std::hypot(x - c[0], y - c[1]) < Rb + 1e-3) return true;
    }
    return false;
  }
};

// A descending ball move along +X, in the row through the path: the tangent
// line from S.x - a, the end ball to E.x + Rb, the start side untouched.
TEST_F(FastSweepBallTest, DescendingAxisLine) {
  EXPECT_EQ(Line(10, 10, -1, 30, 10, -3), 0);
  const double a = 3.0 * 2.0 / std::sqrt(404.0);
  EXPECT_NEAR(H(20, 10), 1.0 - 3.0 * std::sqrt(1.01), 1e-5);
  EXPECT_NEAR(H(10, 10), 2.0 - 10.0 * a - 0.1 * a, 1e-5);
  EXPECT_NEAR(H(32, 10), -std::sqrt(5.0), 1e-5);
  EXPECT_EQ(H(33, 10), 0.0f);
  EXPECT_EQ(H(9.5, 10), 0.0f);  // the start ball would reach -0.96 here
  EXPECT_EQ(H(8, 10), 0.0f);
  EXPECT_EQ(lines[At(40, 20)], g_nc.ncExecLineNumber);
  EXPECT_EQ(g_workState, 2u);
  EXPECT_EQ(g_cutVolume, 0.0);
  ExpectReference([](double t, double c[3]) { c[0] = 10 + 20 * t; c[1] = 10; c[2] = 2 - 2 * t; }, false);
}

// Rising and reversed moves, along X and Y, against the exact lowest point.
TEST_F(FastSweepBallTest, AxisLinesMatchTheReference) {
  struct Case { double s[3], e[3]; } const cases[] = {
      {{10, 10, -3}, {30, 10, -1}}, {{30, 10, -3}, {10, 10, -1}}, {{30, 10.2, -1}, {10, 10.2, -3}},
      {{20, 3, -2}, {20, 17, -1}},  {{20, 17, -1}, {20, 3, -4}},  {{20, 10, -1}, {22, 10, -9}},
  };
  for (const Case& c : cases) {
    MakeWork(81, 41, 0.5, 0.0f);
    EXPECT_EQ(Line(c.s[0], c.s[1], c.s[2], c.e[0], c.e[1], c.e[2]), 0);
    ExpectReference(
        [&](double t, double p[3]) {
          for (int32_t a = 0; a < 3; ++a) p[a] = c.s[a] + (c.e[a] - c.s[a]) * t + (a == 2 ? 3.0 : 0.0);
        },
        false);
  }
  // Rising along +X: nothing from Su - w up to the tangent point Su + a.
  MakeWork(81, 41, 0.5, 0.0f);
  Line(10, 10, -3, 30, 10, -1);
  EXPECT_EQ(H(10, 10), 0.0f);
  EXPECT_EQ(H(7.5, 10), 0.0f);
  EXPECT_LT(H(10.5, 10), -2.9f);
}

// A pure Z move down cuts the end ball's lower half only.
TEST_F(FastSweepBallTest, PureZMoveCutsTheEndBall) {
  EXPECT_EQ(Line(20, 10, 2, 20, 10, -2), 0);
  EXPECT_NEAR(H(20, 10), -2.0, 1e-6);
  EXPECT_NEAR(H(21.5, 10), 1.0 - std::sqrt(6.75), 1e-6);
  EXPECT_NEAR(H(20, 12.5), 1.0 - std::sqrt(2.75), 1e-6);
  EXPECT_EQ(H(23, 10), 0.0f);
  EXPECT_EQ(H(22.5, 12), 0.0f);
}

// General directions, descending and rising, shallow and steep (tau > 1).
TEST_F(FastSweepBallTest, GeneralLinesMatchTheReference) {
  struct Case { double s[3], e[3]; } const cases[] = {
      {{8, 6, -1}, {30, 15, -3}}, {{30, 15, -3}, {8, 6, -1}}, {{20, 10, -1}, {21, 11, -9}},
      {{20, 10, -9}, {21.3, 10.7, -1}}, {{12, 14, -2}, {28, 4, -2.5}},
  };
  for (const Case& c : cases) {
    MakeWork(81, 41, 0.5, 0.0f);
    EXPECT_EQ(Line(c.s[0], c.s[1], c.s[2], c.e[0], c.e[1], c.e[2]), 0);
    ExpectReference(
        [&](double t, double p[3]) {
          for (int32_t a = 0; a < 3; ++a) p[a] = c.s[a] + (c.e[a] - c.s[a]) * t + (a == 2 ? 3.0 : 0.0);
        },
        false);
  }
}

// Sloped lines with another tool are stepped: -1, nothing cut.
TEST_F(FastSweepBallTest, SlopedLineWithFlatToolIsStepped) {
  UseTool(TOOL_KIND_FLAT, {6});
  EXPECT_EQ(Line(10, 10, -1, 30, 10, -3), -1);
  EXPECT_EQ(H(20, 10), 0.0f);
}

// The G18 half circle of radius 10 over the top with a ball R 3: the circle
// of radius 7 between the breakpoints, both end balls in full.
TEST_F(FastSweepBallTest, G18HalfCircle) {
  EXPECT_EQ(VerticalArc(1, 3, 20, 10, -12, 10, 10, -12, 30, -12, PI), 0);
  EXPECT_NEAR(H(20, 10), -2.0, 1e-5);
  EXPECT_NEAR(H(25, 10), -9.0 + std::sqrt(24.0), 1e-5);
  EXPECT_NEAR(H(11, 10), -9.0 - std::sqrt(8.0), 1e-5);
  EXPECT_NEAR(H(7, 10), -9.0, 1e-5);
  EXPECT_EQ(H(6.5, 10), 0.0f);
  EXPECT_NEAR(H(20, 12), -9.0 + 10.0 - std::sqrt(5.0), 1e-5);
  EXPECT_EQ(H(20, 13.5), 0.0f);
  EXPECT_EQ(g_workState, 2u);
  auto path = [](double t, double c[3]) {
    c[0] = 20 - 10 * std::cos(PI * t);
    c[1] = 10;
    c[2] = -9 + 10 * std::sin(PI * t);
  };
  ExpectReference(path, true);
}

// Arcs below their centre in G18 and G19, both directions, against the exact
// lowest point of the ball; the end balls are cut too.
TEST_F(FastSweepBallTest, VerticalArcsMatchTheReference) {
  struct Case { int32_t normal, motion; double u0, u1, sign; } const cases[] = {
      {1, 2, 10, 30, -1}, {1, 3, 30, 10, -1}, {0, 3, 5, 15, -1}, {0, 2, 15, 5, -1}, {0, 2, 5, 15, 1},
  };
  for (const Case& c : cases) {
    MakeWork(81, 41, 0.5, 0.0f);
    const double cu = (c.u0 + c.u1) / 2, r = std::fabs(c.u1 - c.u0) / 2, v = c.normal == 1 ? 10.2 : 20.3;
    const double cz = c.sign < 0 ? 4.0 : -8.0;
    EXPECT_EQ(VerticalArc(c.normal, c.motion, cu, v, cz, r, c.u0, cz, c.u1, cz, PI), 0) << c.u0;
    const int32_t u = c.normal == 1 ? 0 : 1;
    ExpectReference(
        [&](double t, double p[3]) {
          const double dir = c.u1 > c.u0 ? 1.0 : -1.0;
          p[u] = cu - dir * r * std::cos(PI * t);
          p[1 - u] = v;
          p[2] = cz + 3.0 + c.sign * r * std::sin(PI * t);
        },
        true);
  }
}

// Refusals and no-ops: an arc past an extreme point of its circle, an arc
// whose ball reaches over its inner offset, and an arc above the work.
TEST_F(FastSweepBallTest, VerticalArcRefusals) {
  EXPECT_EQ(VerticalArc(1, 3, 20, 10, -12, 10, 10, -12, 20, -22, 1.5 * PI), -1);
  EXPECT_EQ(H(20, 10), 0.0f);
  EXPECT_EQ(g_cutDone, 0u);
  EXPECT_EQ(VerticalArc(1, 3, 20, 10, -4, 2, 18, -4, 22, -4, PI), -1);
  EXPECT_EQ(H(20, 10), 0.0f);
  EXPECT_EQ(VerticalArc(1, 3, 20, 10, 20, 10, 10, 20, 20, 10, 1.5 * PI), 0);
  EXPECT_EQ(g_cutDone, 0u);
}

}  // namespace
