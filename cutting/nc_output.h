// The optimised NC program of an optimising run. The run loop hands every
// interpolation step to EmitNcOutputStep; consecutive steps are merged into
// output blocks: feed blocks get their feed from the tool's OPT-F tables by
// how much the step removes, moves through the air become rapids over the
// work (escapes). Words are written in the controller's least increment,
// each only when its rounded value changed. The cut data (cutting/cut_data.h)
// is opened, written and closed alongside.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>

// A written X, Y or Z not known yet: the first word of each axis is always
// written, so the program never relies on where the machine happens to be.
inline constexpr int32_t NC_WORD_UNKNOWN = INT32_MIN;

struct NcOutputState {
  int32_t pendingMode = -1;    // block being collected: -1 none, 0 escape, 1 feed block
  int32_t pendingKind = -1;    // its steps: 0 air, 1 cutting; -1 none
  int32_t pendingMotion = -1;  // 0 G00, 1 G01 (NURBS steps too), 2 G02, 3 G03; -1 none
  int32_t pendingLine = 0;     // NC line of the block's first step
  int32_t pendingPlane = 17;   // 17, 18, 19, negative when reversed
  double pendingCentre[3] = {};
  int32_t pendingFeed = 0;
  int32_t stepFeed = 0;             // feed chosen for the last step
  double currentPosition[3] = {};   // the tool after the last step (end of the pending block)
  double blockStart[3] = {};        // end of the last written block
  int32_t writtenX = NC_WORD_UNKNOWN;  // least increments
  int32_t writtenY = NC_WORD_UNKNOWN;
  int32_t writtenZ = NC_WORD_UNKNOWN;
  int32_t writtenMotion = -1;       // the motion G code in force in the output
  int32_t writtenMode = -1, writtenKind = -1;
  int32_t writtenFeed = -1;
  int32_t writtenPlane = 17;
  int32_t writtenLine = 0;
  double escapeWidth = 0.0;         // "ESCAPE-WIDTH", or 3 x the work pitch when that is 0
};
extern NcOutputState g_ncOutput;

// The open optimised program (null: off for this run) and its full path.
extern FILE* g_optNcFile;
extern char g_optNcPath[256];

// At the start of an optimising run: creates the program ("OPT-NC" YES or
// OPEN) in "Target_OPT-NCdir" (empty: g_ncFolder) with the EOR line first,
// opens the cut data ("CUT-DATA" set) and resets the writer's state.
void OpenNcOutputs();

// The start block at a G92 block (or a reader plug-in's start point): the
// block still pending is written first, then "G92" with X, Y and Z of the
// move's start; the cut data's start.
void WriteG92Header();

// One interpolation step: kind 0 it cut nothing, 1 it cut; stepIndex 1 for
// every step of a straight move and the first of an arc, 2, 3 ... for the
// further arc steps (only those merge within a move); stepNumber is the
// step's number within its move, for the cut data.
void EmitNcOutputStep(int32_t kind, int32_t stepIndex, int32_t stepNumber);

// Writes the pending block as final and forgets what was written (feed,
// kind, motion, mode) and the pending block, so that the next block states
// its G code and feed again. Before the run loop's T, M and S lines.
void FlushOptimizedNc();

// Writes the pending block as final, ends the program with the EOR line and
// puts both outputs in place. A second call does nothing.
void CloseNcOutputs();

// The feed of the current step from the tool's OPT-F table of its cut
// direction (the plain table when that one is absent); the NC feed without
// a table.
int32_t LookUpOptimizedFeed();

// 1 when the last close put the whole optimised program in place.
int32_t OptNcWritten();

// Drops open outputs unwritten and resets the writer (no run in progress).
void ResetNcOutputs();
