/*
 * Steps through the NC program and builds the results from the moves the interpreter yields.
 * CheckNcData resets the results and the interpreter, opens the text file or the reader plugin,
 * and calls CheckNextMotion until an error or the end. Each step fetches a motion, applies a
 * pending tool change, transforms and range-checks the end point, and hands the move to CheckMove,
 * which times and measures it from the positions in g_nc. The tool change has to come first,
 * because the measured points depend on the tool shift. Results stay in global variables until the
 * next reset.
 */
#include "nc/data_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "config/axis_mapping.h"
#include "config/geometry.h"
#include "config/machine_table.h"
#include "config/nc_tool_data.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "nc/alarm_list.h"
#include "nc/machining_time.h"
#include "nc/move_range.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/next_motion.h"
#include "nc/nurbs_curve.h"
#include "nc/reader_plugin.h"
#include "nc/run_state.h"
#include "nc/transforms.h"
#include "work/work_grid.h"
#include "work/work_hooks.h"

int32_t g_dataCheckMode = DATA_CHECK_STATISTICS;
// With nothing measured, a maximum stays below its minimum, which tells an empty result from a
// real one.
double g_pathMax[3] = {-EXTENT_START, -EXTENT_START, -EXTENT_START};
double g_pathMin[3] = {EXTENT_START, EXTENT_START, EXTENT_START};
double g_cutMax[3] = {-EXTENT_START, -EXTENT_START, -EXTENT_START};
double g_cutMin[3] = {EXTENT_START, EXTENT_START, EXTENT_START};
uint8_t g_usedDNumbers[USED_OFFSET_NUMBERS] = {};
uint8_t g_usedHNumbers[USED_OFFSET_NUMBERS] = {};
double g_maxSpindleSpeed = -EXTENT_START;
double g_maxFeed = -EXTENT_START;
double g_maxCuttingFeed = -EXTENT_START;
double g_minFeed = EXTENT_START;

