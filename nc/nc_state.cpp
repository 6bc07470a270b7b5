/*
 * Holds the controller record and brings it to a known state before a run. ResetNcInterpreter
 * depends on its order: the plane code is set before the axes are derived from it, and the work
 * origin is settled before the start point is expressed in it and copied to the positions. The
 * smaller functions let callers copy or swap the origin, store a plane code or clear the centres.
 */
#include "nc/nc_state.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/geometry.h"
#include "config/nc_tool_data.h"
#include "config/tool_records.h"
#include "nc/run_state.h"
#include "work/work_grid.h"

NcState g_nc;
int32_t g_interferenceState = 0;
double g_moveArcCentre[3] = {0.0, 0.0, 0.0};

namespace {

void ClearPoint(double point[3]) {
  for (int32_t axis = 0; axis < 3; ++axis) point[axis] = 0.0;
}

void ResetMirror() {
  ClearPoint(g_nc.mirrorPosition);
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.mirrorAxis[axis] = 0;
  g_nc.mirrorOn = 0;
  g_nc.cycleReturnLevel = g_returnLevel;
}

void ResetFeedsAndOffsets() {
  g_nc.modalFeed = g_nc.feed = 0.0;
  g_nc.currentBlockRecord.feed = g_nc.previousBlockRecord.feed = 0.0;
  g_nc.lengthOffset = g_nc.radiusOffset = 0.0;
}

void ResetModesAndCounters() {
  g_nc.scalingOn = 0;
  g_nc.scaleCommon = 0;
  g_nc.rotationState = 0;
  g_nc.motionMode = 0;
  g_nc.dwellBlock = g_nc.axisWordInBlock = 0;
  g_nc.g10Block = g_nc.g52Block = g_nc.g53Block = g_nc.g39Block = g_nc.g68Block = g_nc.g92Seen = 0;
  g_nc.radiusCompState = 0;
  g_nc.tNumber = 0;
  g_nc.hSelectsWorkSystem = 0;
  g_nc.ospReturnLevelPending = g_nc.noCycleBlock = 0;
  g_nc.ijkGiven = 0;
  g_nc.lengthCancelState = 0;
  g_nc.ncError = 0;
  g_nc.radiusCompSide = 0;
  g_nc.lengthOffsetMode = 0;
  g_nc.incrementalMode = 0;
  g_nc.ncEndState = 0;
  g_watchedCellLine = 0;
  g_nc.ncExecLineNumber = g_nc.ncLineNumber = 0;
  // Count and served index of a queue go back to 0 together, so nothing is pending although the
  // old entries stay in the arrays.
  g_nc.rapidSubMoveCount = g_nc.rapidSubMoveIndex = 0;
  g_nc.toolAxisMoveCount = g_nc.toolAxisMoveIndex = 0;
  g_nc.subMoveCount = g_nc.subMoveIndex = 0;
}

void ResetWorkCoordinates() {
  for (double(&row)[3] : g_localOffsets) ClearPoint(row);
  for (float& value : g_workOffsets[0]) value = 0.0f;
  if (g_controllerProduct == PRODUCT_FANUC) {
    g_nc.workSystem = 1;
    // The common row and the local offsets have just been zeroed, so row 1 alone is the whole
    // origin.
    for (int32_t axis = 0; axis < 3; ++axis) g_nc.workCoordinateOrigin[axis] = g_workOffsets[1][axis];
  } else {
    g_nc.workSystem = 0;
    ClearPoint(g_nc.workCoordinateOrigin);
  }
  CopyPoint(g_nc.workCoordinateOrigin, g_nc.resetOrigin);
}

// Tool 0 is the NC program's own; it survives only when the NC file itself
// defined it.
void ForgetProgramTool() {
  if (g_ncFileToolFound == 0 && g_toolDefinitions != nullptr) {
    g_toolDefinitions[0].kind = -1;
    g_toolPen[0] = -1;
    g_toolShift[0] = -1.0f;
    g_toolArbors[0].loaded = 0;
    g_toolLengths[0].kind = TOOL_LENGTH_NONE;
  }
  // The length has its own flag, so this mark can survive even when tool 0 was cleared above.
  if (g_ncFileToolLengthFound == 0) g_ncToolLengthDefined = 0;
}

// A start point placed on a new work is a machine position; the run's
// positions are program coordinates of the work system it starts in.
void ExpressStartPointInWorkSystem() {
  if (g_toolPositionOnMachine == 0) return;
  for (int32_t axis = 0; axis < 3; ++axis) g_toolPosition[axis] -= g_nc.workCoordinateOrigin[axis];
  // Clearing the flag keeps the next reset from subtracting the origin twice: machine X 150 with
  // origin X 100 becomes 50 once and stays 50.
  g_toolPositionOnMachine = 0;
}

}  // namespace

