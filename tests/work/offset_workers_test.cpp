// The offset workers: the footprint, the whole-grid and painted offsets
// against plain references, and the workers' threading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "offset_fixture.h"
#include "config/command_line_flags.h"
#include "config/exit_status.h"
#include "platform/message_box.h"

namespace {

using WorkOffsetFootprint = OffsetFixture;
using WorkOffsetWholeGrid = OffsetFixture;
using WorkOffsetPainted = OffsetFixture;
using WorkOffsetThreads = OffsetFixture;

// The sphere height of cell (i, j) straight from the rule: no table.
float BallHeight(float d, int64_t i, int64_t j, double pitch, bool normal) {
  // The square is taken in f32 and only then widened; squaring in double could move a cell at the
  // rim in or out. With d = 2.5 and pitch 1, cell (1, 1) has a reach of 2 against 6.25 and a
  // height of 2.5 * sqrt(0.68), about 2.06. A negative d gives negative heights. d must not be 0,
  // or the centre would divide 0 by 0.
  const double dSquared = static_cast<double>(d * d);
  const double reach = static_cast<double>(i * i + j * j) * pitch * pitch;
  if (!normal || reach > dSquared) return 0.0f;
  return static_cast<float>(d * std::sqrt(1.0 - reach / dSquared));
}

// The whole-grid offset the plain way: every neighbour within R with
// i² + j² <= q tested, no table, no pruning.
std::vector<float> BruteForceOffset(const std::vector<float>& source, std::vector<float> target, float d,
                                    bool normal) {
  const int64_t nx = g_workNx, ny = g_workNy;
  const double pitch = g_workPitch;
  const int64_t r = static_cast<int64_t>(std::fabs(static_cast<double>(d)) / pitch);
  // With d = 0.7 and pitch 0.25, r is 2 and q is trunc(7.84) = 7, so cell (2, 1) with 5 takes part
  // and (2, 2) with 8 doesn't.
  const double q = std::trunc(static_cast<double>(d * d) / (pitch * pitch));
  const bool raise = d > 0.0f;
  for (int64_t iy = 0; iy < ny; ++iy)
    for (int64_t ix = 0; ix < nx; ++ix) {
      const float s = source[iy * nx + ix];
      // Only the node being computed is skipped for lack of data; its target keeps its value. A
      // neighbour without data still takes part: its very low height loses against the maximum of
      // a raise but wins the minimum of a shrink.
      if (s <= -100000.0f) continue;
      float best = normal ? s + d : s;
      for (int64_t y = std::max<int64_t>(iy - r, 0); y <= std::min(iy + r, ny - 1); ++y)
        for (int64_t x = std::max<int64_t>(ix - r, 0); x <= std::min(ix + r, nx - 1); ++x) {
          const int64_t i = y - iy, j = x - ix;
          if (static_cast<double>(i * i + j * j) > q) continue;
          // Candidates come from the source and never from the target, so the order in which nodes
          // are visited can't change the result.
          const float c = source[y * nx + x] + BallHeight(d, std::abs(i), std::abs(j), pitch, normal);
          best = raise ? std::max(best, c) : std::min(best, c);
        }
      target[iy * nx + ix] = best;
    }
  return target;
}

// The painted offset as one thread scatters it in row order, word for word.
OffsetFixture::Layers ScatterOffset(const OffsetFixture::Layers& source, float d, bool obscure, bool normal) {
  OffsetFixture::Layers t = source;
  const int64_t nx = g_workNx, ny = g_workNy;
  const double pitch = g_workPitch;
  const int64_t r = static_cast<int64_t>(std::fabs(static_cast<double>(d)) / pitch);
  const double dSquared = static_cast<double>(d * d);
  // The direction comes from the global offset value, while the reach and the sphere use d. Their
  // signs can differ, and one test relies on that.
  const bool raise = g_offsetValue > 0.0f;
  for (int64_t sy = 0; sy < ny; ++sy)
    for (int64_t sx = 0; sx < nx; ++sx) {
      // Bit 0 of the attribute marks a painted node. It is read from the source, so clearing it in
      // the target below doesn't stop a node from spreading its own height later in the scan.
      if ((source.attributes[sy * nx + sx] & 1) == 0) continue;
      const float s = source.heights[sy * nx + sx];
      const float top = s + d;
      for (int64_t y = std::max<int64_t>(sy - r, 0); y <= std::min(sy + r, ny - 1); ++y)
        for (int64_t x = std::max<int64_t>(sx - r, 0); x <= std::min(sx + r, nx - 1); ++x) {
          const int64_t i = y - sy, j = x - sx, k = y * nx + x;
          // The reach is compared with d² directly here, not through the truncated q of the
          // whole-grid reference.
          if (static_cast<double>(i * i + j * j) * pitch * pitch > dSquared) continue;
          // Without obscure, the offset stays inside the painted area and unpainted nodes keep
          // their height.
          if (!obscure && (source.attributes[k] & 1) == 0) continue;
          const float c = s + BallHeight(d, std::abs(i), std::abs(j), pitch, normal);
          // The target is read from the growing result, so a later source competes with what
          // earlier ones wrote. The comparison is strict: a candidate equal to the present height
          // changes nothing and leaves the node's attribute and line alone.
          const bool takes = raise ? !(t.heights[k] > top) && c > t.heights[k] : !(t.heights[k] < top) && t.heights[k] > c;
          if (!takes) continue;
          t.heights[k] = c;
          t.attributes[k] = 0;
          t.lines[k] = 0;
          // Only a raise moves the top; after a lowering it keeps its old value.
          if (raise) t.top = std::max(t.top, static_cast<double>(c));
        }
    }
  return t;
}

TEST_F(WorkOffsetFootprint, PitchOneDistanceTwoAndHalf) {
  MakeShapedWork(10, 10, [](int, int) { return 0.0; });
  g_offsetDistance = 2.5f;
  ASSERT_EQ(BuildOffsetFootprint(), 1);
  EXPECT_EQ(g_offsetRadiusCells, 2);
  EXPECT_EQ(g_footprintSize, 3);
  // With q = trunc(6.25) = 6, the half-widths for rows 0, 1 and 2 are the whole parts of sqrt(6),
  // sqrt(5) and sqrt(2): 2, 2 and 1. The left side mirrors them.
  EXPECT_EQ(std::vector<int32_t>(g_footprintRight, g_footprintRight + 3), (std::vector<int32_t>{2, 2, 1}));
  EXPECT_EQ(std::vector<int32_t>(g_footprintLeft, g_footprintLeft + 3), (std::vector<int32_t>{-2, -2, -1}));
  EXPECT_FLOAT_EQ(g_footprintBallHeights[1 * 3 + 1], static_cast<float>(2.5 * std::sqrt(1.0 - 2.0 / 6.25)));
  EXPECT_FLOAT_EQ(g_footprintBallHeights[0], 2.5f);
  // Cell (2, 2) has a reach of 8, beyond 6.25, but the square table still has an entry for it.
  EXPECT_EQ(g_footprintBallHeights[2 * 3 + 2], 0.0f);  // outside the sphere
  g_offsetDirection = OFFSET_DIRECTION_HORIZON;
  ASSERT_EQ(BuildOffsetFootprint(), 1);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(g_footprintBallHeights[k], 0.0f);
}

// The f32 square of d can put q = trunc(d² / p²) below R² (the square root
// of a negative) or at (R + 1)² (a half-width past R): every such d still
// gives half-widths in 0..R and sphere heights that are numbers.
TEST_F(WorkOffsetFootprint, FloatSquareNearMultiplesOfThePitchStaysInsideTheTable) {
  // The largest distance is about 30, or 300 cells. With 400 columns the limit set by the grid
  // size stays out of play.
  MakeShapedWork(400, 2, [](int, int) { return 0.0; }, 0.1);
  // Counts the distances at which the plain rule would fail, not failed checks.
  int failures = 0;
  for (int k = 1; k <= 300; ++k) {
    float d = static_cast<float>(k * 0.1);
    // Eight steps down and then sixteen tries upwards cover the f32 values from 8 below the
    // multiple of the pitch to 7 above it.
    for (int n = 0; n < 8; ++n) d = std::nextafter(d, 0.0f);
    for (int n = 0; n < 16; ++n, d = std::nextafter(d, 1000.0f)) {
      const int64_t r = static_cast<int64_t>(static_cast<double>(d) / 0.1);
      const double q = std::trunc(static_cast<double>(d * d) / (0.1 * 0.1));
      // Distances for which the plain rule works are skipped, so a footprint is built only for the
      // awkward ones.
      if (q >= static_cast<double>(r * r) && std::sqrt(q) < static_cast<double>(r + 1)) continue;
      ++failures;
      g_offsetDistance = d;
      ASSERT_EQ(BuildOffsetFootprint(), 1);
      ASSERT_EQ(g_offsetRadiusCells, r);
      for (int i = 0; i < g_footprintSize; ++i) {
        ASSERT_GE(g_footprintRight[i], 0) << d;
        ASSERT_LE(g_footprintRight[i], r) << d;
      }
      for (int64_t c = 0; c < int64_t{g_footprintSize} * g_footprintSize; ++c)
        ASSERT_FALSE(std::isnan(g_footprintBallHeights[c])) << d;
    }
  }
  // Without a single awkward distance the loop would have checked nothing and still passed.
  EXPECT_GT(failures, 0) << "no distance where the unclamped rule fails";
}

TEST_F(WorkOffsetFootprint, HugeDistanceIsLimitedToTheGrid) {
  MakeShapedWork(6, 4, [](int, int) { return 1.0; });
  g_offsetDistance = 1.0e30f;
  ASSERT_EQ(BuildOffsetFootprint(), 1);
  // The f32 square of 1e30 overflows to infinity, so the radius has to come from the grid: the
  // longer side has 6 nodes, and no two are more than 5 cells apart.
  EXPECT_EQ(g_offsetRadiusCells, 5);
  for (int i = 0; i < g_footprintSize; ++i) EXPECT_LE(g_footprintRight[i], 5);
}

TEST_F(WorkOffsetFootprint, ZeroDistanceChangesNothing) {
  MakeRandomWork(20, 15, 0.5, 7, false);
  const Layers before = Current();
  for (int32_t direction : {OFFSET_DIRECTION_NORMAL, OFFSET_DIRECTION_HORIZON}) {
    g_offsetDirection = direction;
    EXPECT_EQ(RunOffset(false, 0.0f), before);
    EXPECT_EQ(RunOffset(true, 0.0f), before);
    g_offsetDistance = 0.0f;
    ASSERT_EQ(BuildOffsetFootprint(), 1);
    // The centre of a zero sphere would be 0 / 0 by the plain formula; the table must hold 0
    // instead.
    EXPECT_EQ(g_footprintBallHeights[0], 0.0f);
    FreeOffsetFootprint();
  }
}

TEST_F(WorkOffsetFootprint, NoMemoryStartsNoWorkerAndSaysSo) {
  MakeRandomWork(10, 10, 1.0, 3, false);
  const Layers before = Current();
  g_allocationLog.failing = "g_footprintBallHeights";
  g_workAllocationHook = CountingAllocationHook;
  const Layers source = Current();
  EXPECT_EQ(StartOffsetThreads(source.heights.data(), 2.0f, g_workHeights), 0);
  EXPECT_EQ(PollOffsetWorkers(), 0);
  FreeOffsetFootprint();
  EXPECT_EQ(Current(), before);
  const auto records = platform::headless::ModalRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "Memory over!");
  EXPECT_EQ(records[0].caption, "Offset");
  EXPECT_NE(records[0].flags & platform::BoxTopMost, 0u);
  // Unattended: no box, the step fails.
  platform::headless::ClearRecords();
  // The exit status and the box records are cleared first, so that what is checked below comes
  // from the unattended run alone.
  ResetExitStatus();
  g_batchOffsetMode = 1;
  EXPECT_EQ(StartOffsetThreads(source.heights.data(), 2.0f, g_workHeights), 0);
  g_batchOffsetMode = 0;
  EXPECT_TRUE(platform::headless::ModalRecords().empty());
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  ResetExitStatus();
}

