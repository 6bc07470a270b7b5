// TEMPORARY: see neighbour_seams.h.
#include "nc/neighbour_seams.h"

#include "nc/nc_state.h"

NcSeamCalls g_ncSeamCalls;

// Only the latest kind and line are kept; earlier calls survive just in the count.
void StepEditorLine(int32_t editorKind, int32_t lineNumber) {
  ++g_ncSeamCalls.stepEditorLine;
  g_ncSeamCalls.lastEditorKind = editorKind;
  g_ncSeamCalls.lastEditorLine = lineNumber;
}

void ReadNurbsBlocks() {
  ++g_ncSeamCalls.readNurbsBlocks;
  // The motion mode is set even though no control point is read, so the block still counts as mode
  // 132.
  g_nc.motionMode = 132;
}

void ReadHeidenhainCycleWord(int32_t index, const char* line) {
  (void)index;
  (void)line;
  ++g_ncSeamCalls.readHeidenhainCycleWord;
}

int32_t g_nurbsControlPointCount = 0;
double g_nurbsControlX[NURBS_CONTROL_POINTS] = {};
double g_nurbsControlY[NURBS_CONTROL_POINTS] = {};
double g_nurbsControlZ[NURBS_CONTROL_POINTS] = {};
int32_t g_nurbsBuffersAllocated = 0;

double MeasureNurbsLength() { return 0.0; }

void TransformNurbsPoints() { ++g_ncSeamCalls.transformNurbsPoints; }

// The arrays are static, so only the flag is cleared; points and their count stay.
void FreeNurbsBuffers() {
  ++g_ncSeamCalls.freeNurbsBuffers;
  g_nurbsBuffersAllocated = 0;
}
