/*
 * Keeps one status and one explaining text under a single mutex, so notes from different threads
 * always leave a matching pair for the final report.
 */
#include "config/exit_status.h"

#include <mutex>

namespace {

// Noted from the UI thread and the unattended-run thread.
std::mutex g_exitMutex;
int32_t g_exitStatus = EXIT_STATUS_CLEAN;
std::string g_exitText;

}  // namespace

void NoteExitStatus(int32_t status, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_exitMutex);
  // At an equal status the text is replaced only while it is empty.
  if (status < g_exitStatus || (status == g_exitStatus && !g_exitText.empty())) return;
  g_exitStatus = status;
  g_exitText = text;
}

void NoteRunStopped(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_exitMutex);
  g_exitStatus = EXIT_STATUS_FAILED;
  // A text noted at a lower status is kept, so an alarm's text can explain status 2.
  if (g_exitText.empty()) g_exitText = text;
}

int32_t ExitStatus() {
  std::lock_guard<std::mutex> lock(g_exitMutex);
  return g_exitStatus;
}

int32_t ReportExitStatus(FILE* out) {
  std::lock_guard<std::mutex> lock(g_exitMutex);
  if (g_exitStatus != EXIT_STATUS_CLEAN) std::fprintf(out, "vornak: %s\n", g_exitText.c_str());
  return g_exitStatus;
}

void ResetExitStatus() {
  std::lock_guard<std::mutex> lock(g_exitMutex);
  g_exitStatus = EXIT_STATUS_CLEAN;
  g_exitText.clear();
}
