// The stepped cutting kernel on a raster finishing pass over a curved work:
// ball and flat tools at R/p 5, 20, 50 and 100 (R = 3 mm, the work 18 mm
// square), one stamp per move pitch (the pitch) along rows R/2 apart, the tip
// 0.2 mm below the surface. Reported per pass: tool positions per second and
// grid nodes per second, visited (the stamps' boxes) and cut. Beside each, the
// same stamps done the plain way (every node of the box evaluated, no
// rejection, heights only, one band) and the ratio plain / kernel; then the
// band-count speed-up (k = 2, 4, 8 against 1 band of the pool) beside what k
// threads give on plain arithmetic, and the per-stamp dispatch overhead of an
// empty box; the stamps of the RADIUS ring (Rc 1, its recess 0.8 wide at 0.5)
// and of the KEGAKI scribe (depth 0.1) on the same pass at R/p 20 and 50,
// beside a FLAT stamp of the same diameter, in tool positions per second. Then
// the FAST sweep of four passes at one depth below the lowest point of the
// surface: level raster lines along X, concentric XY half circles, ball lines
// sloping down and up along X, and ball half circles in the ZX plane below
// their centres; for each, moves and changed nodes per second swept by FAST and
// stepped by the kernel at the move pitch (the pitch, a normal run's stamps),
// and the wall-time ratio stepped / FAST with the max and RMS |dh| between the
// two results.
//
// Run: build/bin/bench_cutting_kernel
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/title_status.h"
#include "app/run_state.h"
#include "config/controller_settings.h"
#include "config/settings.h"
#include "config/thread_buffers.h"
#include "config/tool_records.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_results.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/fast_sweep.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

constexpr double RADIUS = 3.0;
constexpr double EXTENT = 18.0;

double Surface(double x, double y) { return 50.0 + 4.0 * std::sin(x * 0.15) * std::cos(y * 0.11) + 0.05 * y; }

struct Work {
  int32_t nx = 0;
  double pitch = 0.0;
  std::vector<float> fresh;
  std::vector<float> heights;
  std::vector<uint8_t> attributes;
  std::vector<int32_t> lines;
  std::vector<double> coords;
  std::vector<double> path;  // x, y, z per position
  int64_t visited = 0;       // box nodes of one pass
  int64_t cut = 0;           // node cuts of one pass
};

Work g_work;
int32_t g_workKind = -1;
double g_workRatio = 0.0;

void MakeTool(int32_t kind, double pitch) {
  ToolDefinition& tool = g_toolDefinitions[1];
  tool = ToolDefinition{};
  tool.present = 1;
  tool.kind = kind;
  tool.dims[0] = static_cast<float>(2 * RADIUS);
  tool.dims[1] = kind == TOOL_KIND_BALL ? static_cast<float>(RADIUS) : 0.0f;
  if (kind == TOOL_KIND_RADIUS) {
    tool.dims[1] = 1.0f;
    tool.dims[2] = 0.8f;
    tool.dims[3] = 0.5f;
  }
  if (kind == TOOL_KIND_KEGAKI) tool.dims[7] = 0.1f;
  g_activeToolNo = 1;
  g_workPitch = pitch;
  SetCurrentTool(1, 0, pitch);
}

