// The FAST sweep's faster paths against the reference paths they replace:
// the same moves swept both ways over the same rough work must leave every
// height, attribute and line number byte for byte the same.
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "config/settings.h"
#include "cut_fixture.h"
#include "cutting/fast_sweep.h"

namespace {

constexpr double PI_PATHS = 3.14159265358979323846;

class FastPathsTest : public FastCutTest {
 protected:
  void SetUp() override {
    FastCutTest::SetUp();
    g_fastSweepReferencePaths = false;
  }
  void TearDown() override {
    g_fastSweepReferencePaths = false;
    FastCutTest::TearDown();
  }

  // A rough work with the top (the grid maximum) at 0: every node at a
  // random height in [-1, 0], or, with a share of deep nodes, that share at
  // -2 (below every move) and the rest at random in [-1, 0], so that long and
  // short runs of nodes lie below the tool.
  void MakeRoughWork(std::mt19937& random, int32_t n, double pitch, double deepShare = 0.0) {
    MakeWork(n, n, pitch, 0.0f);
    std::uniform_real_distribution<float> depth(-1.0f, 0.0f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (float& h : heights) h = unit(random) < deepShare ? -2.0f : depth(random);
    rough = heights;
  }

  // count nodes of the rough work at random made NaN.
  void SprinkleNaNs(std::mt19937& random, int32_t count) {
    for (int32_t i = 0; i < count; ++i) heights[random() % heights.size()] = std::nanf("");
    rough = heights;
  }

  // Sweeps the move set in g_nc (or moves moves, each set by setMove) from
  // the rough work once by the reference paths and once by the fast ones;
  // true when both leave the same bytes and the same note of the stop cell.
  // cut counts the nodes the fast sweeps lowered.
  bool SweepsAgree(int64_t* cut, const std::function<void(int32_t)>& setMove = {}, int32_t moves = 1) {
    g_fastSweepReferencePaths = true;
    SweepOnce(setMove, moves);
    const std::vector<float> refHeights = heights;
    const std::vector<uint8_t> refAttributes = attributes;
    const std::vector<int32_t> refLines = lines;
    const uint32_t refWatched = g_watchedCellCut;
    g_fastSweepReferencePaths = false;
    SweepOnce(setMove, moves);
    for (size_t i = 0; i < heights.size(); ++i) *cut += heights[i] != rough[i];
    return std::memcmp(refHeights.data(), heights.data(), heights.size() * sizeof(float)) == 0 &&
           refAttributes == attributes && refLines == lines && refWatched == g_watchedCellCut;
  }

  // A line from (x0, y0, z0) to (x1, y1, z1).
  void SetLine(const double from[3], const double to[3]) {
    g_nc.motionMode = 1;
    g_nc.planeNormalAxis = 2;
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.prevMachinePos[a] = from[a];
      g_nc.machinePos[a] = to[a];
    }
  }

  // An XY arc about (cx, cy) at depth z from angle a0 through the sweep, G02
  // (2) or G03 (3); the end is the start direction turned through the sweep.
  void SetArc(int32_t motion, double cx, double cy, double r, double a0, double sweep, double z) {
    const double a1 = motion == 3 ? a0 + sweep : a0 - sweep;
    g_nc.motionMode = motion;
    g_nc.planeNormalAxis = 2;
    g_nc.arcStartRadius = g_nc.arcEndRadius = r;
    g_nc.arcSweep = sweep;
    const double start[2] = {std::cos(a0), std::sin(a0)}, end[2] = {std::cos(a1), std::sin(a1)};
    for (int32_t a = 0; a < 2; ++a) {
      g_nc.arcStartDirection[a] = start[a];
      g_nc.arcEndDirection[a] = end[a];
      g_moveArcCentre[a] = a == 0 ? cx : cy;
      g_nc.prevMachinePos[a] = g_moveArcCentre[a] + r * start[a];
      g_nc.machinePos[a] = g_moveArcCentre[a] + r * end[a];
    }
    g_nc.arcStartDirection[2] = g_nc.arcEndDirection[2] = 0.0;
    g_moveArcCentre[2] = g_nc.prevMachinePos[2] = g_nc.machinePos[2] = z;
  }

  std::vector<float> rough;

