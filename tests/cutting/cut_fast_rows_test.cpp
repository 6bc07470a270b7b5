// The fast half-row against the node-by-node cut: the same random stamp
// sequences (level, axis-parallel, rising, descending and plunging steps on
// and off the node lattice, tips at the heights of flat plateaus) cut with the
// fast rows switched off and on leave the same heights, attributes, line
// numbers and cut results, byte for byte, after every stamp; with flags that
// keep the node-by-node cut the stamps do not take the fast rows. With ARBOR
// CHECK on, a holder that reaches the work leaves its half-rows to the
// node-by-node cut, one far above it leaves them all to the fast rows.
#include <cstring>
#include <random>

#include "cut_fixture.h"
#include "cutting/cut_row_fast.h"

namespace {

// A run setting of the sequences.
struct Setting {
  const char* name = "";
  bool fastTaken = false;  // the stamps take the fast rows
  int32_t bands = 0;       // 0: no pool
  int32_t arborCheck = 0, heightCheck = 0, optimize = 0, fastMode = 0, minimized = 0;
  int32_t rapid = 0;  // 1 every stamp rapid, 2 every fourth
  bool noLines = false, exactStopZ = false;
  bool projected = false;  // a screen layer
  int32_t runMode = 1;
  bool highHolder = false;  // with ARBOR CHECK: holder and arbor far above the work
};

// A work of that size and pitch for one tool.
struct WorkCase {
  int32_t nx, ny;
  double pitch;
  int32_t kind;
  float diameter, corner;
};

class CutFastRowsTest : public CutTest {
 protected:
  void TearDown() override {
    g_stampFastRowsEnabled = true;
    CutTest::TearDown();
  }

  // A wavy work whose every fifth node sits on a plateau of a 0.1 lattice,
  // the depths the stamps' tips take half the time; some outside marks.
  void MakeWavyWork(const WorkCase& w, uint32_t seed) {
    MakeWork(w.nx, w.ny, w.pitch, 0.0f);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> fifth(0, 4);
    for (int32_t iy = 0; iy < w.ny; ++iy)
      for (int32_t ix = 0; ix < w.nx; ++ix) {
        const double wave = 5.0 + 0.8 * std::sin(ix * w.pitch * 0.9) * std::cos(iy * w.pitch * 0.7);
        heights[At(ix, iy)] = static_cast<float>(fifth(random) == 0 ? std::round(wave * 10.0) / 10.0 : wave);
        attributes[At(ix, iy)] = (ix * 7 + iy) % 13 == 0 ? 0x80 : 0;
      }
    g_workGridMax[2] = 6.0;
  }

  // The grid layers and the cut results, appended after a stamp.
  void Record(std::vector<uint8_t>* out) const {
    auto put = [out](const void* p, size_t n) {
      const uint8_t* b = static_cast<const uint8_t*>(p);
      out->insert(out->end(), b, b + n);
    };
    put(heights.data(), heights.size() * sizeof(float));
    put(attributes.data(), attributes.size());
    put(lines.data(), lines.size() * sizeof(int32_t));
    put(screen.data(), screen.size() * sizeof(int16_t));
    const uint32_t flags[] = {g_cutDone,         g_taperInterfered,       g_arborInterfered,
                              g_attachmentInterfered, g_overLengthInterfered, g_chipInterfered,
                              g_watchedCellCut};
    const int32_t states[] = {g_cutDirection, g_contactState, g_watchedCellLine, g_paintMarkState, static_cast<int32_t>(g_workState),
                              g_dirtyMinX,    g_dirtyMaxX,    g_dirtyMinY,       g_dirtyMaxY};
    const double values[] = {g_cutVolume,          g_cutVolumeMoment,       g_contactMinRadius,
                             g_contactMinRadiusDepth, g_contactMaxRadius,    g_contactMaxRadiusDepth,
                             g_checkNeededLength,   g_checkNeededLu,         g_checkNeededLt,
                             g_checkTaperSlopeExtra, g_checkNeededFluteLength, g_checkNeededTipWidth};
    put(flags, sizeof flags);
    put(states, sizeof states);
    put(values, sizeof values);
  }

  // The random sequence of one setting, with the fast rows on or off:
  // every stamp's record. *fastSeen: whether the stamps were fit for them.
  std::vector<int16_t> screen;  // the projection layer of a projected setting

