// NC lines interpreted per second through the caller loop of NextNcMotion
// and TransformEndPoint, on a generated program of a million lines (G00,
// G01, G02, G03 blocks with comments, G81 blocks with K, ASYNC rapids),
// beside the plain way in the same run: the same file read with fgets and
// each word converted with strtod. Prints lines and moves per second and the
// ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/nc_bench_program.h"

namespace {

constexpr int64_t kLines = kBenchLines;
std::string g_benchProgram;
std::string g_benchController;
double g_lineRates[2] = {};  // NextNcMotion, fgets + strtod
double g_moveRate = 0.0;
int64_t g_moves = 0;

double StrtodWords(const char* line) {
  double sum = 0.0;
  for (const char* p = line; *p != '\0' && *p != '\n';) {
    if (*p == '(') {
      while (*p != '\0' && *p != ')') ++p;
    } else if (*p >= 'A' && *p <= 'Z') {
      char* end = nullptr;
      sum += std::strtod(p + 1, &end);
      p = end > p + 1 ? end : p + 1;
      continue;
    }
    if (*p != '\0') ++p;
  }
  return sum;
}

void BM_NextNcMotion(benchmark::State& state) {
  for (auto _ : state) {
    g_moves = RunBenchCallerLoop(g_benchProgram);
    if (g_moves < 0) state.SkipWithError("NC error");
  }
  state.counters["lines_per_s"] = benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["moves_per_s"] = benchmark::Counter(double(g_moves), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FgetsStrtod(benchmark::State& state) {
  char line[256];
  for (auto _ : state) {
    FILE* file = std::fopen(g_benchProgram.c_str(), "rb");
    double sum = 0.0;
    while (std::fgets(line, sizeof line, file) != nullptr) sum += StrtodWords(line);
    benchmark::DoNotOptimize(sum);
    std::fclose(file);
  }
  state.counters["lines_per_s"] = benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

// Keeps each benchmark's rate (the median of the repetitions) for the summary.
struct Timed : benchmark::ConsoleReporter {
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (seconds <= 0) continue;
      std::string name = run.benchmark_name();
      if (name.rfind("BM_NextNcMotion", 0) == 0) {
        g_lineRates[0] = double(kLines) / seconds;
        g_moveRate = double(g_moves) / seconds;
      }
      if (name.rfind("BM_FgetsStrtod", 0) == 0) g_lineRates[1] = double(kLines) / seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(BM_NextNcMotion)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_FgetsStrtod)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

int main(int argc, char** argv) {
  g_benchProgram = WriteBenchProgram();
  g_benchController = ReadBenchController();
  benchmark::Initialize(&argc, argv);
  Timed reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(g_benchProgram.c_str());
  std::remove(g_benchController.c_str());
  if (g_lineRates[0] > 0 && g_lineRates[1] > 0)
    std::printf("NC lines per second: NextNcMotion %.0f (moves %.0f), fgets + strtod %.0f, ratio %.2f\n",
                g_lineRates[0], g_moveRate, g_lineRates[1], g_lineRates[0] / g_lineRates[1]);
  return 0;
}
