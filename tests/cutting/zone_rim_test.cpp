// Nodes exactly on the rim of a tool zone: a node whose distance from the
// tool axis (or from the swept path) equals the radius is only grazed by the
// tool's side and keeps its height, in the stepped stamp and in the FAST
// sweep alike, and the holder beside a cutting part of the same radius never
// reports it. Last, both kernels against a reference that samples the
// cylinder or sphere densely along the moves.
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "config/settings.h"
#include "cut_fixture.h"
#include "cutting/fast_sweep.h"

namespace {

// A straight move of the tool tip.
struct Move {
  double from[3], to[3];
};

// The point i/n of the way along the move; coordinates the move keeps stay
// exact.
void PointAlong(const Move& m, int32_t i, int32_t n, double p[3]) {
  for (int32_t a = 0; a < 3; ++a) p[a] = m.from[a] == m.to[a] ? m.from[a] : m.from[a] + (m.to[a] - m.from[a]) * i / n;
}

int32_t Steps(const Move& m, double spacing) {
  const double length = std::hypot(m.to[0] - m.from[0], m.to[1] - m.from[1], m.to[2] - m.from[2]);
  return std::max(1, static_cast<int32_t>(std::ceil(length / spacing)));
}

struct ToolShape {
  const char* name;
  int32_t kind;
  std::vector<float> dims;
};

const ToolShape FLAT12{"flat", TOOL_KIND_FLAT, {12.0f}};
const ToolShape BALL12{"ball", TOOL_KIND_BALL, {12.0f, 6.0f}};
const ToolShape BULL12{"bull", TOOL_KIND_BULL, {12.0f, 2.0f}};
// A ball of radius 3 on sides tapered by 10 degrees, its diameter D where
// the side line meets the tip's height, the flutes long enough for a cutting
// radius of 6.
ToolShape TaperBall12() {
  const double taper = 10.0 * std::numbers::pi / 180.0;
  const double d = 2.0 * 3.0 * (1.0 - std::sin(taper)) / std::cos(taper);
  const double fluteLength = (6.0 - d / 2.0) / std::tan(taper);
  return {"taper ball",
          TOOL_KIND_TAPERBALL,
          {static_cast<float>(d), 3.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, static_cast<float>(fluteLength)}};
}
const ToolShape TAPER12 = TaperBall12();

class ZoneRimTest : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    g_keepLineNumberLayer = 1;
    g_stopCell = -1;
  }
  void TearDown() override {
    g_fastMode = 0;
    CutTest::TearDown();
  }

  static void Use(const ToolShape& tool) {
    DefineTool(1, tool.kind, {});
    for (size_t i = 0; i < tool.dims.size(); ++i) g_toolDefinitions[1].dims[i] = tool.dims[i];
    SetCurrentTool(1, 0, g_workPitch);
  }

  // The move stepped as the run loop steps it: one stamp at every step of
  // the move pitch after the start.
  void Step(const Move& m, double movePitch) {
    SetUpMove(m);
    const int32_t n = Steps(m, movePitch);
    double previous[3] = {m.from[0], m.from[1], m.from[2]};
    for (int32_t i = 1; i <= n; ++i) {
      double p[3];
      PointAlong(m, i, n, p);
      StampAt(p[0], p[1], p[2], p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]);
      std::copy(p, p + 3, previous);
    }
  }

  // The move in a FAST run: swept whole, or stepped when the sweep refuses it.
  void Sweep(const Move& m, double movePitch) {
    SetUpMove(m);
    g_fastMode = 1;
    if (CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy, g_workLastIx,
                         g_workLastIy, g_workPitch, g_runMode) < 0) {
      Step(m, movePitch);
    }
    g_fastMode = 0;
  }

  void Run(const std::vector<Move>& program, bool fast, double movePitch) {
    for (const Move& m : program) fast ? Sweep(m, movePitch) : Step(m, movePitch);
  }

  static void SetUpMove(const Move& m) {
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.prevMachinePos[a] = m.from[a];
      g_nc.machinePos[a] = m.to[a];
    }
    g_nc.motionMode = 1;
    g_nc.planeNormalAxis = 2;
  }

  float H(int32_t ix, int32_t iy) const { return heights[At(ix, iy)]; }
};

const char* KernelName(bool fast) { return fast ? "FAST" : "stepped"; }