 private:
  void SweepOnce(const std::function<void(int32_t)>& setMove, int32_t moves) {
    heights = rough;
    attributes.assign(heights.size(), 0);
    lines.assign(heights.size(), 0);
    g_watchedCellCut = 0;
    g_watchedCellLine = 0;
    for (int32_t m = 0; m < moves; ++m) {
      if (setMove) setMove(m);
      g_nc.ncExecLineNumber = g_nc.ncLineNumber = 7 + m;
      CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy, g_workLastIx,
                       g_workLastIy, g_workPitch, g_runMode);
    }
  }
};

// XY arcs by the sign tests against the acos angle: random arcs and arcs
// whose start, end and outside-bisector rays run through nodes (centres on
// nodes, start directions along the axes and diagonals, sweeps of quarter,
// half and full turns, tiny sweeps and sweeps a hair beyond a half-turn),
// G02 and G03, flat, bull and ball tools.
TEST_F(FastPathsTest, XYArcSignTestsMatchTheAcosAngle) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double startAngles[] = {0.0, PI_PATHS / 2, PI_PATHS, PI_PATHS / 4, -1.0};
  const double sweeps[] = {PI_PATHS / 2, PI_PATHS, 2.0 * PI_PATHS, 1.5 * PI_PATHS, 1e-7, PI_PATHS + 1e-9,
                           -1.0, -1.0};
  int64_t cut = 0;
  for (int32_t kind : {TOOL_KIND_FLAT, TOOL_KIND_BULL, TOOL_KIND_BALL}) {
    for (double a0 : startAngles) {
      for (double sweep : sweeps) {
        const bool onNodes = a0 >= 0.0 && sweep >= 0.0;
        MakeRoughWork(random, 81, onNodes ? 0.125 : 0.05 + 0.1 * unit(random));
        UseTool(kind, {static_cast<float>(1.0 + 2.0 * unit(random)), 0.3f});
        const double c = onNodes ? 5.0 : 2.0 + 2.0 * unit(random);
        const double r = onNodes ? 2.5 : 0.2 + 3.0 * unit(random);
        const int32_t motion = unit(random) < 0.5 ? 2 : 3;
        const double start = a0 >= 0.0 ? a0 : 2.0 * PI_PATHS * unit(random);
        const double turn = sweep >= 0.0 ? sweep : 2.0 * PI_PATHS * unit(random);
        SetArc(motion, c, onNodes ? c : 2.0 + 2.0 * unit(random), r, start, turn, -0.2 - 0.5 * unit(random));
        const std::string what = "kind " + std::to_string(kind) + " start " + std::to_string(start) +
                                 " sweep " + std::to_string(turn) + " motion " + std::to_string(motion);
        EXPECT_TRUE(SweepsAgree(&cut)) << what;
      }
    }
  }
  EXPECT_GT(cut, 20000);
}

// XY arcs whose rows the sign tests decide a span at a time, against the acos
// angle node by node: a sweep radius beyond the flutes (a shank swept with
// ARBOR CHECK CUT and YES), so that start-side stretches of uncut nodes lie
// inside the ring before and after contact; start and end rays of rational
// slopes from a centre on a node, which pass through nodes where the sign
// tests round near zero; half-turns and more; G02 and G03.
TEST_F(FastPathsTest, XYArcSpansMatchTheAcosAngle) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double directions[][2] = {{3, 1}, {1, 2}, {-2, 3}, {1, -3}, {-4, -1}, {5, 2}};
  int64_t cut = 0;
  for (int32_t trial = 0; trial < 48; ++trial) {
    MakeRoughWork(random, 121, 0.05, trial % 2 == 0 ? 0.0 : 0.5);
    const int32_t kind = trial % 3 == 0 ? TOOL_KIND_BALL : trial % 3 == 1 ? TOOL_KIND_FLAT : TOOL_KIND_BULL;
    const float cutDiameter = static_cast<float>(0.6 + 1.2 * unit(random));
    DefineTool(1, kind, {cutDiameter, 0.2f});
    SetLength(1, TOOL_LENGTH_LENGTH2,
              {30.0f, static_cast<float>(0.05 + 0.4 * unit(random)), static_cast<float>(0.5 * unit(random)), 0.0f,
               0.0f, static_cast<float>(cutDiameter + 0.2 + 1.5 * unit(random))});
    SetCurrentTool(1, 0, g_workPitch);
    g_arborCheck = trial % 4 == 3 ? 3 : 2;
    const double* from = directions[trial % 6];
    const double* to = directions[(trial / 6 + trial + 1) % 6];
    const double a0 = std::atan2(from[1], from[0]);
    const int32_t motion = trial % 2 == 0 ? 2 : 3;
    const double turn = motion == 3 ? std::atan2(to[1], to[0]) - a0 : a0 - std::atan2(to[1], to[0]);
    const double sweep = trial % 5 == 4 ? 2.0 * PI_PATHS * unit(random) : std::fmod(turn + 4.0 * PI_PATHS, 2.0 * PI_PATHS);
    const double r = trial % 7 == 0 ? 0.3 * unit(random) : 0.5 + 1.8 * unit(random);
    SetArc(motion, 3.0, 3.0, r, a0, sweep, -0.2 - 0.5 * unit(random));
    EXPECT_TRUE(SweepsAgree(&cut)) << "trial " << trial << " sweep " << sweep << " r " << r;
  }
  EXPECT_GT(cut, 20000);
}

