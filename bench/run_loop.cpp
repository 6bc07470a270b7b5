// NC lines per second of a whole run without display: a generated program
// of 20,000 short G01 moves over a 500 x 500 block, run stepped (machine and
// show result) and FAST, through the real run handlers, NC interpretation and
// kernel. Beside them the same stamps of the stepped run done by the kernel
// alone, from which the share of the run's time spent outside the kernel
// calls is printed. A second program moves 900 m beside the block at cutting
// depth and back across it: its run is timed beside the kernel stamping the
// 1.8 million steps of those moves one by one, the cost the run leaves out
// for steps out of the tool's reach. The optimising run of the first
// program is timed beside its plain stepped run: without cut data, with text
// and with binary cut data.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/run_seams.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "app/startup.h"
#include "config/controller_settings.h"
#include "config/log.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "cutting/cut_kernel.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "work/work_grid.h"
#include "work/work_load.h"

namespace {

constexpr int32_t kLines = 20000;
constexpr double kCutZ = 19.0;   // the tool's control point: 1.5 deep with its shift
std::string g_folder;
std::vector<double> g_points;    // the program's positions, X and Y
// Stepped run, FAST run, kernel alone, air-move run, its stamps alone, the
// optimising run without, with text and with binary cut data.
double g_seconds[8] = {};
constexpr int32_t kOptimizingRuns = 5;
constexpr int32_t kCutDataKinds[3] = {0, 1, 3};  // "CUT-DATA" NO, YES, BINARY
constexpr const char* kCutDataNames[3] = {"no cut data", "text cut data", "binary cut data"};
constexpr double kAirStart = -1000.0;
constexpr double kAirLength = 900000.0;  // beside the block, and back
constexpr double kAirSteps = 2.0 * kAirLength;
double g_cutHeight[2] = {};      // a height on the path after the stepped and the FAST run

bool InstallHeadless() {
  platform::headless::Install();
  return true;
}

// A serpentine of 1 mm moves over the block.
void WriteProgram() {
  FILE* file = std::fopen("run.nc", "wb");
  std::fputs("%\nG90 G00 Z40.\nX5. Y5.\nG01 Z19. F2000.\n", file);
  double x = 5.0, y = 5.0, dir = 1.0;
  for (int32_t n = 0; n < kLines; ++n) {
    x += dir;
    if (x > 495.0 || x < 5.0) {
      x -= dir;
      dir = -dir;
      y += 1.0;
    }
    g_points.push_back(x);
    g_points.push_back(y);
    std::fprintf(file, "X%.1f Y%.1f\n", x, y);
  }
  std::fputs("G00 Z40.\nM30\n%\n", file);
  std::fclose(file);
}

// Out beside the block at cutting depth, back across it, and one short cut.
void WriteAirProgram() {
  FILE* file = std::fopen("air.nc", "wb");
  std::fprintf(file, "%%\nG90 G00 Z40.\nX%.1f Y250.\nG01 Z19. F2000.\nX%.1f\nX100.\nY260.\nG00 Z40.\nM30\n%%\n",
               kAirStart, kAirStart - kAirLength);
  std::fclose(file);
}

void StartHeadlessProgram() {
  char pattern[] = "/tmp/vornak-bench-run-XXXXXX";
  g_folder = mkdtemp(pattern);
  for (const char* name : {"vornak.ini", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"})
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, g_folder + "/" + name);
  platform::SetCurrentFolder(g_folder);
  g_noDisplay = 1;
  StartProgram(0, nullptr, InstallHeadless);
  platform::headless::RunUntilIdle();
  WriteProgram();
  WriteAirProgram();
  g_ncSelected = 1;
}

void SelectProgram(const char* name) { std::snprintf(g_ncPath, sizeof g_ncPath, "%s/%s", g_folder.c_str(), name); }

void FreshBlock() {
  for (auto& row : g_workOffsets) row[0] = row[1] = row[2] = 0.0f;
  g_workBoxMin[0] = g_workBoxMin[1] = g_workBoxMin[2] = 0.0;
  g_workBoxMax[0] = g_workBoxMax[1] = 499.0;
  g_workBoxMax[2] = 20.0;
  g_autoWorkPitch = 0;
  g_workPitchSetting = 1.0;
  g_autoMovePitch = 0;
  g_movePitch = 1.0;
  DefineBlockWork();
  g_activeToolNo = 2;
  SetCurrentTool(2, 0, g_workPitch);
  g_toolPosition[0] = g_toolPosition[1] = 0.0;
  g_toolPosition[2] = 50.0;
  g_progressBar = 0;
  g_soundOn = 0;
}

double TimeRun(uint32_t id, const char* program) {
  FreshBlock();
  SelectProgram(program);
  g_batchStep = 5;  // alarms to the log: the whole run in one call
  const auto start = std::chrono::steady_clock::now();
  platform::PostMessage(g_mainWindow, platform::MsgCommand, id, 0);
  platform::headless::RunUntilIdle();
  const auto end = std::chrono::steady_clock::now();
  CloseLogFile();
  return std::chrono::duration<double>(end - start).count();
}

// The stepped run's stamps (one per 1 mm move at move pitch 1) by the kernel alone.
double TimeKernelAlone() {
  FreshBlock();
  g_runMode = 3;
  g_previousToolPosition[0] = 5.0;
  g_previousToolPosition[1] = 5.0;
  g_previousToolPosition[2] = kCutZ;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i + 1 < g_points.size(); i += 2) {
    g_toolPosition[0] = g_points[i];
    g_toolPosition[1] = g_points[i + 1];
    g_toolPosition[2] = kCutZ;
    const double dx = g_toolPosition[0] - g_previousToolPosition[0];
    const double dy = g_toolPosition[1] - g_previousToolPosition[1];
    CutAtToolPosition(g_workHeights, g_workAttributes, g_workLineNumbers, g_workNx, g_workNy, g_workLastIx,
                      g_workLastIy, g_workPitch, g_workPitchSquared, 3, 0, dx, dy, 0.0);
    for (int32_t a = 0; a < 3; ++a) g_previousToolPosition[a] = g_toolPosition[a];
  }
  const auto end = std::chrono::steady_clock::now();
  g_runMode = 0;
  return std::chrono::duration<double>(end - start).count();
}

// The air program's out-of-reach steps stamped one by one by the kernel.
double TimeAirStampsAlone() {
  FreshBlock();
  g_runMode = 3;
  g_toolPosition[1] = g_previousToolPosition[1] = 250.0;
  g_toolPosition[2] = g_previousToolPosition[2] = kCutZ;
  const auto start = std::chrono::steady_clock::now();
  for (double step = 1.0; step <= kAirSteps; step += 1.0) {
    g_previousToolPosition[0] = g_toolPosition[0];
    g_toolPosition[0] = kAirStart - (step <= kAirLength ? step : 2.0 * kAirLength - step);
    const double dx = g_toolPosition[0] - g_previousToolPosition[0];
    CutAtToolPosition(g_workHeights, g_workAttributes, g_workLineNumbers, g_workNx, g_workNy, g_workLastIx,
                      g_workLastIy, g_workPitch, g_workPitchSquared, 3, 0, dx, 0.0, 0.0);
  }
  const auto end = std::chrono::steady_clock::now();
  g_runMode = 0;
  return std::chrono::duration<double>(end - start).count();
}

// run: 0 stepped, 1 FAST.
void BM_Run(benchmark::State& state, uint32_t id, int32_t run) {
  for (auto _ : state) {
    g_seconds[run] = TimeRun(id, "run.nc");
    g_cutHeight[run] = g_workHeights[5 * g_workNx + 100];
    state.SetIterationTime(g_seconds[run]);
  }
  state.counters["lines_per_s"] = kLines / g_seconds[run];
}

// The optimising run of the first program; kind: the index into kCutDataKinds.
void BM_OptimizingRun(benchmark::State& state, int32_t kind) {
  g_optNc = 1;
  g_optNcAutoName = 0;
  g_cutData = kCutDataKinds[kind];
  g_cutDataAutoName = 0;
  std::snprintf(g_optNcDir, sizeof g_optNcDir, "%s", g_folder.c_str());
  std::snprintf(g_cutDataDir, sizeof g_cutDataDir, "%s", g_folder.c_str());
  for (auto _ : state) {
    g_seconds[kOptimizingRuns + kind] = TimeRun(CMD_MACHINE_AND_OPTIMIZE, "run.nc");
    state.SetIterationTime(g_seconds[kOptimizingRuns + kind]);
  }
  state.counters["lines_per_s"] = kLines / g_seconds[kOptimizingRuns + kind];
  g_optNc = 0;
  g_cutData = 0;
}

void BM_KernelAlone(benchmark::State& state) {
  for (auto _ : state) {
    g_seconds[2] = TimeKernelAlone();
    state.SetIterationTime(g_seconds[2]);
  }
  state.counters["stamps_per_s"] = kLines / g_seconds[2];
}

// The air program, stepped.
void BM_AirMoveRun(benchmark::State& state) {
  for (auto _ : state) {
    g_seconds[3] = TimeRun(CMD_MACHINE_AND_SHOW, "air.nc");
    state.SetIterationTime(g_seconds[3]);
  }
}

void BM_AirStampsAlone(benchmark::State& state) {
  for (auto _ : state) {
    g_seconds[4] = TimeAirStampsAlone();
    state.SetIterationTime(g_seconds[4]);
  }
  state.counters["stamps_per_s"] = kAirSteps / g_seconds[4];
}

}  // namespace