TEST_F(WorkOffsetFootprint, RefusedWhileTheKernelPoolRuns) {
  MakeRandomWork(10, 10, 1.0, 3, false);
  const Layers before = Current();
  // A band count other than 0 stands for running cut workers; the start has to be refused before
  // it touches the heights.
  g_cutBandCount = 2;
  EXPECT_EQ(StartOffsetThreads(before.heights.data(), 2.0f, g_workHeights), 0);
  g_cutBandCount = 0;
  EXPECT_EQ(Current(), before);
}

struct WholeGridCase {
  int32_t direction;
  float d;
};

TEST_F(WorkOffsetWholeGrid, EqualsTheBruteForceReference) {
  // The reference gets normal = false for the Z axis case as well, so that direction is expected
  // to use the same disc as the horizon offset, without sphere heights.
  for (const WholeGridCase c : {WholeGridCase{OFFSET_DIRECTION_NORMAL, 0.7f}, {OFFSET_DIRECTION_NORMAL, -0.7f},
                                {OFFSET_DIRECTION_HORIZON, 0.7f}, {OFFSET_DIRECTION_HORIZON, -0.7f},
                                {OFFSET_DIRECTION_Z_AXIS, 0.55f}}) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " d " << c.d);
    MakeRandomWork(23, 17, 0.25, 11, true);
    g_offsetDirection = c.direction;
    const Layers source = Current();
    std::vector<float> target = source.heights;
    // The random heights lie in 0..4, so 42 can't arise from an offset and marks exactly the nodes
    // that were left alone.
    for (float& h : target)
      if (h <= -100000.0f) h = 42.0f;  // a no-data source keeps whatever its target holds
    // The reference takes the target by value and so works on its own copy; the workers write to
    // this one.
    const std::vector<float> expected =
        BruteForceOffset(source.heights, target, c.d, c.direction == OFFSET_DIRECTION_NORMAL);
    ASSERT_EQ(StartOffsetThreads(source.heights.data(), c.d, target.data()), 1);
    WaitForOffset();
    EXPECT_EQ(target, expected);
    // Makes sure the random work really held nodes without data.
    EXPECT_NE(std::count(target.begin(), target.end(), 42.0f), 0);
  }
}

