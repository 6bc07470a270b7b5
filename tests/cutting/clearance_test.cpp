/*
 * Checks how high a tool has to stay to clear the work: at one point, along a straight move, and
 * as a search for work standing above a given tip height in a box. The fixture points the global
 * height grid at its own vectors, so a test first makes a grid, then sets the tool options, makes
 * the tool current and only then asks. Expected heights come from geometry worked by hand or from
 * a brute-force scan that applies the reach rules to each node under the footprint. Program points
 * pass through the work offset, the grid origin and the tool shift before they meet the grid.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "cutting/clearance.h"
#include "nc/grid_frame.h"
#include "tool_fixture.h"

namespace {

class ClearanceTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    g_movePitch = 1.0;
    g_workOrigin[0] = g_workOrigin[1] = g_workOrigin[2] = 0.0;
  }

  void TearDown() override {
    // The globals point into vectors owned by this fixture, which end with the test; they are
    // cleared so that no later test reads freed memory.
    g_workHeights = nullptr;
    g_cellCoord = nullptr;
    g_workState = 0;
    ToolTest::TearDown();
  }

  // A shaped work of nx x ny nodes at one height.
  void MakeGrid(int32_t nx, int32_t ny, double pitch, float height) {
    // Heights lie row by row, node (ix, iy) at iy * nx + ix. The global pointer is taken from this
    // vector, so a test may change values through At but must call MakeGrid again for another
    // size.
    heights_.assign(static_cast<size_t>(nx) * ny, height);
    // One table of coordinates serves both axes, hence the longer of the two counts. It starts at
    // 0 and leaves out the work origin.
    coords_.resize(std::max(nx, ny));
    for (size_t i = 0; i < coords_.size(); ++i) coords_[i] = i * pitch;
    g_workNx = nx;
    g_workNy = ny;
    g_workLastIx = nx - 1;
    g_workLastIy = ny - 1;
    g_workCellCount = heights_.size();
    g_workPitch = pitch;
    g_workPitchSquared = pitch * pitch;
    g_workHeights = heights_.data();
    g_cellCoord = coords_.data();
    g_workState = 2;
  }

  float& At(int32_t ix, int32_t iy) { return heights_[static_cast<size_t>(iy) * g_workNx + ix]; }

  // Slot 1: a ball of diameter d made current for the work pitch.
  void UseBall(float d) {
    // The work pitch is handed on to SetCurrentTool, so MakeGrid has to run before this.
    DefineTool(1, TOOL_KIND_BALL, {d, d / 2, 0, d / 2, 0, 0, 0, 4 * d});
    SetCurrentTool(1, 0, g_workPitch);
  }

  std::vector<float> heights_;
  std::vector<double> coords_;
};

using ClearanceLowest = ClearanceTest;
using ClearanceAlongMove = ClearanceTest;
using ClearanceWorkAbove = ClearanceTest;
using ClearanceGridFrame = ClearanceTest;

// The footprint half-size: what ARBOR CHECK counts of the assembly.
double Footprint() {
  // The order of the tests matters: without ARBOR CHECK nothing above the cutting part counts, and
  // a checked attachment takes precedence over the arbor, which in turn takes precedence over the
  // bare shank.
  if (g_arborCheck == 0) return g_toolClearanceRadius;
  if (g_attachmentCheck) return g_attachmentOuterHalfWidth;
  if (g_currentArbor.loaded) {
    const int32_t n = g_currentArbor.count;
    // For an ARBOR3 whose last code is not 0 the radius is taken one entry further on, at n + 1
    // instead of n.
    const bool cone = g_currentArbor.type == ARBOR_TYPE_ARBOR3 && g_currentArbor.codes[n - 1] != 0;
    return g_arborLayerRadii[cone ? n + 1 : n];
  }
  return g_toolShankRadius;
}

// The nodes of [low, high]: first = ceil, last = truncated, clamped.
bool NodeRange(double low, double high, int32_t count, int32_t& first, int32_t& last) {
  // At pitch 1 the span from -1.5 to 3.7 gives nodes 0 to 3. The range is tested and clamped as
  // double, so a far-off value never reaches the integer casts.
  const double f = std::ceil(low / g_workPitch);
  // Truncation goes toward zero: a span ending at -0.1 still yields node 0, and the distance test
  // of the caller has to turn it down.
  const double l = std::trunc(high / g_workPitch);
  if (f >= count || l < 0) return false;
  first = static_cast<int32_t>(std::max(f, 0.0));
  last = static_cast<int32_t>(std::min(l, count - 1.0));
  return true;
}

// The largest of the start height and, over every cell in reach (closer to
// the axis than the zone's rim), its height less the assembly's rise at its
// radial distance reduced by the margin.
double BruteLowestClearZ(double x, double y, double start) {
  const double rf = Footprint();
  int32_t x0, x1, y0, y1;
  double best = static_cast<float>(start);
  if (!NodeRange(x - rf, x + rf, g_workNx, x0, x1) || !NodeRange(y - rf, y + rf, g_workNy, y0, y1)) return best;
  for (int32_t iy = y0; iy <= y1; ++iy) {
    for (int32_t ix = x0; ix <= x1; ++ix) {
      const double dx = ix * g_workPitch - x;
      const double dy = iy * g_workPitch - y;
      // The margin widens the envelope by moving the node inward: at margin 0.5 a node 3 away is
      // looked up at 2.5. A node nearer than the margin counts as on the axis; squaring its
      // negative distance would push it outward again.
      const double r = std::sqrt(dx * dx + dy * dy) - g_toolEnvelopeMargin;
      const double r2 = r <= 0 ? 0 : r * r;
      double rise = 0.0;
      if (g_arborCheck == 0) {
        // The comparison is strict, so a node exactly on the rim does not count.
        if (!(r2 < g_toolCutRadiusSq)) continue;
        rise = GetToolSurfaceZFromR2(0.0, g_toolCornerCentreZ, r2);
      } else if (r2 < g_toolOuterRadiusSq) {
        rise = GetToolSurfaceZFromR2(0.0, g_toolCornerCentreZ, r2);
      } else if (g_attachmentCheck) {
        // The attachment is square, so a step covers the node only if its half-width exceeds both
        // offsets. With half-widths 16 and 20, an offset of 17 skips step 1 and takes step 2, and
        // an offset of 20 is beyond both. The margin plays no part here.
        int32_t k = 1;
        while (k <= g_currentAttachment.steps &&
               (g_attachmentHalfWidths[k] <= std::fabs(dx) || g_attachmentHalfWidths[k] <= std::fabs(dy)))
          ++k;
        if (k > g_currentAttachment.steps) continue;
        rise = g_attachmentLayerHeights[k];
      } else {
        continue;
      }
      // Height less rise is the tip height at which the assembly just touches this node.
      best = std::max(best, g_workHeights[iy * g_workNx + ix] - rise);
    }
  }
  return best;
}

// ---- ComputeLowestClearZ ----------------------------------------------------

TEST_F(ClearanceLowest, EqualsTheBruteForceMaximum) {
  // The fixed seed repeats the same trials on each run, so the trial number in a failure message
  // can be followed up.
  std::mt19937 rng(4111);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (int trial = 0; trial < 60; ++trial) {
    const double pitch = (1 + pick(4)) * 0.25;
    MakeGrid(20 + pick(30), 20 + pick(30), pitch, 0.0f);
    for (float& h : heights_) h = static_cast<float>(u(0, 5));
    // The floor stays below 5, so the ten spikes of up to 60 are what brings the parts above the
    // cutting edge into play.
    for (int spike = 0; spike < 10; ++spike) At(pick(g_workNx), pick(g_workNy)) = static_cast<float>(u(5, 60));
    // These options are drawn before SetCurrentTool below, which has to see them.
    g_arborCheck = std::array<int32_t, 3>{0, 1, 3}[pick(3)];
    g_toolClearance = pick(3);
    g_toolClearanceValue = u(0, 1);
    switch (pick(4)) {
      case 0:
        DefineTool(1, TOOL_KIND_BALL, {6, 3, 0, 3, 0, 0, 0, 20});
        break;
      case 1:
        DefineTool(1, TOOL_KIND_BULL, {8, 1, 3, 1, 0, 0, 0, 20});
        SetLength(1, TOOL_LENGTH_LENGTH2, {30, 25, 3, 0, 0, 12});
        SetArbor(1, ARBOR_TYPE_ARBOR, {20, 30}, {10, 10});
        break;
      case 2:
        DefineTool(1, TOOL_KIND_FLAT, {4, 0, 0, 0, 0, 0, 0, 10});
        SetLength(1, TOOL_LENGTH_LENGTH3, {25, 12, 3, 30, 45, 10});
        SetArbor(1, ARBOR_TYPE_ARBOR3, {14, 18, 24}, {5, 8}, {1, pick(2)});
        break;
      default:
        DefineTool(1, TOOL_KIND_BALL, {4, 2, 0, 2, 0, 0, 0, 12});
        SetLength(1, TOOL_LENGTH_LENGTH, {20});
        SetArbor(1, ARBOR_TYPE_ARBOR2, {10, 14}, {5, 5});
        MountAttachment({32, 40}, {10, 10});
        break;
    }
    SetCurrentTool(1, 0, pitch);
    const double extentX = g_workLastIx * pitch;
    const double extentY = g_workLastIy * pitch;
    for (int sample = 0; sample < 40; ++sample) {
      // Points reach 8 beyond the grid on each side, and starts run from -20 to 40, so footprints
      // partly or wholly off the grid and starts that already clear the work are tried too.
      const double point[3] = {u(-8, extentX + 8), u(-8, extentY + 8), u(-20, 40)};
      EXPECT_NEAR(ComputeLowestClearZ(point), BruteLowestClearZ(point[0], point[1], point[2]), 1e-3)
          << "trial " << trial << " at " << point[0] << ", " << point[1] << " from " << point[2];
    }
  }
}

TEST_F(ClearanceLowest, BallOverOneTallNode) {
  MakeGrid(30, 30, 1.0, -50.0f);
  At(10, 10) = 10.0f;
  g_toolClearance = 2;
  g_toolClearanceValue = 0.5;
  UseBall(10);
  ASSERT_DOUBLE_EQ(g_toolEnvelopeMargin, 0.5);
  const double point[3] = {13.0, 10.0, -100.0};
  const double m = 3.0 - 0.5;
  // The node is 3 away and the margin takes 0.5, so the ball of radius 5 has risen 5 - sqrt(25 -
  // 6.25) = 0.67 there and the tip may go down to 9.33.
  EXPECT_NEAR(ComputeLowestClearZ(point), 10.0 - (5.0 - std::sqrt(25.0 - m * m)), 1e-5);
  // Right over the node the envelope does not rise.
  const double over[3] = {10.0, 10.0, -100.0};
  EXPECT_FLOAT_EQ(ComputeLowestClearZ(over), 10.0f);
  // A start height above everything stays.
  const double high[3] = {13.0, 10.0, 42.0};
  EXPECT_FLOAT_EQ(ComputeLowestClearZ(high), 42.0f);
}

// A tall node exactly on the cutting part's rim (the shank no wider) is
// only grazed and does not hold the tool up, whatever ARBOR CHECK counts; a
// node just inside does.
TEST_F(ClearanceLowest, NodeOnTheRimDoesNotHoldTheToolUp) {
  for (int32_t check : {0, 3}) {
    MakeGrid(30, 30, 1.0, 0.0f);
    At(16, 10) = 10.0f;
    g_arborCheck = check;
    DefineTool(1, TOOL_KIND_FLAT, {12, 0, 0, 0, 0, 0, 0, 20});
    SetLength(1, TOOL_LENGTH_LENGTH, {30});
    SetCurrentTool(1, 0, 1.0);
    // The node at x = 16 is exactly 6 from the axis; a wider shank would cover it under ARBOR
    // CHECK 3 and spoil the case.
    ASSERT_EQ(g_toolShankRadius, 6.0);
    const double point[3] = {10.0, 10.0, -5.0};
    EXPECT_EQ(ComputeLowestClearZ(point), 0.0f) << check;
    // At 5 from the axis the flat end has no rise, so the tip must stay at the full height of 10.
    At(15, 10) = 10.0f;
    EXPECT_EQ(ComputeLowestClearZ(point), 10.0f) << check;
  }
}

TEST_F(ClearanceLowest, FootprintOffTheGridGivesTheStartHeight) {
  // The work stands at 100, far above the start of 7.25, so a single node counted by mistake would
  // show.
  MakeGrid(10, 10, 1.0, 100.0f);
  UseBall(4);
  // With radius 2 the first four footprints end half a unit short of the grid. The last reaches y
  // = -0.1, which truncates to row 0, yet that row is 2.1 from the axis and must not count.
  for (const auto& p : {std::array<double, 2>{-2.5, 5}, {11.5, 5}, {5, -2.5}, {5, 11.5}, {0.5, -2.1}}) {
    const double point[3] = {p[0], p[1], 7.25};
    EXPECT_EQ(ComputeLowestClearZ(point), 7.25f) << p[0] << ", " << p[1];
  }
  const double inside[3] = {-1.5, 5, 7.25};
  EXPECT_GT(ComputeLowestClearZ(inside), 7.25f) << "a footprint reaching the grid counts";
}

TEST_F(ClearanceLowest, ArborCheckNoCountsOnlyTheClearanceRadius) {
  MakeGrid(40, 40, 0.5, 0.0f);
  DefineTool(1, TOOL_KIND_FLAT, {4, 0, 0, 0, 0, 0, 0, 10});
  SetLength(1, TOOL_LENGTH_LENGTH, {15});
  SetArbor(1, ARBOR_TYPE_ARBOR, {40}, {30});
  g_toolClearance = 2;
  g_toolClearanceValue = 0.25;
  // A tall node diagonally just outside the clearance radius of 2.25, inside
  // the footprint square.
  At(14, 14) = 50.0f;
  const double point[3] = {5.4, 5.4, 0.0};  // 1.6 from the node in X and Y: 2.26 away
  g_arborCheck = 0;
  SetCurrentTool(1, 0, 0.5);
  EXPECT_EQ(ComputeLowestClearZ(point), 0.0f);
  const double nearer[3] = {5.45, 5.45, 0.0};  // 2.19 away
  EXPECT_FLOAT_EQ(ComputeLowestClearZ(nearer), 50.0f);
  g_arborCheck = 3;  // the arbor counts now
  // The tool is made current again so that the changed ARBOR CHECK takes effect on its footprint.
  SetCurrentTool(1, 0, 0.5);
  // The node is still outside the cutting part but now under the arbor, which begins 15 above the
  // tip, so the tip stops at 35.
  EXPECT_FLOAT_EQ(ComputeLowestClearZ(point), 50.0f - 15.0f);
}

// ---- ComputeMaxClearZAlongMove --------------------------------------------

TEST_F(ClearanceAlongMove, PureZMoveSamplesItsPoint) {
  MakeGrid(30, 30, 1.0, 4.0f);
  At(12, 9) = 6.0f;
  g_workOrigin[0] = -1.0;
  g_workOrigin[1] = 1.0;
  g_nc.workCoordinateOrigin[0] = 2.0;
  g_nc.workCoordinateOrigin[1] = 3.0;
  UseBall(4);
  // Program (9, 5) is grid (12, 7): the tall node stands 2 away.
  const double start[3] = {9.0, 5.0, 50.0};
  const double end[3] = {9.0, 5.0, -20.0};
  // Starting from NO_CLEARANCE_Z leaves the answer to the work alone; the move's own heights of 50
  // and -20 do not enter it.
  const double grid[3] = {12.0, 7.0, NO_CLEARANCE_Z};
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(start, end), ComputeLowestClearZ(grid));
  // The floor of 4 right under the tip gives this same value, so it holds whether or not the node
  // on the rim counts.
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(start, end), 6.0f - 2.0f);
}

TEST_F(ClearanceAlongMove, MoveAlongXIsSampledEveryMovePitch) {
  MakeGrid(40, 20, 1.0, 0.0f);
  At(20, 10) = 10.0f;
  UseBall(4);
  const double start[3] = {5.0, 10.0, 1.0};
  const double end[3] = {35.0, 10.0, 1.0};
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(start, end), 10.0f);
  // The 30 units are cut into 5 steps, since 30 / 7 is rounded up, and each step is then 6 long.
  g_movePitch = 7.0;  // samples at 5, 11, 17, 23, 29, 35: none within 2 of the node
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(start, end), 0.0f);
  g_movePitch = 0.0;  // one step: the two end points
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(start, end), 0.0f);
  // A move far longer than the grid still finds the node.
  g_movePitch = 1.0;
  // Walked whole at this pitch, the move would take two billion samples.
  const double farStart[3] = {-1e9, 10.0, 1.0};
  const double farEnd[3] = {1e9, 10.0, 1.0};
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(farStart, farEnd), 10.0f);
}

// A move in both X and Y is judged by its box grown by the footprint, not by samples along the
// path. The answer may be too high but not too low: the node at (21, 5) is about 11 from the path
// and still decides.
TEST_F(ClearanceAlongMove, DiagonalMoveTakesTheHighestCellOfTheGrownBox) {
  MakeGrid(40, 40, 1.0, 0.0f);
  g_arborCheck = 0;
  DefineTool(1, TOOL_KIND_FLAT, {4, 0, 0, 0, 0, 0, 0, 10});
  SetCurrentTool(1, 0, 1.0);  // footprint half-size 2
  At(21, 5) = 7.0f;           // inside [3, 22] x [3, 22], far from the path
  At(23, 5) = 9.0f;           // outside
  const double start[3] = {5.0, 5.0, 1.0};
  const double end[3] = {20.0, 20.0, 1.0};
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(start, end), 7.0f);
}

// The grown box ends at -38 and misses the grid. The answer is then the higher end of the move
// taken into the grid frame, 7 + 5 - 1 = 11, and not NO_CLEARANCE_Z as for a move along one axis.
TEST_F(ClearanceAlongMove, DiagonalMissGivesTheHigherTipInTheGridFrame) {
  MakeGrid(10, 10, 1.0, 0.0f);
  UseBall(4);
  g_nc.workCoordinateOrigin[2] = 5.0;
  g_toolShift[1] = 1.0f;
  // UseBall made the tool current before the shift was set, so it is done again here.
  SetCurrentTool(1, 0, 1.0);
  const double start[3] = {-50.0, -50.0, 3.0};
  const double end[3] = {-40.0, -45.0, 7.0};
  EXPECT_FLOAT_EQ(ComputeMaxClearZAlongMove(start, end), 7.0f + 5.0f - 1.0f);
}

TEST_F(ClearanceAlongMove, NothingInReach) {
  MakeGrid(10, 10, 1.0, 0.0f);
  UseBall(4);
  const double start[3] = {0.0, -100.0, 3.0};
  const double end[3] = {9.0, -100.0, 3.0};
  EXPECT_EQ(ComputeMaxClearZAlongMove(start, end), NO_CLEARANCE_Z);
}

// ---- FindWorkAboveZInBox ------------------------------------------------------

TEST_F(ClearanceWorkAbove, SingleNodesRowsFirstAndModes) {
  MakeGrid(10, 10, 1.0, 0.0f);
  g_workOrigin[0] = -1.0;
  g_workOrigin[1] = 1.0;
  g_nc.workCoordinateOrigin[0] = 2.0;
  g_nc.workCoordinateOrigin[1] = 3.0;
  UseBall(4);
  At(3, 4) = 5.0f;  // program (0, 2)
  const double node[2] = {0.0, 2.0};
  // The value -7 is a marker: it must survive each search that finds nothing.
  double out[2] = {-7.0, -7.0};
  EXPECT_EQ(FindWorkAboveZInBox(node, node, 4.9, out), 1);
  EXPECT_DOUBLE_EQ(out[0], 0.0);
  EXPECT_DOUBLE_EQ(out[1], 2.0);

  out[0] = out[1] = -7.0;
  EXPECT_EQ(FindWorkAboveZInBox(node, node, 5.0, out), 0) << "a height equal to zt does not count";
  const double between[2] = {0.5, 2.0};
  // The box shrinks to grid x = 3.5, between two nodes. The height of -1 is below the whole floor,
  // so any node taken in would be reported.
  EXPECT_EQ(FindWorkAboveZInBox(between, between, 0.0 - 1.0, out), 0) << "no node between nodes";
  EXPECT_EQ(out[0], -7.0);

  // Rows before columns: (5, 2) comes before (2, 3).
  At(5, 2) = 3.0f;
  At(2, 3) = 3.0f;
  const double a[2] = {-3.0, -2.0};  // grid (0, 0)
  const double b[2] = {6.0, 7.0};    // grid (9, 9)
  // The corners are passed in reverse, which must not matter. Grid (5, 2) comes back as program
  // (2, 0), being less 3 in X and less 2 in Y.
  ASSERT_EQ(FindWorkAboveZInBox(b, a, 1.0, out), 1);
  EXPECT_DOUBLE_EQ(out[0], 2.0);
  EXPECT_DOUBLE_EQ(out[1], 0.0);

  // Run modes 4 and 5 skip the search although work stands above the height; mode 3 below finds it
  // again.
  for (int32_t mode : {4, 5}) {
    g_runMode = mode;
    out[0] = out[1] = -7.0;
    EXPECT_EQ(FindWorkAboveZInBox(a, b, 1.0, out), 0) << "run mode " << mode;
    EXPECT_EQ(out[0], -7.0);
  }
  g_runMode = 3;
  EXPECT_EQ(FindWorkAboveZInBox(a, b, 1.0, out), 1);
  g_workState = 0;
  out[0] = -7.0;
  EXPECT_EQ(FindWorkAboveZInBox(a, b, 1.0, out), 0) << "no work";
  EXPECT_EQ(out[0], -7.0);
}

// A program height gains the offset of 1 and loses the shift of 0.5, so 2.4 becomes 2.9 and is
// below the work, while 2.5 becomes exactly 3 and no longer counts.
TEST_F(ClearanceWorkAbove, TipHeightCountsTheShift) {
  MakeGrid(5, 5, 1.0, 3.0f);
  g_nc.workCoordinateOrigin[2] = 1.0;
  DefineTool(1, TOOL_KIND_FLAT, {4, 0, 0, 0, 0, 0, 0, 10});
  g_toolShift[1] = 0.5f;
  SetCurrentTool(1, 0, 1.0);
  const double a[2] = {0.0, 0.0};
  const double b[2] = {4.0, 4.0};
  double out[2] = {0.0, 0.0};
  EXPECT_EQ(FindWorkAboveZInBox(a, b, 2.4, out), 1);  // tip 2.9 below 3
  EXPECT_EQ(FindWorkAboveZInBox(a, b, 2.5, out), 0);  // tip 3.0
}

TEST_F(ClearanceGridFrame, FollowsTheAxisMapping) {
  g_workOrigin[0] = 1.0;
  g_workOrigin[1] = 2.0;
  g_nc.workCoordinateOrigin[0] = 10.0;
  g_nc.workCoordinateOrigin[1] = 20.0;
  g_nc.workCoordinateOrigin[2] = 30.0;
  DefineTool(1, TOOL_KIND_FLAT, {4, 0, 0, 0, 0, 0, 0, 10});
  g_toolShift[1] = 0.5f;
  SetCurrentTool(1, 0, 0.0);
  const double program[3] = {1.0, 2.0, 3.0};
  double grid[3];
  ProgramToGrid(program, grid);
  EXPECT_DOUBLE_EQ(grid[0], 10.0);
  EXPECT_DOUBLE_EQ(grid[1], 20.0);
  EXPECT_DOUBLE_EQ(grid[2], 32.5);
  // The mapping chooses only which work offset is added; the program point and the grid origin
  // keep their order. The first coordinate is 1 + 30 - 1 = 30, the second 2 + 10 - 2 = 10, and the
  // height 3 + 20 - 0.5 = 22.5.
  g_planeAxisIndex1 = 2;
  g_planeAxisIndex2 = 0;
  g_toolAxisIndex = 1;
  ProgramToGrid(program, grid);
  EXPECT_DOUBLE_EQ(grid[0], 30.0);
  EXPECT_DOUBLE_EQ(grid[1], 10.0);
  EXPECT_DOUBLE_EQ(grid[2], 22.5);
}

}  // namespace
