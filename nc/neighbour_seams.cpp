// TEMPORARY: see neighbour_seams.h.
#include "nc/neighbour_seams.h"

NcSeamCalls g_ncSeamCalls;

void StepEditorLine(int32_t editorKind, int32_t lineNumber) {
  ++g_ncSeamCalls.stepEditorLine;
  g_ncSeamCalls.lastEditorKind = editorKind;
  g_ncSeamCalls.lastEditorLine = lineNumber;
}
