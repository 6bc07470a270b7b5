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

#include "config/controller_table.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/next_motion.h"
#include "nc/transforms.h"

namespace {

constexpr int64_t kLines = 1000000;
std::string g_benchProgram;
std::string g_benchController;
double g_lineRates[2] = {};  // NextNcMotion, fgets + strtod
double g_moveRate = 0.0;
int64_t g_moves = 0;

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + name;
}

void WriteProgram() {
  g_benchProgram = TempPath("vornak_bench_motion.nc");
  FILE* file = std::fopen(g_benchProgram.c_str(), "wb");
  std::fputs("%\nG90 G17 G00 X0 Y0 Z50\n", file);
  for (int64_t n = 2; n < kLines - 1; ++n) {
    double x = (n % 1000) * 0.125, y = (n % 777) * 0.25, z = -(n % 50) * 0.01;
    switch (n % 10) {
      case 0: std::fprintf(file, "G00X%.3fY%.3fZ%.3f(RAPID)\n", x, y, z + 10.0); break;
      case 1: std::fprintf(file, "G02X%.3fY%.3fR200.0F800\n", x, y); break;
      case 2: std::fprintf(file, "G03X%.3fY%.3fR200.0F800\n", x, y); break;
      case 3: std::fprintf(file, "G99G81X%.3fY%.3fZ-5.0R2.0K3F300\n", x, y); break;
      case 4: std::fputs("G80\n", file); break;
      default: std::fprintf(file, "G01X%.3fY%.3fZ%.3fF1200(CUT)\n", x, y, z); break;
    }
  }
  std::fputs("%\n", file);
  std::fclose(file);
}

void ReadController() {
  g_benchController = TempPath("vornak_bench_motion.ctl");
  FILE* file = std::fopen(g_benchController.c_str(), "wb");
  std::fputs("EOR = %\nDECIMAL POINT = NORMAL\nG00MODE = ASYNC\n", file);
  std::fclose(file);
  std::snprintf(g_ctlPath, sizeof g_ctlPath, "%s", g_benchController.c_str());
  ReadControllerTable();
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
    ResetNcInterpreter();
    OpenNcFile(g_benchProgram.c_str());
    g_moves = 0;
    for (;;) {
      NextNcMotion();
      if (g_nc.ncError > 0 || g_nc.ncEndState >= 2) break;
      if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) continue;
      TransformEndPoint();
      ++g_moves;
    }
    if (g_nc.ncError != 0) state.SkipWithError("NC error");
    CloseNcFile();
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
  WriteProgram();
  ReadController();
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
