#include "nc/compensated_motion.h"

#include "config/controller_settings.h"
#include "config/table_scan.h"
#include "nc/arcs.h"
#include "nc/block_interpreter.h"
#include "nc/block_records.h"
#include "nc/look_ahead.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/radius_compensation.h"

namespace {

bool IsArc() { return g_nc.motionMode == 2 || g_nc.motionMode == 3; }

// The live move does not move in the plane: a line with an unchanged plane
// position, or an arc of arc length 0.
bool StaysInPlane() {
  if (IsArc()) return g_nc.arcLength == 0.0;
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  return g_nc.moveEnd[a1] == g_nc.moveStart[a1] && g_nc.moveEnd[a2] == g_nc.moveStart[a2];
}

void MarkServedArc() {
  if (IsArc()) g_nc.mirrorSwapPending = 1;
}

// The live block's tool-axis move, when it changes the normal axis.
void QueueLiveToolAxisMove() {
  const int32_t n = g_nc.planeNormalAxis;
  if (g_nc.moveEnd[n] != g_nc.moveStart[n]) QueueToolAxisMove(g_nc.moveEnd[n], g_nc.motionMode);
}

// The work origin before the block now being interpreted.
double g_originBeforeBlock[3] = {};

void InterpretRememberingOrigin() {
  for (int32_t axis = 0; axis < 3; ++axis) g_originBeforeBlock[axis] = g_nc.workCoordinateOrigin[axis];
  InterpretNcBlock(g_lineBuffer);
}

// The text has ended, or the line just read is the closing start code.
bool ProgramEnded() { return g_nc.ncEndState > 0 || IsStartCodeLine(g_lineBuffer) == 1; }

// False at the end of the text or at the closing start code.
bool ReadAndInterpretNextBlock() {
  if (ReadNextNcBlock() == 0 || IsStartCodeLine(g_lineBuffer) == 1) return false;
  ClearNcBlockCodes();
  InterpretRememberingOrigin();
  return true;
}

// The live block is offset in mode and pushed; the held block before it is
// served untrimmed on its offset path.
void ServeHeldBlockBefore(int32_t mode) {
  OffsetBlockByToolRadius(mode);
  PushBlockRecord();
  RestorePreviousBlockRecord();
  MarkServedArc();
}

// A block that changes the frame: G52, G53, or one that chose another work
// system (its origins are recorded here as a G52 block records its own).
bool IsFrameBlock() {
  if (g_nc.g52Block != 0 || g_nc.g53Block != 0) return true;
  bool moved = false;
  for (int32_t axis = 0; axis < 3; ++axis) moved |= g_nc.workCoordinateOrigin[axis] != g_originBeforeBlock[axis];
  if (!moved) return false;
  for (int32_t axis = 0; axis < 3; ++axis) {
    g_nc.originBeforeG52[axis] = g_originBeforeBlock[axis];
    g_nc.originAfterG52[axis] = g_nc.workCoordinateOrigin[axis];
  }
  return true;
}

// Every frame block has been re-expressed in the new frame as it was read
// (its start, end and the machine position); under compensation it is taken
// back into the frame before it until its frame switch.
void TakeFrameBlockIntoOldFrame() {
  for (int32_t axis = 0; axis < 3; ++axis) {
    const double shift = g_nc.originBeforeG52[axis] - g_nc.originAfterG52[axis];
    g_nc.moveStart[axis] -= shift;
    g_nc.moveEnd[axis] -= shift;
    g_nc.machinePos[axis] -= shift;
  }
}

// A frame block under compensation: the held block is served in the frame it
// was programmed in; the tool-axis queue ends with an entry of the frame
// block itself, whose serving switches the frame. The frame block is then
// held like any other block, leading from the held block's end.
void ServeBeforeFrameSwitch() {
  TakeFrameBlockIntoOldFrame();
  const int32_t n = g_nc.planeNormalAxis;
  const double switched = g_nc.moveEnd[n] + g_nc.originBeforeG52[n] - g_nc.originAfterG52[n];
  const int32_t motion = g_nc.motionMode;
  OffsetBlockByToolRadius(g_nc.radiusCompState);
  // It leads from where the held block ends, so that no gap is left
  // between the two.
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  g_nc.nextOffsetBlockRecord.start[a1] = g_nc.offsetBlockRecord.end[a1];
  g_nc.nextOffsetBlockRecord.start[a2] = g_nc.offsetBlockRecord.end[a2];
  PushBlockRecord();
  RestorePreviousBlockRecord();
  MarkServedArc();
  QueueToolAxisMove(switched, motion);
  g_nc.toolAxisFrameSwitch = 1;
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.workCoordinateOrigin[axis] = g_nc.originBeforeG52[axis];
}

// Reads past the blocks that do not move in the plane, queueing their
// tool-axis moves. False when this call has already served a move or ended
// the program.
bool ReadUntilPlaneMove() {
  QueueLiveToolAxisMove();
  for (;;) {
    if (!ReadAndInterpretNextBlock()) {
      if (g_nc.ncError == 0) EndCompensatedProgram();
      return false;
    }
    if (g_nc.ncError != 0) return false;
    if (IsFrameBlock()) {
      ServeBeforeFrameSwitch();
      return false;
    }
    if (!StaysInPlane()) return true;
    QueueLiveToolAxisMove();
    if (g_nc.radiusCompState == 2 && g_onlyG40 == 2) {
      ServeHeldBlockBefore(OFFSET_CANCEL);
      return false;
    }
  }
}

// The start-up block on its offset path ends where the look-ahead block's
// offset path begins.
void EndStartUpAtNextOffsetStart() {
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  g_nc.moveEnd[a1] = g_nc.offsetBlockRecord.start[a1];
  g_nc.moveEnd[a2] = g_nc.offsetBlockRecord.start[a2];
  if (IsArc()) g_nc.arcEndRadius = DirectionFromCentre(g_nc.arcCentre, g_nc.moveEnd, g_nc.arcEndDirection);
}

}  // namespace

