#include "config/tool_table.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/arbor_table.h"
#include "config/command_line_flags.h"
#include "config/config_hooks.h"
#include "config/files.h"
#include "config/nc_tool_data.h"
#include "config/numeric.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "config/table_write_time.h"
#include "config/text_lines.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "config/tool_table_keys.h"
#include "config/work_box.h"

int32_t g_contactToolNo = -1;
int32_t g_toolPanelVariant = 0;

int32_t g_ttlStatus = 0;
int64_t g_ttlWriteTime = 0;

namespace {

// TOOL BASE POINT values.
constexpr int32_t BASE_POINT_BALL_CENTER = 1;
constexpr int32_t BASE_POINT_F_CENTER = 2;
constexpr int32_t BASE_POINT_LENGTH_TOP = 3;
constexpr int32_t BASE_POINT_ARBOR_TOP = 4;

// The key scan of a MAGAZINE line starts after "MAGAZINE n ".
constexpr int32_t MAGAZINE_KEYS_START = 11;

bool IsMagazineNumber(int32_t tool) { return tool >= 0 && tool <= g_maxMagazine; }

void ClearToolSlots() {
  for (int32_t n = 0; n <= g_maxMagazine; ++n) {
    g_toolDefinitions[n].present = 0;
    g_toolDefinitions[n].name.reset();
    g_toolLengths[n].kind = TOOL_LENGTH_NONE;
    ClearArbor(g_toolArbors[n]);
    g_toolLimits[n] = ToolLimit{};
  }
}

// "I n": the initial tool. A number that is no magazine number is ignored.
void ReadInitialToolLine(const char* line) {
  int32_t index = 1;
  float value = 0.0f;
  ParseFloatField(index, line, value);
  int32_t tool = TruncateToInt32(value);
  if (!IsMagazineNumber(tool)) return;
  g_selectedToolNo = g_activeToolNo = tool;
}

// "ATL name": the arbor table, named up to the line end.
void ReadAtlLine(const char* line) {
  int32_t index = 3;
  SkipBlanksAndEquals(index, line);
  size_t length = std::strcspn(line + index, "\n");
  while (length > 0 && (line[index + length - 1] == ' ' || line[index + length - 1] == '\t')) --length;
  length = std::min(length, sizeof g_atlPath - 1);
  std::memcpy(g_atlPath, line + index, length);
  g_atlPath[length] = '\0';
  ReadArborTable();
}

// Lines before the first MAGAZINE line: the arbor table or an arbor row of
// the tool table's own.
void ReadFileLine(const char* line) {
  if (MatchesTableKey(line, "ATL")) {
    ReadAtlLine(line);
    return;
  }
  int32_t type = MatchArborKey(line);
  if (type < 0) return;
  int32_t index = 0;
  AdvanceWithinLine(index, line, ArborKeyLength(type) + 1);
  g_arbor.loaded = 1;
  ReadArborRow(type, Arbor3Rule::ToolTable, line, index, g_arbor);
}

// The integer after "MAGAZINE" and optional blanks; anything else reads 0.
int32_t ReadMagazineNumber(const char* line) {
  const char* text = line + 8;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text != '-' && *text != '+' && (*text < '0' || *text > '9')) return 0;
  errno = 0;
  long value = std::strtol(text, nullptr, 10);
  if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return -1;
  return static_cast<int32_t>(value);
}

// A MAGAZINE line opens the record of tool n afresh.
void OpenToolRecord(int32_t n) {
  g_highestMagazine = std::max(g_highestMagazine, n);
  g_toolDefinitions[n].present = 1;
  g_toolLengths[n].kind = TOOL_LENGTH_NONE;
  if (g_arbor.loaded != 0) {
    g_toolArbors[n] = g_arbor;
  } else {
    g_toolArbors[n].loaded = 0;
  }
  g_toolShift[n] = 0.0f;
  g_toolPen[n] = 0;
  for (int32_t& present : g_toolFeedOptimize[n].present) present = 0;
}