TEST_F(WorkOffsetWholeGrid, HorizonOfOneRaisedNodeIsTheDiscOfTheHalfWidths) {
  MakeShapedWork(11, 11, [](int ix, int iy) { return ix == 5 && iy == 5 ? 3.0 : 0.0; });
  g_offsetDirection = OFFSET_DIRECTION_HORIZON;
  RunOffset(false, 2.5f);
  for (int iy = 0; iy < 11; ++iy)
    for (int ix = 0; ix < 11; ++ix) {
      const int i = std::abs(iy - 5), j = std::abs(ix - 5);
      // Distance 2.5 at pitch 1 gives half-widths of 2, 2 and 1, so 21 nodes are raised: five rows
      // of 5, 5, 5, 3 and 3. No sphere height is added, so all of them stand at 3.0.
      const bool inDisc = i <= 2 && j <= (i == 2 ? 1 : 2);
      EXPECT_EQ(g_workHeights[iy * 11 + ix], inDisc ? 3.0f : 0.0f) << ix << ", " << iy;
    }
}

// A raise of the work's own heights lifts its top and makes it shaped; an
// offset into another grid (the difference painting's copy) leaves the work.
TEST_F(WorkOffsetWholeGrid, RaisingTheWorkLiftsItsTop) {
  MakeRandomWork(15, 12, 0.5, 41, false);
  // Starts at 1 so that the change to 2 made by a raise can be seen.
  g_workState = 1;
  const Layers source = Current();
  std::vector<float> copy = source.heights;
  ASSERT_EQ(StartOffsetThreads(source.heights.data(), 0.75f, copy.data()), 1);
  WaitForOffset();
  EXPECT_EQ(g_workGridMax[2], source.top);
  EXPECT_EQ(g_workState, 1u);
  const Layers raised = RunOffset(false, 0.75f);
  EXPECT_EQ(raised.top, static_cast<double>(*std::max_element(raised.heights.begin(), raised.heights.end())));
  // The sum is formed in f32, as the heights are; a sum in double could differ in the last digits.
  EXPECT_EQ(raised.top, static_cast<double>(static_cast<float>(source.top) + 0.75f));
  EXPECT_EQ(g_workState, 2u);
  RunOffset(false, -0.75f);
  EXPECT_EQ(g_workGridMax[2], raised.top);  // a shrink never lowers the top
}

