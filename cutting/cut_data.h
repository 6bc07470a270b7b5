// The cut data of an optimising run: one record per interpolation step (tool,
// executed line, motion, tool position, NC feed, cut direction, cut amount
// and the feed the optimisation chose), as text lines ("CUT-DATA" 1, 2) or as
// compact little-endian binary records that carry only the fields changed
// since the record before (3, 4). Opened and closed with the optimised NC
// program (cutting/nc_output.h), written from EmitNcOutputStep.
#pragma once

#include <cstdint>
#include <cstdio>

// The last binary record written, which the next one is compared with.
struct CutDataRecord {
  uint16_t tool = 0;
  uint32_t line = 0;
  uint8_t motion = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  uint32_t feed = 0;
  uint8_t direction = 0;  // 255 none, 0..3
  float amount = 0.0f;    // the torque value under "V-VALUE" TORQUE
  uint32_t chosenFeed = 0;
  int32_t startPending = 0;  // the 12-byte start block is still to be written
};
extern CutDataRecord g_lastCutDataRecord;

// The open cut data (null: off for this run) and its full path.
extern FILE* g_cutDataFile;
extern char g_cutDataPath[256];

// Creates the cut data named by "CUT-DATA NAME MODE" in "Target_CUT-DATAdir"
// (empty: g_ncFolder): a text file begins with the EOR line (unless the EOR
// is a blank), a binary one takes the tool position as its start point.
void OpenCutData();

// The start of the program at a G92 block: the text line "G92X%fY%fZ%f" of
// the move's start, or that point as the binary start point.
void StartCutData();

// The record of the current step; stepNumber is the step's number within
// its move, shown in the text form. The kind and the step index are not used.
void WriteCutDataRecord(int32_t kind, int32_t stepIndex, int32_t stepNumber);

// A text file ends with the EOR line; the file is put in place. Nothing when
// it is not open.
void CloseCutData();

// 1 when the last close put the whole file in place.
int32_t CutDataWritten();

// Drops an open file unwritten and forgets the last close.
void ResetCutData();
