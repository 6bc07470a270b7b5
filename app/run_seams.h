// TEMPORARY seams of the run to modules that are not there yet, each with
// the owner's own name and signature, replaced by the owner's header when it
// arrives:
//   - the optimised NC and cut-data outputs with their file names,
//   - the NURBS curve evaluation with its knot buffer,
//   - the editor jump, and the wheel-zoom and drag state of the mouse
//     handlers.
// The output seams record their calls in g_runSeamCalls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

struct RunSeamCalls {
  std::vector<std::string> events;  // "Name(a,b)" per call, in order
  int32_t jumpEditorToLine = 0;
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

// ---- NURBS curves ----------------------------------------------------------------
inline constexpr int32_t NURBS_KNOT_CAPACITY = 1010;
extern int32_t g_nurbsOrder;
extern int32_t g_nurbsKnotCount;
extern double g_nurbsKnots[NURBS_KNOT_CAPACITY];
// The curve point at t of span i into point (the seam: a line along +X from
// the move's start, 10 mm per unit of knot parameter).
void EvaluateNurbsPoint(int32_t order, int32_t count, const double* knots, int32_t span, double t, double* point);
// The length of span i (the seam: 10 mm per unit of knot parameter).
double MeasureNurbsSpan(int32_t span);

// ---- Mouse handlers: a wheel zoom waits to be drawn, the view is dragged.
extern int32_t g_wheelZoomPending;
extern int32_t g_viewDragging;

// ---- Editor link -----------------------------------------------------------------
void JumpEditorToLine(int32_t editorKind, int32_t line, uint32_t progress);
