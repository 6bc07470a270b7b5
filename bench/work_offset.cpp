// The offset workers on a synthetic shaped work of 2000 x 2000 nodes at
// pitch 0.05 (bumps and noise): +0.5 mm Normal, -0.5 mm Horizon (R = 10) and
// a painted +0.5 mm Normal offset from about a quarter of the nodes, each at
// 1 and at 8 threads, and beside them the plain way (every neighbour within
// R tested directly, no table, no pruning, 1 thread). Prints wall time and
// grid nodes per second per case, with the processor time of the whole
// process (all threads), then the 8-thread ratios and the processor count.
// Equal processor times at 1 and 8 threads show that the bands add no work
// of their own; a wall-time ratio below that of the processor times means
// the threads did not get processors of their own.
//
// Run: build/bin/bench_work_offset
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/settings.h"
#include "config/thread_buffers.h"
#include "platform/threads.h"
#include "work/offset_workers.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t N = 2000;
constexpr double PITCH = 0.05;
constexpr float DISTANCE = 0.5f;

std::vector<float> g_source;
std::vector<uint8_t> g_sourceAttributes;
std::map<std::string, double> g_seconds;
double g_processorSeconds = 0.0;  // of the last case, every thread of the process

void PrepareWork() {
  if (!g_source.empty()) return;
  g_workNx = g_workNy = N;
  g_workPitch = PITCH;
  UpdateDerivedWorkGeometry();
  if (AllocateWorkGrid(1) != 1) {
    std::fprintf(stderr, "cannot allocate %d x %d nodes\n", N, N);
    std::abort();
  }
  g_workState = 2;
  std::mt19937 random(1);
  std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
  g_source.resize(g_workCellCount);
  g_sourceAttributes.resize(g_workCellCount);
  for (int32_t iy = 0; iy < N; ++iy)
    for (int32_t ix = 0; ix < N; ++ix) {
      const double x = ix * PITCH, y = iy * PITCH;
      const double hill = std::exp(-((x - 50) * (x - 50) + (y - 40) * (y - 40)) / 200.0);
      const double bumps = 3.0 * std::sin(x * 0.25) * std::cos(y * 0.2) + 2.0 * hill;
      const size_t i = static_cast<size_t>(iy) * N + ix;
      g_source[i] = static_cast<float>(10.0 + bumps) + noise(random);
      // The painted quarter: every other 100-node square in X and in Y, so
      // that every band of rows holds some of it.
      g_sourceAttributes[i] = (ix / 100) % 2 == 0 && (iy / 100) % 2 == 0 ? PENKI_MARK : 0;
    }
}

enum class Kind { Normal, Horizon, Painted };

double RunOnce(Kind kind, int32_t threads) {
  std::copy(g_source.begin(), g_source.end(), g_workHeights);
  std::copy(g_sourceAttributes.begin(), g_sourceAttributes.end(), g_workAttributes);
  g_multiThread = threads;
  AllocateThreadBuffers();
  g_offsetDirection = kind == Kind::Horizon ? OFFSET_DIRECTION_HORIZON : OFFSET_DIRECTION_NORMAL;
  g_offsetObscureBoundary = 0;
  g_offsetValue = kind == Kind::Horizon ? -DISTANCE : DISTANCE;
  const std::clock_t processorStart = std::clock();
  const auto start = std::chrono::steady_clock::now();
  if (kind == Kind::Painted) {
    StartPaintedOffsetThreads(g_source.data(), g_sourceAttributes.data(), g_offsetValue, g_workHeights,
                              g_workAttributes);
  } else {
    StartOffsetThreads(g_source.data(), g_offsetValue, g_workHeights);
  }
  while (PollOffsetWorkers() > 0) platform::SleepThreadMs(1);
  const auto end = std::chrono::steady_clock::now();
  g_processorSeconds = static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
  FreeOffsetFootprint();
  return std::chrono::duration<double>(end - start).count();
}

// The plain way: every neighbour within R with i² + j² <= q, the sphere
// height computed on the spot.
double RunPlain() {
  const float d = DISTANCE;
  const double dSquared = static_cast<double>(d * d);
  const int32_t r = static_cast<int32_t>(d / PITCH);
  const double q = std::trunc(dSquared / (PITCH * PITCH));
  const std::clock_t processorStart = std::clock();
  const auto start = std::chrono::steady_clock::now();
  for (int32_t iy = 0; iy < N; ++iy)
    for (int32_t ix = 0; ix < N; ++ix) {
      float best = g_source[static_cast<size_t>(iy) * N + ix] + d;
      for (int32_t y = std::max(iy - r, 0); y <= std::min(iy + r, N - 1); ++y)
        for (int32_t x = std::max(ix - r, 0); x <= std::min(ix + r, N - 1); ++x) {
          const double reach = static_cast<double>((y - iy) * (y - iy) + (x - ix) * (x - ix));
          if (reach > q) continue;
          const double fraction = reach * PITCH * PITCH / dSquared;
          const float ball = fraction <= 1.0 ? static_cast<float>(d * std::sqrt(1.0 - fraction)) : 0.0f;
          best = std::max(best, g_source[static_cast<size_t>(y) * N + x] + ball);
        }
      g_workHeights[static_cast<size_t>(iy) * N + ix] = best;
    }
  const auto end = std::chrono::steady_clock::now();
  g_processorSeconds = static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
  benchmark::DoNotOptimize(g_workHeights[N]);
  return std::chrono::duration<double>(end - start).count();
}

void Report(benchmark::State& state, const std::string& name, double seconds) {
  state.SetIterationTime(seconds);
  state.counters["nodes_per_s"] = static_cast<double>(g_workCellCount) / seconds;
  state.counters["processor_s"] = g_processorSeconds;
  g_seconds[name] = seconds;
}

void BM_Offset(benchmark::State& state, Kind kind, const char* name) {
  PrepareWork();
  const int32_t threads = static_cast<int32_t>(state.range(0));
  for (auto _ : state) Report(state, std::string(name) + "/" + std::to_string(threads), RunOnce(kind, threads));
}

void BM_PlainNormal(benchmark::State& state) {
  PrepareWork();
  for (auto _ : state) Report(state, "plain", RunPlain());
}

BENCHMARK_CAPTURE(BM_Offset, NormalRaise, Kind::Normal, "normal")->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Offset, HorizonShrink, Kind::Horizon, "horizon")->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Offset, PaintedQuarter, Kind::Painted, "painted")->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainNormal)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("processors: %u\n", std::thread::hardware_concurrency());
  for (const char* kind : {"normal", "horizon", "painted"}) {
    const auto one = g_seconds.find(std::string(kind) + "/1"), eight = g_seconds.find(std::string(kind) + "/8");
    if (one != g_seconds.end() && eight != g_seconds.end())
      std::printf("%s: 8 threads %.2f times as fast as 1\n", kind, one->second / eight->second);
  }
  const auto plain = g_seconds.find("plain"), normal = g_seconds.find("normal/1");
  if (plain != g_seconds.end() && normal != g_seconds.end())
    std::printf("normal, 1 thread: %.2f times as fast as the plain way\n", plain->second / normal->second);
  benchmark::Shutdown();
  ResetOffsetWorkers();
  FreeThreadBuffers();
  FreeWorkGrid();
  return 0;
}