// Reads every line; returns at the end of the file or at a MAGAZINE number
// outside 1..g_maxMagazine.
void ReadToolLines(TextLineSource& source) {
  int32_t toolNo = 0;  // the tool of the last MAGAZINE line, 0 before the first
  while (ReadTextLine(source, g_lineBuffer, TABLE_LINE_BYTES) > 0) {
    const char* line = g_lineBuffer;
    if (line[0] == 'I') {
      ReadInitialToolLine(line);
    } else if (line[0] == '#') {
      continue;
    } else if (MatchesTableKey(line, "MAGAZINE")) {
      int32_t n = ReadMagazineNumber(line);
      if (n < 1 || n > g_maxMagazine) return;
      OpenToolRecord(n);
      toolNo = n;
      int32_t index = 0;
      AdvanceWithinLine(index, line, MAGAZINE_KEYS_START);
      ReadToolKeys(line, index, toolNo);
    } else if (toolNo == 0) {
      ReadFileLine(line);
    } else {
      ReadToolKeys(line, 0, toolNo);
    }
  }
}

// A KEGAKI tool keeps no length, and a tool without length no arbor.
void DropLengthsAndArbors() {
  for (int32_t n = 0; n <= g_maxMagazine; ++n) {
    if (g_toolDefinitions[n].kind == TOOL_KIND_KEGAKI) g_toolLengths[n].kind = TOOL_LENGTH_NONE;
    if (g_toolLengths[n].kind == TOOL_LENGTH_NONE) g_toolArbors[n].loaded = 0;
  }
}

// Raises the shifts of the tools this read defined by TOOL BASE POINT. Other
// slots keep their shift from an earlier read and are left alone, so that a
// re-read never raises a shift twice.
void ApplyToolBasePoint() {
  if (g_toolBasePoint < BASE_POINT_BALL_CENTER || g_toolBasePoint > BASE_POINT_ARBOR_TOP) return;
  for (int32_t n = 1; n <= g_maxMagazine; ++n) {
    const ToolDefinition& tool = g_toolDefinitions[n];
    if (tool.present != 1) continue;
    double raise = 0.0;
    switch (g_toolBasePoint) {
      case BASE_POINT_BALL_CENTER:
        if (tool.kind == TOOL_KIND_BALL || tool.kind == TOOL_KIND_TAPERBALL) raise = tool.dims[1];
        break;
      case BASE_POINT_F_CENTER:
        SetCurrentTool(n, 1, 0.0);
        raise = g_toolCornerCentreZ;
        break;
      case BASE_POINT_LENGTH_TOP:
        if (g_toolLengths[n].kind != TOOL_LENGTH_NONE) raise = g_toolLengths[n].values[0];
        break;
      case BASE_POINT_ARBOR_TOP:
        SetCurrentTool(n, 1, 0.0);
        raise = g_toolProtrusion;
        break;
    }
    g_toolShift[n] = static_cast<float>(g_toolShift[n] + raise);
  }
}

}  // namespace

void ReadToolTable() {
  if (g_toolDefinitions == nullptr) {  // no tool arrays to read into
    g_ttlStatus = -1;
    return;
  }
  ClearToolSlots();
  g_atlStatus = 0;
  g_contactToolNo = -1;
  g_highestMagazine = MIN_HIGHEST_MAGAZINE;
  g_selectedToolNo = g_activeToolNo = 1;
  g_ttlWriteTime = GetTableWriteTime(g_ttlPath);
  FILE* file = OpenFileStream(g_ttlPath, "r");
  if (file == nullptr) {
    g_ttlStatus = -1;
    return;
  }
  g_ttlStatus = 1;
  g_arbor.loaded = 0;
  TextLineSource source;
  StartTextLines(source, file);
  ReadToolLines(source);
  DropLengthsAndArbors();
  std::fclose(file);
  if (g_noDisplay == 0) CallHook(g_configHooks.allocateToolProfile);
  ApplyToolBasePoint();
  if (g_commandLineTool > 0 && IsMagazineNumber(g_commandLineTool)) {
    g_selectedToolNo = g_activeToolNo = g_commandLineTool;
  }
  SetCurrentTool(g_activeToolNo, 1, 0.0);
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  g_toolPanelVariant = 0;
  g_ncFileToolLengthFound = 0;
}
