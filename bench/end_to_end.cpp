// Whole unattended runs of the program on realistic NC programs: each case
// starts build/bin/vornak -X6 (stepped) or -X6f (FAST) without display on a
// block defined from the command line, with the bundled tables and a copy of
// the bundled settings whose only change is "threadnc" (the kernel's row
// bands), and times the child from start to exit.
//
// The programs are generated once into the build folder (end_to_end/):
//   finish.nc  raster ball-nose finishing of a smooth free-form surface,
//              0.2 mm step-over, 0.5 mm 3-D segments (10 mm ball, T1);
//   pocket.nc  a 2.5-D pocket of rounded rectangles, arcs at every corner,
//              in three depths (12 mm end mill, T2);
//   drill.nc   a pattern of holes by G81 and G83 canned cycles (8 mm, T12);
//   arcs.nc    concentric full circles in the XY plane at several depths,
//              each as two G03 half circles (12 mm end mill, T2);
//   lines.nc   concentric squares of the same sizes and depths in G01 lines;
//   plunges.nc their rapid moves and plunges alone, without the closed paths.
//
// Printed per case: wall time, NC lines per second, stamps per second (the
// steps the step loop plans at the move pitch, counted by the generator from
// its own feed moves: one stamp per step), stamp nodes per second (stamps
// times the nodes of a footprint disc at the pitch), for FAST runs the swept
// nodes per second (the feed length times the tool's diameter over the
// squared pitch: the band of nodes the moves sweep), and the child's peak
// resident memory. Then, from one more run of the same case in-process (the
// program's own start, run and exit in a forked child, with its entries
// timed: end_to_end/run_timing.h), the longest kernel call against the run's
// time slice and the split of the time over interpretation, kernel, drawing,
// the run loop (the block and step loops outside those three) and the rest
// (start-up, work and output files, exit); only for the program built here.
// After the cases, the FAST arcs against the FAST lines (swept nodes per
// second, also net of the time of plunges.nc) and, with --baseline, the FAST
// arcs against the baseline program's stepped run of the same arcs on one band.
//
//   bench_end_to_end [--quick] [--repeat n] [--vornak path] [--only name]
//                    [--baseline path]
//
// --quick: smaller programs and 0.1 mm only; --repeat: the median of n runs
// per case (default 1); --vornak: the program to run (default the one built
// beside this benchmark); --only: cases whose name contains the text;
// --baseline: another build of the program whose stepped run of the arcs
// the FAST arcs are compared with.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "end_to_end/run_timing.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  std::string name;
  double toolRadius = 0.0;  // of the tool that cuts it, mm
  double feedLength = 0.0;  // total length of the feed moves, mm
  int64_t lines = 0;
};

// The program built beside this benchmark.
constexpr const char* kOwnProgram = VORNAK_BINARY_DIR "/bin/vornak";

struct Options {
  bool quick = false;
  int32_t repeat = 1;
  std::string vornak = kOwnProgram;
  std::string only;
  std::string baseline;
};

// The block: 0..kBlock in X and Y, 20 mm high, its top at the G54 zero of the
// bundled controller table (machine Z -250).
constexpr double kBlock = 50.0;
constexpr double kTopZ = -250.0;

// Writes the lines, counting them and the feed length of the moves.
class ProgramWriter {
 public:
  explicit ProgramWriter(const fs::path& path) : file_(path) {}
  void Line(const std::string& text) {
    file_ << text << '\n';
    ++lines_;
  }
  void Feed(double length) { feed_ += length; }
  int64_t lines() const { return lines_; }
  double feed() const { return feed_; }