// The plain stamp: every node of the box, no rejection, heights only.
int64_t PlainStamp(const double tip[3], int64_t* visited) {
  const double centre[2] = {tip[0], tip[1]};
  int32_t x0, x1, y0, y1;
  if (!ComputeFootprintCellBox(centre, g_toolCutRadius, g_work.pitch, g_work.nx, g_work.nx, 0, 0, 0, &x0, &x1, &y0, &y1))
    return 0;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, g_work.nx - 1);
  y1 = std::min(y1, g_work.nx - 1);
  const double cornerZ = tip[2] + g_toolCornerCentreZ;
  int64_t cut = 0;
  for (int32_t iy = y0; iy <= y1; ++iy) {
    const double dy = tip[1] - g_work.coords[iy];
    for (int32_t ix = x0; ix <= x1; ++ix) {
      const double dx = tip[0] - g_work.coords[ix];
      const double r2 = dx * dx + dy * dy;
      if (!InsideZone(r2, g_toolCutRadiusSq)) continue;
      float& h = g_work.heights[static_cast<size_t>(iy) * g_work.nx + ix];
      const float e = GetToolSurfaceZFromR2(tip[2], cornerZ, r2);
      if (e < h) {
        h = e;
        ++cut;
      }
    }
  }
  if (visited != nullptr) *visited += static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
  return cut;
}

// The work, the tool and the raster path for a tool kind and R/p.
void Prepare(int32_t kind, double ratio) {
  if (g_workKind == kind && g_workRatio == ratio) return;
  Work& w = g_work;
  w.pitch = RADIUS / ratio;
  w.nx = static_cast<int32_t>(std::lround(EXTENT / w.pitch)) + 1;
  const size_t cells = static_cast<size_t>(w.nx) * w.nx;
  w.coords.resize(w.nx);
  for (int32_t i = 0; i < w.nx; ++i) w.coords[i] = i * w.pitch;
  w.fresh.resize(cells);
  for (int32_t iy = 0; iy < w.nx; ++iy)
    for (int32_t ix = 0; ix < w.nx; ++ix) w.fresh[static_cast<size_t>(iy) * w.nx + ix] = static_cast<float>(Surface(ix * w.pitch, iy * w.pitch));
  w.attributes.assign(cells, 0);
  w.lines.assign(cells, 0);
  w.path.clear();
  for (double y = RADIUS; y <= EXTENT - RADIUS; y += RADIUS / 2)
    for (double x = 0.0; x <= EXTENT; x += w.pitch) {
      w.path.push_back(x);
      w.path.push_back(y);
      w.path.push_back(Surface(x, y) - 0.2);
    }
  g_workNx = g_workNy = w.nx;
  g_workLastIx = g_workLastIy = w.nx - 1;
  g_workCellCount = cells;
  g_workPitchSquared = w.pitch * w.pitch;
  g_workGridMax[2] = 60.0;
  g_cellCoord = w.coords.data();
  MakeTool(kind, w.pitch);
  // One plain pass for the node counts.
  w.heights = w.fresh;
  w.visited = w.cut = 0;
  for (size_t i = 0; i < w.path.size(); i += 3) w.cut += PlainStamp(&w.path[i], &w.visited);
  g_workKind = kind;
  g_workRatio = ratio;
}

void ResetWork() {
  Work& w = g_work;
  w.heights = w.fresh;
  g_workHeights = w.heights.data();
  g_workAttributes = w.attributes.data();
  g_workLineNumbers = w.lines.data();
  SetCutKernelGrid(w.heights.data(), w.attributes.data(), w.lines.data(), w.nx, w.nx, w.nx - 1, w.nx - 1,
                   w.pitch * w.pitch);
}

// One raster pass through the kernel.
void KernelPass() {
  const Work& w = g_work;
  for (size_t i = 0; i < w.path.size(); i += 3) {
    for (int32_t a = 0; a < 3; ++a) {
      g_previousToolPosition[a] = g_toolPosition[a];
      g_toolPosition[a] = w.path[i + a];
    }
    CutAtToolPosition(g_work.heights.data(), g_work.attributes.data(), g_work.lines.data(), w.nx, w.nx, w.nx - 1,
                      w.nx - 1, w.pitch, w.pitch * w.pitch, 1, 0, g_toolPosition[0] - g_previousToolPosition[0],
                      g_toolPosition[1] - g_previousToolPosition[1], g_toolPosition[2] - g_previousToolPosition[2]);
  }
}

