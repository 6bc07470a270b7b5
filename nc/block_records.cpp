/*
 * Copies the live move in g_nc into a short block history and back out of it. Each restore builds
 * the live move from two halves, a programmed part and a path part, which may come from different
 * records of the same block.
 */
#include "nc/block_records.h"

#include <cstdint>

#include "config/geometry.h"
#include "nc/nc_state.h"

namespace {

// The programmed part a restore takes from a programmed record.
void TakeProgrammedPart(const NcBlockRecord& record) {
  // The push stored the number of the line being read; it comes back as the executed line, so the
  // reading position is not disturbed.
  g_nc.ncExecLineNumber = static_cast<int32_t>(record.line);
  g_nc.motionMode = static_cast<int32_t>(record.motion);
  g_nc.arcSweep = record.sweep;
  g_nc.feed = record.feed;
  CopyPoint(record.centre, g_nc.arcCentre);
  CopyPoint(record.startDirection, g_nc.arcStartDirection);
  CopyPoint(record.endDirection, g_nc.arcEndDirection);
}

// The path part a restore takes from an offset (or programmed) record.
void TakePathPart(const NcBlockRecord& record) {
  CopyPoint(record.start, g_nc.moveStart);
  CopyPoint(record.end, g_nc.moveEnd);
  g_nc.arcStartRadius = record.startRadius;
  g_nc.arcEndRadius = record.endRadius;
  g_nc.arcLength = record.arcLength;
}

}  // namespace

void PushBlockRecord() {
  // Both copies into the previous records come first, since the current and offset records are
  // overwritten below.
  g_nc.previousBlockRecord = g_nc.currentBlockRecord;
  g_nc.previousOffsetBlockRecord = g_nc.offsetBlockRecord;
  NcBlockRecord& current = g_nc.currentBlockRecord;
  current.line = static_cast<uint32_t>(g_nc.ncLineNumber);
  current.motion = static_cast<uint32_t>(g_nc.motionMode);
  CopyPoint(g_nc.moveStart, current.start);
  CopyPoint(g_nc.moveEnd, current.end);
  CopyPoint(g_nc.arcCentre, current.centre);
  CopyPoint(g_nc.arcStartDirection, current.startDirection);
  CopyPoint(g_nc.arcEndDirection, current.endDirection);
  current.startRadius = g_nc.arcStartRadius;
  current.endRadius = g_nc.arcEndRadius;
  current.sweep = g_nc.arcSweep;
  current.arcLength = g_nc.arcLength;
  g_nc.offsetBlockRecord = g_nc.nextOffsetBlockRecord;
  // Read after the offset record has been replaced, so this is the feed of the new block, not of
  // the one before.
  current.feed = g_nc.offsetBlockRecord.feed;
}

void RestorePreviousBlockRecord() {
  TakeProgrammedPart(g_nc.previousBlockRecord);
  TakePathPart(g_nc.previousOffsetBlockRecord);
}

void RestoreCurrentBlockRecord() {
  TakeProgrammedPart(g_nc.currentBlockRecord);
  TakePathPart(g_nc.currentBlockRecord);
}

void RestoreOffsetBlockRecord() {
  TakeProgrammedPart(g_nc.currentBlockRecord);
  TakePathPart(g_nc.offsetBlockRecord);
}