 private:
  std::ofstream file_;
  int64_t lines_ = 0;
  double feed_ = 0.0;
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The free-form surface under the ball's tip, below the block top.
double Surface(double x, double y) {
  return -3.0 + 1.6 * std::sin(x / 7.0) * std::cos(y / 9.0) + 0.8 * std::sin((x + y) / 11.0);
}

Program WriteFinishing(const fs::path& folder, double side) {
  ProgramWriter w(folder / "finish.nc");
  w.Line("%");
  w.Line("O1001 (RASTER FINISHING, BALL 10, STEP-OVER 0.2)");
  w.Line("G90 G17 G40 G80 G54");
  w.Line("T1 M06");
  w.Line("S8000 M03");
  w.Line("G00 Z30.");
  const double origin = (kBlock - side) / 2.0;
  const double stepOver = 0.2, segment = 0.5;
  const int32_t passes = static_cast<int32_t>(std::lround(side / stepOver));
  const int32_t segments = static_cast<int32_t>(std::lround(side / segment));
  w.Line(Format("G00 X%.3f Y%.3f", origin, origin));
  w.Line(Format("G01 Z%.4f F1500.", Surface(origin, origin)));
  w.Feed(std::fabs(Surface(origin, origin)));
  double px = origin, py = origin, pz = Surface(origin, origin);
  for (int32_t pass = 0; pass <= passes; ++pass) {
    const double y = origin + pass * stepOver;
    for (int32_t s = 0; s <= segments; ++s) {
      const int32_t k = pass % 2 == 0 ? s : segments - s;
      const double x = origin + k * segment, z = Surface(x, y);
      if (x == px && y == py) continue;
      w.Line(Format("X%.4f Y%.4f Z%.4f", x, y, z));
      w.Feed(std::sqrt((x - px) * (x - px) + (y - py) * (y - py) + (z - pz) * (z - pz)));
      px = x, py = y, pz = z;
    }
  }
  w.Line("G00 Z30.");
  w.Line("M05");
  w.Line("M30");
  w.Line("%");
  return {"finish", 5.0, w.feed(), w.lines()};
}

// One closed rounded rectangle centred on the block, half sides a and b,
// corner radius r, climbing counter-clockwise from the middle of its bottom.
void RoundedRectangle(ProgramWriter& w, double a, double b, double r) {
  const double c = kBlock / 2.0;
  w.Line(Format("G01 X%.3f Y%.3f", c + a - r, c - b));
  w.Line(Format("G03 X%.3f Y%.3f R%.3f", c + a, c - b + r, r));
  w.Line(Format("G01 Y%.3f", c + b - r));
  w.Line(Format("G03 X%.3f Y%.3f R%.3f", c + a - r, c + b, r));
  w.Line(Format("G01 X%.3f", c - a + r));
  w.Line(Format("G03 X%.3f Y%.3f R%.3f", c - a, c + b - r, r));
  w.Line(Format("G01 Y%.3f", c - b + r));
  w.Line(Format("G03 X%.3f Y%.3f R%.3f", c - a + r, c - b, r));
  w.Line(Format("G01 X%.3f", c));
  w.Feed(4.0 * (a - r) + 4.0 * (b - r) + 2.0 * M_PI * r);
}

Program WritePocket(const fs::path& folder, int32_t laps) {
  ProgramWriter w(folder / "pocket.nc");
  w.Line("%");
  w.Line("O1002 (POCKET WITH ARCS, FLAT 12)");
  w.Line("G90 G17 G40 G80 G54");
  w.Line("T2 M06");
  w.Line("S3000 M03");
  w.Line("G00 Z30.");
  const double c = kBlock / 2.0;
  for (int32_t depth = 1; depth <= 3; ++depth) {
    w.Line(Format("G00 X%.3f Y%.3f", c, c - 2.0));
    w.Line("G00 Z2.");
    w.Line(Format("G01 Z%.1f F200.", -1.5 * depth));
    w.Feed(2.0 + 1.5 * depth);
    for (int32_t lap = 1; lap <= laps; ++lap) {
      const double a = 2.0 + lap * (18.0 - 2.0) / laps, b = 2.0 + lap * (14.0 - 2.0) / laps;
      RoundedRectangle(w, a, b, std::min(1.0 + lap * 0.5, std::min(a, b)));
    }
    w.Line("G00 Z30.");
  }
  w.Line("M05");
  w.Line("M30");
  w.Line("%");
  return {"pocket", 6.0, w.feed(), w.lines()};
}

Program WriteDrilling(const fs::path& folder, int32_t perSide) {
  ProgramWriter w(folder / "drill.nc");
  w.Line("%");
  w.Line("O1003 (DRILLING PATTERN, CANNED CYCLES, 8 MM)");
  w.Line("G90 G17 G40 G80 G54");
  w.Line("T12 M06");
  w.Line("S2000 M03");
  w.Line("G00 Z30.");
  const double spacing = (kBlock - 10.0) / (perSide - 1);
  for (int32_t row = 0; row < perSide; ++row) {
    const bool peck = row % 2 == 1;
    const double y = 5.0 + row * spacing;
    for (int32_t col = 0; col < perSide; ++col) {
      const int32_t k = row % 2 == 0 ? col : perSide - 1 - col;
      const double x = 5.0 + k * spacing;
      if (col == 0) {
        w.Line(peck ? Format("G99 G83 X%.3f Y%.3f Z-12. R2. Q3. F120.", x, y)
                    : Format("G99 G81 X%.3f Y%.3f Z-8. R2. F150.", x, y));
      } else {
        w.Line(Format("X%.3f Y%.3f", x, y));
      }
      w.Feed(peck ? 14.0 : 10.0);
    }
    w.Line("G80");
  }
  w.Line("G00 Z30.");
  w.Line("M05");
  w.Line("M30");
  w.Line("%");
  return {"drill", 4.0, w.feed(), w.lines()};
}

enum class Closed { Circles, Squares, None };

// Concentric closed paths about the block centre in the XY plane, radii
// first..last mm in steps of 1, at depths 0.5 mm apart, each reached by a
// rapid move and a plunge: full circles as two G03 half circles, squares of
// the same half sides in G01 lines, or the rapid moves and plunges alone.
Program WriteConcentric(const fs::path& folder, Closed closed, int32_t first, int32_t last, int32_t depths) {
  const bool arcs = closed == Closed::Circles;
  const std::string name = arcs ? "arcs" : closed == Closed::Squares ? "lines" : "plunges";
  ProgramWriter w(folder / (name + ".nc"));
  w.Line("%");
  w.Line(Format("O1004 (CONCENTRIC %s, FLAT 12)", arcs ? "CIRCLES" : closed == Closed::Squares ? "SQUARES" : "PLUNGES"));
  w.Line("G90 G17 G40 G80 G54");
  w.Line("T2 M06");
  w.Line("S3000 M03");
  w.Line("G00 Z30.");
  const double c = kBlock / 2.0;
  for (int32_t depth = 1; depth <= depths; ++depth) {
    for (int32_t r = first; r <= last; ++r) {
      w.Line(Format("G00 X%.3f Y%.3f", c + r, c));
      w.Line(Format("G01 Z%.1f F200.", -0.5 * depth));
      if (arcs) {
        w.Line(Format("G03 X%.3f Y%.3f R%d.", c - r, c, r));
        w.Line(Format("G03 X%.3f Y%.3f R%d.", c + r, c, r));
        w.Feed(2.0 * M_PI * r);
      } else if (closed == Closed::Squares) {
        w.Line(Format("G01 Y%.3f", c + r));
        w.Line(Format("G01 X%.3f", c - r));
        w.Line(Format("G01 Y%.3f", c - r));
        w.Line(Format("G01 X%.3f", c + r));
        w.Line(Format("G01 Y%.3f", c));
        w.Feed(8.0 * r);
      }
      w.Line("G00 Z2.");
    }
  }
  w.Line("G00 Z30.");
  w.Line("M05");
  w.Line("M30");
  w.Line("%");
  return {name, 6.0, w.feed(), w.lines()};
}

// A run folder with the bundled tables and settings, "threadnc" set to bands.
fs::path RunFolder(const fs::path& root, int32_t bands) {
  const fs::path folder = root / Format("bands%d", bands);
  fs::create_directories(folder);
  for (const char* name : {"atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"})
    fs::copy_file(fs::path(VORNAK_SOURCE_DIR) / "data" / name, folder / name, fs::copy_options::overwrite_existing);
  std::ifstream in(fs::path(VORNAK_SOURCE_DIR) / "data" / "vornak.ini");
  std::ofstream out(folder / "vornak.ini");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("threadnc=", 0) == 0) line = Format("threadnc=%d", bands);
    out << line << '\n';
  }
  return folder;
}

