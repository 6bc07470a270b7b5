// NC lines interpreted per second through the caller loop of NextNcMotion
// and TransformEndPoint, on a generated program of a million lines (G00,
// G01, G02, G03 blocks with comments, G81 blocks with K, ASYNC rapids),
// beside the plain way in the same run: the same file read with fgets and
// each word converted with strtod. Prints lines and moves per second and the
// ratio. A second generated program of closed contours of lines and arcs is
// run under G41 D1 (radius 5) and, in the same run, uncompensated (the same
// text with G40 in place of G41 D1): NC lines per second of both and their
// ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/nc_bench_program.h"
#include "config/controller_settings.h"

namespace {

constexpr int64_t kLines = kBenchLines;
constexpr int64_t kContourLines = 11;  // lines of one closed contour
std::string g_benchProgram;
std::string g_contourPrograms[2];  // under G41 D1, uncompensated
int64_t g_contourProgramLines = 0;
std::string g_benchController;
double g_lineRates[2] = {};     // NextNcMotion, fgets + strtod
double g_contourRates[2] = {};  // under G41 D1, uncompensated
double g_moveRate = 0.0;
int64_t g_moves = 0;

// Rounded rectangles, each started with G41 D1 (or G40) and left with G40;
// inside them the offset arcs run on the concave side.
void WriteContourProgram(int32_t compensated) {
  std::string& path = g_contourPrograms[compensated != 0 ? 0 : 1];
  path = BenchTempPath(compensated != 0 ? "vornak_bench_g41.nc" : "vornak_bench_g40.nc");
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("%\nG90 G17 G00 X-10 Y-10 Z0\n", file);
  const char* start = compensated != 0 ? "G41D1" : "G40";
  int64_t lines = 3;
  for (int64_t n = 0; lines + kContourLines < kLines; ++n, lines += kContourLines) {
    const double x = (n % 100) * 0.5, y = (n % 37) * 0.25;
    std::fprintf(file, "G01%sX%.3fY%.3fF800\n", start, x + 10.0, y);
    std::fprintf(file, "X%.3f\nG03X%.3fY%.3fR10.\n", x + 40.0, x + 50.0, y + 10.0);
    std::fprintf(file, "G01Y%.3f\nG03X%.3fY%.3fR10.\n", y + 40.0, x + 40.0, y + 50.0);
    std::fprintf(file, "G01X%.3f\nG03X%.3fY%.3fR10.\n", x + 10.0, x, y + 40.0);
    std::fprintf(file, "G01Y%.3f\nG03X%.3fY%.3fR10.\n", y + 10.0, x + 10.0, y);
    std::fprintf(file, "G40G01X%.3fY%.3f\n", x - 10.0, y - 10.0);
  }
  std::fputs("%\n", file);
  std::fclose(file);
  g_contourProgramLines = lines;
}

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

// range(0): 1 under G41 D1, 0 uncompensated.
void BM_Contours(benchmark::State& state) {
  const std::string& path = g_contourPrograms[state.range(0) != 0 ? 0 : 1];
  int64_t moves = 0;
  for (auto _ : state) {
    moves = RunBenchCallerLoop(path);
    if (moves < 0) state.SkipWithError("NC error");
  }
  const double lines = double(g_contourProgramLines);
  state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["moves_per_s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsIterationInvariantRate);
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
      if (name.rfind("BM_Contours/1", 0) == 0) g_contourRates[0] = double(g_contourProgramLines) / seconds;
      if (name.rfind("BM_Contours/0", 0) == 0) g_contourRates[1] = double(g_contourProgramLines) / seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(BM_NextNcMotion)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_Contours)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_FgetsStrtod)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

int main(int argc, char** argv) {
  g_benchProgram = WriteBenchProgram();
  WriteContourProgram(1);
  WriteContourProgram(0);
  g_benchController = ReadBenchController();
  g_dOffsetMemory[1] = 5.0f;  // D1 of the compensated contours
  benchmark::Initialize(&argc, argv);
  Timed reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(g_benchProgram.c_str());
  std::remove(g_benchController.c_str());
  for (const std::string& path : g_contourPrograms) std::remove(path.c_str());
  if (g_lineRates[0] > 0 && g_lineRates[1] > 0)
    std::printf("NC lines per second: NextNcMotion %.0f (moves %.0f), fgets + strtod %.0f, ratio %.2f\n",
                g_lineRates[0], g_moveRate, g_lineRates[1], g_lineRates[0] / g_lineRates[1]);
  if (g_contourRates[0] > 0 && g_contourRates[1] > 0)
    std::printf("NC lines per second on closed contours: under G41 D1 %.0f, uncompensated %.0f, ratio %.2f\n",
                g_contourRates[0], g_contourRates[1], g_contourRates[0] / g_contourRates[1]);
  return 0;
}
