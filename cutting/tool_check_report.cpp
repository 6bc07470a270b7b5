/*
 * Writes what each tool needed during a run. WriteToolCheckLine turns the g_checkNeeded values
 * into one line, part by part for the checks at report level, and clears them for the next tool.
 * The limit report is separate: OpenToolLimitReport picks its file by the tool's limit type, and
 * CloseToolLimitReport shows it only when lines were counted.
 */
#include "cutting/tool_check_report.h"

#include <algorithm>
#include <string>

#include "config/files.h"
#include "config/language.h"
#include "config/nc_tool_data.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "cutting/tool_kind_name.h"
#include "cutting/run_state.h"
#include "platform/process.h"

FILE* g_toolCheckFile = nullptr;
char g_toolCheckReportPath[256] = "";
FILE* g_limitReportFile = nullptr;
int32_t g_limitReportKind = 0;
int32_t g_limitReportLines = 0;
int32_t g_toolCutInRun = 0;

namespace {

constexpr int32_t CHECK_REPORT_LEVEL = 1;  // "OUTPUT"
constexpr int32_t LIMIT_REPORT_P = 1;      // "limitp.txt"
constexpr int32_t LIMIT_REPORT_SP = 2;     // "limitsp.txt"
constexpr const char* LIMIT_REPORT_NAMES[3] = {"", "limitp.txt", "limitsp.txt"};

// Both texts of a pair must take the same arguments, because one fprintf call serves either
// language.
struct ReportTexts {
  const char* english;
  const char* japanese;
};
constexpr ReportTexts LENGTH_FORMAT = {":Length=%8.3f", ":突出=%8.3f以上"};
constexpr ReportTexts NO_ARBOR_TEXT = {":ARBOR not defined ", ":ARBOR未定義（算出不能） "};
constexpr ReportTexts LU_NG_FORMAT = {":Lu=%7.3f or Lt= NG", ":首下=%7.3f or Lt= NG"};
constexpr ReportTexts LU_LT_FORMAT = {":Lu=%7.3f or Lt=%7.3f", ":首下=%7.3f or Lt=%7.3f以上"};
constexpr ReportTexts HEIGHT_FORMAT = {":Height=%8.3f", ":刃長=%8.3f以上"};
constexpr ReportTexts TIP_WIDTH_FORMAT = {":TipW=%8.3f", ":チップ幅=%8.3f以上"};
constexpr ReportTexts CENTRE_HEIGHT_FORMAT = {":CenterH=%8.3f", ":中心高さ=%8.3f以上"};
constexpr ReportTexts NOT_VERTICAL_TEXT = {":NOT VERTICAL ", ":NOT VERTICAL（算出不能）"};

// The lengths are reported with a margin of 1 mm.
constexpr double LENGTH_MARGIN = 1.0;

const char* Text(const ReportTexts& t) { return LanguageText(t.japanese, t.english); }

bool HasTaperLengths() {
  const int32_t kind = g_currentToolLength.kind;
  return kind == TOOL_LENGTH_LENGTH2 || kind == TOOL_LENGTH_LENGTH3;
}

// The protrusion the holder needs at least, raised for the taper holders
// (the raised value becomes the new maximum).
double RaisedNeededLength() {
  const double third = g_currentToolLength.values[2];
  double needed = g_checkNeededLength;
  if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH2) {
    needed = std::max(needed, third + g_checkNeededLu);
  } else if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH3) {
    // The taper between neck and shank adds its own length, the radius difference times the slope.
    // With radii 8 and 5, slope 4, third length 20 and needed Lu 35 this gives 12 + 20 + 35 = 67;
    // a holder need of 50 is raised to 67, and the line shows 68.000.
    needed = std::max(needed, (g_toolShankRadius - g_toolNeckRadius) * g_toolNeckSlope + third + g_checkNeededLu);
  }
  g_checkNeededLength = needed;
  return needed;
}

void WriteArborPart(FILE* file) {
  // Either an arbor or an attachment is enough to report the protrusion. The Lu and Lt part below
  // does not depend on them, only on the tool's length kind.
  if (g_currentArbor.loaded != 0 || g_currentAttachment.shape != 0) {
    fprintf(file, Text(LENGTH_FORMAT), RaisedNeededLength() + LENGTH_MARGIN);
  } else {
    fputs(Text(NO_ARBOR_TEXT), file);
  }
  if (!HasTaperLengths()) return;
  if (g_checkNeededLt < 0.0) {
    fprintf(file, Text(LU_NG_FORMAT), g_checkNeededLu + LENGTH_MARGIN);
  } else {
    fprintf(file, Text(LU_LT_FORMAT), g_checkNeededLu + LENGTH_MARGIN, g_checkNeededLt + LENGTH_MARGIN);
  }
}

