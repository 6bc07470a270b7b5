#include "config/log.h"

#include "config/files.h"
#include "config/table_paths.h"

FILE* g_logFile = nullptr;
platform::LocalTime g_logTime;
char g_logFolder[256] = "";

FILE* OpenLogFile() {
  char path[512];
  g_logFile = nullptr;
  if (JoinDirectoryAndFileName(g_logFolder, "vornak.log", path, sizeof path)) {
    g_logFile = OpenOutputFile(1, path, g_logFolder, 0);
  }
  return g_logFile;
}

void WriteLogLine(const char* text) {
  if (g_logFile == nullptr) return;
  g_logTime = platform::CurrentLocalTime();
  // The separator is the full-width colon U+FF1A.
  std::fprintf(g_logFile, "%04d/%02d/%02d %02d:%02d:%02d\xEF\xBC\x9A%s", g_logTime.year, g_logTime.month,
               g_logTime.day, g_logTime.hour, g_logTime.minute, g_logTime.second, text != nullptr ? text : "");
}

void CloseLogFile() {
  if (g_logFile != nullptr) std::fclose(g_logFile);
  g_logFile = nullptr;
}

void LogPathMessage(const char* path, const char* message) {
  if (OpenLogFile() == nullptr) return;
  WriteLogLine(path);
  std::fprintf(g_logFile, " - %s\n", message);
  CloseLogFile();
}