void StartRadiusCompensation() {
  if (StaysInPlane()) SkipNonMovingBlocks();
  if (g_nc.ncError != 0) return;
  const bool endedBefore = ProgramEnded();
  OffsetBlockByToolRadius(OFFSET_START_UP);
  PushBlockRecord();
  if (!endedBefore) SkipNonMovingBlocks();
  while (g_nc.ncError == 0 && !ProgramEnded() && StaysInPlane()) {
    QueueLiveToolAxisMove();
    if (!ReadAndInterpretNextBlock()) break;
  }
  if (g_nc.ncError != 0) return;
  if (ProgramEnded()) {
    EndCompensatedProgram();
    return;
  }
  OffsetBlockByToolRadius(g_nc.radiusCompState == 2 ? OFFSET_CANCEL : OFFSET_CONTOUR);
  PushBlockRecord();
  RestorePreviousBlockRecord();
  EndStartUpAtNextOffsetStart();
  MarkServedArc();
}

void ServeCompensatedBlock() {
  RestoreCurrentBlockRecord();
  InterpretRememberingOrigin();
  if (g_nc.ncError != 0) return;
  if (IsFrameBlock()) {
    ServeBeforeFrameSwitch();
    return;
  }
  if (StaysInPlane() && !ReadUntilPlaneMove()) return;
  if (g_nc.ncError != 0) return;
  if (g_nc.radiusCompState == 2) {
    ServeHeldBlockBefore(OFFSET_CANCEL);
    return;
  }
  OffsetBlockByToolRadius(OFFSET_CONTOUR);
  PushBlockRecord();
  JoinOffsetCorner();
  MarkServedArc();
}

void ServeCancelBlock() {
  RestoreOffsetBlockRecord();
  MarkServedArc();
  g_nc.radiusCompState = 0;
}

void EndCompensatedProgram() {
  g_nc.incrementalMode = 0;
  g_nc.ncEndState = 1;
  if (g_nc.radiusCompState == 2) {
    ServeHeldBlockBefore(OFFSET_CANCEL);
    return;
  }
  RestoreOffsetBlockRecord();
  MarkServedArc();
  g_nc.radiusCompState = 0;
}