// A pocket's passes: overlapping XY arcs at one depth, so that most nodes
// they reach stand exactly at the flat tip's height from the pass before,
// swept one after another with flat end mills and bull tools (whose flat
// tip is narrower than the cut), a shank beyond the flutes swept with ARBOR
// CHECK, NaN nodes, the stop cell inside the rings, with and without the
// line number layer: the runs under the flat tip cut as one masked store
// against the node-by-node scan.
TEST_F(FastPathsTest, XYArcFlatRunsMatchTheNodeByNodeScan) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int64_t cut = 0;
  for (int32_t trial = 0; trial < 24; ++trial) {
    MakeRoughWork(random, 121, 0.05, trial % 3 == 0 ? 0.0 : 0.6);
    if (trial % 4 == 1) {
      SprinkleNaNs(random, 60);
    }
    const float diameter = static_cast<float>(0.8 + 1.6 * unit(random));
    const int32_t kind = trial % 3 == 2 ? TOOL_KIND_BULL : TOOL_KIND_FLAT;
    DefineTool(1, kind, {diameter, static_cast<float>(0.1 + 0.2 * unit(random))});
    if (trial % 6 == 5) {
      SetLength(1, TOOL_LENGTH_LENGTH2, {30.0f, 0.3f, 0.2f, 0.0f, 0.0f, diameter + 0.8f});
      g_arborCheck = 2;
    } else {
      g_arborCheck = 0;
    }
    SetCurrentTool(1, 0, g_workPitch);
    g_keepLineNumberLayer = trial % 4 == 3 ? 0 : 1;
    g_stopCell = trial % 2 == 0 ? static_cast<int64_t>(random() % heights.size()) : -1;
    g_watchCellExactZ = trial % 8 == 4 ? 1 : 0;
    const double cx = 2.0 + 2.0 * unit(random), cy = 2.0 + 2.0 * unit(random), z = -0.2 - 0.5 * unit(random);
    const double a0 = 2.0 * PI_PATHS * unit(random), r0 = 0.3 + 0.6 * unit(random);
    const double stepOver = diameter * (0.3 + 0.4 * unit(random));
    const int32_t motion = trial % 2 == 0 ? 3 : 2;
    const double lastSweep = 2.0 * PI_PATHS * unit(random);
    // Rings growing outward, each a full circle in two halves, then an arc
    // of random sweep; every other trial the centre wanders off the grid.
    auto setMove = [&](int32_t m) {
      const double r = r0 + stepOver * (m / 2);
      const double centre = trial % 4 == 2 ? cx + 0.8 * m : cx;
      const double sweep = m == 8 ? lastSweep : PI_PATHS;
      SetArc(motion, centre, cy, r, m % 2 == 0 ? a0 : a0 + (motion == 3 ? PI_PATHS : -PI_PATHS), sweep, z);
    };
    EXPECT_TRUE(SweepsAgree(&cut, setMove, 9)) << "trial " << trial << " kind " << kind;
  }
  EXPECT_GT(cut, 50000);
}

