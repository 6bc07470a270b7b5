// The FAST sweep of level lines: the swept band, the start and end caps, the
// results contract and the holder checks.
#include "cutting/fast_sweep.h"

#include "app/run_state.h"
#include "config/settings.h"
#include "cut_fixture.h"
#include "work/work_grid.h"

#include <cmath>

namespace {

class FastSweepTest : public FastCutTest {
 protected:

  int32_t Sweep(double x0, double y0, double z0, double x1, double y1, double z1, int32_t motion = 1) {
    const double from[3] = {x0, y0, z0}, to[3] = {x1, y1, z1};
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.prevMachinePos[a] = from[a];
      g_nc.machinePos[a] = to[a];
    }
    g_nc.motionMode = motion;
    return CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy, g_workLastIx,
                            g_workLastIy, g_workPitch, g_runMode);
  }

  // A G02 (2) or G03 (3) arc about (cx, cy) at depth z from the start angle
  // a0 through the sweep, in the XY plane.
  int32_t Arc(int32_t motion, double cx, double cy, double r, double a0, double sweep, double z) {
    const double a1 = motion == 3 ? a0 + sweep : a0 - sweep;
    g_nc.planeNormalAxis = 2;
    g_nc.arcStartRadius = g_nc.arcEndRadius = r;
    g_nc.arcSweep = sweep;
    g_nc.arcStartDirection[0] = std::cos(a0);
    g_nc.arcStartDirection[1] = std::sin(a0);
    g_nc.arcEndDirection[0] = std::cos(a1);
    g_nc.arcEndDirection[1] = std::sin(a1);
    g_nc.arcStartDirection[2] = g_nc.arcEndDirection[2] = 0.0;
    g_moveArcCentre[0] = cx;
    g_moveArcCentre[1] = cy;
    g_moveArcCentre[2] = z;
    // Exact ends on the axes so that the test's nodes are exact.
    auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
    return Sweep(cx + r * snap(std::cos(a0)), cy + r * snap(std::sin(a0)), z, cx + r * snap(std::cos(a1)),
                 cy + r * snap(std::sin(a1)), z, motion);
  }
};

constexpr double HALF_PI = 1.5707963267948966;

// A flat D4 (R 2) at depth -1 on a work at 0, pitch 1: the band, the start
// row cut, nothing behind the start, the end cap by distance to E; the rims
// of band and end cap (exactly R away) are only grazed.
TEST_F(FastSweepTest, AxisLinesBandAndCaps) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    int32_t cut[4][2];   // nodes lowered to -1
    int32_t kept[4][2];  // nodes left at 0
  };
  const Case cases[] = {
      {"+X", 5, 10, 20, 10, {{5, 10}, {20, 11}, {21, 10}, {13, 9}}, {{4, 10}, {22, 10}, {20, 12}, {13, 8}}},
      {"-X", 20, 10, 5, 10, {{20, 10}, {5, 9}, {4, 10}, {13, 11}}, {{21, 10}, {3, 10}, {5, 12}, {13, 8}}},
      {"+Y", 10, 5, 10, 15, {{10, 5}, {11, 15}, {10, 16}, {9, 10}}, {{10, 4}, {10, 17}, {12, 15}, {8, 10}}},
      {"-Y", 10, 15, 10, 5, {{10, 15}, {9, 5}, {10, 4}, {11, 10}}, {{10, 16}, {10, 3}, {8, 5}, {12, 10}}},
  };
  for (const Case& c : cases) {
    MakeWork(31, 21, 1.0, 0.0f);
    UseTool(TOOL_KIND_FLAT, {4.0f});
    g_nc.ncExecLineNumber = 37;
    EXPECT_EQ(Sweep(c.x0, c.y0, -1.0, c.x1, c.y1, -1.0), 0) << c.what;
    for (const auto& n : c.cut) {
      EXPECT_EQ(heights[At(n[0], n[1])], -1.0f) << c.what << " " << n[0] << "," << n[1];
      EXPECT_EQ(lines[At(n[0], n[1])], 37) << c.what;
    }
    for (const auto& n : c.kept) EXPECT_EQ(heights[At(n[0], n[1])], 0.0f) << c.what << " " << n[0] << "," << n[1];
    EXPECT_EQ(g_cutDone, 1u);
    EXPECT_EQ(g_workState, 2u);
  }
}