struct PaintedCase {
  int32_t direction;
  float offsetValue;
  bool obscure;
};

TEST_F(WorkOffsetPainted, EqualsTheOneThreadScatterInRowOrder) {
  for (const PaintedCase c : {PaintedCase{OFFSET_DIRECTION_NORMAL, 0.8f, false}, {OFFSET_DIRECTION_NORMAL, 0.8f, true},
                              {OFFSET_DIRECTION_NORMAL, -0.8f, false}, {OFFSET_DIRECTION_HORIZON, 0.8f, true},
                              {OFFSET_DIRECTION_HORIZON, -0.8f, true}}) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " value " << c.offsetValue << " obscure "
                                    << c.obscure);
    // No nodes without data here, because ScatterOffset has no rule for them.
    MakeRandomWork(19, 23, 0.25, 5, false);
    // Set to a value other than 0 so that the reset by the painted offset is visible.
    g_paintMarkState = 2;
    g_offsetDirection = c.direction;
    g_offsetObscureBoundary = c.obscure;
    g_offsetValue = c.offsetValue;
    const Layers source = Current();
    const Layers expected = ScatterOffset(source, c.offsetValue, c.obscure, c.direction == OFFSET_DIRECTION_NORMAL);
    const Layers result = RunOffset(true, c.offsetValue);
    EXPECT_EQ(result, expected);
    EXPECT_EQ(g_paintMarkState, 0);
    double highest = -1e30;
    int changed = 0;
    // A second check that needs no reference: it looks only at what changed between the source and
    // the result.
    for (uint64_t i = 0; i < g_workCellCount; ++i) {
      if (!c.obscure && (source.attributes[i] & 1) == 0) {
        EXPECT_EQ(result.heights[i], source.heights[i]);
      }
      if (result.heights[i] == source.heights[i]) continue;
      ++changed;
      EXPECT_EQ(result.attributes[i], 0);
      EXPECT_EQ(result.lines[i], 0);
      highest = std::max(highest, static_cast<double>(result.heights[i]));
    }
    EXPECT_GT(changed, 0);
    if (c.offsetValue > 0.0f) {
      EXPECT_EQ(result.top, std::max(source.top, highest));
    }
  }
}

