// TEMPORARY seams of the NC line reader and the block interpreter to modules
// that do not exist yet. Each is a plain no-op with the owner's name and
// arguments that only counts its calls for the tests, and is removed when its
// owner defines it:
//   - StepEditorLine of the shell (editor follow).
#pragma once

#include <cstdint>

// Keeps the tracked external editor on the NC line.
void StepEditorLine(int32_t editorKind, int32_t lineNumber);

// What the seams have been given so far.
struct NcSeamCalls {
  int32_t stepEditorLine = 0;
  int32_t lastEditorKind = 0;
  int32_t lastEditorLine = 0;
};
extern NcSeamCalls g_ncSeamCalls;