// Lines along the axes and in general directions, level and sloped, and XY
// arcs over works with runs of nodes below the tool: the rows scanned eight
// nodes at a time against node by node, with flat, bull and ball tools.
TEST_F(FastPathsTest, RowSkipsMatchTheNodeByNodeScan) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int64_t cut = 0;
  for (int32_t kind : {TOOL_KIND_FLAT, TOOL_KIND_BULL, TOOL_KIND_BALL}) {
    for (int32_t trial = 0; trial < 24; ++trial) {
      MakeRoughWork(random, 97, 0.05, trial % 3 == 0 ? 0.0 : 0.7 + 0.3 * unit(random));
      UseTool(kind, {static_cast<float>(0.5 + 1.5 * unit(random)), 0.2f});
      const double z0 = -0.1 - 0.8 * unit(random);
      const double z1 = trial / 4 % 2 == 0 ? z0 : -0.1 - 0.8 * unit(random);
      const double from[3] = {1.0 + 2.8 * unit(random), 1.0 + 2.8 * unit(random), z0};
      double to[3] = {1.0 + 2.8 * unit(random), 1.0 + 2.8 * unit(random), z1};
      const int32_t shape = trial % 4;  // along X, along Y, any direction, an arc
      if (shape == 0) to[1] = from[1];
      if (shape == 1) to[0] = from[0];
      if (shape == 3) {
        SetArc(trial % 8 < 4 ? 2 : 3, from[0], from[1], 0.3 + 1.5 * unit(random), 2.0 * PI_PATHS * unit(random),
               2.0 * PI_PATHS * unit(random), z0);
      } else {
        SetLine(from, to);
      }
      EXPECT_TRUE(SweepsAgree(&cut)) << "kind " << kind << " trial " << trial;
    }
  }
  EXPECT_GT(cut, 5000);
}

// Sloped ball lines along grid X and Y, rising and falling, steep and so
// shallow that the section's tangent line and end ball meet within rounding,
// reaching past the grid's edges, over works with deep runs and NaN nodes,
// with true balls and balls whose corner radius is short of the radius,
// with and without the line number layer: the rows cut in vector lanes and
// kept to the nodes above the section's lowest height against the rows
// scanned whole, node by node.
TEST_F(FastPathsTest, BallSectionRowsMatchTheNodeByNodeScan) {
  std::mt19937 random(13);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int64_t cut = 0;
  for (int32_t trial = 0; trial < 240; ++trial) {
    const double pitch = trial % 5 == 0 ? 0.03 + 0.1 * unit(random) : 0.05;
    MakeRoughWork(random, 97, pitch, trial % 3 == 0 ? 0.0 : 0.5 + 0.5 * unit(random));
    if (trial % 7 == 0) {
      SprinkleNaNs(random, 40);
    }
    // A ball tool whose table gives a smaller corner radius has a flat end.
    const float diameter = static_cast<float>(0.4 + 3.6 * unit(random));
    const float corner = trial % 4 == 2 ? 0.0f : trial % 8 == 3 ? diameter * static_cast<float>(unit(random)) / 2
                                                               : diameter / 2;
    UseTool(TOOL_KIND_BALL, {diameter, corner});
    g_keepLineNumberLayer = trial % 4 == 0 ? 0 : 1;
    const double span = pitch * 96;
    const double z0 = -0.1 - 0.8 * unit(random);
    const double rise = trial % 3 == 1 ? (unit(random) - 0.5) * 1e-5 : (unit(random) - 0.5) * 1.2;
    const double from[3] = {-0.3 * span + 1.6 * span * unit(random), -0.3 * span + 1.6 * span * unit(random), z0};
    double to[3] = {from[0] + (unit(random) - 0.5) * 0.6 * span, from[1] + (unit(random) - 0.5) * 0.6 * span,
                    z0 + (rise == 0.0 ? 1e-4 : rise)};
    if (trial % 2 == 0) {
      to[1] = from[1];
    } else {
      to[0] = from[0];
    }
    SetLine(from, to);
    EXPECT_TRUE(SweepsAgree(&cut)) << "trial " << trial;
  }
  EXPECT_GT(cut, 5000);
  // A level work standing a hair above the end ball's lowest point: only the
  // nodes under that point are cut, by less than the rounding of a height.
  for (const double above : {0.0, 1e-6, 1e-4}) {
    for (const double endZ : {-0.5, -0.3000001}) {
      MakeWork(97, 97, 0.05, static_cast<float>(endZ + above));
      rough = heights;
      UseTool(TOOL_KIND_BALL, {2.0f, 1.0f});
      const double from[3] = {1.0, 2.4, endZ + 0.02}, to[3] = {2.4, 2.4, endZ};
      SetLine(from, to);
      int64_t lowered = 0;
      EXPECT_TRUE(SweepsAgree(&lowered)) << "above " << above << " end " << endZ;
      if (above > 0.0) {
        EXPECT_GT(lowered, 0) << "above " << above << " end " << endZ;
      }
    }
  }
}

}  // namespace
