// The work painter on synthetic shaped works of 500 x 500 and 2000 x 2000
// nodes fitted into a 1920 x 1080 back buffer at A 315, B 45 with
// perspective: the node projection, the full shaded render at step 1 and at
// the optimised step (beside it the same render drawn one polygon per quad,
// the plain way, the same render on the calling thread alone, without the
// workers that prepare and batch its lines, and the same render with every polygon
// through the canvas's general scanline fill instead of its convex fill, as
// ratios), and the region redraw after one cut step of a 10 mm tool stamp
// with its ratio to a full render.
//
// Run: build/bin/bench_work_painter
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/main_window.h"
#include "platform/threads.h"
#include "tests/view/synthetic_work.h"
#include "view/quad_traversal.h"
#include "view/region_redraw.h"

namespace {

int32_t g_preparedNx = 0;  // the work set up now (0: none)

// Sets up the work of nx x nx nodes over 100 mm at the display step
// (0: every node, 1: the optimised step) unless it is already there.
void PrepareWork(int32_t nx, int32_t optimise) {
  if (g_preparedNx != nx) {
    TearDownSyntheticView();
    ResetViewSettings();
    SetUpSyntheticView(1920, 1080);
    const double pitch = 100.0 / (nx - 1);
    if (!MakeSyntheticWork(nx, nx, pitch, [nx](int32_t ix, int32_t iy) { return SyntheticHeight(ix, iy, nx, nx); })) {
      std::fprintf(stderr, "cannot allocate %d x %d nodes\n", nx, nx);
      std::abort();
    }
    FitSyntheticView(315.0f, 45.0f);
    g_preparedNx = nx;
  }
  SetDisplayStep(optimise);
  ProjectWorkGrid();
}

// The quads of the visible range and the polygons one render fills.
void CountDrawn(int64_t* quads, int64_t* polygons) {
  *quads = 0;
  ForEachVisibleQuad([&](const QuadVisit&) { ++*quads; });
  platform::StartRecording(g_backBufferDc, false);
  RenderSyntheticWork();
  *polygons = 0;
  for (const platform::CanvasCall& call : platform::StopRecording(g_backBufferDc)) {
    if (call.op == platform::CanvasOp::Polygon) *polygons += 1;
    if (call.op == platform::CanvasOp::PolyPolygon) *polygons += static_cast<int64_t>(call.counts.size());
  }
}

// The same picture drawn one polygon per quad, as the region redraw draws.
void RenderPerQuad() {
  platform::SelectClipRegion(g_backBufferDc, nullptr);
  platform::FillRect(g_backBufferDc, g_viewRect, g_backgroundBrush);
  platform::SelectClipRegion(g_backBufferDc, g_viewClipRgn);
  ForEachVisibleQuad([](const QuadVisit& q) {
    DrawGridQuad(g_backBufferDc, q.ix, q.ix + q.dx, q.dx, q.iy, q.iy + q.dy, q.dy);
  });
  platform::SelectClipRegion(g_backBufferDc, nullptr);
}

template <typename F>
double MillisecondsOf(F work, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) work();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / repeats;
}

void BM_ProjectWorkGrid(benchmark::State& state) {
  PrepareWork(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) ProjectWorkGrid();
  state.counters["step"] = g_displayStep;
  state.counters["nodes/s"] = benchmark::Counter(
      static_cast<double>(g_view.displayedColumns) * g_view.displayedRows, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RenderWorkShaded(benchmark::State& state) {
  PrepareWork(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) RenderSyntheticWork();
  int64_t quads, polygons;
  CountDrawn(&quads, &polygons);
  const double batched = MillisecondsOf(RenderSyntheticWork, 3);
  const double plain = MillisecondsOf(RenderPerQuad, 3);
  const double alone = MillisecondsOf(
      [] {
        platform::FailNextThreadStarts(1);
        RenderSyntheticWork();
      },
      3);
  platform::FailNextThreadStarts(0);
  platform::SetConvexFill(g_backBufferDc, false);
  const double general = MillisecondsOf(RenderSyntheticWork, 3);
  platform::SetConvexFill(g_backBufferDc, true);
  state.counters["step"] = g_displayStep;
  state.counters["quads"] = static_cast<double>(quads);
  state.counters["polygons"] = static_cast<double>(polygons);
  state.counters["ms/render"] = batched;
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(g_workCellCount),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  state.counters["plain_ms"] = plain;
  state.counters["plain/batched"] = plain / batched;
  state.counters["one_thread_ms"] = alone;
  state.counters["one_thread/worker"] = alone / batched;
  state.counters["general_fill_ms"] = general;
  state.counters["general/convex"] = general / batched;
}

void BM_RedrawWorkRegion(benchmark::State& state) {
  g_preparedNx = 0;  // an uncut work for every run
  PrepareWork(static_cast<int32_t>(state.range(0)), 0);
  RenderSyntheticWork();
  CutSyntheticStamp(50.0, 50.0, 5.0, 12.0f);  // a 10 mm tool at the middle
  for (auto _ : state) RedrawWorkRegion(g_backBufferDc, 1);
  const double region = MillisecondsOf([] { RedrawWorkRegion(g_backBufferDc, 1); }, 5);
  const double full = MillisecondsOf(RenderSyntheticWork, 3);
  state.counters["us/redraw"] = region * 1000.0;
  state.counters["full_ms"] = full;
  state.counters["redraw/full"] = region / full;
  state.counters["dirty_w"] = g_dirtyMaxX - g_dirtyMinX + 1;
  state.counters["dirty_h"] = g_dirtyMaxY - g_dirtyMinY + 1;
}

BENCHMARK(BM_ProjectWorkGrid)->ArgsProduct({{500, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWorkShaded)->ArgsProduct({{500, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWorkRegion)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
