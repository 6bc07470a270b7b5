// TEMPORARY seams of the NC line reader to modules that do not exist yet.
// Each is a plain no-op with the owner's name and arguments that only counts
// its calls for the tests, and is removed when its owner defines it:
//   - StepEditorLine and AddProgress of the shell (editor follow, progress),
//   - ReadToolFromNcComment of the NC-comment tool reader.
#pragma once

#include <cstdint>

// Keeps the tracked external editor on the NC line.
void StepEditorLine(int32_t editorKind, int32_t lineNumber);
// Adds n to the progress counter.
void AddProgress(int32_t n);
// Offers the comment line in g_lineBuffer to the NC-comment tool reader.
void ReadToolFromNcComment();

// What the seams have been given so far.
struct NcSeamCalls {
  int32_t stepEditorLine = 0;
  int32_t lastEditorKind = 0;
  int32_t lastEditorLine = 0;
  int32_t addProgress = 0;
  int64_t progressAdded = 0;
  int32_t readToolFromNcComment = 0;
};
extern NcSeamCalls g_ncSeamCalls;