void ResetNcInterpreter() {
  g_nc.planeCode = g_initialPlane;
  SelectPlaneAxes();
  g_commentToolAnswer = g_commentToolLengthAnswer = g_commentArborAnswer = 0;
  ResetMirror();
  ResetFeedsAndOffsets();
  ResetModesAndCounters();
  ResetWorkCoordinates();
  ForgetProgramTool();
  g_nc.lastCycleCode = g_nc.activeCycle = NO_CYCLE;
  g_nc.cycleG73D = g_cycleG73D;
  g_nc.cycleG83D = g_cycleG83D;
  g_nc.decimalPointState = g_decimalPoint;
  // IsStartCodeLine never accepts a line in these three cases, so the program must count as
  // started from the beginning.
  g_nc.ncStarted = (g_eorChar == ' ' || g_eorChar == '\0' || g_nc.activeReadPlugin >= 0) ? 1 : 0;
  g_interferenceState = 0;
  g_nc.radiusOffsetInterference = 0;
  ExpressStartPointInWorkSystem();
  CopyPoint(g_toolPosition, g_nc.programStartPoint);
  CopyPoint(g_toolPosition, g_nc.machinePos);
  CopyPoint(g_toolPosition, g_nc.moveEnd);
  CopyPoint(g_toolPosition, g_nc.programmedPos);
}

void CopyNcWorkOrigin(double origin[3]) { std::copy_n(g_nc.workCoordinateOrigin, 3, origin); }

void SwapNcWorkOrigin(double origin[3]) {
  // A second call with the same array restores both origins.
  for (int32_t axis = 0; axis < 3; ++axis) std::swap(g_nc.workCoordinateOrigin[axis], origin[axis]);
}

// Stores the code only; the plane axes keep their old values until SelectPlaneAxes runs.
void TakeControllerPlane(int32_t planeCode) { g_nc.planeCode = planeCode; }

void ResetControllerNcState() {
  for (int32_t axis = 0; axis < 3; ++axis) {
    g_nc.rotationCentre[axis] = 0.0;
    g_nc.scalingCentre[axis] = 0.0;
  }
  g_nc.radiusOffsetInterference = 0;
}

// planeCode is both input and output: it arrives as a program plane and leaves as a machine plane,
// so a second call would map the result again. With g_planeCodeXY at -18, program plane 18 gives
// code -17, axes 0 and 1, normal 2.
void SelectPlaneAxes() {
  int32_t size = std::abs(g_nc.planeCode);
  int32_t program = (size == 17 || size == 18) ? size : 19;
  struct Choice {
    int32_t code, axis1, axis2, normal;
  };
  Choice choice;
  if (g_planeCodeXY == program) {
    choice = {17, 0, 1, 2};
  } else if (g_planeCodeXY == -program) {
    choice = {-17, 0, 1, 2};
  } else if (g_planeCodeZX == program) {
    // Z comes before X so that the two axes and the normal stay right-handed: Z cross X is Y.
    choice = {18, 2, 0, 1};
  } else if (g_planeCodeZX == -program) {
    choice = {-18, 2, 0, 1};
  } else if (g_planeCodeYZ == program) {
    choice = {19, 1, 2, 0};
  } else {
    // Taken when no comparison above matched, without testing g_planeCodeYZ against -program.
    choice = {-19, 1, 2, 0};
  }
  g_nc.planeCode = choice.code;
  g_nc.planeAxis1 = choice.axis1;
  g_nc.planeAxis2 = choice.axis2;
  g_nc.planeNormalAxis = choice.normal;
}
