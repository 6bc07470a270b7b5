// NC lines per second through ReadNextNcBlock on a generated program of a
// million typical lines (G01 X.. Y.. Z.. F.. and arcs) under 30 REPLACE rules
// and CODE CHECK, beside plain fgets of the same file, and beside reading the
// words of every line (ReadCoordinateWord against fgets + strtod). Prints the
// rates and their ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/word_values.h"

namespace {

constexpr int64_t kLines = 1000000;
std::string g_benchProgram;
std::string g_benchController;
double g_rates[4] = {};  // reader, fgets, reader + words, fgets + strtod
const char* const kNames[4] = {"BM_ReadNextNcBlock", "BM_Fgets", "BM_ReadNextNcBlockWords", "BM_FgetsStrtod"};

std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + name;
}

// A million lines: mostly G01 with three axes and a feed, every fifth an arc.
void WriteProgram() {
  g_benchProgram = TempPath("vornak_bench_program.nc");
  FILE* file = std::fopen(g_benchProgram.c_str(), "wb");
  std::fputs("%\n", file);
  for (int64_t n = 1; n < kLines - 1; ++n) {
    double x = (n % 1000) * 0.125, y = (n % 777) * 0.25, z = -(n % 50) * 0.01;
    if (n % 5 == 0)
      std::fprintf(file, "G02X%.3fY%.3fI5.0J-2.5F800\n", x, y);
    else
      std::fprintf(file, "G01X%.3fY%.3fZ%.3fF1200\n", x, y, z);
  }
  std::fputs("%\n", file);
  std::fclose(file);
}

// 30 REPLACE rules that rarely match, CODE CHECK with a character list.
void ReadController() {
  g_benchController = TempPath("vornak_bench.ctl");
  FILE* file = std::fopen(g_benchController.c_str(), "wb");
  std::fputs("CODE CHECK = YES\nCHECK CHAR = \"%GXYZIJKFRM.- ()\"\nUNIT = 1/1000\nDECIMAL POINT = NO\n", file);
  for (int rule = 0; rule < 30; ++rule) std::fprintf(file, "REPLACE \"Q%02d\" \"G%02d\"\n", rule, rule);
  std::fclose(file);
  std::snprintf(g_ctlPath, sizeof g_ctlPath, "%s", g_benchController.c_str());
  ReadControllerTable();
}

void CountLines(benchmark::State& state, int64_t lines) {
  state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}

// The words of one line through the word readers.
double ReadWords(const char* line) {
  double sum = 0.0, value = 0.0;
  for (int32_t i = 0; line[i] != '\0' && line[i] != '\n';) {
    char letter = line[i++];
    if (letter == 'G') {
      sum += ReadIntegerWord(i, line);
    } else if (letter >= 'A' && letter <= 'Z') {
      ReadCoordinateWord(i, line, value);
      sum += value;
    }
  }
  return sum;
}

// The same words the plain way: strtod from each letter.
double StrtodWords(const char* line) {
  double sum = 0.0;
  for (const char* p = line; *p != '\0' && *p != '\n';) {
    if (*p >= 'A' && *p <= 'Z') {
      char* end = nullptr;
      sum += std::strtod(p + 1, &end);
      p = end > p + 1 ? end : p + 1;
    } else {
      ++p;
    }
  }
  return sum;
}

void RunReader(benchmark::State& state, bool words) {
  int64_t lines = 0;
  for (auto _ : state) {
    OpenNcFile(g_benchProgram.c_str());
    ResetNcInterpreter();
    lines = 0;
    double sum = 0.0;
    while (ReadNextNcBlock() != 0) {
      ++lines;
      if (words) sum += ReadWords(g_lineBuffer);
    }
    if (g_nc.ncError != 0) state.SkipWithError("NC error");
    benchmark::DoNotOptimize(sum);
    CloseNcFile();
  }
  CountLines(state, lines);
}

void RunFgets(benchmark::State& state, bool words) {
  int64_t lines = 0;
  char line[256];
  for (auto _ : state) {
    FILE* file = std::fopen(g_benchProgram.c_str(), "rb");
    lines = 0;
    double sum = 0.0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
      ++lines;
      if (words) sum += StrtodWords(line);
    }
    benchmark::DoNotOptimize(sum);
    std::fclose(file);
  }
  CountLines(state, lines);
}

void BM_ReadNextNcBlock(benchmark::State& state) { RunReader(state, false); }
void BM_Fgets(benchmark::State& state) { RunFgets(state, false); }
void BM_ReadNextNcBlockWords(benchmark::State& state) { RunReader(state, true); }
void BM_FgetsStrtod(benchmark::State& state) { RunFgets(state, true); }

// Keeps each benchmark's rate (the median of the repetitions) for the summary.
struct Timed : benchmark::ConsoleReporter {
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      std::string name = run.benchmark_name();
      for (int k = 0; k < 4; ++k) {
        if (name.rfind(kNames[k], 0) == 0 && (name.size() == std::strlen(kNames[k]) || name[std::strlen(kNames[k])] == '/'))
          g_rates[k] = seconds > 0 ? double(kLines) / seconds : 0.0;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(BM_ReadNextNcBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_Fgets)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_ReadNextNcBlockWords)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_FgetsStrtod)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

int main(int argc, char** argv) {
  WriteProgram();
  ReadController();
  benchmark::Initialize(&argc, argv);
  Timed reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  FreeControllerReplaceRules();
  std::remove(g_benchProgram.c_str());
  std::remove(g_benchController.c_str());
  if (g_rates[0] > 0 && g_rates[1] > 0)
    std::printf("NC lines per second: ReadNextNcBlock %.0f, fgets %.0f, reader/fgets %.2f\n", g_rates[0],
                g_rates[1], g_rates[0] / g_rates[1]);
  if (g_rates[2] > 0 && g_rates[3] > 0)
    std::printf("with the words: reader + word values %.0f, fgets + strtod %.0f, ratio %.2f\n", g_rates[2],
                g_rates[3], g_rates[2] / g_rates[3]);
  return 0;
}
