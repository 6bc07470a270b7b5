// TEMPORARY seams of the NC line reader and the block interpreter to modules
// that do not exist yet. Each is a plain no-op with the owner's name and
// arguments that only counts its calls for the tests, and is removed when its
// owner defines it:
//   - StepEditorLine of the shell (editor follow),
//   - ReadNurbsBlocks and ReadHeidenhainCycleWord of the NURBS and HEIDENHAIN
//     cycle reader,
//   - the NURBS curve buffers with MeasureNurbsLength, TransformNurbsPoints
//     and FreeNurbsBuffers (no curve is ever held: no points, length 0).
#pragma once

#include <cstdint>

// Keeps the tracked external editor on the NC line.
void StepEditorLine(int32_t editorKind, int32_t lineNumber);

// A G06.2 or G132 block: the NURBS control points; the block's scan ends.
void ReadNurbsBlocks();
// A P word of a HEIDENHAIN cycle: a cycle parameter whose value text starts
// at index.
void ReadHeidenhainCycleWord(int32_t index, const char* line);

// The control points of the current NURBS curve.
inline constexpr int32_t NURBS_CONTROL_POINTS = 1000;
extern int32_t g_nurbsControlPointCount;
extern double g_nurbsControlX[NURBS_CONTROL_POINTS];
extern double g_nurbsControlY[NURBS_CONTROL_POINTS];
extern double g_nurbsControlZ[NURBS_CONTROL_POINTS];
extern int32_t g_nurbsBuffersAllocated;
// The length of the current curve (mm).
double MeasureNurbsLength();
// Rotates and mirrors the control points in place.
void TransformNurbsPoints();
// Releases the curve buffers.
void FreeNurbsBuffers();

// What the seams have been given so far.
struct NcSeamCalls {
  int32_t stepEditorLine = 0;
  int32_t lastEditorKind = 0;
  int32_t lastEditorLine = 0;
  int32_t readNurbsBlocks = 0;
  int32_t readHeidenhainCycleWord = 0;
  int32_t transformNurbsPoints = 0;
  int32_t freeNurbsBuffers = 0;
};
extern NcSeamCalls g_ncSeamCalls;
