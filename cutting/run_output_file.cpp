/*
 * Carries one output file from opening to its final place. BeginRunOutput joins the path and opens
 * the replacement's stream, the caller writes to it, and EndRunOutput commits or abandons it;
 * DropRunOutput gives it up in silence. Failures while beginning or ending go through
 * ReportNotWritten.
 */
#include "cutting/run_output_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "config/exit_status.h"
#include "config/log.h"
#include "config/main_window_objects.h"
#include "config/table_paths.h"
#include "cutting/run_state.h"
#include "platform/message_box.h"

namespace {

void ReportNotWritten(const std::string& path, int error, bool showBox) {
  // An error number of 0 becomes EIO, so the reason does not read as success.
  const char* reason = std::strerror(error != 0 ? error : EIO);
  if (g_alarmToLog != 0) {
    LogPathMessage(path.c_str(), reason);
    return;
  }
  NoteExitStatus(EXIT_STATUS_FAILED, path + " - " + reason);
  if (showBox) platform::MessageBox(g_mainWindow, "Write Error", path, platform::BoxOk | platform::BoxTopMost);
}

}  // namespace

FILE* BeginRunOutput(RunOutputFile& output, const char* folder, const char* name, char* path, size_t size) {
  output.written = false;
  if (!JoinDirectoryAndFileName(folder, name, path, size)) {
    ReportNotWritten(std::string(folder) + "/" + name, ENAMETOOLONG, false);
    return nullptr;
  }
  if (!platform::BeginFileReplacement(path, output.replacement)) {
    ReportNotWritten(path, errno, false);
    return nullptr;
  }
  return output.replacement.stream;
}

void EndRunOutput(RunOutputFile& output) {
  if (output.replacement.stream == nullptr) return;
  // Copied first: commit and abandon get the replacement by reference, and the report needs the
  // path afterwards.
  const std::string target = output.replacement.target;
  // The stream's error flag outlasts the failed write, so this one test also catches earlier
  // failures.
  if (std::ferror(output.replacement.stream) != 0) {
    errno = EIO;
    platform::AbandonFileReplacement(output.replacement);
    ReportNotWritten(target, EIO, true);
    return;
  }
  output.written = platform::CommitFileReplacement(output.replacement);
  if (!output.written) ReportNotWritten(target, errno, true);
}

void DropRunOutput(RunOutputFile& output) {
  platform::AbandonFileReplacement(output.replacement);
  output.written = false;
}