// The painted raise follows g_offsetValue's sign, not the distance's.
TEST_F(WorkOffsetPainted, RaisesOrLowersBySignOfTheOffsetValue) {
  MakeShapedWork(9, 9, [](int ix, int iy) { return ix == 4 && iy == 4 ? 2.0 : 1.0; });
  std::fill_n(g_workAttributes, 81, 0);
  g_workAttributes[4 * 9 + 4] = PENKI_MARK;
  g_offsetObscureBoundary = 1;
  const Layers before = Current();
  g_offsetValue = -1.0f;
  // The raised node offers 3.5 to itself and about 3.12 or 2.5 to its neighbours at 1.0. Each lies
  // above its target, so a lowering takes none of them.
  EXPECT_EQ(RunOffset(true, 1.5f), before);  // lowering: every candidate lies above its target
  g_offsetValue = 1.0f;
  EXPECT_EQ(RunOffset(true, 1.5f).heights[4 * 9 + 4], 3.5f);
}

TEST_F(WorkOffsetThreads, AnyThreadCountGivesTheSameBits) {
  for (const bool painted : {false, true}) {
    SCOPED_TRACE(painted ? "painted" : "whole grid");
    g_offsetObscureBoundary = 1;
    g_offsetValue = 1.1f;
    std::vector<Layers> results;
    // 40 workers are more than the 29 rows, so a split with fewer rows than workers is covered
    // too.
    for (const int32_t threads : {1, 2, 7, 40}) {
      UseThreads(threads);
      // The same seed rebuilds the same work before each run, because RunOffset overwrites it.
      MakeRandomWork(31, 29, 0.25, 17, false);
      results.push_back(RunOffset(painted, 1.1f));
    }
    for (size_t k = 1; k < results.size(); ++k) EXPECT_TRUE(results[k] == results[0]) << "run " << k;
  }
}