struct RunResult {
  double seconds = 0.0;
  double peakMb = 0.0;
  int32_t status = 0;
};

RunResult RunChild(const std::string& vornak, const fs::path& folder, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(vornak.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    execv(argv[0], argv.data());
    _exit(127);
  }
  RunResult result;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
    result.status = -1;
    return result;
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakMb = usage.ru_maxrss / 1024.0;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

void PrintTiming(const RunTiming& t) {
  if (t.status < 0) {
    std::printf("%-32s in-process run failed\n", "");
  } else {
    std::printf("%-32s longest kernel call %.3f ms of the %d ms slice; interpretation %.1f %%, kernel %.1f %%, "
                "drawing %.1f %%, run loop %.1f %%, other %.1f %%\n",
                "", t.longestKernelMs, t.sliceMs, 100.0 * t.interpretation, 100.0 * t.kernel, 100.0 * t.drawing,
                100.0 * t.runLoop, 100.0 * t.other);
  }
  std::fflush(stdout);
}

// Nodes of a footprint disc of the radius at the pitch.
double DiscNodes(double radius, double pitch) {
  const double r = radius / pitch;
  return M_PI * r * r;
}

// Nodes of the band the feed moves sweep with the tool's diameter.
double SweptNodes(const Program& program, double pitch) {
  return program.feedLength * 2.0 * program.toolRadius / (pitch * pitch);
}

std::string CaseName(const Program& program, bool fast, int32_t bands, double pitch) {
  return Format("%s/%s/bands:%d/pitch:%.2f", program.name.c_str(), fast ? "fast" : "stepped", bands, pitch);
}

// The program's command line for one case.
std::vector<std::string> CaseArguments(const fs::path& root, const Program& program, bool fast, double pitch) {
  return {fast ? "-X6f" : "-X6",
          Format("-D(%.1f,%.1f,%.1f,0,0,%.1f)", kBlock, kBlock, kTopZ, kTopZ - 20.0),
          Format("-P(%.3f,%.3f)", pitch, pitch),
          (root / (program.name + ".nc")).string(),
          "-O",
          program.name + (fast ? "-fast" : "-stepped") + Format("-%.2f.dmf", pitch)};
}

// The median run of one case with the given program binary.
RunResult RunCase(const Options& options, const std::string& vornak, const fs::path& root, const Program& program,
                  bool fast, int32_t bands, double pitch) {
  const fs::path folder = RunFolder(root, bands);
  const std::vector<std::string> args = CaseArguments(root, program, fast, pitch);
  std::vector<RunResult> runs;
  for (int32_t i = 0; i < options.repeat; ++i) runs.push_back(RunChild(vornak, folder, args));
  std::sort(runs.begin(), runs.end(), [](const RunResult& a, const RunResult& b) { return a.seconds < b.seconds; });
  return runs[runs.size() / 2];
}

void PrintCase(const std::string& name, const Program& program, bool fast, double pitch, const RunResult& r) {
  const double stamps = std::ceil(program.feedLength / pitch);
  std::printf("%-32s %8.3f s %10.0f lines/s", name.c_str(), r.seconds, program.lines / r.seconds);
  if (fast) {
    std::printf(" %12s %10.3g swept nodes/s", "-", SweptNodes(program, pitch) / r.seconds);
  } else {
    std::printf(" %9.0f stamps/s %10.3g nodes/s", stamps / r.seconds,
                stamps * DiscNodes(program.toolRadius, pitch) / r.seconds);
  }
  std::printf(" %7.1f MB peak", r.peakMb);
  if (r.status != 0) std::printf("  exit status %d", r.status);
  std::printf("\n");
}

// The case once more in-process, timed by layer. That run is this build's
// code: it says nothing of another program.
void PrintCaseTiming(const Options& options, const fs::path& root, const Program& program, bool fast,
                     int32_t bands, double pitch) {
  if (options.vornak != kOwnProgram) return;
  std::vector<std::string> timedArgs = {options.vornak};
  const std::vector<std::string> args = CaseArguments(root, program, fast, pitch);
  timedArgs.insert(timedArgs.end(), args.begin(), args.end());
  PrintTiming(RunProgramTimed(RunFolder(root, bands).string(), timedArgs));
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quick") {
      options.quick = true;
    } else if (a == "--repeat" && i + 1 < argc) {
      options.repeat = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--vornak" && i + 1 < argc) {
      options.vornak = argv[++i];
    } else if (a == "--only" && i + 1 < argc) {
      options.only = argv[++i];
    } else if (a == "--baseline" && i + 1 < argc) {
      options.baseline = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--quick] [--repeat n] [--vornak path] [--only name] [--baseline path]\n", argv[0]);
      std::exit(2);
    }
  }
  return options;
}


