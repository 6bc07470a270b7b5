// NC lines per second of the NC data check (statistics mode: used codes,
// lengths, machining time with acceleration, extents) on the generated
// program of the NC motion benchmark, beside the bare caller loop of
// NextNcMotion and TransformEndPoint over the same program in the same run.
// Prints both rates and their ratio (the share the check itself costs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "bench/nc_bench_program.h"
#include "nc/data_check.h"
#include "nc/machining_time.h"

namespace {

std::string g_benchProgram;
double g_lineRates[2] = {};  // CheckNcData, caller loop

void BM_CheckNcData(benchmark::State& state) {
  std::snprintf(g_ncPath, sizeof g_ncPath, "%s", g_benchProgram.c_str());
  g_dataCheckMode = DATA_CHECK_STATISTICS;
  g_rapidFeedrate = 999999999.0;
  for (auto _ : state) {
    if (!CheckNcData(platform::kNoWindow) || g_nc.ncError != 0) state.SkipWithError("NC error");
    benchmark::DoNotOptimize(g_feedTime);
  }
  state.counters["lines_per_s"] =
      benchmark::Counter(double(kBenchLines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CallerLoop(benchmark::State& state) {
  for (auto _ : state) {
    if (RunBenchCallerLoop(g_benchProgram) < 0) state.SkipWithError("NC error");
  }
  state.counters["lines_per_s"] =
      benchmark::Counter(double(kBenchLines), benchmark::Counter::kIsIterationInvariantRate);
}

// Keeps each benchmark's rate (the median of the repetitions) for the summary.
struct Timed : benchmark::ConsoleReporter {
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (seconds <= 0) continue;
      const std::string name = run.benchmark_name();
      if (name.rfind("BM_CheckNcData", 0) == 0) g_lineRates[0] = double(kBenchLines) / seconds;
      if (name.rfind("BM_CallerLoop", 0) == 0) g_lineRates[1] = double(kBenchLines) / seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(BM_CheckNcData)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_CallerLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

int main(int argc, char** argv) {
  g_benchProgram = WriteBenchProgram();
  const std::string controller = ReadBenchController();
  benchmark::Initialize(&argc, argv);
  Timed reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(g_benchProgram.c_str());
  std::remove(controller.c_str());
  if (g_lineRates[0] > 0 && g_lineRates[1] > 0)
    std::printf("NC lines per second: CheckNcData mode 1 %.0f, caller loop %.0f, ratio %.2f\n", g_lineRates[0],
                g_lineRates[1], g_lineRates[0] / g_lineRates[1]);
  return 0;
}