TEST_F(WorkOffsetThreads, InjectedStartFailuresRunTheirBandsOnTheCaller) {
  UseThreads(1);
  MakeRandomWork(30, 30, 0.25, 23, false);
  const Layers start = Current();
  const Layers oneThread = RunOffset(true, 0.9f);
  // The one-thread run changed the work in place; the second run has to start from the same layers
  // to be comparable.
  Restore(start);
  UseThreads(5);
  // Two of the five starts fail, yet every band must still be done and give the one-thread result.
  platform::FailNextThreadStarts(2);
  ResetExitStatus();
  EXPECT_EQ(RunOffset(true, 0.9f), oneThread);
  EXPECT_EQ(PollOffsetWorkers(), 0);
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_CLEAN);  // a note in the log, not a failure
}

TEST_F(WorkOffsetThreads, ProgressCountsEveryNodeOnce) {
  g_progressBar = 1;
  MakeRandomWork(37, 41, 0.5, 29, true);
  for (const bool painted : {false, true}) {
    // The painted run works on what the first run left, which doesn't matter here: the count
    // depends on the number of nodes, 37 * 41 = 1517, including those without data or paint.
    g_progressRecorded = 0;
    RunOffset(painted, 1.2f);
    EXPECT_EQ(g_progressRecorded.load(), 37 * 41);
  }
}

TEST_F(WorkOffsetThreads, StopEndsEveryWorkerAndTheJoinsReturn) {
  UseThreads(4);
  // A distance of 2.0 at pitch 0.05 reaches 40 cells, so each of the 90000 nodes has a disc of
  // about 5000 cells. That is enough work for the stop to come while workers are still busy.
  MakeRandomWork(300, 300, 0.05, 31, false);
  const Layers source = Current();
  ASSERT_EQ(StartOffsetThreads(source.heights.data(), 2.0f, g_workHeights), 1);
  StopOffsetWorkers();
  EXPECT_EQ(PollOffsetWorkers(), 0);
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_NE(g_threadStates[k], platform::kThreadStillActive);
    EXPECT_EQ(g_backgroundWorkers[k], nullptr);
  }
  // The workers read the footprint, so it is freed only once all of them have ended.
  FreeOffsetFootprint();
}

// The layers are never released under a running worker.
TEST_F(WorkOffsetThreads, FreeingTheWorkStopsTheWorkersFirst) {
  UseThreads(4);
  MakeRandomWork(300, 300, 0.05, 43, false);
  // The workers write straight into the work's own heights, so FreeWorkGrid must end them before
  // it releases the layer.
  ASSERT_EQ(StartOffsetThreads(g_workHeightsB, 2.0f, g_workHeights), 1);
  FreeWorkGrid();
  // There is no wait before this poll: no worker may be left when FreeWorkGrid returns.
  EXPECT_EQ(PollOffsetWorkers(), 0);
  for (int32_t k = 0; k < 4; ++k) EXPECT_NE(g_threadStates[k], platform::kThreadStillActive);
  FreeOffsetFootprint();
}

TEST_F(WorkOffsetThreads, RunningWorkersAreListedForTheWindowsDestruction) {
  UseThreads(3);
  MakeRandomWork(200, 200, 0.05, 37, false);
  const Layers source = Current();
  ASSERT_EQ(StartOffsetThreads(source.heights.data(), 1.0f, g_workHeights), 1);
  for (int32_t k = 0; k < 3; ++k) {
    // A worker may already have ended by now, so only those still marked as active have to be
    // listed. The list holds the address of the handle's slot, not the handle.
    if (g_threadStates[k] == platform::kThreadStillActive) {
      EXPECT_EQ(g_backgroundWorkers[k], &g_threadHandles[k]);
    }
  }
  WaitForOffset();
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(g_backgroundWorkers[k], nullptr);
}

}  // namespace
