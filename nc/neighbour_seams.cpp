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

int32_t ApplyCoordinateGCode(int32_t& index, const char* line) {
  (void)index;
  (void)line;
  ++g_ncSeamCalls.applyCoordinateGCode;
  g_ncSeamCalls.lastCoordinateGCode = g_nc.gCode;
  return COORDINATE_CODE_GO_ON;
}

void ReadOffsetWord(char letter, int32_t index, const char* line) {
  (void)letter;
  (void)index;
  (void)line;
  ++g_ncSeamCalls.readOffsetWord;
}

void ReadG10OffsetWord(int32_t index, const char* line) {
  (void)index;
  (void)line;
  ++g_ncSeamCalls.readG10OffsetWord;
}

void SetUpRotation() { ++g_ncSeamCalls.setUpRotation; }

void FinishWorkCoordinateBlock() { ++g_ncSeamCalls.finishWorkCoordinateBlock; }

void ReadNurbsBlocks() {
  ++g_ncSeamCalls.readNurbsBlocks;
  g_nc.motionMode = 132;
}

void ReadHeidenhainCycleWord(int32_t index, const char* line) {
  (void)index;
  (void)line;
  ++g_ncSeamCalls.readHeidenhainCycleWord;
}
