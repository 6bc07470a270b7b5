#include "nc/next_motion.h"

#include "config/controller_settings.h"
#include "config/table_scan.h"
#include "nc/arcs.h"
#include "nc/block_interpreter.h"
#include "nc/block_records.h"
#include "nc/canned_cycles.h"
#include "nc/compensated_motion.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/rapid_path.h"

namespace {

void ClearMotionOutputs() {
  g_nc.startCodeBlock = 0;
  g_nc.sequenceNumber = 0;
  g_nc.programNumber = 0;
  g_nc.spindleSpeed = 0;
  g_nc.arcSweep = 0.0;
  g_nc.arcLength = 0.0;
  g_nc.cycleRepeat = 1;
  g_nc.tWord = 0;
  g_nc.gCode = 0;
  g_nc.cornerSubMove = 0;
  g_nc.mCode = -1;
}

// The next rapid break point; the start stays the block's start.
void ServeRapidSubMove() {
  g_nc.motionMode = 0;
  const int32_t i = ++g_nc.rapidSubMoveIndex;
  if (g_g00Mode == 2) {
    RapidAxisPositionAtStep(g_nc.rapidSubMoveCount, i, g_nc.moveEnd);
  } else {
    for (int k = 0; k < 3; ++k) g_nc.moveEnd[k] = g_nc.rapidSubMovePoints[i - 1][k];
  }
  if (i >= g_nc.rapidSubMoveCount) g_nc.rapidSubMoveCount = g_nc.rapidSubMoveIndex = 0;
}

// Models the rapid from start to the live end; serves its first break point
// when it has any.
void ModelRapid(const double start[3]) {
  double from[3] = {start[0], start[1], start[2]};
  BuildRapidPath(g_g00Mode, from, g_nc.moveEnd, g_nc.rapidSubMoveCount, g_nc.rapidSubMovePoints);
  if (g_nc.rapidSubMoveCount > 0) ServeRapidSubMove();
}

// The last queued sub-move of a block that changed the frame (G52, G53, or a
// work system chosen under compensation): the machine stays where it is
// while its coordinates (and those of the held compensation records) are
// re-expressed in the new frame.
void SwitchFrame() {
  for (int32_t axis = 0; axis < 3; ++axis) {
    const double shift = g_nc.originBeforeG52[axis] - g_nc.originAfterG52[axis];
    g_nc.machinePos[axis] += shift;
    g_nc.moveEnd[axis] += shift;
    if (g_nc.radiusCompState == 0) continue;
    g_nc.currentBlockRecord.start[axis] += shift;
    g_nc.currentBlockRecord.end[axis] += shift;
    g_nc.currentBlockRecord.centre[axis] += shift;
    g_nc.offsetBlockRecord.start[axis] += shift;
    g_nc.offsetBlockRecord.end[axis] += shift;
  }
}

bool IsFrameBlock() { return g_nc.g52Block != 0 || g_nc.g53Block != 0; }

// While sub-moves of a frame block remain the old frame holds; after the
// last one the new.
void SetFrameOrigin(bool last) {
  const double* origin = last ? g_nc.originAfterG52 : g_nc.originBeforeG52;
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.workCoordinateOrigin[axis] = origin[axis];
}

// The next move held back by compensation on the tool axis, from the end of
// the move before.
void ServeToolAxisMove() {
  const int32_t i = ++g_nc.toolAxisMoveIndex;
  const bool last = i >= g_nc.toolAxisMoveCount;
  const bool frame = g_nc.toolAxisFrameSwitch != 0;
  g_nc.motionMode = g_nc.toolAxisMoveMotions[i - 1];
  if (frame && last) SwitchFrame();
  for (int32_t k = 0; k < 3; ++k) g_nc.moveStart[k] = g_nc.moveEnd[k];
  g_nc.moveEnd[g_nc.planeNormalAxis] = g_nc.toolAxisMoveValues[i - 1];
  if (last) g_nc.toolAxisMoveCount = g_nc.toolAxisMoveIndex = g_nc.toolAxisFrameSwitch = 0;
  if (frame) SetFrameOrigin(last);
}

// A corner arc from the end of the move before about cornerArcCentre.
void SetCornerArc(int32_t code) {
  for (int32_t k = 0; k < 3; ++k) g_nc.arcCentre[k] = g_nc.cornerArcCentre[k];
  ComputeCornerArc(code);
}

// The next cycle or corner sub-move, from the end of the move before.
void ServeCycleSubMove(bool withCornerArc) {
  g_nc.cornerSubMove = g_nc.radiusCompState != 0 ? 1 : 0;
  g_nc.ncExecLineNumber = g_nc.ncLineNumber;
  const int32_t i = ++g_nc.subMoveIndex;
  const bool last = i >= g_nc.subMoveCount;
  const bool frame = IsFrameBlock();
  if (frame && last) SwitchFrame();
  for (int k = 0; k < 3; ++k) {
    g_nc.moveStart[k] = g_nc.moveEnd[k];
    g_nc.moveEnd[k] = g_nc.subMovePoints[i - 1][k];
  }
  g_nc.motionMode = g_nc.subMoveCodes[i - 1];
  if (withCornerArc && (g_nc.motionMode == 2 || g_nc.motionMode == 3)) {
    SetCornerArc(g_nc.motionMode);
    g_nc.mirrorSwapPending = 1;
  }
  if (last) g_nc.subMoveCount = g_nc.subMoveIndex = 0;
  if (frame) SetFrameOrigin(last);
}

CannedCycleArguments CycleArguments() {
  CannedCycleArguments a{};
  a.code = g_nc.activeCycle;
  for (int k = 0; k < 3; ++k) {
    a.start[k] = g_nc.moveStart[k];
    a.hole[k] = g_nc.moveEnd[k];
  }
  a.depthWord = g_nc.cycleBottom;
  a.rWord = g_nc.cycleRPoint;
  a.peckDepth = g_nc.cycleQ;
  a.dwell = g_nc.dwellTime;
  a.repeatCount = g_nc.cycleRepeat;
  a.incremental = g_nc.cycleIncremental;
  a.returnMode = g_nc.cycleReturnLevel;
  a.initialLevel = g_nc.cycleInitialLevel;
  a.ospReturnLevel = g_nc.ospReturnLevelZ;
  a.planeAxis1 = g_nc.planeAxis1;
  a.planeAxis2 = g_nc.planeAxis2;
  if (g_controllerProduct == PRODUCT_HEIDENHAIN) {
    a.depthWord = g_nc.heidenhainCycleDepth;
    a.rWord = g_nc.heidenhainCycleClearance;
    a.peckDepth = g_nc.heidenhainCyclePlunge;
    a.dwell = g_nc.heidenhainCycleDwell;
    a.repeatCount = 1;
  }
  return a;
}

// A hole block of a modal cycle becomes its sub-moves; the first is served
// at once, a rapid one through the rapid model from the block's start.
void ExpandCycleBlock() {
  if (g_nc.noCycleBlock != 0) {
    g_nc.noCycleBlock = 0;
    PushBlockRecord();
    return;
  }
  ExpandCannedCycle(CycleArguments(), SUB_MOVE_CAPACITY, g_nc.subMoveCount, g_nc.subMoveCodes,
                    g_nc.subMovePoints);
  PushBlockRecord();
  if (g_nc.subMoveCount == 0) return;
  const double blockStart[3] = {g_nc.moveStart[0], g_nc.moveStart[1], g_nc.moveStart[2]};
  ServeCycleSubMove(false);
  for (int k = 0; k < 3; ++k) g_nc.moveStart[k] = blockStart[k];
  if (g_nc.motionMode == 0 && g_nc.ncDataCheckRunning == 0) ModelRapid(blockStart);
}

// The block just read with compensation off, interpreted and served; the
// block that turns compensation on starts it up instead of a rapid model.
void ServeInterpretedBlock() {
  InterpretNcBlock(g_lineBuffer);
  g_nc.ncExecLineNumber = g_nc.ncLineNumber;
  if (g_nc.radiusCompState == 1) {
    StartRadiusCompensation();
    return;
  }
  if (g_nc.motionMode == 0 && g_nc.activeCycle == NO_CYCLE && g_nc.ncDataCheckRunning == 0) {
    ModelRapid(g_nc.moveStart);
  }
  if (g_nc.activeCycle == NO_CYCLE || g_nc.axisWordInBlock == 0) return;
  ExpandCycleBlock();
}

bool IsStartCode() { return g_nc.activeReadPlugin < 0 && IsStartCodeLine(g_lineBuffer) == 1; }

}  // namespace

