// Message boxes and the unattended log hook.
#include "platform/message_box.h"

#include <mutex>

#include "platform/window_internal.h"

namespace platform {
namespace {

std::mutex g_logMutex;
std::function<void(const std::string&)> g_unattendedLog;

}  // namespace

// BoxDefaultSecond matters only together with BoxYesNo: 0x104 gives No, while 0x100 alone gives
// OK.
int DefaultBoxAnswer(uint32_t flags) {
  if (flags & BoxYesNo) return (flags & BoxDefaultSecond) ? AnswerNo : AnswerYes;
  return AnswerOk;
}

int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t flags) {
  WindowBackend* backend = CurrentWindowBackend();
  if (!backend) return DefaultBoxAnswer(flags);
  // The result must be handed to the matching EndModal once the backend returns.
  bool ownerEnabled = internal::BeginModal(owner);
  int answer = backend->ShowMessageBox(MessageBoxRequest{owner, text, caption, flags});
  internal::EndModal(owner, ownerEnabled);
  return answer;
}

void SetUnattendedLog(std::function<void(const std::string& line)> writeLine) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_unattendedLog = std::move(writeLine);
}

void WriteUnattendedLog(const std::string& line) {
  // The hook is copied under the lock and called after its release, so a hook that itself logs or
  // replaces the hook does not deadlock on g_logMutex.
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    hook = g_unattendedLog;
  }
  if (hook) hook(line);
}

}  // namespace platform
