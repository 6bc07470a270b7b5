// The FAST sweep of a ball along sloped lines and along arcs in the ZX and YZ
// planes: the tangent line, the end balls, the uncut start region and the
// moves left to the stepped kernel. Every node against the lowest point of
// the ball over the move is checked by the FAST reference test.
#include "cutting/fast_sweep.h"

#include "config/tool_records.h"
#include "cut_fixture.h"
#include "config/tool_assembly.h"
#include "work/work_grid.h"

#include <cmath>

namespace {

constexpr double PI = 3.141592653589793;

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
}

// Rising along +X: nothing from Su - w up to the tangent point Su + a.
TEST_F(FastSweepBallTest, RisingAxisLineLeavesTheStartUntouched) {
  EXPECT_EQ(Line(10, 10, -3, 30, 10, -1), 0);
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

// Sloped lines with another tool are stepped: -1, nothing cut.
TEST_F(FastSweepBallTest, SlopedLineWithFlatToolIsStepped) {
  UseTool(TOOL_KIND_FLAT, {6});
  EXPECT_EQ(Line(10, 10, -1, 30, 10, -3), -1);
  EXPECT_EQ(H(20, 10), 0.0f);
}

// The G18 half circle of radius 10 over the top with a ball R 3: the circle
// of radius 7 between the breakpoints, both end balls in full up to their
// rims, which are only grazed.
TEST_F(FastSweepBallTest, G18HalfCircle) {
  EXPECT_EQ(VerticalArc(1, 3, 20, 10, -12, 10, 10, -12, 30, -12, PI), 0);
  EXPECT_NEAR(H(20, 10), -2.0, 1e-5);
  EXPECT_NEAR(H(25, 10), -9.0 + std::sqrt(24.0), 1e-5);
  EXPECT_NEAR(H(11, 10), -9.0 - std::sqrt(8.0), 1e-5);
  EXPECT_NEAR(H(7.5, 10), -9.0 - std::sqrt(2.75), 1e-5);
  EXPECT_EQ(H(7, 10), 0.0f);   // the rims of both end balls
  EXPECT_EQ(H(33, 10), 0.0f);
  EXPECT_NEAR(H(20, 12), -9.0 + 10.0 - std::sqrt(5.0), 1e-5);
  EXPECT_EQ(H(20, 13.5), 0.0f);
  EXPECT_EQ(g_workState, 2u);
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
