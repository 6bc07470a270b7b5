// ncmoves [--blocks | --check 1|2 [--report]] [--pitch P] [--ctl FILE]
// [--plugins DIR] NCFILE: reads the controller table (when one is named) and
// the NC program. With --plugins the plug-in modules are loaded from the
// absolute folder DIR, and a reader module whose file ending the program has
// reads it in place of its text.
//
// By default it runs the program as the run loop does, move by move, and
// prints one line per executed move: the executed line, the motion, the end
// on the machine (machine position + work origin), for an arc its centre on
// the machine and its sweep, and the feed; then the NC error, if any. A
// NURBS move follows with its non-empty spans ("span i length L steps n")
// and their step points on the machine, n = ceil(L / move pitch) as the run
// cuts them (the move pitch P, one step per span without it).
//
// With --blocks it interprets the program block by block and prints, for
// each block after the start code, the line number, motion, end point, for
// an arc its centre, start and end radius, sweep and arc length, the feed and
// the NC error; then, on a line of its own, the machine position after the
// end-point transform (machine position + work origin).
//
// With --check it runs the NC data check in that mode (1 statistics, 2
// extents) under the INI defaults and prints the error, the line count, the
// length and time totals, the feeds, the used codes and the extents. With
// --report it then writes the cutting-information report "verify.txt" into
// the current folder from the "verify_form.def" found in the current folder
// or else in the NC program's folder, and prints the report instead.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/file_dialogs.h"
#include "app/run_block.h"
#include "app/run_state.h"

#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "config/tool_records.h"
#include "nc/alarm_list.h"
#include "nc/block_interpreter.h"
#include "nc/cutting_report.h"
#include "nc/data_check.h"
#include "nc/machining_time.h"
#include "nc/next_motion.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "nc/reader_plugin.h"
#include "nc/transforms.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ncmoves [--blocks | --check 1|2 [--report]] [--pitch P] [--ctl FILE] [--plugins DIR] NCFILE\n");
  return 2;
}

bool ReadControllerFile(const char* path) {
  if (std::strlen(path) >= sizeof g_ctlPath) return false;
  std::strcpy(g_ctlPath, path);
  ReadControllerTable();
  return g_ctlStatus == 1;
}

// A line or rapid move prints no arc fields (they stay from the last arc).
void PrintBlock() {
  const NcState& s = g_nc;
  std::printf("%d motion %d end %.4f %.4f %.4f", s.ncLineNumber, s.motionMode, s.moveEnd[0], s.moveEnd[1],
              s.moveEnd[2]);
  if (s.motionMode == 2 || s.motionMode == 3) {
    std::printf(" centre %.4f %.4f %.4f r1 %.4f r2 %.4f sweep %.6f length %.4f", s.arcCentre[0],
                s.arcCentre[1], s.arcCentre[2], s.arcStartRadius, s.arcEndRadius, s.arcSweep, s.arcLength);
  }
  std::printf(" feed %.1f error %d\n", s.feed, s.ncError);
  std::printf("  machine %.4f %.4f %.4f\n", s.machinePos[0] + s.workCoordinateOrigin[0],
              s.machinePos[1] + s.workCoordinateOrigin[1], s.machinePos[2] + s.workCoordinateOrigin[2]);
}

// One executed move on the machine.
void PrintMove() {
  const NcState& s = g_nc;
  const double* o = s.workCoordinateOrigin;
  std::printf("%d motion %d end %.4f %.4f %.4f", s.ncExecLineNumber, s.motionMode, s.machinePos[0] + o[0],
              s.machinePos[1] + o[1], s.machinePos[2] + o[2]);
  if (s.motionMode == 2 || s.motionMode == 3) {
    std::printf(" centre %.4f %.4f %.4f sweep %.4f", s.arcCentre[0] + o[0], s.arcCentre[1] + o[1],
                s.arcCentre[2] + o[2], s.arcSweep);
  }
  std::printf(" feed %.1f\n", s.feed);
}

void PrintMachinePoint(const char* indent) {
  const double* o = g_nc.workCoordinateOrigin;
  const double* m = g_nc.machinePos;
  std::printf("%s%.4f %.4f %.4f\n", indent, m[0] + o[0], m[1] + o[1], m[2] + o[2]);
}

