// The node under the cursor (UpdateCellUnderMouse) on the synthetic shaped
// work of 2000 x 2000 nodes over 100 mm, fitted into a 1920 x 1080 view at
// A 315, B 45 with perspective, at every node (step 1) and at the optimised
// display step: the cursor over the nearest quad, which the front-to-back
// search finds first, and over the farthest one, which it finds last.
// Prints microseconds per look-up (the time column).
//
// Run: build/bin/bench_view_pick
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "config/main_window_objects.h"
#include "platform/headless/headless.h"
#include "tests/view/synthetic_work.h"
#include "view/picking.h"
#include "view/quad_traversal.h"

namespace {

constexpr int32_t kNodes = 2000;
int32_t g_preparedStep = -1;  // the display step set up now (-1: none)

intptr_t PlainWindowProc(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return platform::DefaultWindowProc(w, m, wp, lp);
}

void PrepareWork(int32_t optimise) {
  if (g_preparedStep < 0) {
    platform::headless::Options options;
    options.desktop = {4000, 3000};
    platform::headless::Install(options);
    g_mainWindow = platform::CreateFrameWindow({}, PlainWindowProc);
    platform::ShowWindow(g_mainWindow, platform::ShowCommand::Normal);
    ResetViewSettings();
    SetUpSyntheticView(1920, 1080);
    const double pitch = 100.0 / (kNodes - 1);
    if (!MakeSyntheticWork(kNodes, kNodes, pitch,
                           [](int32_t ix, int32_t iy) { return SyntheticHeight(ix, iy, kNodes, kNodes); })) {
      std::fprintf(stderr, "cannot allocate %d x %d nodes\n", kNodes, kNodes);
      std::abort();
    }
    FitSyntheticView(315.0f, 45.0f);
  }
  SetDisplayStep(optimise);
  ProjectWorkGrid();
  g_preparedStep = g_displayStep;
}

// The centre of the screen box of the first (front) or last (back) quad of
// the front-to-back walk.
platform::Point QuadCentre(bool front) {
  const VisibleQuadRange r = VisibleQuads(true);
  platform::Point c[4];
  QuadCorners(MakeQuadVisit(front ? r.i0 : r.i1, front ? r.j0 : r.j1), c);
  return {(c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4};
}

void BM_UpdateCellUnderMouse(benchmark::State& state) {
  PrepareWork(static_cast<int32_t>(state.range(0)));
  const platform::Point at = QuadCentre(state.range(1) == 0);
  platform::SetCursorPosition(platform::ClientToScreen(g_mainWindow, at));
  int32_t ix = -1, iy = 0;
  for (auto _ : state) {
    UpdateCellUnderMouse(g_mainWindow, &ix, &iy);
    benchmark::DoNotOptimize(ix);
  }
  if (ix < 0) state.SkipWithError("no node under the cursor");
  state.SetLabel(state.range(1) == 0 ? "nearest" : "farthest");
  state.counters["step"] = g_displayStep;
}

}  // namespace

BENCHMARK(BM_UpdateCellUnderMouse)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
