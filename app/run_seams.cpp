// TEMPORARY: see run_seams.h.
#include "app/run_seams.h"

#include <cstdio>

#include "cutting/neighbour_seams.h"
#include "nc/nc_state.h"

RunSeamCalls g_runSeamCalls;

int32_t g_nurbsOrder = 4;
int32_t g_nurbsKnotCount = 0;
double g_nurbsKnots[NURBS_KNOT_CAPACITY] = {};
int32_t g_wheelZoomPending = 0;
int32_t g_viewDragging = 0;

namespace {

void Record(const char* name, int32_t a = 0, int32_t b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, "%s(%d,%d)", name, a, b);
  g_runSeamCalls.events.emplace_back(text);
}

}  // namespace

std::string MakeCutDataFileName(int32_t, int32_t cutData) { return cutData < 3 ? "CUTDATA.TXT" : "CUTDATA.BIN"; }
std::string MakeOptNcFileName(int32_t) { return "OPTNC.NC"; }

void OpenNcOutputs() {
  Record("OpenNcOutputs");
  if (g_optNcFile == nullptr) g_optNcFile = std::fopen("OPTNC.NC", "w");
}

void WriteG92Header() { Record("WriteG92Header"); }
void EmitNcOutputStep(int32_t kind, int32_t stepIndex) { Record("EmitNcOutputStep", kind, stepIndex); }
void FlushOptimizedNc() { Record("FlushOptimizedNc"); }

void EvaluateNurbsPoint(int32_t order, int32_t, const double* knots, int32_t, double t, double* point) {
  point[0] = g_nc.moveStart[0] + 10.0 * (t - knots[order - 1]);
  point[1] = g_nc.moveStart[1];
  point[2] = g_nc.moveStart[2];
}

double MeasureNurbsSpan(int32_t span) { return 10.0 * (g_nurbsKnots[span + 1] - g_nurbsKnots[span]); }

void JumpEditorToLine(int32_t, int32_t line, uint32_t) {
  ++g_runSeamCalls.jumpEditorToLine;
  Record("JumpEditorToLine", line);
}