void NextNcMotion() {
  ClearMotionOutputs();
  if (g_nc.rapidSubMoveCount > 0) {
    ServeRapidSubMove();
    return;
  }
  if (g_nc.toolAxisMoveCount > 0) {
    ServeToolAxisMove();
    return;
  }
  if (g_nc.subMoveCount > 0) {
    ServeCycleSubMove(true);
    return;
  }
  if (g_nc.radiusCompState == 2) {
    ServeCancelBlock();
    return;
  }
  if (g_nc.ncEndState == 1) {
    g_nc.ncEndState = 2;
    return;
  }
  if (ReadNextNcBlock() == 0) {
    if (g_nc.radiusCompState != 0 && g_nc.ncError == 0) EndCompensatedProgram();
    return;
  }
  if (g_nc.ncStarted == 0) {
    if (IsStartCode()) g_nc.ncStarted = g_nc.startCodeBlock = 1;
    return;
  }
  if (IsStartCode()) {
    if (g_nc.radiusCompState != 0) {
      EndCompensatedProgram();
      return;
    }
    g_nc.ncEndState = g_nc.subMoveCount > 0 ? 1 : 2;
    g_nc.incrementalMode = 0;
    return;
  }
  if (g_nc.radiusCompState == 1) {
    ServeCompensatedBlock();
  } else {
    ServeInterpretedBlock();
  }
}

int32_t TakeOutKeptLengthOffset() {
  if (g_nc.lengthCancelState != 1 || g_nc.keptLengthOffset == 0.0) return 0;
  const double kept = g_nc.keptLengthOffset;
  const int n = g_nc.planeNormalAxis;
  g_nc.keptLengthOffset = 0.0;
  for (int k = 0; k < 3; ++k) {
    g_nc.moveStart[k] = g_nc.prevMachinePos[k];
    g_nc.moveEnd[k] = g_nc.machinePos[k];
  }
  g_nc.moveStart[n] += kept;
  g_nc.moveEnd[n] += kept;
  g_nc.machinePos[n] += kept;
  g_nc.prevMachinePos[n] += kept;
  return 1;
}
