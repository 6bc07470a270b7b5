/*
 * Prepares the tool-check report of a run: picks its path from the naming mode, opens it, heads it
 * with the NC program's path and clears the maxima gathered for it. The naming helpers only build
 * strings; OpenToolCheckReport alone changes shared state.
 */
#include "app/tool_check_open.h"

#include <cstdio>
#include <cstring>

#include "app/run_state.h"
#include "config/files.h"
#include "config/language.h"
#include "config/settings.h"
#include "config/table_paths.h"
#include "cutting/cut_results.h"
#include "cutting/tool_check_report.h"

namespace {

constexpr int32_t CHECK_OUTPUT = 1;
constexpr int32_t NAMING_FIXED = 1;
constexpr int32_t NAMING_AUTO = 2;
constexpr const char* AUTO_SUFFIX = "_length.txt";

// The path with its extension (from the last "." after the last separator)
// replaced by the suffix; appended when there is no extension.
std::string ReplaceExtension(const char* path) {
  const size_t length = std::strlen(path);
  // Searched from the end and stopped at a separator, so a dot in a folder name is not taken for
  // an extension: "a.b/prog" gives "a.b/prog_length.txt", "a.b/prog.nc" gives the same.
  for (size_t i = length; i > 0; --i) {
    const char c = path[i - 1];
    if (c == '\\' || c == '/') break;
    if (c == '.') return std::string(path, i - 1) + AUTO_SUFFIX;
  }
  return std::string(path) + AUTO_SUFFIX;
}

const char* CheckFileName() {
  const bool english = g_languageEnglish != 0;
  // With several checks at the report level the first one tested names the file; chip width is the
  // untested remainder.
  if (g_arborCheck == CHECK_OUTPUT) return english ? "length.txt" : "突出し長.txt";
  if (g_heightCheck == CHECK_OUTPUT) return english ? "height.txt" : "有効刃長.txt";
  return english ? "chip-w.txt" : "チップ幅.txt";
}

std::string InLengthFolder(const char* name) {
  char joined[512];
  // When the folder and name cannot be joined, the bare name is used.
  if (!JoinDirectoryAndFileName(g_lengthFolder, name, joined, sizeof joined)) return name;
  return joined;
}

void ResetToolCheckMaxima() {
  g_toolCutInRun = 0;
  g_checkNeededLength = g_checkNeededLu = g_checkNeededLt = 0.0;
  g_checkTaperSlopeExtra = g_checkNeededFluteLength = 0.0;
  g_checkNeededTipWidth = g_checkCentreHeight = 0.0;
}

}  // namespace

std::string ToolCheckReportPath(const char* ncPath) {
  if (g_namingModeLength == NAMING_AUTO) return ReplaceExtension(ncPath);
  if (g_namingModeLength == NAMING_FIXED) return InLengthFolder("length.txt");
  return InLengthFolder(CheckFileName());
}

void OpenToolCheckReport() {
  // Without a wanted report the maxima also keep their old values.
  if (ToolCheckReportWanted() == 0) return;
  const std::string path = ToolCheckReportPath(g_ncPath);
  std::snprintf(g_toolCheckReportPath, sizeof g_toolCheckReportPath, "%s", path.c_str());
  // An AUTO path already carries the NC program's folder, so no folder is passed along.
  const char* folder = g_namingModeLength == NAMING_AUTO ? "" : g_lengthFolder;
  g_toolCheckFile = OpenOutputFile(g_createModeLength, path.c_str(), folder, 0);
  if (g_toolCheckFile != nullptr) std::fprintf(g_toolCheckFile, "%s\n", g_ncPath);
  // Done even when the file could not be opened, so the run starts from zero maxima either way.
  ResetToolCheckMaxima();
}