// A 12 mm plunge at (50, 40) on a 1 mm grid, 10 deep: every node closer than
// 6 mm is cut, the four nodes exactly 6 mm away keep the work top, stepped
// and in a FAST run (the flat plunge is stepped there, the ball's swept).
TEST_F(ZoneRimTest, PlungeLeavesTheNodesExactlyRAway) {
  const Move plunge{{50, 40, 5}, {50, 40, -10}};
  for (const ToolShape* tool : {&FLAT12, &BALL12}) {
    for (bool fast : {false, true}) {
      const std::string what = std::string(tool->name) + " " + KernelName(fast);
      MakeWork(101, 81, 1.0, 0.0f);
      Use(*tool);
      Run({plunge}, fast, 1.0);
      int32_t wrong = 0;
      for (int32_t iy = 0; iy < 81; ++iy)
        for (int32_t ix = 0; ix < 101; ++ix) {
          const int32_t r2 = (ix - 50) * (ix - 50) + (iy - 40) * (iy - 40);
          if ((H(ix, iy) < 0.0f) != (r2 < 36) && wrong++ < 5) ADD_FAILURE() << what << " node " << ix << "," << iy;
        }
      EXPECT_EQ(wrong, 0) << what;
      for (const auto& n : {std::array<int32_t, 2>{56, 40}, {44, 40}, {50, 46}, {50, 34}}) {
        EXPECT_EQ(H(n[0], n[1]), 0.0f) << what;
        EXPECT_EQ(lines[At(n[0], n[1])], 0) << what;
      }
      const float side = tool->kind == TOOL_KIND_FLAT ? -10.0f : static_cast<float>(-4.0 - std::sqrt(11.0));
      EXPECT_FLOAT_EQ(H(55, 40), side) << what;
    }
  }
}

// Moves along a grid line: the node lines exactly R beside the move and the
// nodes exactly R beyond its end keep the work top, the line one pitch
// inside is cut, stepped and FAST (level lines with any tool, sloped lines
// and a pure Z move with the ball).
TEST_F(ZoneRimTest, AxisMoveLeavesTheLinesExactlyRBesideIt) {
  struct Case {
    const char* what;
    const ToolShape* tool;
    Move move;
  };
  const Case cases[] = {
      {"flat level +X", &FLAT12, {{20, 40, -3}, {80, 40, -3}}},
      {"bull level -Y", &BULL12, {{50, 70, -3}, {50, 10, -3}}},
      {"ball level -X", &BALL12, {{80, 40, -8}, {20, 40, -8}}},
      {"ball descending +X", &BALL12, {{20, 40, -2}, {80, 40, -10}}},
      {"ball rising -Y", &BALL12, {{50, 70, -14}, {50, 10, -8}}},
      {"ball descending +Y", &BALL12, {{50, 10, -4}, {50, 70, -11}}},
  };
  for (const Case& c : cases) {
    const int32_t along = c.move.from[0] != c.move.to[0] ? 0 : 1;
    const int32_t across = 1 - along;
    auto node = [&](int32_t u, int32_t v) { return along == 0 ? H(u, v) : H(v, u); };
    const int32_t line = static_cast<int32_t>(c.move.from[across]);
    const int32_t lo = static_cast<int32_t>(std::min(c.move.from[along], c.move.to[along]));
    const int32_t hi = static_cast<int32_t>(std::max(c.move.from[along], c.move.to[along]));
    const int32_t end = static_cast<int32_t>(c.move.to[along]);
    const int32_t beyond = c.move.to[along] > c.move.from[along] ? end + 6 : end - 6;
    for (bool fast : {false, true}) {
      const std::string what = std::string(c.what) + " " + KernelName(fast);
      MakeWork(101, 81, 1.0, 0.0f);
      Use(*c.tool);
      Run({c.move}, fast, 1.0);
      for (int32_t u = 0; u <= (along == 0 ? 100 : 80); ++u) {
        ASSERT_EQ(node(u, line - 6), 0.0f) << what << " at " << u;
        ASSERT_EQ(node(u, line + 6), 0.0f) << what << " at " << u;
      }
      EXPECT_EQ(node(beyond, line), 0.0f) << what;
      EXPECT_LT(node((lo + hi) / 2, line + 5), 0.0f) << what;
      EXPECT_LT(node((lo + hi) / 2, line - 5), 0.0f) << what;
      EXPECT_LT(node(beyond + (beyond > end ? -1 : 1), line), 0.0f) << what;
    }
  }
}