void SetCounters(benchmark::State& state) {
  const double passes = static_cast<double>(state.iterations());
  state.counters["positions/s"] = benchmark::Counter(passes * (g_work.path.size() / 3), benchmark::Counter::kIsRate);
  state.counters["visited/s"] = benchmark::Counter(passes * g_work.visited, benchmark::Counter::kIsRate);
  state.counters["cut/s"] = benchmark::Counter(passes * g_work.cut, benchmark::Counter::kIsRate);
}

void StartPool(int32_t bands) {
  StopCutWorkerPool();
  FreeThreadBuffers();
  g_threadNc = bands;
  g_multiThread = 1;
  AllocateThreadBuffers();
  StartCutWorkerPool();
}

void BM_Kernel(benchmark::State& state) {
  Prepare(static_cast<int32_t>(state.range(0)), static_cast<double>(state.range(1)));
  StartPool(static_cast<int32_t>(state.range(2)));
  for (auto _ : state) {
    state.PauseTiming();
    ResetWork();
    state.ResumeTiming();
    KernelPass();
  }
  SetCounters(state);
  StartPool(0);
}

void BM_Plain(benchmark::State& state) {
  Prepare(static_cast<int32_t>(state.range(0)), static_cast<double>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    ResetWork();
    state.ResumeTiming();
    for (size_t i = 0; i < g_work.path.size(); i += 3) benchmark::DoNotOptimize(PlainStamp(&g_work.path[i], nullptr));
  }
  SetCounters(state);
}

// Stamps whose box has no rows (a tool under half the pitch between nodes):
// the reset, the box and the dispatch to every band alone.
void BM_EmptyBoxDispatch(benchmark::State& state) {
  Prepare(TOOL_KIND_FLAT, 20.0);
  ResetWork();
  StartPool(static_cast<int32_t>(state.range(0)));
  ToolDefinition& tool = g_toolDefinitions[1];
  tool.dims[0] = static_cast<float>(0.3 * g_work.pitch);
  SetCurrentTool(1, 0, g_work.pitch);
  const double p = g_work.pitch;
  g_toolPosition[0] = 10.5 * p;
  g_toolPosition[1] = 10.5 * p;
  g_toolPosition[2] = 40.0;
  for (auto _ : state) {
    CutAtToolPosition(g_work.heights.data(), g_work.attributes.data(), g_work.lines.data(), g_work.nx, g_work.nx,
                      g_work.nx - 1, g_work.nx - 1, p, p * p, 1, 0, 0.0, 0.0, -0.1);
  }
  if (g_cutDone) state.SkipWithError("the empty box cut something");
  StartPool(0);
  g_workKind = -1;  // the tool was changed
}

