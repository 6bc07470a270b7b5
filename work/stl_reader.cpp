/*
 * Turns an STL file into a sequence of steps that a pass pulls one at a time: OpenStlReader, then
 * ReadStlStep until a step's kind is End, then CloseStlReader. A binary record yields a whole
 * triangle at once. Text lines instead build one up in the reader, which keeps the facet normal
 * and the loop's vertices until "endloop" hands them out. While g_openForSwing is 1, normals and
 * vertices are turned on the way out by the swing globals, so these must not change during a pass
 * or between passes that have to agree.
 */
#include "work/stl_reader.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "config/files.h"
#include "config/keep_alive.h"
#include "config/table_scan.h"
#include "work/stl_import.h"

int32_t g_openForSwing = 0;
int32_t g_openForMerge = 0;
int32_t g_swingAxis = 0;
double g_swingCentre[3] = {0.0, 0.0, 0.0};
// The sine and cosine of the start angle, 90 degrees.
double g_swingSin = 1.0;
double g_swingCos = 0.0;
int32_t g_keepAliveEnabled = 0;

namespace {

// The head ends with the four-byte triangle count, at bytes 80 to 83.
inline constexpr int32_t BINARY_HEAD_BYTES = 84;
// Twelve 4-byte floats (the normal, then three vertices) take 48 bytes; the last two bytes of a
// record are read but not used.
inline constexpr int32_t BINARY_RECORD_BYTES = 50;

// The first character a text line's keyword can start with.
inline constexpr char KEYWORD_START_CHARS[] = "efsovEFSOV";

// Turns about the coordinate axis through the origin. With axis 0 at 90 degrees (sine 1, cosine
// 0), (0, 1, 0) becomes (0, 0, 1).
void RotateAboutOrigin(double point[3]) {
  const double s = g_swingSin;
  const double c = g_swingCos;
  // The old coordinates are copied first because the second assignment of each branch still needs
  // the value that the first one overwrites.
  const double x = point[0], y = point[1], z = point[2];
  if (g_swingAxis == 0) {
    point[1] = y * c - z * s;
    point[2] = y * s + z * c;
  } else if (g_swingAxis == 1) {
    point[0] = x * c + z * s;
    point[2] = -x * s + z * c;
  } else {
    point[0] = x * c - y * s;
    point[1] = x * s + y * c;
  }
}

// A normal is a direction, so it is only turned; shifting it by the swing centre as a vertex is
// shifted would change it.
void SwingNormal(double normal[3]) {
  if (g_openForSwing == 1) RotateAboutOrigin(normal);
}

void SwingVertex(double vertex[3]) {
  if (g_openForSwing == 1) RotateModelPoint(vertex);
}

// Built by shifts, so the result does not depend on the machine's own byte order. The bytes 1, 0,
// 0, 0 give 1 as little-endian and 16777216 as big-endian.
uint32_t ReadU32(const unsigned char* bytes, bool bigEndian) {
  if (bigEndian)
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  return (uint32_t{bytes[3]} << 24) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[0];
}

double ReadF32(const unsigned char* bytes, bool bigEndian) {
  const uint32_t bits = ReadU32(bytes, bigEndian);
  float value;
  // Copies the bit pattern unchanged, so a NaN or an infinity in the file reaches the caller as
  // such.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void ReadBinaryStep(StlReader& reader, StlStep& step) {
  unsigned char record[BINARY_RECORD_BYTES];
  // The count is tested first, so bytes after the announced triangles are never taken for a
  // record. On a short read the count is not lowered: 10 announced and 7 complete records leave
  // remaining at 3.
  if (reader.remaining == 0 ||
      std::fread(record, 1, sizeof record, reader.file) != sizeof record) {
    reader.ended = true;
    return;
  }
  --reader.remaining;
  step.kind = StlStepKind::Triangle;
  step.bytes = BINARY_RECORD_BYTES;
  step.vertexCount = 3;
  for (int i = 0; i < 3; ++i) step.normal[i] = ReadF32(record + 4 * i, reader.bigEndian);
  SwingNormal(step.normal);
  for (int v = 0; v < 3; ++v) {
    // Vertices start at bytes 12, 24 and 36 of the record.
    for (int i = 0; i < 3; ++i) step.vertices[v][i] = ReadF32(record + 12 + 12 * v + 4 * i, reader.bigEndian);
    SwingVertex(step.vertices[v]);
    std::memcpy(step.triangle + 3 * v, step.vertices[v], sizeof step.vertices[v]);
  }
}

// Moves index past the next blank or tab at or after it (to the line's end
// when there is none).
void SkipPastNextBlank(int32_t& index, const char* line) {
  while (line[index] != '\0' && line[index] != ' ' && line[index] != '\t') ++index;
  if (line[index] != '\0') ++index;
}

// Three numbers from index on, each searched after the blank that follows
// the one before; a missing number reads as 0.
void ParseThreeNumbers(int32_t index, const char* line, double values[3]) {
  for (int i = 0; i < 3; ++i) {
    if (i > 0) SkipPastNextBlank(index, line);
    ParseDoubleField(index, line, values[i]);
  }
}

void ParseTextLine(StlReader& reader, const char* line, StlStep& step) {
  step.kind = StlStepKind::Other;
  // Skips indentation and anything else before the first possible keyword letter; a line without
  // one stays Other.
  const size_t start = std::strcspn(line, KEYWORD_START_CHARS);
  if (line[start] == '\0') return;
  const char* keyword = line + start;
  const auto is = [keyword](const char* word) { return MatchesTableKey(keyword, word); };
  if (is("facet")) {
    // The normal follows "facet" and one more word ("normal").
    int32_t index = static_cast<int32_t>(start);
    // In "facet normal 0 0 1" this lands on "normal", the loop below passes extra blanks, and the
    // second skip lands on the first 0.
    SkipPastNextBlank(index, line);
    while (line[index] == ' ' || line[index] == '\t') ++index;
    SkipPastNextBlank(index, line);
    // Kept in the reader because the triangle it belongs to is only complete several lines later.
    ParseThreeNumbers(index, line, reader.normal);
    SwingNormal(reader.normal);
  } else if (is("outer")) {
    reader.loopVertices = 0;
  } else if (is("vertex")) {
    int32_t index = static_cast<int32_t>(start);
    SkipPastNextBlank(index, line);
    ParseThreeNumbers(index, line, step.vertices[0]);
    SwingVertex(step.vertices[0]);
    step.kind = StlStepKind::Vertex;
    step.vertexCount = 1;
    // The count keeps rising past three but nothing more is stored, so a loop of four vertices
    // gives the triangle of its first three.
    if (reader.loopVertices < 3) std::memcpy(reader.loop[reader.loopVertices], step.vertices[0], sizeof reader.loop[0]);
    ++reader.loopVertices;
  } else if (is("endloop") || is("end loop")) {
    // A loop of fewer than three vertices makes no triangle.
    if (reader.loopVertices >= 3) {
      // vertexCount stays 0 here: the vertices were already delivered by their own Vertex steps
      // and would otherwise count twice.
      step.kind = StlStepKind::Triangle;
      std::memcpy(step.normal, reader.normal, sizeof step.normal);
      std::memcpy(step.triangle, reader.loop, sizeof step.triangle);
    }
    reader.loopVertices = 0;
  } else if (is("endsolid") || is("end solid")) {
    // This line itself still comes out as Other, with its bytes; the next call gives End.
    reader.ended = true;
  }
}

void ReadTextStep(StlReader& reader, StlStep& step) {
  char line[STL_LINE_BYTES + 1];
  const int32_t taken = ReadTextLine(reader.lines, line, STL_LINE_BYTES);
  // Reached only when the lines run out before "endsolid", since ReadStlStep reads nothing once
  // ended is set.
  if (taken == 0) {
    reader.ended = true;
    reader.textCut = true;
    return;
  }
  step.bytes = taken;
  ParseTextLine(reader, line, step);
}

}  // namespace

