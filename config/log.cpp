/*
 * Writes time-stamped entries to one shared stream, g_logFile, which is null while the log is
 * closed. A flag tracks whether the last entry still lacks its line feed, so starting an entry or
 * closing the log first completes the previous line. The first write error is kept until the
 * close, which reports it through the exit status.
 */
#include "config/log.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "config/exit_status.h"
#include "config/files.h"
#include "config/table_paths.h"

FILE* g_logFile = nullptr;
platform::LocalTime g_logTime;
char g_logFolder[256] = "";

namespace {

// The open log's path, whether its last entry still waits for its line
// feed, and the error of its first write that failed (0 none).
char g_logPath[512] = "";
bool g_logEntryOpen = false;
int g_logWriteError = 0;

void FlushLog() {
  // Only the first error is kept, since later ones may merely follow from it; EIO stands in when
  // errno is 0, which would read as no error.
  if (std::fflush(g_logFile) != 0 && g_logWriteError == 0) g_logWriteError = errno != 0 ? errno : EIO;
}

void NoteLogNotWritten(const char* path, int error) {
  NoteExitStatus(EXIT_STATUS_FAILED, std::string(path) + " - " + std::strerror(error));
}

}  // namespace

FILE* OpenLogFile() {
  if (g_logFile != nullptr) return g_logFile;
  g_logEntryOpen = false;
  g_logWriteError = 0;
  if (!JoinDirectoryAndFileName(g_logFolder, "vornak.log", g_logPath, sizeof g_logPath)) {
    NoteLogNotWritten(g_logFolder, ENAMETOOLONG);
    return nullptr;
  }
  g_logFile = OpenOutputFile(1, g_logPath, g_logFolder, 0);
  if (g_logFile == nullptr) NoteLogNotWritten(g_logPath, errno);
  return g_logFile;
}

void WriteLogLine(const char* text) {
  if (g_logFile == nullptr) return;
  EndLogEntry();
  g_logTime = platform::CurrentLocalTime();
  // The separator is the full-width colon U+FF1A.
  std::fprintf(g_logFile, "%04d/%02d/%02d %02d:%02d:%02d\xEF\xBC\x9A%s", g_logTime.year, g_logTime.month,
               g_logTime.day, g_logTime.hour, g_logTime.minute, g_logTime.second, text != nullptr ? text : "");
  g_logEntryOpen = true;
}

void AppendLogEntry(const char* lead, const char* text) {
  if (g_logFile == nullptr) return;
  // The lead is written only when an entry is begun: two calls with lead "L" and texts "A" and "B"
  // leave one line ending in "LAB".
  if (!g_logEntryOpen) WriteLogLine(lead);
  std::fputs(text, g_logFile);
  FlushLog();
}

void EndLogEntry() {
  if (g_logFile == nullptr || !g_logEntryOpen) return;
  std::fputc('\n', g_logFile);
  g_logEntryOpen = false;
}

void CloseLogFile() {
  if (g_logFile == nullptr) return;
  EndLogEntry();
  FlushLog();
  // Catches failed writes that the flush itself did not report, as the stream's error flag stays
  // set.
  if (std::ferror(g_logFile) != 0 && g_logWriteError == 0) g_logWriteError = EIO;
  if (std::fclose(g_logFile) != 0 && g_logWriteError == 0) g_logWriteError = errno;
  g_logFile = nullptr;
  if (g_logWriteError != 0) NoteLogNotWritten(g_logPath, g_logWriteError);
}

void LogPathMessage(const char* path, const char* message) {
  const std::string text = std::string(path) + " - " + message;
  NoteExitStatus(EXIT_STATUS_FAILED, text);
  // Remembers whether the log was closed on entry, so that a log the caller already had open stays
  // open.
  const bool opened = g_logFile == nullptr;
  if (OpenLogFile() == nullptr) return;
  WriteLogLine(text.c_str());
  EndLogEntry();
  if (opened) CloseLogFile();
}
