// ncmoves [--blocks] [--ctl FILE] NCFILE: reads the controller table (when
// one is named) and the NC program.
//
// By default it runs the program as the run loop does, move by move, and
// prints one line per executed move: the executed line, the motion, the end
// on the machine (machine position + work origin), for an arc its centre on
// the machine and its sweep, and the feed; then the NC error, if any.
//
// With --blocks it interprets the program block by block and prints, for
// each block after the start code, the line number, motion, end point, for
// an arc its centre, start and end radius, sweep and arc length, the feed and
// the NC error; then, on a line of its own, the machine position after the
// end-point transform (machine position + work origin).
#include <cstdio>
#include <cstring>

#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "nc/alarm_list.h"
#include "nc/block_interpreter.h"
#include "nc/next_motion.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/transforms.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ncmoves [--blocks] [--ctl FILE] NCFILE\n");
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
    PrintMove();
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

}  // namespace

int main(int argc, char** argv) {
  bool blocks = false;
  const char* ctl = nullptr;
  const char* program = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--blocks") == 0) {
      blocks = true;
    } else if (std::strcmp(argv[i], "--ctl") == 0 && i + 1 < argc) {
      ctl = argv[++i];
    } else if (program == nullptr) {
      program = argv[i];
    } else {
      return Usage();
    }
  }
  if (program == nullptr) return Usage();
  if (ctl != nullptr && !ReadControllerFile(ctl)) {
    std::fprintf(stderr, "ncmoves: cannot read the controller table %s\n", ctl);
    return 1;
  }
  if (!OpenNcFile(program)) {
    std::fprintf(stderr, "ncmoves: cannot open %s\n", program);
    return 1;
  }
  ResetNcInterpreter();
  if (blocks) {
    RunBlocks();
  } else {
    RunMoves();
  }
  CloseNcFile();
  CloseAlarmList();
  return 0;
}
