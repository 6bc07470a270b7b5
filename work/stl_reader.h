// Reading an STL file one step at a time, for the passes of the STL import and
// the wireframe: a binary step is one 50-byte triangle record, a text step is
// one line (or one 255-byte piece of a longer line). Vertices and normals come
// out with the tilted load's swing applied. Nothing read from the file drives
// a loop or an allocation: a binary triangle count only ends the reading
// early, never extends it past the file's end; what it announces beyond the
// file's end stays in `remaining`.
#pragma once

#include <cstdint>
#include <cstdio>

#include "config/text_lines.h"

// The most bytes of one text line handed to the parser (the line feed included).
inline constexpr int32_t STL_LINE_BYTES = 255;

enum class StlStepKind {
  End,       // nothing more to read (end of file, "endsolid", a short binary record)
  Vertex,    // a text "vertex" line: one vertex
  Triangle,  // a binary record or a text "endloop": a triangle (binary records: three vertices too)
  Other,     // any other text line
};

struct StlStep {
  StlStepKind kind = StlStepKind::End;
  int32_t bytes = 0;          // bytes of the file this step took (progress)
  int32_t vertexCount = 0;    // new vertices in vertices (1 text vertex, 3 binary record)
  double vertices[3][3] = {}; // the new vertices (after the swing)
  double normal[3] = {};      // Triangle: the stored normal (after the swing)
  double triangle[9] = {};    // Triangle: its three vertices A, B, C
};

struct StlReader {
  FILE* file = nullptr;
  bool binary = true;
  bool bigEndian = false;
  bool ended = false;
  int32_t headBytes = 0;   // binary: bytes of the head read by OpenStlReader
  uint32_t remaining = 0;  // binary: triangles the head announces that are not read yet
  bool textCut = false;    // text: the file ended before its "endsolid" line
  TextLineSource lines;
  double normal[3] = {};       // text: the normal of the last "facet" line
  double loop[3][3] = {};      // text: the first three vertices of the current loop
  int32_t loopVertices = 0;    // text: vertices of the current loop so far
};

// Opens path for reading as kind (2 text, 4 binary big-endian, any other
// binary little-endian); a binary head is read at once (headBytes). False
// when the file cannot be opened.
bool OpenStlReader(StlReader& reader, int32_t kind, const char* path);

// Reads the next step.
void ReadStlStep(StlReader& reader, StlStep& step);

void CloseStlReader(StlReader& reader);

// KeepAlive, when the shell has switched it on: long passes call it per step.
void KeepStlReadAlive();

// Two of the purposes of the work dialog (set by the load and Merge commands
// around the dialog): a turned load and a merge.
extern int32_t g_openForSwing;
extern int32_t g_openForMerge;

// The swing of a turned load: axis 0 X, 1 Y, 2 Z, the centre, the sine and
// cosine of the angle (read by the STL reader).
extern int32_t g_swingAxis;
extern double g_swingCentre[3];
extern double g_swingSin;
extern double g_swingCos;

// g_swingSin and g_swingCos of an angle in degrees.
void SetSwingAngle(double degrees);

// Long loops call KeepAlive only while this is 1 (set when the window is made).
extern int32_t g_keepAliveEnabled;