// A small program on grid lines, two passes 2R apart (the line between them
// exactly R from both) and plunges: stepped and FAST leave the same heights
// with every tool shape.
TEST_F(ZoneRimTest, SteppedAndFastAgreeOnGridLines) {
  const std::vector<Move> program = {
      {{20, 40, 5}, {20, 40, -3}},   {{20, 40, -3}, {80, 40, -3}}, {{80, 40, -3}, {80, 52, -3}},
      {{80, 52, -3}, {20, 52, -3}},  {{20, 52, -3}, {20, 64, -3}}, {{20, 64, -3}, {20, 64, 5}},
      {{62, 20, 5}, {62, 20, -6}},   {{62, 20, -6}, {62, 70, -6}}, {{62, 70, -6}, {50, 70, -6}},
  };
  for (const ToolShape* tool : {&FLAT12, &BALL12, &BULL12, &TAPER12}) {
    MakeWork(101, 81, 1.0, 0.0f);
    Use(*tool);
    ASSERT_NEAR(g_toolCutRadius, 6.0, 1e-5) << tool->name;
    Run(program, false, 1.0);
    const std::vector<float> stepped = heights;
    MakeWork(101, 81, 1.0, 0.0f);
    Use(*tool);
    Run(program, true, 1.0);
    int32_t differ = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
      if (std::fabs(heights[i] - stepped[i]) > 1e-5f && differ++ < 5) {
        ADD_FAILURE() << tool->name << " node " << i % g_workNx << "," << i / g_workNx << " FAST " << heights[i]
                      << " stepped " << stepped[i];
      }
    }
    EXPECT_EQ(differ, 0) << tool->name;
    // The line between the two passes keeps the top up to where the pass
    // along x = 62 crosses it.
    for (int32_t ix = 14; ix <= 56; ++ix) EXPECT_EQ(H(ix, 46), 0.0f) << tool->name << " at " << ix;
  }
}

// With ARBOR CHECK YES a holder no wider than the cutting part (a LENGTH
// record: the shank radius is the cutting radius) never reports the nodes on
// the cutting part's rim as a tool-side contact; a holder wider than the
// tool still covers them and reports them.
TEST_F(ZoneRimTest, NoToolSideContactOnTheRim) {
  struct Case {
    const char* what;
    int32_t lengthKind;
    std::vector<float> values;
    float rim;       // the rim node's height after the move
    uint32_t taper;  // the tool side reported
  };
  const Case cases[] = {
      {"shank as wide as the tool", TOOL_LENGTH_LENGTH, {30.0f}, 0.0f, 0},
      {"holder of diameter 20, neck 5 above the tip", TOOL_LENGTH_LENGTH2, {30.0f, 5.0f, 3.0f, 0.0f, 0.0f, 20.0f},
       -5.0f, 1},
  };
  const Move plunge{{50, 40, 5}, {50, 40, -10}};
  const Move line{{50, 40, -10}, {70, 40, -10}};
  for (const Case& c : cases) {
    for (bool fast : {false, true}) {
      const std::string what = std::string(c.what) + " " + KernelName(fast);
      MakeWork(101, 81, 1.0, 0.0f);
      g_arborCheck = 3;
      DefineTool(1, TOOL_KIND_FLAT, {12.0f, 0, 0, 0, 0, 0, 0, 20.0f});
      SetLength(1, c.lengthKind, {});
      for (size_t i = 0; i < c.values.size(); ++i) g_toolLengths[1].values[i] = c.values[i];
      SetCurrentTool(1, 0, 1.0);
      uint32_t taper = 0;
      for (const Move& m : {plunge, line}) {
        Run({m}, fast, 1.0);
        taper |= g_taperInterfered;
        EXPECT_EQ(g_arborInterfered | g_attachmentInterfered, 0u) << what;
      }
      EXPECT_EQ(taper, c.taper) << what;
      EXPECT_EQ(H(44, 40), c.rim) << what;  // behind the plunge
      EXPECT_EQ(H(60, 46), c.rim) << what;  // beside the line
      EXPECT_EQ(H(76, 40), c.rim) << what;  // beyond its end
      if (c.taper == 0) {
        for (uint8_t a : attributes) ASSERT_EQ(a & PENKI_MARK, 0) << what;
        EXPECT_EQ(g_paintMarkState, 0) << what;
      }
    }
  }
}

// ---- Against a sampled reference -------------------------------------------

// The reference cut of a flat (cylinder) or ball (sphere) of radius R along
// straight moves: the tool placed every 1/64 of the pitch along each move,
// every node closer to the axis than R lowered to the tool's lower surface
// there. Written from the shapes alone.
struct SampledReference {
  int32_t nx, ny;
  double pitch, radius;
  bool ball;
  std::vector<double> z;