void WriteChipWidthPart(FILE* file) {
  // Unlike the lengths, both values are written without LENGTH_MARGIN.
  if (g_currentToolKind == TOOL_KIND_VERTICAL) {
    fprintf(file, Text(TIP_WIDTH_FORMAT), g_checkNeededTipWidth);
  } else if (g_currentToolKind == TOOL_KIND_RADIUS) {
    fprintf(file, Text(CENTRE_HEIGHT_FORMAT), g_checkCentreHeight);
  } else {
    fputs(Text(NOT_VERTICAL_TEXT), file);
  }
}

void ClearNeededValues() {
  g_toolCutInRun = 0;
  g_checkNeededLength = 0.0;
  g_checkNeededLu = 0.0;
  g_checkNeededLt = 0.0;
  g_checkTaperSlopeExtra = 0.0;
  g_checkNeededFluteLength = 0.0;
  g_checkNeededTipWidth = 0.0;
  g_checkCentreHeight = 0.0;
}

bool CheckAtReportLevel() {
  return g_arborCheck == CHECK_REPORT_LEVEL || g_heightCheck == CHECK_REPORT_LEVEL ||
         g_chipCheckMode == CHECK_REPORT_LEVEL;
}

}  // namespace

int32_t ToolCheckReportWanted() { return CheckAtReportLevel() && g_runMode < 4 ? 1 : 0; }

void WriteToolCheckLine() {
  // A tool that has not cut returns before the clearing, so it gets no line and the values stay as
  // they are.
  if (ToolCheckReportWanted() == 0 || g_toolCutInRun != 1) return;
  if (g_toolCheckFile != nullptr) {
    FILE* file = g_toolCheckFile;
    char name[256];
    GetToolKindName(g_currentTool, name, sizeof name);
    if (g_ncToolLengthDefined != 0) {
      fprintf(file, "TMP:%s", name);
    } else {
      fprintf(file, "T%02d:%s", g_activeToolNo, name);
    }
    if (g_arborCheck == CHECK_REPORT_LEVEL) WriteArborPart(file);
    if (g_heightCheck == CHECK_REPORT_LEVEL) {
      fprintf(file, Text(HEIGHT_FORMAT), g_checkNeededFluteLength + LENGTH_MARGIN);
    }
    if (g_chipCheckMode == CHECK_REPORT_LEVEL) WriteChipWidthPart(file);
    fputc('\n', file);
    // Flushed per line, so finished lines have left the stream's buffer even if the run ends
    // abruptly.
    fflush(file);
  }
  // Cleared even when no report file is open; otherwise this tool's maxima would carry over into
  // the next tool's line.
  ClearNeededValues();
}

void OpenToolLimitReport(int32_t magazineNo) {
  // Entries 0 to g_maxMagazine are accepted, the last one included, so the table needs
  // g_maxMagazine + 1 of them.
  if (g_toolLimits == nullptr || magazineNo < 0 || magazineNo > g_maxMagazine) return;
  const int32_t type = g_toolLimits[magazineNo].type;
  int32_t kind = 0;
  if (type == TOOL_LIMIT_LIMIT_P) kind = LIMIT_REPORT_P;
  if (type == TOOL_LIMIT_LIMITS_P) kind = LIMIT_REPORT_SP;
  if (kind == 0) return;
  // Only a tool with one of the two limit types gets here; others leave an open report as it is.
  // Closing first keeps the old stream from being lost when the pointer is overwritten.
  CloseToolLimitReport(0);
  g_limitReportFile = OpenFileStream(LIMIT_REPORT_NAMES[kind], "w");
  g_limitReportKind = kind;
  g_limitReportLines = 0;
}

void CloseToolCheckReport(int32_t openWithShell) {
  if (g_toolCheckFile == nullptr) return;
  fclose(g_toolCheckFile);
  g_toolCheckFile = nullptr;
  if (openWithShell != 0) platform::OpenWithDefaultProgram(g_toolCheckReportPath);
}

void CloseToolLimitReport(int32_t openWithShell) {
  if (g_limitReportFile == nullptr) return;
  fclose(g_limitReportFile);
  g_limitReportFile = nullptr;
  const int32_t kind = g_limitReportKind;
  // The kind is tested before it serves as an index into the names.
  if (openWithShell != 0 && g_limitReportLines > 0 && (kind == LIMIT_REPORT_P || kind == LIMIT_REPORT_SP)) {
    platform::OpenWithDefaultProgram(LIMIT_REPORT_NAMES[kind]);
  }
}
