#include <pthread.h>

#include <ctime>
#include <random>

#include "app/run_state.h"
#include "cut_fixture.h"
#include "cutting/fast_sweep.h"
#include "nc/nc_state.h"

namespace {

class CutPoolTest : public CutTest {
 protected:
  // The small stamps of these tests go to the bands as well.
  void SetUp() override {
    CutTest::SetUp();
    g_cutPoolMinWeight = 0;
  }

  // Everything a stamp sequence leaves that must not depend on the bands.
  struct Outcome {
    std::vector<float> heights;
    std::vector<uint8_t> attributes;
    std::vector<int32_t> lines;
    std::vector<int64_t> perStamp;  // flags, direction and state of every stamp
    std::vector<double> volumes;
    double needed[6];
  };

  // Starts a pool of `bands` bands ("threadnc"; 0 no pool).
  static void StartPool(int32_t bands) {
    g_threadNc = bands;
    g_multiThread = 1;
    AllocateThreadBuffers();
    StartCutWorkerPool();
  }

  static void StopPool() {
    StopCutWorkerPool();
    FreeThreadBuffers();
    g_threadNc = 0;
  }

  // A wavy work over 41 x 37 nodes with some outside marks.
  void MakeWavyWork() {
    MakeWork(41, 37, 0.5, 0.0f);
    for (int32_t iy = 0; iy < 37; ++iy)
      for (int32_t ix = 0; ix < 41; ++ix) {
        heights[At(ix, iy)] = static_cast<float>(8.0 + 1.5 * std::sin(ix * 0.3) * std::cos(iy * 0.2));
        attributes[At(ix, iy)] = (ix * 7 + iy) % 11 == 0 ? 0x80 : 0;
      }
    g_workGridMax[2] = 9.5;
  }

  // The same random sequence of stamps (plunges, axis-parallel and diagonal
  // steps, rapid moves) with the pool of `bands` bands.
  Outcome RunSequence(int32_t bands, uint32_t seed) {
    MakeWavyWork();
    g_checkNeededLength = g_checkNeededLu = g_checkNeededLt = g_checkTaperSlopeExtra = 0.0;
    g_checkNeededFluteLength = g_checkNeededTipWidth = 0.0;
    g_paintMarkState = 0;
    g_watchedCellLine = 0;
    g_contactMinRadiusDepth = g_contactMaxRadiusDepth = 0.0;
    StartPool(bands);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> across(-1.0, 21.0), depth(5.0, 9.0), unit(0.0, 1.0);
    Outcome out;
    for (int32_t n = 0; n < 150; ++n) {
      const double kind = unit(random);
      double dx = 0.0, dy = 0.0, dz = 0.0;
      if (kind < 0.25) {
        dx = unit(random) < 0.5 ? 0.4 : -0.4;
      } else if (kind < 0.5) {
        dy = unit(random) < 0.5 ? 0.35 : -0.35;
      } else if (kind < 0.75) {
        dx = 0.3;
        dy = -0.2;
      } else {
        dz = -0.5;
      }
      g_currentMoveRapid = unit(random) < 0.2;
      g_nc.motionMode = g_currentMoveRapid ? 0 : 1;
      g_nc.ncExecLineNumber = g_nc.ncLineNumber = n + 1;
      g_nc.cornerSubMove = n % 5 == 0;
      StampAt(across(random), across(random) * 0.85, depth(random), dx, dy, dz);
      out.perStamp.push_back(static_cast<int64_t>(g_cutDone) | g_taperInterfered << 1 | g_arborInterfered << 2 |
                             g_attachmentInterfered << 3 | g_overLengthInterfered << 4 | g_chipInterfered << 5 |
                             g_watchedCellCut << 6 | static_cast<int64_t>(g_paintMarkState) << 8);
      out.perStamp.push_back(g_cutDirection);
      out.perStamp.push_back(g_watchedCellLine);
      out.perStamp.push_back(g_workState);
      out.volumes.push_back(g_cutVolume);
      out.volumes.push_back(g_cutVolumeMoment);
      out.volumes.push_back(g_contactMinRadius);
      out.volumes.push_back(g_contactMaxRadius);
      out.volumes.push_back(g_contactMinRadiusDepth);
      out.volumes.push_back(g_contactMaxRadiusDepth);
      g_watchedCellCut = 0;  // as the run controls do after a pause
    }
    StopPool();
    out.heights = heights;
    out.attributes = attributes;
    out.lines = lines;
    const double needed[6] = {g_checkNeededLength,    g_checkNeededLu,          g_checkNeededLt,
                              g_checkTaperSlopeExtra, g_checkNeededFluteLength, g_checkNeededTipWidth};
    std::copy(needed, needed + 6, out.needed);
    return out;
  }

