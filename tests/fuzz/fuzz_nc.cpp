// The NC program as a run reads it: the whole interpretation through
// NextNcMotion and, for every line or arc it executes, the run's length and
// step plan. The first byte chooses the controller table (each bundled and
// test dialect, with radius offsets D1 and D2 so that cutter compensation is
// reachable under every one); the rest is the program. The number of moves
// per input is bounded: a program that loops on purpose is cut off here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/run_block.h"
#include "app/run_state.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "nc/alarm_list.h"
#include "nc/data_check.h"
#include "nc/move_range.h"
#include "nc/nc_move.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/next_motion.h"
#include "nc/nurbs_curve.h"
#include "nc/transforms.h"
#include "tests/config/controller_reset.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

constexpr std::array<const char*, 7> DIALECTS = {
    "data/hanuc.ctl",          "tests/conformance/fixtures/rs274.ctl", "tests/nc/fixtures/arcs.ctl",
    "tests/nc/fixtures/comp.ctl", "tests/nc/fixtures/moves.ctl",       "tests/nc/fixtures/part.ctl",
    "tests/nc/fixtures/workcoord.ctl"};
constexpr int MOVE_LIMIT = 2000;

// The dialects written once into the private folder, the offsets first (a
// table's own MEMORY lines come later and win).
const std::array<std::string, DIALECTS.size()>& DialectPaths() {
  static const std::array<std::string, DIALECTS.size()> paths = [] {
    std::array<std::string, DIALECTS.size()> written;
    for (size_t i = 0; i < DIALECTS.size(); ++i) {
      const std::string text = "MEMORY D1 = 5\nMEMORY D2 = 2\n" + ReadSourceFile(DIALECTS[i]);
      const std::string name = "dialect" + std::to_string(i) + ".ctl";
      written[i] = WriteFuzzFile(name.c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    return written;
  }();
  return paths;
}

void StartFresh(uint8_t choice) {
  UseHeadlessBackend();
  ResetKeptControllerState();
  SetPathBuffer(g_ctlPath, sizeof g_ctlPath, DialectPaths()[choice % DIALECTS.size()]);
  ReadControllerTable();
  ResetRunState();
  ResetDataCheckResults();
  ResetCurrentTool();
  g_nc = NcState{};
  FreeNurbsBuffers();
  for (double& v : g_toolPosition) v = 0.0;
  g_movePitch = 0.5;
  ResetNcInterpreter();
}

// What the run does with an executed move before its steps.
void PlanMove() {
  TransformEndPoint();
  CheckMoveRange();
  for (int32_t a = 0; a < 3; ++a) g_moveDelta[a] = g_nc.machinePos[a] - g_nc.prevMachinePos[a];
  if (!FollowTransformedMove(g_toolPosition) || g_nc.ncError > 0) return;
  if (g_nc.motionMode < 0 || g_nc.motionMode > 3) return;
  const double length = MoveLength();
  if (length < g_halfIncrement) return;
  // A move the run would step for hours (not finite, or beyond any move the
  // range check lets through) must have become an NC error before here.
  if (!(length <= 2.0 * MOVE_RANGE_MM)) std::abort();
  PlanMoveSteps(MoveStepCount(length, true), length);
}

void Finish() {
  CloseNcFile();
  FreeNurbsBuffers();
  CloseAlarmList();
  FreeControllerReplaceRules();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const InFuzzFolder inFolder;
  StartFresh(data[0]);
  if (OpenNcFile(WriteFuzzFile("fuzz.nc", data + 1, size - 1).c_str())) {
    for (int moves = 0; moves < MOVE_LIMIT; ++moves) {
      NextNcMotion();
      if (g_nc.ncError > 0 || g_nc.ncEndState >= 2) break;
      if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) continue;
      PlanMove();
    }
  }
  Finish();
  return 0;
}