// One raster pass of a FLAT, RADIUS or KEGAKI stamp at a feed (the scribe
// lowers the work below the unchanged surface before the pass).
void BM_ToolStamp(benchmark::State& state) {
  Prepare(static_cast<int32_t>(state.range(0)), static_cast<double>(state.range(1)));
  StartPool(0);
  g_nc.motionMode = 1;
  g_nc.feed = 500.0;
  g_rapidFeedrate = 999999999.0;
  g_keepBackupLayers = 1;
  for (auto _ : state) {
    state.PauseTiming();
    ResetWork();
    g_workHeightsA = g_work.heights.data();
    g_workHeightsB = g_work.fresh.data();
    state.ResumeTiming();
    KernelPass();
  }
  if (g_work.heights == g_work.fresh) state.SkipWithError("the pass cut nothing");
  state.counters["positions/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (g_work.path.size() / 3), benchmark::Counter::kIsRate);
  g_nc.motionMode = 0;
  g_workHeightsA = g_workHeightsB = nullptr;
}

void KindsAndRatios(benchmark::internal::Benchmark* b, bool withBands) {
  for (int64_t kind : {TOOL_KIND_BALL, TOOL_KIND_FLAT})
    for (int64_t ratio : {5, 20, 50, 100}) {
      if (withBands) {
        b->Args({kind, ratio, 0});
      } else {
        b->Args({kind, ratio});
      }
    }
}

BENCHMARK(BM_Kernel)->Apply([](benchmark::internal::Benchmark* b) { KindsAndRatios(b, true); })
    ->ArgNames({"kind", "R/p", "bands"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Apply([](benchmark::internal::Benchmark* b) { KindsAndRatios(b, false); })
    ->ArgNames({"kind", "R/p"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kernel)->ArgsProduct({{TOOL_KIND_BALL}, {50, 100}, {1, 2, 4, 8}})
    ->ArgNames({"kind", "R/p", "bands"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToolStamp)->ArgsProduct({{TOOL_KIND_FLAT, TOOL_KIND_RADIUS, TOOL_KIND_KEGAKI}, {20, 50}})
    ->ArgNames({"kind", "R/p"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyBoxDispatch)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->ArgName("bands")->UseRealTime();

// What the machine's threads give at all: a fixed amount of plain arithmetic
// (no memory traffic, no waits but the pieces' claims) shared out by k
// threads in pieces of about 0.1 ms. On a machine whose cores are shared with
// others (a virtual machine's processors) k threads do less than k times the
// work of one, and no band count of the kernel can do better than this.
constexpr int32_t kCapacityPieces = 512;

double CapacityPiece(int32_t piece) {
  double a = 1.0 + piece * 1e-9, sum = 0.0;
  for (int32_t i = 0; i < 40000; ++i) {
    sum += std::sqrt(a * i + 1.0);
    a *= 1.0000001;
  }
  return sum;
}

void SumCapacityPieces(std::atomic<int32_t>* next, double* sum) {
  for (int32_t piece = next->fetch_add(1); piece < kCapacityPieces; piece = next->fetch_add(1))
    *sum += CapacityPiece(piece);
}

void BM_ThreadCapacity(benchmark::State& state) {
  const int32_t threads = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    std::atomic<int32_t> next{0};
    std::vector<double> sums(static_cast<size_t>(threads), 0.0);
    std::vector<std::thread> helpers;
    for (int32_t t = 1; t < threads; ++t) helpers.emplace_back(SumCapacityPieces, &next, &sums[t]);
    SumCapacityPieces(&next, &sums[0]);
    for (std::thread& helper : helpers) helper.join();
    benchmark::DoNotOptimize(sums.data());
  }
}
BENCHMARK(BM_ThreadCapacity)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->ArgName("threads")->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// ---- FAST sweeps against the stepped kernel ---------------------------------

constexpr double LEVEL_Z = 45.5;  // below the lowest point of the surface
constexpr double HALF_TURN = 3.14159265358979323846;

bool g_stepMoves = false;  // the passes' moves stamped by the kernel instead of swept

// The passes keep their paths a third of the pitch off the nodes, so no node
// lies exactly on the rim of the swept region (touched by the sweep, missed by
// the stamps between two nodes), and start every move where its uncut start
// cap lies off the grid: the two results differ only in what the stepping
// leaves between its stamps.
double PathOffset() { return g_work.pitch / 3; }

// The stamps of one move (g_nc's end points, motion and arc fields) at every
// move pitch (the grid pitch) along it, from the start on: a line straight,
// an arc along its circle in the plane of g_nc.planeNormalAxis.
void StepMove() {
  const Work& w = g_work;
  const double* from = g_nc.prevMachinePos;
  const double* to = g_nc.machinePos;
  const bool arc = g_nc.motionMode >= 2;
  const int32_t normal = g_nc.planeNormalAxis;
  const int32_t u = normal == 0 ? 1 : 0, v = normal == 2 ? 1 : 2;
  const double* c = g_moveArcCentre;
  const double r = g_nc.arcStartRadius;
  // Counter-clockwise turns from the plane's first axis to its second: Z to
  // X in the ZX plane, against the angle from X to Z used here.
  const bool counterClockwise = g_nc.motionMode == 3;
  const double sweep = (normal == 1) != counterClockwise ? g_nc.arcSweep : -g_nc.arcSweep;
  const double startAngle = std::atan2(from[v] - c[v], from[u] - c[u]);
  const double length = arc ? r * g_nc.arcSweep : std::hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
  const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(length / w.pitch - 1e-9)));
  for (int32_t i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    double p[3];
    for (int32_t a = 0; a < 3; ++a) p[a] = arc ? c[a] : from[a] + (to[a] - from[a]) * t;
    if (arc) {
      p[u] += r * std::cos(startAngle + sweep * t);
      p[v] += r * std::sin(startAngle + sweep * t);
    }
    for (int32_t a = 0; a < 3; ++a) {
      g_previousToolPosition[a] = i == 0 ? p[a] : g_toolPosition[a];
      g_toolPosition[a] = p[a];
    }
    CutAtToolPosition(g_work.heights.data(), g_work.attributes.data(), g_work.lines.data(), w.nx, w.nx, w.nx - 1,
                      w.nx - 1, w.pitch, w.pitch * w.pitch, 1, 0, p[0] - g_previousToolPosition[0],
                      p[1] - g_previousToolPosition[1], p[2] - g_previousToolPosition[2]);
  }
}

// One move of a pass from `from` to `to`, swept by FAST or stepped.
void CutMove(const double from[3], const double to[3]) {
  const Work& w = g_work;
  for (int32_t a = 0; a < 3; ++a) {
    g_nc.prevMachinePos[a] = from[a];
    g_nc.machinePos[a] = to[a];
  }
  if (g_stepMoves) {
    StepMove();
    return;
  }
  CutAlongMoveFast(g_work.heights.data(), g_work.attributes.data(), g_work.lines.data(), w.nx, w.nx, w.nx - 1,
                   w.nx - 1, w.pitch, 3);
}

// Level raster lines along X over the whole work, R/2 apart.
int32_t LevelLinePass() {
  int32_t moves = 0;
  g_nc.motionMode = 1;
  g_nc.planeNormalAxis = 2;
  for (double y = RADIUS + PathOffset(); y <= EXTENT - RADIUS; y += RADIUS / 2, ++moves) {
    const double from[3] = {0.0, y, LEVEL_Z}, to[3] = {EXTENT, y, LEVEL_Z};
    CutMove(from, to);
  }
  return moves;
}

// Concentric G03 half circles at the level depth about a centre R below the
// middle of the work's front edge, radii from 2R to the work's width, R/2
// apart.
int32_t XYArcPass() {
  const double c = EXTENT / 2 + PathOffset(), cy = PathOffset() - RADIUS;
  int32_t moves = 0;
  g_nc.motionMode = 3;
  g_nc.planeNormalAxis = 2;
  g_nc.arcSweep = HALF_TURN;
  g_moveArcCentre[0] = c;
  g_moveArcCentre[1] = cy;
  g_moveArcCentre[2] = LEVEL_Z;
  for (double r = 2 * RADIUS; r <= EXTENT; r += RADIUS / 2, ++moves) {
    g_nc.arcStartRadius = g_nc.arcEndRadius = r;
    g_nc.arcStartDirection[0] = 1.0;
    g_nc.arcEndDirection[0] = -1.0;
    g_nc.arcStartDirection[1] = g_nc.arcEndDirection[1] = 0.0;
    const double from[3] = {c + r, cy, LEVEL_Z}, to[3] = {c - r, cy, LEVEL_Z};
    CutMove(from, to);
  }
  g_nc.motionMode = 1;
  return moves;
}

// Ball lines along X from R before the work to its far edge, each sloping
// down 2 below the level depth and the next up to it, R/2 apart.
int32_t SlopedBallLinePass() {
  int32_t moves = 0;
  g_nc.motionMode = 1;
  g_nc.planeNormalAxis = 2;
  for (double y = RADIUS + PathOffset(); y <= EXTENT - RADIUS; y += RADIUS / 2, ++moves) {
    const double z0 = moves % 2 == 0 ? LEVEL_Z : LEVEL_Z - 2.0;
    const double from[3] = {-RADIUS, y, z0}, to[3] = {EXTENT, y, 2 * LEVEL_Z - 2.0 - z0};
    CutMove(from, to);
  }
  return moves;
}

// G02 half circles of radius 2R in the ZX plane below their centres at the
// level depth, R/2 apart across the work.
int32_t ZXBallArcPass() {
  const double c = EXTENT / 2, r = 2 * RADIUS;
  int32_t moves = 0;
  g_nc.motionMode = 2;
  g_nc.planeAxis1 = 2;
  g_nc.planeAxis2 = 0;
  g_nc.planeNormalAxis = 1;
  g_nc.arcSweep = HALF_TURN;
  g_nc.arcStartRadius = g_nc.arcEndRadius = r;
  for (double y = RADIUS + PathOffset(); y <= EXTENT - RADIUS; y += RADIUS / 2, ++moves) {
    const double from[3] = {c - r, y, LEVEL_Z}, to[3] = {c + r, y, LEVEL_Z};
    for (int32_t a = 0; a < 3; ++a) g_moveArcCentre[a] = a == 0 ? c : from[a];
    CutMove(from, to);
  }
  g_nc.motionMode = 1;
  g_nc.planeAxis1 = 0;
  g_nc.planeAxis2 = 1;
  g_nc.planeNormalAxis = 2;
  return moves;
}

// The passes, each run swept by FAST and stepped; the ball-only ones with
// the ball tool alone.
struct PassCase {
  const char* name;
  int32_t (*pass)();
  bool anyTool;
};
constexpr PassCase PASS_CASES[] = {
    {"LevelLines", LevelLinePass, true},
    {"XYArcs", XYArcPass, true},
    {"SlopedBallLines", SlopedBallLinePass, false},
    {"ZXBallArcs", ZXBallArcPass, false},
};
constexpr int32_t FAST_RATIOS[] = {20, 100};

// Moves and changed nodes per second of one pass, swept or stepped.
void RunPass(benchmark::State& state, int32_t (*pass)(), bool stepped) {
  Prepare(static_cast<int32_t>(state.range(0)), static_cast<double>(state.range(1)));
  g_stepMoves = stepped;
  ResetWork();
  const int32_t moves = pass();
  int64_t cut = 0;
  for (size_t i = 0; i < g_work.heights.size(); ++i) cut += g_work.heights[i] != g_work.fresh[i];
  for (auto _ : state) {
    state.PauseTiming();
    ResetWork();
    state.ResumeTiming();
    pass();
  }
  g_stepMoves = false;
  const double passes = static_cast<double>(state.iterations());
  state.counters["moves/s"] = benchmark::Counter(passes * moves, benchmark::Counter::kIsRate);
  state.counters["nodes/s"] = benchmark::Counter(passes * cut, benchmark::Counter::kIsRate);
}

void RegisterFastPasses() {
  for (const PassCase& c : PASS_CASES) {
    for (bool stepped : {false, true}) {
      const std::string name = std::string(stepped ? "BM_Stepped" : "BM_Fast") + c.name;
      auto* b = benchmark::RegisterBenchmark(name.c_str(), [c, stepped](benchmark::State& state) {
        RunPass(state, c.pass, stepped);
      });
      b->ArgNames({"kind", "R/p"})->UseRealTime();
      for (int32_t kind : {TOOL_KIND_BALL, TOOL_KIND_FLAT}) {
        if (kind != TOOL_KIND_BALL && !c.anyTool) continue;
        for (int32_t ratio : FAST_RATIOS) b->Args({kind, ratio});
      }
    }
  }
}

// The wall-time ratio stepped / FAST of a pass with the max and RMS |dh|
// between the two results.
void PrintFastAgainstStepped(const PassCase& c, int32_t kind, int32_t ratio, double ratioOfTimes) {
  Prepare(kind, ratio);
  ResetWork();
  c.pass();
  const std::vector<float> fast = g_work.heights;
  g_stepMoves = true;
  ResetWork();
  c.pass();
  g_stepMoves = false;
  double maxDiff = 0.0, sum = 0.0;
  for (size_t i = 0; i < fast.size(); ++i) {
    const double d = std::fabs(static_cast<double>(fast[i]) - g_work.heights[i]);
    maxDiff = std::max(maxDiff, d);
    sum += d * d;
  }
  std::printf("  %s kind:%d/R/p:%d  %.2f  max |dh| %.3g  RMS |dh| %.3g\n", c.name, kind, ratio, ratioOfTimes,
              maxDiff, std::sqrt(sum / fast.size()));
}

// Prints the runs as the console does and keeps their times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

double TimeOf(const RatioReporter& r, const std::string& name) {
  auto it = r.times.find(name);
  return it == r.times.end() ? 0.0 : it->second;
}

}  // namespace

int main(int argc, char** argv) {
  g_maxMagazine = 4;
  AllocateToolArrays();
  g_nc.planeCode = 17;
  g_nc.motionMode = 1;
  g_minimized = 1;  // no view: heights, attributes and lines only
  g_stopCell = -1;
  RegisterFastPasses();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nplain / kernel (same stamps, one band):\n");
  for (int kind : {TOOL_KIND_BALL, TOOL_KIND_FLAT})
    for (int ratio : {5, 20, 50, 100}) {
      const std::string args = "kind:" + std::to_string(kind) + "/R/p:" + std::to_string(ratio);
      const double kernel = TimeOf(reporter, "BM_Kernel/" + args + "/bands:0");
      const double plain = TimeOf(reporter, "BM_Plain/" + args);
      if (kernel > 0.0) std::printf("  %s  %.2f\n", args.c_str(), plain / kernel);
    }
  std::printf("band-count speed-up (against 1 band):\n");
  for (int ratio : {50, 100}) {
    const std::string args = "kind:1/R/p:" + std::to_string(ratio);
    const double one = TimeOf(reporter, "BM_Kernel/" + args + "/bands:1/real_time");
    for (int bands : {2, 4, 8}) {
      const double k = TimeOf(reporter, "BM_Kernel/" + args + "/bands:" + std::to_string(bands) + "/real_time");
      if (k > 0.0) std::printf("  %s  k %d  %.2f\n", args.c_str(), bands, one / k);
    }
  }
  const double oneThread = TimeOf(reporter, "BM_ThreadCapacity/threads:1/real_time");
  for (int threads : {2, 4, 8}) {
    const double k = TimeOf(reporter, "BM_ThreadCapacity/threads:" + std::to_string(threads) + "/real_time");
    if (k > 0.0) std::printf("  plain arithmetic on k %d threads  %.2f\n", threads, oneThread / k);
  }
  std::printf("stepped / FAST (same grid, move pitch = pitch):\n");
  for (const PassCase& c : PASS_CASES)
    for (int kind : {TOOL_KIND_BALL, TOOL_KIND_FLAT})
      for (int ratio : FAST_RATIOS) {
        const std::string args = "kind:" + std::to_string(kind) + "/R/p:" + std::to_string(ratio) + "/real_time";
        const double fast = TimeOf(reporter, std::string("BM_Fast") + c.name + "/" + args);
        const double stepped = TimeOf(reporter, std::string("BM_Stepped") + c.name + "/" + args);
        if (fast > 0.0 && stepped > 0.0) PrintFastAgainstStepped(c, kind, ratio, stepped / fast);
      }
  FreeToolArrays();
  return 0;
}
