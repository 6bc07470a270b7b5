/*
 * Turns one text row describing a stepped tool holder into diameter, height and code columns with
 * a section count. ReadArborTable clears g_arbor, settles the path, records the write time and
 * status, then scans for the first row whose key matches. ReadArborRow picks one of three row
 * readers by type. They share one cursor, index, which moves along the line as values are parsed,
 * so the order of the reads is the order of the columns.
 */
#include "config/arbor_table.h"

#include <cstdio>
#include <cstring>

#include "config/files.h"
#include "config/numeric.h"
#include "config/settings.h"
#include "config/table_paths.h"
#include "config/table_scan.h"
#include "config/table_write_time.h"
#include "config/text_lines.h"

char g_atlPath[256];
int32_t g_atlStatus = 0;
int64_t g_atlWriteTime = 0;

namespace {

constexpr int32_t ARBOR_ROWS = 10;

// Reads the first value of a row (i == 0) or the next comma value.
float NextArborValue(int32_t i, const char* line, int32_t& index) {
  float value = 0.0f;
  if (i == 0) {
    ParseFloatField(index, line, value);
  } else {
    ParseNextCommaFloat(index, line, value);
  }
  return value;
}

float NextCommaValue(const char* line, int32_t& index) {
  float value = 0.0f;
  ParseNextCommaFloat(index, line, value);
  return value;
}

// ARBOR: diameter, height pairs up to the first zero diameter.
void ReadArborPairs(const char* line, int32_t& index, ArborDefinition& arbor) {
  for (int32_t i = 0; i < ARBOR_ROWS; ++i) {
    arbor.diameters[i] = NextArborValue(i, line, index);
    // Returns before count is raised, so the closing zero is stored but not counted: 20, 30, 0
    // gives count 1.
    if (arbor.diameters[i] == 0.0f) return;
    arbor.heights[i] = NextCommaValue(line, index);
    arbor.count = i + 1;
  }
}

// ARBOR2: diameters with the heights between them; a (0, 0) pair of
// height and next diameter ends the row and takes back the last section.
void ReadArbor2Sections(const char* line, int32_t& index, ArborDefinition& arbor) {
  for (int32_t i = 0; i < ARBOR_ROWS; ++i) {
    arbor.diameters[i] = NextArborValue(i, line, index);
    // The height tested here was stored and counted by the pass before. For 20, 30, 40, 0, 0 the
    // third pass sees height 0 and diameter 0 and lowers count from 2 to 1: one section of height
    // 30 between diameters 20 and 40.
    if (i >= 1 && arbor.heights[i - 1] == 0.0f && arbor.diameters[i] == 0.0f) {
      arbor.count -= 1;
      return;
    }
    arbor.heights[i] = NextCommaValue(line, index);
    arbor.count = i + 1;
  }
}

// ARBOR3: the first diameter, then (height, code, diameter) triples.
void ReadArbor3Triples(Arbor3Rule rule, const char* line, int32_t& index, ArborDefinition& arbor) {
  ParseFloatField(index, line, arbor.diameters[0]);
  for (int32_t i = 0; i < ARBOR_ROWS; ++i) {
    arbor.count = i;
    float height = NextCommaValue(line, index);
    // Tested before the code and diameter are read, so the row may stop at its zero height: 50,
    // 10, 0, 60, 0 gives count 1 with diameters 50 and 60.
    if (rule == Arbor3Rule::ArborTable && height == 0.0f) {
      arbor.heights[i] = height;
      return;
    }
    float code = NextCommaValue(line, index);
    float diameter = NextCommaValue(line, index);
    // A zero height with a nonzero diameter does not end the row here; it is kept as a triple.
    if (rule == Arbor3Rule::ToolTable && height == 0.0f && diameter == 0.0f) return;
    arbor.heights[i] = height;
    arbor.codes[i] = TruncateToInt32(code);
    // The tenth triple writes diameters[10], so this column needs eleven places.
    arbor.diameters[i + 1] = diameter;
  }
  if (rule == Arbor3Rule::ToolTable) arbor.count = ARBOR_ROWS;
}

// g_atlPath without a folder is taken from the tool table's folder.
void PlaceInToolTableFolder() {
  if (std::strpbrk(g_atlPath, "/\\") != nullptr) return;
  char folder[256];
  GetFolderPart(g_ttlPath, folder, sizeof folder);
  if (folder[0] == '\0') return;
  // Joined in a separate buffer because g_atlPath is itself an input of the join.
  char joined[256];
  JoinDirectoryAndFileName(folder, g_atlPath, joined, sizeof joined);
  std::memcpy(g_atlPath, joined, sizeof joined);
}

}  // namespace

int32_t MatchArborKey(const char* text) {
  if (MatchesTableKey(text, "ARBOR3")) return ARBOR_TYPE_ARBOR3;
  if (MatchesTableKey(text, "ARBOR2")) return ARBOR_TYPE_ARBOR2;
  if (MatchesTableKey(text, "ARBOR")) return ARBOR_TYPE_ARBOR;
  return -1;
}

int32_t ArborKeyLength(int32_t type) { return type == ARBOR_TYPE_ARBOR ? 5 : 6; }

void ReadArborRow(int32_t type, Arbor3Rule rule, const char* line, int32_t& index, ArborDefinition& arbor) {
  arbor.type = type;
  arbor.count = 0;
  if (type == ARBOR_TYPE_ARBOR3) {
    ReadArbor3Triples(rule, line, index, arbor);
  } else if (type == ARBOR_TYPE_ARBOR2) {
    ReadArbor2Sections(line, index, arbor);
  } else {
    ReadArborPairs(line, index, arbor);
  }
}

void ClearArbor(ArborDefinition& arbor) {
  arbor.loaded = 0;
  arbor.count = 0;
  for (int32_t i = 0; i < ARBOR_ROWS; ++i) arbor.diameters[i] = arbor.heights[i] = 0.0f;
}

void ReadArborTable() {
  ClearArbor(g_arbor);
  // Must come before the write time and the open, which both use the resulting path.
  PlaceInToolTableFolder();
  g_atlWriteTime = GetTableWriteTime(g_atlPath);
  FILE* file = OpenFileStream(g_atlPath, "r");
  if (file == nullptr) {
    g_atlStatus = -1;
    return;
  }
  // Tells only that the file was opened; when it holds no arbor row, loaded stays 0.
  g_atlStatus = 1;
  TextLineSource source;
  StartTextLines(source, file);
  while (ReadTextLine(source, g_lineBuffer, TABLE_LINE_BYTES) > 0) {
    int32_t type = MatchArborKey(g_lineBuffer);
    if (type < 0) continue;  // comments ("#") and other lines
    int32_t index = 0;
    AdvanceWithinLine(index, g_lineBuffer, ArborKeyLength(type) + 1);
    g_arbor.loaded = 1;
    ReadArborRow(type, Arbor3Rule::ArborTable, g_lineBuffer, index, g_arbor);
    break;
  }
  std::fclose(file);
}
