// TEMPORARY: see neighbour_seams.h.
#include "nc/neighbour_seams.h"

#include "nc/nc_state.h"

NcSeamCalls g_ncSeamCalls;

void StepEditorLine(int32_t editorKind, int32_t lineNumber) {
  ++g_ncSeamCalls.stepEditorLine;
  g_ncSeamCalls.lastEditorKind = editorKind;
  g_ncSeamCalls.lastEditorLine = lineNumber;
}

void ReadToolFromNcComment() { ++g_ncSeamCalls.readToolFromNcComment; }

void ReadNurbsBlocks() {
  ++g_ncSeamCalls.readNurbsBlocks;
  g_nc.motionMode = 132;
}

void ReadHeidenhainCycleWord(int32_t index, const char* line) {
  (void)index;
  (void)line;
  ++g_ncSeamCalls.readHeidenhainCycleWord;
}