  void ExpectSameOutcome(const Outcome& a, const Outcome& b, int32_t bands) {
    EXPECT_EQ(a.heights, b.heights) << bands;
    EXPECT_EQ(a.attributes, b.attributes) << bands;
    EXPECT_EQ(a.lines, b.lines) << bands;
    EXPECT_EQ(a.perStamp, b.perStamp) << bands;
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(a.needed[i], b.needed[i]) << bands << " needed " << i;
    ASSERT_EQ(a.volumes.size(), b.volumes.size());
    for (size_t i = 0; i < a.volumes.size(); ++i) {
      EXPECT_NEAR(a.volumes[i], b.volumes[i], 1e-12 * std::max(1.0, std::fabs(a.volumes[i]))) << bands << " " << i;
    }
  }

  // The tool of the sequences: a ball with a LENGTH holder and a two-level
  // arbor that reaches the work in the deeper stamps.
  static void UseBallWithArbor(int32_t lengthKind) {
    DefineTool(1, TOOL_KIND_BALL, {3.0f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.2f});
    if (lengthKind == TOOL_LENGTH_LENGTH2) {
      SetLength(1, TOOL_LENGTH_LENGTH2, {2.5f, 1.5f, 0.5f, 0.0f, 0.0f, 4.0f});
    } else {
      SetLength(1, TOOL_LENGTH_LENGTH3, {2.5f, 1.5f, 0.4f, 30.0f, 10.0f, 4.0f});
    }
    SetArbor(1, ARBOR_TYPE_ARBOR2, {5.0f, 7.0f}, {0.5f, 3.0f});
    g_toolLimits[1].type = TOOL_LIMIT_LIMIT;
    SetCurrentTool(1, 0, 0.5);
  }
};

TEST_F(CutPoolTest, BandCountsGiveIdenticalResults) {
  struct Setting {
    int32_t arborCheck, heightCheck, lengthKind;
  };
  g_vValue = 1;
  for (const Setting& s : {Setting{3, 3, TOOL_LENGTH_LENGTH2}, Setting{2, 1, TOOL_LENGTH_LENGTH3},
                           Setting{1, 1, TOOL_LENGTH_LENGTH2}, Setting{1, 0, TOOL_LENGTH_LENGTH3},
                           Setting{4, 2, TOOL_LENGTH_LENGTH3}}) {
    g_arborCheck = s.arborCheck;
    g_heightCheck = s.heightCheck;
    MakeWavyWork();
    UseBallWithArbor(s.lengthKind);
    g_stopCell = static_cast<int64_t>(At(20, 18));
    const Outcome inline0 = RunSequence(0, 17u + s.arborCheck);
    int32_t painted = 0;
    for (uint8_t a : inline0.attributes) painted += a & PENKI_MARK;
    if (s.arborCheck >= 3) {
      EXPECT_GT(painted, 100) << "the sequence paints across band borders";
    }
    for (int32_t bands : {1, 2, 3, 8}) {
      const Outcome pooled = RunSequence(bands, 17u + s.arborCheck);
      ExpectSameOutcome(inline0, pooled, bands);
    }
  }
}

// A RADIUS tool with holder and arbor is cut inline whatever "threadnc"
// says: the sequence gives bit-identical results with no pool and with 8
// bands, clearance at G00 included.
TEST_F(CutPoolTest, RadiusStampIgnoresTheBands) {
  g_arborCheck = 3;
  g_heightCheck = 3;
  g_chipCheckMode = 3;
  g_toolClearance = 1;
  MakeWavyWork();
  DefineTool(1, TOOL_KIND_RADIUS, {3.0f, 0.4f, 0.5f, 0.3f, 0.0f, 0.0f, 0.0f, 1.2f});
  SetLength(1, TOOL_LENGTH_LENGTH2, {2.5f, 1.5f, 0.5f, 0.0f, 0.0f, 4.0f});
  SetArbor(1, ARBOR_TYPE_ARBOR2, {5.0f, 7.0f}, {0.5f, 3.0f});
  g_toolLimits[1].type = TOOL_LIMIT_LIMIT;
  SetCurrentTool(1, 0, 0.5);
  g_stopCell = static_cast<int64_t>(At(20, 18));
  const Outcome inline0 = RunSequence(0, 29u);
  const Outcome pooled = RunSequence(8, 29u);
  ExpectSameOutcome(inline0, pooled, 8);
  EXPECT_EQ(inline0.volumes, pooled.volumes);
  g_toolClearance = 0;
}

// The area split: consecutive bands in row order covering the box, each
// within one row's weight of an equal share; on a disc the middle bands get
// fewer rows than the outer ones.
TEST_F(CutPoolTest, AreaSplitTable) {
  struct Case {
    StampDisc disc;
    int32_t x0, x1, y0, y1, k;
  };
  const Case cases[] = {
      {{50.0, 50.0, 50.0}, 0, 100, 0, 100, 8},     // a whole disc
      {{50.0, 50.0, 50.0}, 0, 100, 50, 100, 8},    // its front half (a sweep along +Y)
      {{3.0, 50.3, 50.0}, 0, 40, 0, 100, 3},       // cut off by the grid's left edge
      {{10.0, 10.0, 200.0}, 0, 20, 0, 9, 2},       // every row full: equal rows
      {{5.0, 5.0, 1.2}, 0, 10, 4, 6, 4},           // fewer rows than bands
      {{5.0, 5.0, 0.5}, 0, 10, 5, 5, 3},           // one row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y0 << ".." << c.y1 << " k " << c.k);
    std::vector<WorkerBand> bands(c.k);
    const int64_t total = BoxWeight(c.disc, c.x0, c.x1, c.y0, c.y1);
    SplitBandsByArea(c.disc, c.x0, c.x1, c.y0, c.y1, total, c.k, bands.data());
    int64_t maxRow = 0;
    for (int32_t y = c.y0; y <= c.y1; ++y) maxRow = std::max(maxRow, BoxWeight(c.disc, c.x0, c.x1, y, y));
    int32_t next = c.y0;
    for (int32_t i = 0; i < c.k; ++i) {
      EXPECT_EQ(bands[i].firstRow, next) << "band " << i;
      EXPECT_GE(bands[i].lastRow, bands[i].firstRow - 1) << "band " << i;
      next = bands[i].lastRow + 1;
      if (bands[i].lastRow < bands[i].firstRow) continue;
      const int64_t weight = BoxWeight(c.disc, c.x0, c.x1, bands[i].firstRow, bands[i].lastRow);
      EXPECT_LE(std::llabs(weight - total / c.k), maxRow) << "band " << i;
    }
    EXPECT_EQ(next, c.y1 + 1);
  }
  std::vector<WorkerBand> bands(8);
  const StampDisc disc{50.0, 50.0, 50.0};
  SplitBandsByArea(disc, 0, 100, 0, 100, BoxWeight(disc, 0, 100, 0, 100), 8, bands.data());
  EXPECT_GT(bands[0].lastRow - bands[0].firstRow, 2 * (bands[3].lastRow - bands[3].firstRow));
  std::vector<WorkerBand> two(2);
  const StampDisc full{10.0, 10.0, 200.0};
  SplitBandsByArea(full, 0, 20, 0, 9, BoxWeight(full, 0, 20, 0, 9), 2, two.data());
  EXPECT_EQ(two[0].lastRow, 4);
  EXPECT_EQ(two[1].firstRow, 5);
}

// Realistic stamps at the pool's own weight rule, a 10 mm ball at R/p 100 cut
// on the bands and a 1 mm ball cut inline in turn: the heights, flags and
// directions on 8 bands are those on one.
TEST_F(CutPoolTest, FineGridStampsMatchOneBand) {
  g_cutPoolMinWeight = kCutPoolMinWeight;
  auto run = [this](int32_t bands) {
    MakeWork(401, 301, 0.05, 10.0f);
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(10.0 + 0.3 * std::sin(i * 0.001));
    g_workGridMax[2] = 10.3;
    StartPool(bands);
    std::vector<int64_t> perStamp;
    int32_t pooled = 0;
    for (int32_t n = 0; n < 120; ++n) {
      if (n % 2 == 0) {
        UseTool(TOOL_KIND_BALL, {10.0f, 5.0f});
      } else {
        UseTool(TOOL_KIND_BALL, {1.0f, 0.5f});
      }
      const double x = 2.0 + 0.13 * n, y = 7.5 + 3.0 * std::sin(n * 0.1);
      if (bands > 1) g_cutChunks[0].firstRow = -7;
      StampAt(x, y, 9.2 + 0.01 * n, 0.13, 0.3 * std::cos(n * 0.1), n % 3 == 0 ? -0.05 : 0.0);
      if (bands > 1) pooled += g_cutChunks[0].firstRow != -7;
      perStamp.push_back(static_cast<int64_t>(g_cutDone) | static_cast<int64_t>(g_paintMarkState) << 8);
      perStamp.push_back(g_cutDirection);
    }
    StopPool();
    if (bands > 1) {
      EXPECT_GE(pooled, 50) << "most large stamps went to the bands";
      EXPECT_LE(pooled, 60) << "no small stamp went to the bands";
    }
    return std::make_tuple(heights, attributes, lines, perStamp);
  };
  const auto one = run(1);
  const auto eight = run(8);
  EXPECT_TRUE(std::get<0>(one) == std::get<0>(eight));
  EXPECT_TRUE(std::get<1>(one) == std::get<1>(eight));
  EXPECT_TRUE(std::get<2>(one) == std::get<2>(eight));
  EXPECT_EQ(std::get<3>(one), std::get<3>(eight));
}

// A small box is cut inline though a pool runs: the workers are not asked.
TEST_F(CutPoolTest, SmallBoxesAreCutInline) {
  g_cutPoolMinWeight = kCutPoolMinWeight;
  MakeWork(401, 401, 0.05, 5.0f);
  UseTool(TOOL_KIND_BALL, {1.0f, 0.5f});
  StartPool(4);
  g_inlineBand.firstRow = g_inlineBand.lastRow = -7;
  StampAt(10.0, 10.0, 4.8);  // radius 10 nodes: about 300 in the disc
  EXPECT_EQ(g_inlineBand.firstRow, 190);
  EXPECT_EQ(g_inlineBand.lastRow, 210);
  UseTool(TOOL_KIND_BALL, {8.0f, 4.0f});
  StampAt(10.0, 10.0, 4.8);  // radius 80 nodes: about 20,000
  EXPECT_EQ(g_inlineBand.firstRow, 190) << "the large box went to the bands";
  EXPECT_EQ(g_cutChunkCount, 4 * kCutChunksPerBand);
  EXPECT_EQ(g_cutChunks[0].firstRow, 120);
  EXPECT_EQ(g_cutChunks[g_cutChunkCount - 1].lastRow, 280);
  StopPool();
}

// A stamp over every band configuration: one plunge, compared with inline.
TEST_F(CutPoolTest, StartStopAbortAndRestart) {
  MakeWork(31, 31, 1.0, 5.0f);
  UseTool(TOOL_KIND_BALL, {10.0f, 5.0f});
  StampAt(15.0, 15.0, 1.0);
  const std::vector<float> expected = heights;

  // "threadnc" 1: no thread, one band through the band array.
  MakeWork(31, 31, 1.0, 5.0f);
  StartPool(1);
  EXPECT_EQ(g_cutBandCount, 1);
  EXPECT_EQ(g_cutWorkers[0].isThread, 0u);
  StampAt(15.0, 15.0, 1.0);
  EXPECT_EQ(heights, expected);
  StopPool();
  EXPECT_EQ(g_cutBandCount, 0);

  // Runs started, ended, abandoned without a stamp, started again.
  g_threadNc = 4;
  g_multiThread = 1;
  AllocateThreadBuffers();
  for (int32_t run = 0; run < 4; ++run) {
    MakeWork(31, 31, 1.0, 5.0f);
    StartCutWorkerPool();
    ASSERT_EQ(g_cutBandCount, 4);
    StartCutWorkerPool();  // a second start changes nothing
    EXPECT_EQ(g_cutBandCount, 4);
    if (run != 2) {
      StampAt(15.0, 15.0, 1.0);
      EXPECT_EQ(heights, expected) << run;
      EXPECT_EQ(g_cutDirection, CUT_DIRECTION_VERTICAL);
    }
    StopCutWorkerPool();
    EXPECT_EQ(g_cutBandCount, 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_NE(platform::WorkerExitCode(g_threadHandles[i]), platform::kThreadStillActive);
    StopCutWorkerPool();  // stopping twice is harmless
  }
  // A FAST run never uses the pool: the stamp is cut inline.
  MakeWork(31, 31, 1.0, 5.0f);
  StartCutWorkerPool();
  g_fastMode = 1;
  StampAt(15.0, 15.0, 1.0);
  EXPECT_EQ(heights, expected);
  EXPECT_EQ(g_inlineBand.firstRow, 10);
  EXPECT_EQ(g_inlineBand.lastRow, 20);
  g_fastMode = 0;
  StopPool();
}

// Between stamps the workers sleep once their short spin is over: they use
// no processor time, and the next stamp wakes them and cuts as inline.
TEST_F(CutPoolTest, WorkersSleepBetweenStampsAndWakeForTheNext) {
  MakeWork(61, 61, 0.5, 5.0f);
  UseTool(TOOL_KIND_BALL, {20.0f, 10.0f});
  StampAt(15.0, 15.0, 1.0);
  StampAt(16.0, 15.5, 0.5);
  const std::vector<float> expected = heights;
  MakeWork(61, 61, 0.5, 5.0f);
  StartPool(4);
  auto cpuMs = [](int32_t worker) {
    clockid_t clock;
    timespec t{};
    if (pthread_getcpuclockid(g_threadHandles[worker].thread.native_handle(), &clock) != 0) return -1.0;
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  };
  StampAt(15.0, 15.0, 1.0);
  platform::SleepThreadMs(20);
  double before[3];
  for (int32_t i = 0; i < 3; ++i) before[i] = cpuMs(i);
  platform::SleepThreadMs(50);
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_GE(before[i], 0.0);
    EXPECT_LT(cpuMs(i) - before[i], 5.0) << "worker " << i << " sleeps between stamps";
  }
  StampAt(16.0, 15.5, 0.5);
  EXPECT_EQ(heights, expected);
  StopPool();
}

// A worker that cannot be started: the pool runs with the others, cuts
// every row once and does not hang.
TEST_F(CutPoolTest, ThreadCreationFailureShrinksThePool) {
  MakeWork(31, 31, 1.0, 5.0f);
  UseTool(TOOL_KIND_FLAT, {12.0f});
  StampAt(15.0, 15.0, 1.0);
  const std::vector<float> expected = heights;
  for (int32_t failing : {1, 3, 7}) {
    MakeWork(31, 31, 1.0, 5.0f);
    platform::FailNextThreadStarts(failing);
    StartPool(8);
    platform::FailNextThreadStarts(0);
    EXPECT_EQ(g_cutBandCount, 8 - failing) << failing;
    EXPECT_EQ(g_threadNcWorkers, 7 - failing);
    StampAt(15.0, 15.0, 1.0);
    EXPECT_EQ(heights, expected) << failing;
    StopPool();
  }
}

}  // namespace