  void Place(const double tip[3]) {
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor((tip[0] - radius) / pitch)));
    const int32_t x1 = std::min(nx - 1, static_cast<int32_t>(std::ceil((tip[0] + radius) / pitch)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor((tip[1] - radius) / pitch)));
    const int32_t y1 = std::min(ny - 1, static_cast<int32_t>(std::ceil((tip[1] + radius) / pitch)));
    for (int32_t iy = y0; iy <= y1; ++iy)
      for (int32_t ix = x0; ix <= x1; ++ix) {
        const double dx = ix * pitch - tip[0], dy = iy * pitch - tip[1];
        const double d2 = dx * dx + dy * dy;
        if (!(d2 < radius * radius * (1.0 - 1e-9))) continue;  // on the rim: grazed
        const double bottom = ball ? tip[2] + radius - std::sqrt(radius * radius - d2) : tip[2];
        double& h = z[static_cast<size_t>(iy) * nx + ix];
        h = std::min(h, bottom);
      }
  }

  void Cut(const Move& m) {
    const int32_t n = Steps(m, pitch / 64.0);
    for (int32_t i = 1; i <= n; ++i) {
      double tip[3];
      PointAlong(m, i, n, tip);
      Place(tip);
    }
  }
};

// On a 0.1 mm grid, a program along grid lines with moves exactly R from
// node lines (plunges, level lines, a pass 2R beside another, a ball line
// sloping along a grid line): stepped and FAST, every node within 0.01 mm of
// the sampled reference and the removed volume within 0.1 %.
TEST_F(ZoneRimTest, KernelsMatchASampledReference) {
  const double pitch = 0.1, radius = 3.0, top = 0.0;
  // Level moves at depth d (the ball's centre then below the top, so that
  // its rim would reach into the work), and for the ball two sloped lines.
  auto program = [](double d, bool sloped) {
    std::vector<Move> moves = {
        {{3.0, 4.0, 2.0}, {3.0, 4.0, d}},   {{3.0, 4.0, d}, {9.0, 4.0, d}},   {{9.0, 4.0, d}, {9.0, 10.0, d}},
        {{9.0, 10.0, d}, {3.0, 10.0, d}},   {{6.0, 7.0, 2.0}, {6.0, 7.0, d - 1.0}},
    };
    if (sloped) {
      moves.push_back({{6.0, 7.0, d - 1.0}, {12.0, 7.0, d + 1.0}});
      moves.push_back({{12.0, 7.0, d + 1.0}, {12.0, 3.0, d - 0.5}});
    }
    return moves;
  };
  struct Case {
    ToolShape tool;
    std::vector<Move> program;
  };
  const Case cases[] = {{{"flat", TOOL_KIND_FLAT, {6.0f}}, program(-1.5, false)},
                        {{"ball", TOOL_KIND_BALL, {6.0f, 3.0f}}, program(-4.0, true)}};
  for (const Case& c : cases) {
    const int32_t nx = 161, ny = 141;
    SampledReference ref{nx, ny, pitch, radius, c.tool.kind == TOOL_KIND_BALL,
                         std::vector<double>(static_cast<size_t>(nx) * ny, top)};
    for (const Move& m : c.program) ref.Cut(m);
    double referenceVolume = 0.0;
    for (double h : ref.z) referenceVolume += (top - h) * pitch * pitch;
    for (bool fast : {false, true}) {
      const std::string what = std::string(c.tool.name) + " " + KernelName(fast);
      MakeWork(nx, ny, pitch, static_cast<float>(top));
      Use(c.tool);
      Run(c.program, fast, pitch / 4);
      int32_t off = 0;
      double worst = 0.0, volume = 0.0;
      for (size_t i = 0; i < heights.size(); ++i) {
        const double error = std::fabs(heights[i] - ref.z[i]);
        worst = std::max(worst, error);
        if (error > 0.01) ++off;
        volume += (top - heights[i]) * pitch * pitch;
      }
      std::printf("%s: removed %.4f mm3 (reference %.4f), %d nodes off by more than 0.01 mm, worst %.4f mm\n",
                  what.c_str(), volume, referenceVolume, off, worst);
      EXPECT_EQ(off, 0) << what;
      EXPECT_NEAR(volume, referenceVolume, 1e-3 * referenceVolume) << what;
    }
  }
}

}  // namespace
