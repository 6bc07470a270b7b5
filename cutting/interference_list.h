// Interference logging: an interference whose check is at its "STOP" level
// is recorded in "interference.txt" (in the current folder, replaced by each
// run) and the run pauses before the next block; one at its alarm level ends
// the run with the alarm.
//
// Check levels (alarm / STOP): INTERFERENCE 1/2, ARBOR CHECK 3/4, HEIGHT
// CHECK 2/3, CHIP-W CHECK 2/3; any other level is off here.
#pragma once

#include <cstdint>
#include <cstdio>

#include "nc/nc_state.h"

// The kinds seen since the last resume, in the order a record lists them
// (each 0 or 1).
extern int32_t g_interferenceKindRapid;       // "RAPID(G00)"
extern int32_t g_interferenceKindArbor;       // "ARBOR"
extern int32_t g_interferenceKindOverLength;  // "OVER LENGTH"
extern int32_t g_interferenceKindOverChip;    // "OVER CHIP"
extern int32_t g_interferenceKindTaper;       // "TAPER"
extern int32_t g_interferenceKindTooFast;     // "TOO FAST"
extern int32_t g_interferenceKindAttachment;  // "ATTATCHMENT"

// The open list of the current run, null until its first record.
extern FILE* g_interferenceFile;

// Called when a kernel call left the run's alarm state at 4: 1 when the
// alarm stands and the run must end, 0 when the interference was recorded
// (state 1, kind flags set) and the run goes on.
int32_t ClassifyInterference();

// Writes the pending record (nothing while g_interferenceState is 0),
// creating the list with its head first; then clears the alarm state, sounds
// the error and sets the state to 2.
void WriteInterferenceRecord();

// Clears the seven kind flags and closes the list; unless in no-display mode
// a closed list is then opened with the desktop's default program.
void CloseInterferenceList();

// Clears the current block's record state and its kind flags (a resume).
void ClearInterferenceRecord();