// The program binaries as absolute paths (each run starts in its own folder).
std::string Absolute(const std::string& path) { return fs::absolute(path).string(); }

// The FAST arcs against the FAST lines, as run and net of the run of their
// plunges alone, and, with a baseline, against its stepped arcs on one band.
void CompareArcs(const Options& options, const fs::path& root, const Program& arcs, const Program& lines,
                 const Program& plunges, double pitch, const RunResult& fastArcs, const RunResult& fastLines) {
  const double fixed = RunCase(options, options.vornak, root, plunges, true, 1, pitch).seconds;
  const double arcRate = SweptNodes(arcs, pitch) / fastArcs.seconds;
  const double lineRate = SweptNodes(lines, pitch) / fastLines.seconds;
  const double arcNet = SweptNodes(arcs, pitch) / std::max(fastArcs.seconds - fixed, 1e-3);
  const double lineNet = SweptNodes(lines, pitch) / std::max(fastLines.seconds - fixed, 1e-3);
  std::printf("pitch %.2f: FAST arcs %.3g swept nodes/s = %.0f %% of FAST lines (%.3g); net of the %.3f s of a "
              "run of the plunges alone %.3g = %.0f %% of %.3g\n",
              pitch, arcRate, 100.0 * arcRate / lineRate, lineRate, fixed, arcNet, 100.0 * arcNet / lineNet,
              lineNet);
  if (options.baseline.empty()) return;
  const RunResult stepped = RunCase(options, options.baseline, root, arcs, false, 1, pitch);
  std::printf("pitch %.2f: baseline stepped arcs on 1 band %.3f s%s, FAST arcs %.3f s: %.1f x\n", pitch,
              stepped.seconds, stepped.status != 0 ? " (failed)" : "", fastArcs.seconds,
              stepped.seconds / fastArcs.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ReadOptions(argc, argv);
  options.vornak = Absolute(options.vornak);
  if (!options.baseline.empty()) options.baseline = Absolute(options.baseline);
  for (const std::string& binary : {options.vornak, options.baseline}) {
    if (!binary.empty() && access(binary.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "cannot run %s\n", binary.c_str());
      return 1;
    }
  }
  const fs::path root = fs::path(VORNAK_BINARY_DIR) / (options.quick ? "end_to_end_quick" : "end_to_end");
  fs::create_directories(root);
  const int32_t largest = options.quick ? 10 : 20, depths = options.quick ? 2 : 6;
  const std::vector<Program> programs = {WriteFinishing(root, options.quick ? 12.0 : 30.0),
                                         WritePocket(root, options.quick ? 4 : 8),
                                         WriteDrilling(root, options.quick ? 5 : 10),
                                         WriteConcentric(root, Closed::Circles, 3, largest, depths),
                                         WriteConcentric(root, Closed::Squares, 3, largest, depths)};
  const Program plunges = WriteConcentric(root, Closed::None, 3, largest, depths);
  for (const Program& p : programs)
    std::printf("%s.nc: %lld lines, %.0f mm of feed moves\n", p.name.c_str(), static_cast<long long>(p.lines),
                p.feedLength);
  const std::vector<double> pitches = options.quick ? std::vector<double>{0.1} : std::vector<double>{0.1, 0.05};
  for (double pitch : pitches) {
    RunResult fastRuns[5];
    bool ran[5] = {};
    for (size_t i = 0; i < programs.size(); ++i)
      for (bool fast : {false, true})
        for (int32_t bands : {1, 8}) {
          const std::string name = CaseName(programs[i], fast, bands, pitch);
          if (!options.only.empty() && name.find(options.only) == std::string::npos) continue;
          const RunResult r = RunCase(options, options.vornak, root, programs[i], fast, bands, pitch);
          PrintCase(name, programs[i], fast, pitch, r);
          PrintCaseTiming(options, root, programs[i], fast, bands, pitch);
          if (fast && bands == 1) fastRuns[i] = r, ran[i] = true;
        }
    if (ran[3] && ran[4]) CompareArcs(options, root, programs[3], programs[4], plunges, pitch, fastRuns[3], fastRuns[4]);
  }
  return 0;
}
