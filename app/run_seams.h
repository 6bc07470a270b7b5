// TEMPORARY seams of the run to modules that are not there yet, each with
// the owner's own name and signature, replaced by the owner's header when it
// arrives:
//   - the optimised NC and cut-data outputs with their file names,
//   - the partner barrier,
//   - the wheel-zoom and drag state of the mouse handlers.
// The output and barrier seams record their calls in g_runSeamCalls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

struct RunSeamCalls {
  std::vector<std::string> events;  // "Name(a,b)" per call, in order
};
extern RunSeamCalls g_runSeamCalls;

// ---- Optimised NC and cut data -------------------------------------------------
// The file names of the cut data (by the "CUT-DATA" kind) and of the
// optimised NC, the NC program's title when autoName is set (the seam: the
// fixed names "CUTDATA.TXT" / "CUTDATA.BIN" and "OPTNC.NC" always).
std::string MakeCutDataFileName(int32_t autoName, int32_t cutData);
std::string MakeOptNcFileName(int32_t autoName);
// Opens the optimised NC program (the seam: "OPTNC.NC" in the current folder).
void OpenNcOutputs();
void WriteG92Header();
void EmitNcOutputStep(int32_t kind, int32_t stepIndex);
void FlushOptimizedNc();

// ---- Partner synchronisation ---------------------------------------------------
// 0 go on, 3 the group is paused, 4 stop (the seam: always 0).
int32_t WaitAtSyncBarrier();

// ---- Mouse handlers: a wheel zoom waits to be drawn, the view is dragged.
extern int32_t g_wheelZoomPending;
extern int32_t g_viewDragging;