void SetSwingAngle(double degrees) {
  g_swingSin = std::sin(degrees * std::numbers::pi / 180.0);
  g_swingCos = std::cos(degrees * std::numbers::pi / 180.0);
}

// Turns whether or not g_openForSwing is set. With centre (10, 0, 0), axis 2 and 90 degrees, (12,
// 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
void RotateModelPoint(double point[3]) {
  for (int i = 0; i < 3; ++i) point[i] -= g_swingCentre[i];
  RotateAboutOrigin(point);
  for (int i = 0; i < 3; ++i) point[i] += g_swingCentre[i];
}

bool OpenStlReader(StlReader& reader, int32_t kind, const char* path) {
  // Clears all state of an earlier file, including its stream pointer, so a reader still open must
  // be closed before.
  reader = StlReader{};
  reader.file = OpenFileStream(path, "rb");
  if (reader.file == nullptr) return false;
  reader.binary = kind != STL_TEXT;
  reader.bigEndian = kind == STL_BINARY_BE;
  if (!reader.binary) {
    StartTextLines(reader.lines, reader.file);
    return true;
  }
  unsigned char head[BINARY_HEAD_BYTES];
  const size_t got = std::fread(head, 1, sizeof head, reader.file);
  reader.headBytes = static_cast<int32_t>(got);
  // With a shorter head remaining stays 0: opening still succeeds, and the first step is End.
  if (got == sizeof head) reader.remaining = ReadU32(head + 80, reader.bigEndian);
  return true;
}

void ReadStlStep(StlReader& reader, StlStep& step) {
  // The defaults mean End with no vertices, which is what the caller gets when the readers below
  // return early.
  step = StlStep{};
  if (reader.ended) return;
  if (reader.binary)
    ReadBinaryStep(reader, step);
  else
    ReadTextStep(reader, step);
}

void KeepStlReadAlive() {
  if (g_keepAliveEnabled == 1) KeepAlive();
}

void CloseStlReader(StlReader& reader) {
  if (reader.file != nullptr) std::fclose(reader.file);
  // Cleared so that a second call does not close the stream again.
  reader.file = nullptr;
}