namespace {

constexpr int32_t M_TOOL_CHANGE = 6;

// A negative activeReadPlugin means the program is read as text; otherwise the value is the slot
// of the plugin that supplies it.
bool TextProgram() { return g_nc.activeReadPlugin < 0; }

void ResetExtents() {
  for (int32_t k = 0; k < 3; ++k) {
    g_pathMax[k] = g_cutMax[k] = -EXTENT_START;
    g_pathMin[k] = g_cutMin[k] = EXTENT_START;
  }
}

void ResetStatistics() {
  ResetMachiningTotals();
  g_minFeed = EXTENT_START;
  g_maxSpindleSpeed = g_maxFeed = g_maxCuttingFeed = -EXTENT_START;
  std::memset(g_usedDNumbers, 0, sizeof g_usedDNumbers);
  std::memset(g_usedHNumbers, 0, sizeof g_usedHNumbers);
  // The flags are indexed by magazine number, so with g_maxMagazine 20 the entries 0 to 20 are
  // cleared. The table may not be allocated.
  if (g_toolUsed != nullptr) std::memset(g_toolUsed, 0, static_cast<size_t>(g_maxMagazine) + 1);
  std::memset(g_nc.usedGCodes, 0, sizeof g_nc.usedGCodes);
  std::memset(g_nc.usedMCodes, 0, sizeof g_nc.usedMCodes);
}

// A magazine number the tool tables hold (tool 0 is the program's own and
// is never changed to by a T word).
bool IsMagazineNumber(int32_t tool) { return tool >= 1 && tool <= g_maxMagazine && g_toolDefinitions != nullptr; }

bool IsToolPresent(int32_t tool) { return IsMagazineNumber(tool) && g_toolDefinitions[tool].present != 0; }

void MountTool(int32_t tool) {
  SetCurrentTool(tool, 0, g_workPitch);
  g_activeToolNo = tool;
}

// A tool change counts as rapid in both splits of the time, by G00 and by feed. The extents mode
// keeps no times.
void AddToolChangeTime() {
  if (g_dataCheckMode != DATA_CHECK_STATISTICS) return;
  g_rapidTime += g_toolChangeTime;
  g_rapidLikeTime += g_toolChangeTime;
}

// Only notes the tool for a later M06: nothing is mounted and no time is added.
void PreselectTool() {
  const int32_t t = g_nc.tNumber;
  if (IsToolPresent(t) && t != g_selectedToolNo) g_selectedToolNo = t;
}

// The T number pending in g_nc.tNumber, by the machine's ATC TYPE.
void ChangeTool() {
  const int32_t t = g_nc.tNumber;
  const bool atM06 = g_nc.mCode == M_TOOL_CHANGE;
  // Example: tool 5 waits and the block holds T7 with M06. Tool 5 is mounted and 7 waits. tNumber
  // keeps 7, so a later M06 with tWord 0 falls through to the mount below and puts 7 in.
  if (g_atcType == ATC_TYPE_WAIT2 && atM06 && g_nc.tWord != 0 && IsToolPresent(t)) {
    // The tool waiting in the changer goes in; the new T waits in its place.
    MountTool(g_selectedToolNo);
    AddToolChangeTime();
    g_selectedToolNo = t;
    return;
  }
  // Without M06 these changers only get the tool ready, and tNumber stays pending so that the M06
  // still finds it. Programs from a plugin skip this step and change at once.
  if ((g_atcType == ATC_TYPE_WAIT2 || g_atcType == ATC_TYPE_WAIT) && !atM06 && TextProgram()) {
    PreselectTool();
    return;
  }
  if (IsToolPresent(t)) {
    g_selectedToolNo = t;
    MountTool(t);
    AddToolChangeTime();
  }
  // The request is dropped even when the tool is not present, so it is not tried again at the next
  // motion.
  g_nc.tNumber = 0;
}

// A point of the current frame on the machine: origin added, tool shift
// taken off the tool axis.
void ToMachine(const double point[3], double toolShift, double out[3]) {
  for (int32_t k = 0; k < 3; ++k) out[k] = point[k] + g_nc.workCoordinateOrigin[k];
  out[g_toolAxisIndex] -= toolShift;
}

void Widen(const double point[3], double max[3], double min[3]) {
  const int32_t axes[3] = {g_planeAxisIndex1, g_planeAxisIndex2, g_toolAxisIndex};
  for (int32_t a : axes) {
    max[a] = std::max(max[a], point[a]);
    min[a] = std::min(min[a], point[a]);
  }
}

// Widens max and min by the current move.
void MeasureMove(double max[3], double min[3]) {
  const int32_t motion = g_nc.motionMode;
  const double shift = g_currentToolShift;
  double p[3];
  // Only the end point counts. A cutting line after a rapid therefore adds its end to the cutting
  // extents, but not the point where it began.
  if (motion == 0 || motion == 1) {
    ToMachine(g_nc.machinePos, shift, p);
    Widen(p, max, min);
  } else if (motion == 2 || motion == 3) {
    if (!(g_nc.arcLength > 0.0)) return;
    double boxMin[3] = {EXTENT_START, EXTENT_START, EXTENT_START};
    double boxMax[3] = {-EXTENT_START, -EXTENT_START, -EXTENT_START};
    ComputeArcBoundingBox(g_nc.planeAxis1, g_nc.planeAxis2, g_nc.planeNormalAxis, motion, g_nc.prevMachinePos,
                          g_nc.machinePos, g_nc.arcCentre, g_nc.arcStartRadius, g_nc.arcSweep, boxMin, boxMax);
    // ToMachine only shifts a point, so shifting two opposite corners shifts the whole box.
    ToMachine(boxMin, shift, p);
    Widen(p, max, min);
    ToMachine(boxMax, shift, p);
    Widen(p, max, min);
  } else if (motion == MOTION_NURBS) {
    // Taking off shift minus lengthOffset amounts to adding the length offset to each control
    // point: with shift 100 and offset 20, 80 is subtracted.
    const double nurbsShift = g_nc.lengthOffsetMode != 0 ? shift - g_nc.lengthOffset : shift;
    const int32_t count = g_nurbsBuffersAllocated != 0 ? std::clamp(g_nurbsControlPointCount, 0, NURBS_CONTROL_POINTS) : 0;
    // With positive weights the curve lies inside the box of its control points, so the extents
    // hold the curve but can be larger than it.
    for (int32_t i = 0; i < count; ++i) {
      const double point[3] = {g_nurbsControlX[i], g_nurbsControlY[i], g_nurbsControlZ[i]};
      ToMachine(point, nurbsShift, p);
      Widen(p, max, min);
    }
  }
}

double MoveLength() { return DistanceVector3(g_nc.machinePos, g_nc.prevMachinePos); }

bool IsZeroLengthLine() { return g_nc.motionMode == 1 && MoveLength() == 0.0; }

bool IsDrillingDwellCycle() {
  const int32_t c = g_nc.activeCycle;
  return c == 76 || c == 82 || c == 88 || c == 89;
}

void AddDwellBlock() {
  // The tool stands still during a dwell, so the open run has to end first, at speed 0. Otherwise
  // the moves before and after could join into one run.
  FinishMachiningRun();
  if (g_nc.motionMode == 0) {
    g_rapidTime += g_nc.dwellTime;
    g_rapidLikeTime += g_nc.dwellTime;
  } else {
    g_feedTime += g_nc.dwellTime;
    g_cuttingTime += g_nc.dwellTime;
  }
}

void MarkUsedNumbers() {
  const int32_t d = g_nc.dNumber, h = g_nc.hNumber, t = g_nc.tWord;
  // The bounds keep the index inside the tables; number 0 is never marked.
  if (d > 0 && d < USED_OFFSET_NUMBERS) g_usedDNumbers[d] = 1;
  if (h > 0 && h < USED_OFFSET_NUMBERS) g_usedHNumbers[h] = 1;
  if (IsMagazineNumber(t) && g_toolUsed != nullptr) g_toolUsed[t] = 1;
}

void AddFeedStatistics() {
  const double f = g_nc.feed;
  if (g_nc.motionMode == 0 || !(f > 0.0)) return;
  g_maxFeed = std::max(g_maxFeed, f);
  // A feed at or above RAPID FEEDRATE raises only g_maxFeed: with a limit of 10000, F12000 leaves
  // g_maxCuttingFeed alone. The minimum takes feeds of both kinds.
  if (f < g_rapidFeedrate) g_maxCuttingFeed = std::max(g_maxCuttingFeed, f);
  g_minFeed = std::min(g_minFeed, f);
}

// Lengths and times of the current move; false when it has length 0.
bool TimeMove() {
  static constexpr double ZERO[3] = {0.0, 0.0, 0.0};
  const int32_t motion = g_nc.motionMode;
  if (motion == 0) {
    // The run ends before the length is known, so even a G00 of length 0 makes the feed moves
    // around it stop.
    FinishMachiningRun();
    if (!AddRapidMoveTime()) return false;
  } else if (motion == 1) {
    double direction[3];
    SubtractVector3(g_nc.machinePos, g_nc.prevMachinePos, direction);
    const double length = LengthVector3(direction);
    if (length == 0.0) return false;
    AccumulateMachiningTime(length, direction);
    // In these cycles the dwell is added once for each line whose third component goes down, not
    // for the way back up.
    if (IsDrillingDwellCycle() && direction[2] < 0.0) {
      g_feedTime += g_nc.dwellTime;
      g_cuttingTime += g_nc.dwellTime;
    }
  } else if (motion == 2 || motion == 3) {
    const int32_t n = g_nc.planeNormalAxis;
    const double normal = g_nc.machinePos[n] - g_nc.prevMachinePos[n];
    // Length of a helix: 40 along the arc and 30 along the plane normal give 50. A flat arc keeps
    // its arc length.
    const double length = std::sqrt(normal * normal + g_nc.arcLength * g_nc.arcLength);
    for (int32_t k = 0; k < 3; ++k) g_moveArcCentre[k] = g_nc.arcCentre[k];
    if (g_nc.lengthOffsetMode != 0) g_moveArcCentre[g_toolAxisIndex] += g_nc.lengthOffset;
    // The zero direction marks a move that is not a straight line, so that no later move is joined
    // to it.
    if (length > 0.0) AccumulateMachiningTime(length, ZERO);
  } else if (motion == MOTION_NURBS) {
    const double length = MeasureNurbsLength();
    if (length > 0.0) AccumulateMachiningTime(length, ZERO);
  }
  AddFeedStatistics();
  return true;
}

bool IsCuttingMove() {
  const int32_t m = g_nc.motionMode;
  return (m == 1 || m == 2 || m == 3 || m == MOTION_NURBS) && g_nc.feed < g_rapidFeedrate;
}

// Everything the check does with one executed move.
void CheckMove() {
  if (g_dataCheckMode == DATA_CHECK_STATISTICS) {
    if (g_nc.dwellBlock != 0) {
      AddDwellBlock();
      return;
    }
    // Marking comes before timing, so the D, H and T numbers count even when the move has length 0
    // and is then left out of the extents.
    MarkUsedNumbers();
    if (!TimeMove()) return;
    MeasureMove(g_pathMax, g_pathMin);
  } else if (IsZeroLengthLine()) {
    // As in the statistics mode, a line that goes nowhere measures nothing.
    return;
  }
  if (IsCuttingMove()) MeasureMove(g_cutMax, g_cutMin);
}

// One call of the move generation; false when the check ends.
bool CheckNextMotion(bool progress) {
  NextNcMotion();
  if (g_nc.ncError > 0 || g_nc.ncEndState == 2) return false;
  if (g_dataCheckMode == DATA_CHECK_STATISTICS) {
    // Taken before the start test below, so a speed already set ahead of the start code counts
    // too.
    g_maxSpindleSpeed = std::max(g_maxSpindleSpeed, static_cast<double>(g_nc.spindleSpeed));
  }
  // Returning true goes on to the next motion without measuring this one.
  if (g_nc.ncStarted == 0 || g_nc.startCodeBlock != 0) return true;
  if (g_nc.tNumber != 0) ChangeTool();
  if (g_nc.gCode == 92) return true;  // a G92 block sets coordinates and moves nothing
  if (TakeOutKeptLengthOffset() == 1) return true;
  if (g_nc.lengthCancelState == 2) g_nc.lengthCancelState = 0;
  TransformEndPoint();
  CheckMoveRange();
  if (g_nc.motionMode == MOTION_NURBS) {
    TransformNurbsPoints();
    CheckNurbsSpanRange();
  }
  if (progress) CallHook(g_workHooks.updateProgress, 0);
  FollowTransformedMove(g_toolPosition);
  // Catches an error raised by any step since the first test, so that the faulty move enters
  // neither times nor extents.
  if (g_nc.ncError > 0) return false;
  CheckMove();
  // As in the run, a NURBS move is done once: the next block does not carry
  // the curve on.
  if (g_nc.motionMode == MOTION_NURBS) g_nc.motionMode = 0;
  return true;
}

bool OpenProgram() {
  if (TextProgram()) return OpenNcFile(g_ncPath);
  OpenNcThroughReaderPlugin();
  return true;
}

void CloseProgram() {
  if (TextProgram()) {
    CloseNcFile();
    return;
  }
  const int32_t slot = g_nc.activeReadPlugin;
  // The slot is checked against the table size, and a plugin may come without a close function.
  if (slot < PLUGIN_SLOTS && g_readPlugins[slot].close != nullptr) g_readPlugins[slot].close();
}

}  // namespace