  std::vector<uint8_t> RunSequence(const WorkCase& w, const Setting& s, bool fast, uint32_t seed, bool* fastSeen) {
    MakeWavyWork(w, seed);
    DefineTool(1, w.kind, {w.diameter, w.corner, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    if (s.arborCheck != 0) {
      const float lift = s.highHolder ? 20.0f : 0.0f;
      SetLength(1, TOOL_LENGTH_LENGTH2, {2.0f + lift, 1.0f + lift, 0.5f, 0.0f, 0.0f, w.diameter + 1.0f});
      SetArbor(1, ARBOR_TYPE_ARBOR, {w.diameter + 3.0f}, {2.0f});
    }
    g_arborCheck = s.arborCheck;
    g_heightCheck = s.heightCheck;
    g_optimizeOutput = s.optimize;
    g_fastMode = s.fastMode;
    g_minimized = s.minimized;
    g_watchCellExactZ = s.exactStopZ;
    SetCurrentTool(1, 0, w.pitch);
    if (s.noLines) SetCutKernelGrid(heights.data(), attributes.data(), nullptr, w.nx, w.ny, w.nx - 1, w.ny - 1,
                                    w.pitch * w.pitch);
    g_stopCell = static_cast<int64_t>(At(w.nx / 2, w.ny / 2));
    g_stopCellZ = heights[g_stopCell];
    g_watchedCellCut = 0;
    g_watchedCellLine = 0;
    g_paintMarkState = 0;
    g_checkNeededLength = g_checkNeededLu = g_checkNeededLt = g_checkTaperSlopeExtra = 0.0;
    g_checkNeededFluteLength = g_checkNeededTipWidth = 0.0;
    g_contactMinRadiusDepth = g_contactMaxRadiusDepth = 0.0;
    screen.assign(s.projected ? 2 * heights.size() : 0, 0);
    g_workScreenXY = s.projected ? screen.data() : nullptr;
    g_runMode = s.runMode;
    g_stampFastRowsEnabled = fast;
    if (s.bands > 0) {
      g_threadNc = s.bands;
      g_multiThread = 1;
      AllocateThreadBuffers();
      StartCutWorkerPool();
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double width = (w.nx - 1) * w.pitch, height = (w.ny - 1) * w.pitch;
    std::vector<uint8_t> out;
    *fastSeen = true;
    for (int32_t n = 0; n < 120; ++n) {
      const bool onLattice = unit(random) < 0.5;
      auto place = [&](double extent) {
        const double v = (unit(random) * 1.2 - 0.1) * extent;
        return onLattice ? std::round(v / w.pitch) * w.pitch : v;
      };
      const double x = place(width), y = place(height);
      const double z = onLattice ? 4.0 + 0.1 * std::floor(unit(random) * 20.0) : 4.0 + 2.0 * unit(random);
      const double kind = unit(random);
      const double along = (unit(random) < 0.5 ? 1.0 : -1.0) * w.pitch * (1.0 + 3.0 * unit(random));
      double dx = 0.0, dy = 0.0, dz = 0.0;
      if (kind < 0.2) {
        dx = along;  // along X, level
      } else if (kind < 0.4) {
        dy = along;  // along Y, level
      } else if (kind < 0.55) {
        dx = along;
        dy = -0.7 * along;  // level diagonal
      } else if (kind < 0.7) {
        dx = -0.4 * along;
        dy = along;
        dz = 0.05;  // rising
      } else if (kind < 0.85) {
        dx = along;
        dy = 0.3 * along;
        dz = -0.05;  // descending
      } else {
        dz = -0.2;  // plunge
      }
      g_currentMoveRapid = s.rapid == 1 || (s.rapid == 2 && n % 4 == 0);
      g_nc.motionMode = g_currentMoveRapid ? 0 : 1;
      g_nc.ncExecLineNumber = g_nc.ncLineNumber = n + 1;
      g_nc.cornerSubMove = n % 7 == 0;
      StampAt(x, y, z, dx, dy, dz);
      g_stampFastRowsEnabled = true;
      *fastSeen = *fastSeen && StampTakesFastRows();
      g_stampFastRowsEnabled = fast;
      Record(&out);
      g_watchedCellCut = 0;  // as the run controls do after a pause
    }
    g_workScreenXY = nullptr;
    if (s.bands > 0) {
      StopCutWorkerPool();
      FreeThreadBuffers();
      g_threadNc = 0;
    }
    return out;
  }
};

TEST_F(CutFastRowsTest, SameResultsAsNodeByNode) {
  const Setting settings[] = {
      {"plain", true, 0},
      {"three bands", true, 3},
      {"FAST run", true, 0, 0, 0, 0, 1},
      {"minimised", true, 0, 0, 0, 0, 0, 1},
      {"no line layer, exact stop Z", true, 2, 0, 0, 0, 0, 0, 0, true, true},
      {"projected, two bands", true, 2, 0, 0, 0, 0, 0, 0, false, false, true},
      {"projected, run mode 2", true, 0, 0, 0, 0, 0, 0, 0, false, false, true, 2},
      {"projected, run mode 3", true, 0, 0, 0, 0, 0, 0, 0, false, false, true, 3},
      {"ARBOR CHECK YES, the holder reaching the work", true, 0, 3},
      {"ARBOR CHECK CUT, the holder reaching the work, three bands", true, 3, 2},
      {.name = "ARBOR CHECK STOP, the holder clear of the work", .fastTaken = true, .arborCheck = 4,
       .highHolder = true},
      {.name = "ARBOR CHECK YES, the holder clear of the work, two bands", .fastTaken = true, .bands = 2,
       .arborCheck = 3, .highHolder = true},
      {"ARBOR CHECK OUTPUT", false, 2, 1},
      {"HEIGHT CHECK STOP", false, 0, 0, 3},
      {"optimising: clearance and volume", false, 0, 0, 0, 1},
      {"rapid", false, 0, 0, 0, 0, 0, 0, 1},
      {"every fourth stamp rapid, three bands", false, 3, 0, 0, 0, 0, 0, 2},
  };
  const WorkCase works[] = {
      {64, 48, 0.1, TOOL_KIND_BALL, 3.0f, 1.5f},   // R/p 15
      {64, 48, 0.1, TOOL_KIND_FLAT, 4.0f, 0.0f},   // R/p 20
      {64, 48, 0.1, TOOL_KIND_BULL, 4.0f, 0.8f},
      {41, 33, 0.25, TOOL_KIND_BULL, 8.0f, 2.0f},  // R/p 16
      {41, 33, 0.25, TOOL_KIND_BALL, 2.0f, 1.0f},  // R/p 4: node by node
      {41, 33, 0.25, TOOL_KIND_BALL, 0.4f, 0.2f},  // under a pitch
  };
  uint32_t seed = 11;
  for (const WorkCase& w : works)
    for (const Setting& s : settings) {
      bool fastSeen = false, nodeSeen = false;
      const std::vector<uint8_t> nodeByNode = RunSequence(w, s, false, seed, &nodeSeen);
      const std::vector<uint8_t> fast = RunSequence(w, s, true, seed, &fastSeen);
      ++seed;
      ASSERT_EQ(nodeByNode.size(), fast.size());
      EXPECT_EQ(std::memcmp(nodeByNode.data(), fast.data(), fast.size()), 0)
          << s.name << ", tool kind " << w.kind << " at pitch " << w.pitch;
      EXPECT_EQ(fastSeen, s.fastTaken) << s.name << ", tool kind " << w.kind;
    }
}

// A span wider than the fast row's buffers (a ball of R/p 1200 on a narrow
// strip) is cut node by node, with the same result.
TEST_F(CutFastRowsTest, WideSpanFallsBackToNodeByNode) {
  const WorkCase wide{2600, 6, 0.0025, TOOL_KIND_BALL, 6.0f, 3.0f};
  const Setting plain{"plain", true, 0};
  bool fastSeen = false;
  const std::vector<uint8_t> nodeByNode = RunSequence(wide, plain, false, 5, &fastSeen);
  const std::vector<uint8_t> fast = RunSequence(wide, plain, true, 5, &fastSeen);
  EXPECT_TRUE(fastSeen);
  EXPECT_TRUE(nodeByNode == fast);
}

// A tip a double above the midpoint of two floats, whose ball centre
// (tip + Rc crosses a power of two and rounds) evaluates a double lower, to
// the float below, on a node at the tip's own float height: the envelope
// there lies below the height, but the node-by-node quick rejection spares
// the node (no higher than the tip), and so does the fast row.
TEST_F(CutFastRowsTest, NodeAtTheTipHeightUnderADippingCentreStaysUncut) {
  const double rc = 1.5;
  double tipZ = 0.0;
  for (float f = 6.9f; tipZ == 0.0 && f < 7.0f; f = std::nextafter(f, 8.0f)) {
    const double above = std::nextafter((static_cast<double>(f) + std::nextafter(f, 8.0f)) / 2.0, 8.0);
    if (static_cast<float>((above + rc) - rc) < static_cast<float>(above)) tipZ = above;
  }
  ASSERT_NE(tipZ, 0.0);
  for (bool fast : {false, true}) {
    g_stampFastRowsEnabled = fast;
    MakeWork(41, 41, 0.1, static_cast<float>(tipZ));
    g_workGridMax[2] = 8.0;
    UseTool(TOOL_KIND_BALL, {static_cast<float>(2 * rc), static_cast<float>(rc)});
    StampAt(2.0, 2.0, tipZ, 0.1, 0.0, 0.0);
    EXPECT_EQ(heights[At(20, 20)], static_cast<float>(tipZ)) << fast;
    EXPECT_EQ(g_cutDone, 0u) << fast;
  }
}

}  // namespace