// In a general direction a node with t exactly 0 (beside the start point) is
// not cut, one just ahead is; a move shorter than 1e-4 in XY cuts nothing.
TEST_F(FastSweepTest, GeneralDirectionStartAndShortMove) {
  MakeWork(31, 31, 1.0, 0.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  EXPECT_EQ(Sweep(5, 5, -1, 15, 15, -1), 0);
  EXPECT_EQ(heights[At(6, 4)], 0.0f);    // t = 0, distance sqrt 2
  EXPECT_EQ(heights[At(4, 6)], 0.0f);
  EXPECT_EQ(heights[At(6, 5)], -1.0f);   // just ahead
  EXPECT_EQ(heights[At(10, 10)], -1.0f);
  EXPECT_EQ(heights[At(16, 16)], -1.0f);  // end cap, distance sqrt 2
  EXPECT_EQ(heights[At(17, 17)], 0.0f);   // distance 2 sqrt 2
  EXPECT_EQ(heights[At(12, 8)], 0.0f);    // 2 sqrt 2 beside the path

  MakeWork(31, 31, 1.0, 0.0f);
  g_workState = 1;
  EXPECT_EQ(Sweep(5, 5, -1, 5.00005, 5.00003, -1), 0);
  for (float h : heights) ASSERT_EQ(h, 0.0f);
  EXPECT_EQ(g_cutDone, 0u);
  EXPECT_EQ(g_workState, 1u);
}

// Volume and moment stay 0, the attribute byte becomes the pen code, the
// line number is negated in a corner sub-move, the dirty rectangle is reset
// in run mode 2 and kept in run mode 3; contact state and direction are
// left alone.
TEST_F(FastSweepTest, ResultsContract) {
  for (int32_t runMode : {2, 3}) {
    MakeWork(31, 21, 1.0, 0.0f);
    std::fill(attributes.begin(), attributes.end(), 0xFF);
    UseTool(TOOL_KIND_FLAT, {4.0f});
    g_runMode = runMode;
    g_cutVolume = g_cutVolumeMoment = 5.0;
    g_cutDirection = CUT_DIRECTION_UP;
    g_contactState = 1;
    g_dirtyMinX = g_dirtyMinY = 3;
    g_dirtyMaxX = g_dirtyMaxY = 4;
    g_nc.cornerSubMove = 1;
    g_nc.ncExecLineNumber = 12;
    g_stopCell = static_cast<int64_t>(At(10, 10));
    g_nc.ncLineNumber = 40;
    EXPECT_EQ(Sweep(5, 10, -1, 20, 10, -1), 0);
    EXPECT_EQ(g_cutVolume, 0.0);
    EXPECT_EQ(g_cutVolumeMoment, 0.0);
    EXPECT_EQ(attributes[At(10, 10)], g_penCode);
    EXPECT_EQ(attributes[At(10, 13)], 0xFF);
    EXPECT_EQ(lines[At(10, 10)], -12);
    EXPECT_EQ(g_watchedCellCut, 1u);
    EXPECT_EQ(g_watchedCellLine, 40);
    EXPECT_EQ(g_cutDirection, CUT_DIRECTION_UP);
    EXPECT_EQ(g_contactState, 1);
    EXPECT_EQ(g_dirtyMinX, runMode == 2 ? DIRTY_MIN_RESET : 3) << runMode;
    EXPECT_EQ(g_dirtyMaxY, runMode == 2 ? DIRTY_MAX_RESET : 4) << runMode;
  }
}

// A rapid line paints the cut nodes with their neighbours; a line wholly
// above the work top cuts nothing.
TEST_F(FastSweepTest, RapidPaintAndAboveTop) {
  MakeWork(31, 21, 1.0, 0.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  g_currentMoveRapid = 1;
  Sweep(5, 10, -1, 20, 10, -1);
  EXPECT_EQ(attributes[At(10, 10)], g_penCode | PENKI_MARK);
  EXPECT_EQ(attributes[At(10, 12)] & PENKI_MARK, PENKI_MARK);
  EXPECT_EQ(attributes[At(10, 13)], 0);
  g_currentMoveRapid = 0;
  MakeWork(31, 21, 1.0, 0.0f);
  Sweep(5, 10, 0.5, 20, 10, 0.5);
  EXPECT_EQ(g_cutDone, 0u);
  for (float h : heights) ASSERT_EQ(h, 0.0f);
}

// A flat D4 with LENGTH 10 and an arbor of radius 5 whose bottom (tip + 10)
// lies 1 below the work top: ARBOR CHECK 0 and 1 sweep R 2; 2 sweeps the
// arbor's radius and only paints; 3 and 4 also flag the arbor and paint 3x3.
// The row exactly R beside the line lies under the arbor, the row exactly 5
// beside it on the arbor's rim.
TEST_F(FastSweepTest, ArborCheckMatrix) {
  for (int32_t check = 0; check <= 4; ++check) {
    MakeWork(21, 21, 1.0, 5.0f);
    g_arborCheck = check;
    g_paintMarkState = 0;
    g_contactMaxRadius = 0.0;
    DefineTool(1, TOOL_KIND_FLAT, {4.0f});
    SetLength(1, TOOL_LENGTH_LENGTH, {10.0f});
    SetArbor(1, ARBOR_TYPE_ARBOR, {10.0f}, {20.0f});
    SetCurrentTool(1, 0, 1.0);
    Sweep(5, 10, -6, 15, 10, -6);
    const float ring = check >= 2 ? 4.0f : 5.0f;
    EXPECT_EQ(heights[At(10, 10)], -6.0f) << check;
    EXPECT_EQ(heights[At(10, 11)], -6.0f) << check;
    EXPECT_EQ(heights[At(10, 12)], ring) << check;
    EXPECT_EQ(heights[At(10, 14)], ring) << check;
    EXPECT_EQ(heights[At(10, 15)], 5.0f) << check;
    EXPECT_EQ(g_arborInterfered, check >= 3 ? 1u : 0u) << check;
    EXPECT_EQ(g_taperInterfered, 0u) << check;
    EXPECT_EQ(attributes[At(10, 14)] & PENKI_MARK, check >= 2 ? 1 : 0) << check;
    EXPECT_EQ(attributes[At(10, 15)] & PENKI_MARK, check >= 3 ? 1 : 0) << check;
    EXPECT_EQ(attributes[At(10, 16)] & PENKI_MARK, 0) << check;
    EXPECT_EQ(attributes[At(10, 10)] & PENKI_MARK, 0) << check;
    EXPECT_EQ(g_paintMarkState, check >= 3 ? 2 : 0) << check;
    // The farthest arbor node: 4 beyond the end and 2 beside the line.
    EXPECT_DOUBLE_EQ(g_contactMaxRadius, check >= 3 ? std::sqrt(20.0) : 0.0) << check;
  }
}

// RADIUS and KEGAKI tools are left to their own stamps: -1, nothing cut.
TEST_F(FastSweepTest, RadiusAndKegakiToolsAreStepped) {
  for (int32_t kind : {TOOL_KIND_RADIUS, TOOL_KIND_KEGAKI}) {
    MakeWork(31, 21, 1.0, 0.0f);
    UseTool(kind, {4.0f, 1.0f});
    EXPECT_EQ(Sweep(5, 10, -1, 20, 10, -1), -1) << kind;
    for (float h : heights) ASSERT_EQ(h, 0.0f);
  }
}

// A G03 quarter of radius 20 about (30, 30) from angle 0 with a flat R 5:
// the ring 15..25 within the quarter (its rims only grazed), the end cap by
// distance to the end, nothing before the start angle; a rapid arc is not
// painted.
TEST_F(FastSweepTest, QuarterArcRingAndCaps) {
  MakeWork(61, 61, 1.0, 0.0f);
  UseTool(TOOL_KIND_FLAT, {10.0f});
  g_currentMoveRapid = 1;
  EXPECT_EQ(Arc(3, 30, 30, 20, 0.0, HALF_PI, -1.0), 0);
  const int32_t cut[][2] = {{46, 30}, {54, 30}, {44, 44}, {30, 46}, {30, 54}, {29, 50}, {26, 50}};
  const int32_t kept[][2] = {{45, 30}, {55, 30}, {30, 45}, {25, 50}, {40, 40},
                             {50, 29}, {53, 27}, {25, 47}, {10, 30}, {30, 10}};
  for (const auto& n : cut) EXPECT_EQ(heights[At(n[0], n[1])], -1.0f) << n[0] << "," << n[1];
  for (const auto& n : kept) EXPECT_EQ(heights[At(n[0], n[1])], 0.0f) << n[0] << "," << n[1];
  EXPECT_EQ(attributes[At(44, 44)], g_penCode);
  EXPECT_EQ(g_workState, 2u);
}

// A full circle cuts the whole ring and nothing else; nodes on its rims
// (exactly R from the circle) are only grazed.
TEST_F(FastSweepTest, FullCircleCutsTheRing) {
  MakeWork(61, 61, 1.0, 0.0f);
  UseTool(TOOL_KIND_FLAT, {10.0f});
  Arc(2, 30, 30, 20, 0.0, 2.0 * 3.14159265358979323846, -1.0);
  for (int32_t iy = 0; iy < 61; ++iy)
    for (int32_t ix = 0; ix < 61; ++ix) {
      const double e = std::fabs(std::hypot(ix - 30.0, iy - 30.0) - 20.0);
      ASSERT_EQ(heights[At(ix, iy)], e < 5.0 ? -1.0f : 0.0f) << ix << "," << iy;
    }
}

// A G03 half circle of radius 2 about the node (30, 30) with a flat R 5: the
// centre node is cut (no spike), and the direction exactly half-way back
// from the end to the start (angle 0) belongs to the end cap, just above it
// to the start cap.
TEST_F(FastSweepTest, SmallArcCentreAndHalfWay) {
  MakeWork(61, 61, 1.0, 0.0f);
  UseTool(TOOL_KIND_FLAT, {10.0f});
  Arc(3, 30, 30, 2, HALF_PI, 2.0 * HALF_PI, -1.0);
  EXPECT_EQ(heights[At(30, 30)], -1.0f);  // the centre
  EXPECT_EQ(heights[At(26, 30)], -1.0f);  // inside the half circle's side
  EXPECT_EQ(heights[At(32, 30)], -1.0f);  // half-way: end cap, 2 sqrt 2 from the end
  EXPECT_EQ(heights[At(33, 30)], -1.0f);
  EXPECT_EQ(heights[At(33, 29)], -1.0f);  // nearer the end
  EXPECT_EQ(heights[At(33, 31)], 0.0f);   // nearer the start
  EXPECT_EQ(heights[At(34, 24)], 0.0f);   // beyond the end cap
}

// A negative arc start radius is turned positive with both radii and both
// direction vectors, and the arc is swept as the corrected one.
TEST_F(FastSweepTest, NegativeArcRadiusCorrected) {
  MakeWork(21, 21, 1.0, 0.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  g_nc.planeNormalAxis = 2;
  g_nc.arcStartRadius = g_nc.arcEndRadius = -5.0;
  g_nc.arcSweep = 2.0 * HALF_PI;
  for (int32_t a = 0; a < 3; ++a) {
    g_nc.arcStartDirection[a] = a == 0 ? -1.0 : 0.0;
    g_nc.arcEndDirection[a] = a == 0 ? 1.0 : 0.0;
  }
  g_moveArcCentre[0] = g_moveArcCentre[1] = 10.0;
  EXPECT_EQ(Sweep(15, 10, -1, 5, 10, -1, 3), 0);
  EXPECT_EQ(g_nc.arcStartRadius, 5.0);
  EXPECT_EQ(g_nc.arcEndRadius, 5.0);
  EXPECT_EQ(g_nc.arcStartDirection[0], 1.0);
  EXPECT_EQ(g_nc.arcEndDirection[0], -1.0);
  EXPECT_EQ(heights[At(10, 15)], -1.0f);  // the top of the half circle
  EXPECT_EQ(heights[At(10, 5)], 0.0f);    // the other half
}

}  // namespace