// The NURBS move's spans and step points, evaluated and transformed as the
// run does; the move is done afterwards, as in the run.
void PrintNurbsSteps() {
  int32_t first = 0, end = 0;
  NurbsSpanRange(first, end);
  for (int32_t i = first; i < end; ++i) {
    const double u0 = g_nurbsKnots[i], u1 = g_nurbsKnots[i + 1];
    if (!(u1 > u0)) continue;
    const double length = MeasureNurbsSpan(i);
    const int32_t n = MoveStepCount(length, false);
    std::printf("  span %d length %.4f steps %d\n", i, length, n);
    const double du = (u1 - u0) / n;
    for (int32_t j = 1; j <= n; ++j) {
      EvaluateNurbsPoint(g_nurbsOrder, g_nurbsControlPointCount, g_nurbsKnots, i, j == n ? u1 : u0 + j * du,
                         g_nc.moveEnd);
      TransformEndPoint();
      FollowTransformedMove(g_toolPosition);
      PrintMachinePoint("    ");
    }
  }
  g_nc.motionMode = 0;
}

// The caller loop: error, end state, start code, then the move.
void RunMoves() {
  for (;;) {
    NextNcMotion();
    if (g_nc.ncError > 0) {
      std::printf("error %d\n", g_nc.ncError);
      return;
    }
    if (g_nc.ncEndState >= 2) return;
    if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) continue;
    if (g_nc.gCode == 92) continue;  // a G92 block sets coordinates and moves nothing
    if (TakeOutKeptLengthOffset() == 1) continue;
    if (g_nc.lengthCancelState == 2) g_nc.lengthCancelState = 0;
    TransformEndPoint();
    FollowTransformedMove(g_toolPosition);
    PrintMove();
    if (g_nc.motionMode == 132) PrintNurbsSteps();
  }
}

void RunBlocks() {
  while (ReadNextNcBlock() == 1) {
    if (IsStartCodeLine(g_lineBuffer) == 1) {
      g_nc.ncStarted = 1;
      continue;
    }
    if (g_nc.ncStarted == 0) continue;
    ClearNcBlockCodes();
    InterpretNcBlock(g_lineBuffer);
    TransformEndPoint();
    PrintBlock();
    g_nc.ncError = 0;
  }
}

void PrintCodes(const char* name, const uint8_t* table, int32_t first, int32_t last) {
  std::printf("%s", name);
  for (int32_t n = first; n <= last; ++n) {
    if (table != nullptr && table[n] != 0) std::printf(" %d", n);
  }
  std::printf("\n");
}

void PrintExtents(const char* name, const double max[3], const double min[3]) {
  std::printf("%s max %.3f %.3f %.3f min %.3f %.3f %.3f\n", name, max[0], max[1], max[2], min[0], min[1], min[2]);
}

void PrintCheck() {
  std::printf("error %d lines %d\n", g_nc.ncError, g_nc.ncLineNumber);
  std::printf("length rapid %.3f feed %.3f rapid-like %.3f cutting %.3f\n", g_rapidPathLength, g_feedPathLength,
              g_rapidLikeLength, g_cuttingLength);
  std::printf("time rapid %.3f feed %.3f rapid-like %.3f cutting %.3f\n", g_rapidTime, g_feedTime, g_rapidLikeTime,
              g_cuttingTime);
  std::printf("feed max %.1f cutting %.1f min %.1f spindle %.1f\n", g_maxFeed, g_maxCuttingFeed, g_minFeed,
              g_maxSpindleSpeed);
  PrintCodes("D", g_usedDNumbers, 1, USED_OFFSET_NUMBERS - 1);
  PrintCodes("H", g_usedHNumbers, 1, USED_OFFSET_NUMBERS - 1);
  PrintCodes("T", g_toolUsed, 1, g_maxMagazine);
  PrintCodes("G", g_nc.usedGCodes, 0, USED_CODE_COUNT - 1);
  PrintCodes("M", g_nc.usedMCodes, 0, USED_CODE_COUNT - 1);
  PrintExtents("path", g_pathMax, g_pathMin);
  PrintExtents("cut", g_cutMax, g_cutMin);
}

