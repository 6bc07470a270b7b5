// TEMPORARY seams of the NC line reader and the block interpreter to modules
// that do not exist yet. Each is a plain no-op with the owner's name and
// arguments that only counts its calls for the tests, and is removed when its
// owner defines it:
//   - StepEditorLine of the shell (editor follow),
//   - ReadToolFromNcComment of the NC-comment tool reader,
//   - the work-coordinate, offset and transform steps of the block
//     interpreter (G10, G15/G16, G40..G44, G49, G50..G53, G54..G59, G68/G69,
//     D and H words, the G10 R value, rotation set-up, G92/G52/G53 finishing),
//   - ReadNurbsBlocks and ReadHeidenhainCycleWord of the NURBS and HEIDENHAIN
//     cycle reader.
#pragma once

#include <cstdint>

// Keeps the tracked external editor on the NC line.
void StepEditorLine(int32_t editorKind, int32_t lineNumber);
// Offers the comment line in g_lineBuffer to the NC-comment tool reader.
void ReadToolFromNcComment();

// How the block goes on after a work-coordinate or offset G code.
enum CoordinateCodeFlow : int32_t {
  COORDINATE_CODE_GO_ON = 0,
  COORDINATE_CODE_END_BLOCK = 1,  // the block ends at once, without its end steps (G91 G53)
};
// Applies the work-coordinate, offset or transform G code g_nc.gCode whose
// value text ended at index (index may move on, as G54 P does).
int32_t ApplyCoordinateGCode(int32_t& index, const char* line);
// The D or H word (letter) whose value text starts at index.
void ReadOffsetWord(char letter, int32_t index, const char* line);
// The R word of a G10 block: an offset memory value.
void ReadG10OffsetWord(int32_t index, const char* line);
// Sets up the rotation of a G68 block after its scan.
void SetUpRotation();
// Finishes G92, G52 and G53 after the scan of the block.
void FinishWorkCoordinateBlock();

// A G06.2 or G132 block: the NURBS control points; the block's scan ends.
void ReadNurbsBlocks();
// A P word of a HEIDENHAIN cycle: a cycle parameter whose value text starts
// at index.
void ReadHeidenhainCycleWord(int32_t index, const char* line);

// What the seams have been given so far.
struct NcSeamCalls {
  int32_t stepEditorLine = 0;
  int32_t lastEditorKind = 0;
  int32_t lastEditorLine = 0;
  int32_t readToolFromNcComment = 0;
  int32_t applyCoordinateGCode = 0;
  int32_t lastCoordinateGCode = 0;
  int32_t readOffsetWord = 0;
  int32_t readG10OffsetWord = 0;
  int32_t setUpRotation = 0;
  int32_t finishWorkCoordinateBlock = 0;
  int32_t readNurbsBlocks = 0;
  int32_t readHeidenhainCycleWord = 0;
};
extern NcSeamCalls g_ncSeamCalls;