BENCHMARK_CAPTURE(BM_Run, Stepped, CMD_MACHINE_AND_SHOW, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Run, Fast, CMD_FAST_MACHINE_AND_SHOW, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OptimizingRun, NoCutData, 0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_OptimizingRun, TextCutData, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_OptimizingRun, BinaryCutData, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_KernelAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_AirMoveRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_AirStampsAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  StartHeadlessProgram();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_seconds[0] > 0.0 && g_seconds[1] > 0.0) {
    std::printf("NC lines per second without display: stepped %.0f, FAST %.0f, FAST/stepped %.2f\n",
                kLines / g_seconds[0], kLines / g_seconds[1], g_seconds[0] / g_seconds[1]);
    std::printf("height on the path after the run (top 20): stepped %.3f, FAST %.3f\n", g_cutHeight[0],
                g_cutHeight[1]);
    if (g_seconds[2] > 0.0)
      std::printf("stepped run: %.1f%% of its time outside the kernel calls\n",
                  100.0 * (1.0 - g_seconds[2] / g_seconds[0]));
  }
  for (int32_t kind = 0; kind < 3; ++kind) {
    const double seconds = g_seconds[kOptimizingRuns + kind];
    if (seconds > 0.0 && g_seconds[0] > 0.0)
      std::printf("optimising run with %s: %.0f NC lines per second, %.2f x the plain stepped run's time\n",
                  kCutDataNames[kind], kLines / seconds, seconds / g_seconds[0]);
  }
  if (g_seconds[3] > 0.0 && g_seconds[4] > 0.0)
    std::printf("run with a %.0f m move through the air and back: %.1f ms; its %.1f million steps out of reach "
                "stamped one by one: %.1f ms\n",
                kAirLength / 1000.0, 1000.0 * g_seconds[3], kAirSteps / 1.0e6, 1000.0 * g_seconds[4]);
  if (platform::IsWindow(g_mainWindow)) platform::DestroyWindow(g_mainWindow);
  platform::headless::RunUntilIdle();
  ShutDownProgram();
  std::filesystem::remove_all(g_folder);
  return 0;
}