// The INI defaults the check and the report read.
void UseReportDefaults(const char* program) {
  g_rapidFeedrate = 999999999.0;
  g_maxMagazine = 200;  // no tool is present: T words mark the tools used and change nothing
  AllocateToolArrays();
  g_namingModeVerify = 1;
  g_verifyDir[0] = '\0';
  std::snprintf(g_verifySuffix, sizeof g_verifySuffix, "txt");
  const std::string path(program);
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  std::snprintf(g_programDir, sizeof g_programDir, "%s", folder.c_str());
}

// The first reader module whose file endings claim the program, else -1.
int32_t ReaderForProgram(const char* program) {
  for (int32_t slot = 0; slot < g_readPluginCount && slot < PLUGIN_SLOTS; ++slot) {
    if (MatchesExtensionList(g_readPlugins[slot].module, program, g_readPluginExtensions[slot]) != 0) return slot;
  }
  return -1;
}

// Opens the program as text, or through its reader module.
bool OpenProgram(const char* program) {
  if (g_nc.activeReadPlugin < 0) {
    if (!OpenNcFile(program)) return false;
    ResetNcInterpreter();
    return true;
  }
  if (std::strlen(program) >= sizeof g_ncPath) return false;
  std::strcpy(g_ncPath, program);
  ResetNcInterpreter();
  OpenNcThroughReaderPlugin();
  return true;
}

int RunCheck(int32_t mode, bool report, const char* program) {
  if (std::strlen(program) >= sizeof g_ncPath) return Usage();
  std::strcpy(g_ncPath, program);
  UseReportDefaults(program);
  g_dataCheckMode = mode;
  if (!CheckNcData(platform::kNoWindow)) {
    std::fprintf(stderr, "ncmoves: cannot open %s\n", program);
    return 1;
  }
  if (!report) {
    PrintCheck();
    return 0;
  }
  WriteCuttingInformationReport(platform::kNoWindow, 1);
  FILE* file = std::fopen("verify.txt", "rb");
  if (file == nullptr) return 1;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) std::putchar(c);
  std::fclose(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool blocks = false;
  bool report = false;
  int32_t checkMode = 0;
  const char* ctl = nullptr;
  const char* plugins = nullptr;
  const char* program = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--blocks") == 0) {
      blocks = true;
    } else if (std::strcmp(argv[i], "--check") == 0 && i + 1 < argc) {
      checkMode = std::atoi(argv[++i]);
      if (checkMode != DATA_CHECK_STATISTICS && checkMode != DATA_CHECK_EXTENTS) return Usage();
    } else if (std::strcmp(argv[i], "--report") == 0) {
      report = true;
    } else if (std::strcmp(argv[i], "--pitch") == 0 && i + 1 < argc) {
      g_movePitch = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--ctl") == 0 && i + 1 < argc) {
      ctl = argv[++i];
    } else if (std::strcmp(argv[i], "--plugins") == 0 && i + 1 < argc) {
      plugins = argv[++i];
    } else if (program == nullptr) {
      program = argv[i];
    } else {
      return Usage();
    }
  }
  if (program == nullptr || (report && checkMode == 0) || (blocks && checkMode != 0)) return Usage();
  if (ctl != nullptr && !ReadControllerFile(ctl)) {
    std::fprintf(stderr, "ncmoves: cannot read the controller table %s\n", ctl);
    return 1;
  }
  if (plugins != nullptr) {
    LoadPluginModulesFrom(plugins);
    g_nc.activeReadPlugin = ReaderForProgram(program);
  }
  if (checkMode != 0) return RunCheck(checkMode, report, program);
  if (!OpenProgram(program)) {
    std::fprintf(stderr, "ncmoves: cannot open %s\n", program);
    return 1;
  }
  if (blocks) {
    RunBlocks();
  } else {
    RunMoves();
  }
  CloseNcFile();
  CloseAlarmList();
  UnloadPluginModules();
  return 0;
}