// FAST ball lines along grid X and diagonals, finishing passes with short
// sloped segments as CAM writes them, cut on the bands: the heights, pens,
// line numbers and flags are those of the calling thread alone. Lines along
// Y, rapid lines (which paint around their cut) and moves over the stop cell
// are cut on the calling thread in between.
TEST_F(CutPoolTest, FastBallLinesOnTheBandsMatchTheCallingThread) {
  struct FastOutcome {
    std::vector<float> heights;
    std::vector<uint8_t> attributes;
    std::vector<int32_t> lines;
    std::vector<int64_t> perMove;
  };
  auto run = [this](int32_t bands, int32_t* pooled) {
    MakeWork(161, 121, 0.1, 0.0f);
    for (int32_t iy = 0; iy < 121; ++iy)
      for (int32_t ix = 0; ix < 161; ++ix)
        heights[At(ix, iy)] = static_cast<float>(8.0 + 0.8 * std::sin(ix * 0.07) * std::cos(iy * 0.05));
    g_workGridMax[2] = 8.8;
    g_keepLineNumberLayer = 1;
    g_fastMode = 1;
    g_watchedCellLine = 0;
    g_nc.planeNormalAxis = 2;
    UseTool(TOOL_KIND_BALL, {6.0f, 3.0f});
    StartPool(bands);
    std::mt19937 random(41u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    FastOutcome out;
    double at[3] = {0.5, 0.5, 8.0};
    for (int32_t n = 0; n < 400; ++n) {
      double to[3] = {at[0] + 0.5, at[1], 7.2 + 0.6 * std::sin(n * 0.11) + 0.3 * unit(random)};
      const double kind = unit(random);
      if (at[0] > 15.5 || kind < 0.05) {
        to[0] = 0.5;  // the next pass, 0.2 mm over
        to[1] = at[1] + 0.2 + (kind < 0.02 ? 3.0 : 0.0);
      } else if (kind < 0.1) {
        to[0] = at[0];  // a plunge
      } else if (kind < 0.15) {
        to[0] = at[0] - 0.7;  // back along -X
      } else if (kind < 0.3) {
        to[1] = at[1] + (kind < 0.22 ? 0.3 : -0.15);  // a diagonal
      }
      if (to[1] > 11.5) to[1] -= 11.0;
      g_currentMoveRapid = unit(random) < 0.05;
      g_nc.motionMode = g_currentMoveRapid ? 0 : 1;
      g_stopCell = unit(random) < 0.1 ? static_cast<int64_t>(At(static_cast<int32_t>(to[0] * 10.0), static_cast<int32_t>(to[1] * 10.0))) : -1;
      g_nc.ncExecLineNumber = g_nc.ncLineNumber = n + 1;
      for (int32_t a = 0; a < 3; ++a) {
        g_nc.prevMachinePos[a] = at[a];
        g_nc.machinePos[a] = to[a];
      }
      if (bands > 1) g_cutChunks[0].firstRow = -7;
      const int32_t result = CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy,
                                              g_workLastIx, g_workLastIy, g_workPitch, g_runMode);
      if (bands > 1) *pooled += g_cutChunks[0].firstRow != -7;
      out.perMove.push_back(result * 16 + static_cast<int64_t>(g_cutDone) * 4 + g_watchedCellCut * 2 +
                            (g_workState == 2));
      g_watchedCellCut = 0;
      std::copy(to, to + 3, at);
    }
    StopPool();
    g_fastMode = 0;
    g_stopCell = -1;
    out.heights = heights;
    out.attributes = attributes;
    out.lines = lines;
    return out;
  };
  int32_t none = 0;
  const FastOutcome alone = run(0, &none);
  int32_t cut = 0;
  for (int64_t m : alone.perMove) cut += (m & 4) != 0;
  EXPECT_GT(cut, 150) << "the moves cut";
  for (int32_t bands : {2, 3, 8}) {
    int32_t pooled = 0;
    const FastOutcome banded = run(bands, &pooled);
    EXPECT_GT(pooled, 200) << bands << " bands: most moves went to the bands";
    EXPECT_EQ(alone.heights, banded.heights) << bands;
    EXPECT_EQ(alone.attributes, banded.attributes) << bands;
    EXPECT_EQ(alone.lines, banded.lines) << bands;
    EXPECT_EQ(alone.perMove, banded.perMove) << bands;
  }
}