void ResetDataCheckResults() {
  ResetExtents();
  ResetStatistics();
}

bool CheckNcData(platform::WindowHandle window) {
  const int32_t savedSelected = g_selectedToolNo;
  const int32_t savedActive = g_activeToolNo;
  ResetExtents();
  g_nc.ncDataCheckRunning = 1;
  const bool progress = g_progressBar != 0 && TextProgram();
  if (progress) {
    if (g_dataCheckMode == DATA_CHECK_STATISTICS) {
      CallHook(g_workHooks.startProgress, window, 0, 0, g_ncPath, "データチェック", "Check Data");
    } else {
      CallHook(g_workHooks.startProgress, window, 0, 0, g_ncPath, "最大最小チェック", "Check Min-Max");
    }
  }
  // The extents mode leaves the statistics of the last Check Data run as they are, although the
  // path extents were already cleared above.
  if (g_dataCheckMode == DATA_CHECK_STATISTICS) ResetStatistics();
  ResetNcInterpreter();
  const bool opened = OpenProgram();
  if (opened) {
    while (g_nc.ncEndState != 2 && CheckNextMotion(progress)) {
    }
    // The first error found stands; without one, a missing start code is the error.
    if (g_nc.ncStarted == 0 && g_nc.ncError == 0) g_nc.ncError = NC_ERROR_NO_START_CODE;
    CloseProgram();
  }
  // Runs even when the program could not be opened. The selected tool is set back separately
  // because it can differ from the mounted one.
  if (g_ncToolLengthDefined == 0) {
    MountTool(savedActive);
    g_selectedToolNo = savedSelected;
  }
  // The last run of feed moves is still open when the program ends; its length and time reach the
  // totals only here.
  FinishMachiningRun();
  if (g_nurbsBuffersAllocated != 0) FreeNurbsBuffers();
  if (progress) CallHook(g_workHooks.endProgress);
  CloseAlarmList();
  g_nc.ncDataCheckRunning = 0;
  return opened;
}
