// Message boxes, and the log line written when a question of a run without a
// display is answered with its default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"

namespace platform {

// Answers of message boxes and dialogs (Enter is OK, Escape and the close box Cancel).
enum DialogAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

enum MessageBoxFlags : uint32_t {
  BoxOk = 0x0,             // one OK button
  BoxYesNo = 0x4,          // Yes and No buttons
  BoxIconQuestion = 0x20,
  BoxIconInformation = 0x40,
  BoxDefaultSecond = 0x100,  // the second button is the default (No for Yes/No)
  BoxTopMost = 0x40000,
};

// Shows a modal box owned by `owner` and returns the answer. While it is open,
// posted and sent messages and timers of all windows are still served.
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t flags);

// The answer a box gives when nobody answers it (its default button).
int DefaultBoxAnswer(uint32_t flags);

// The program's log, for a run without display: every box or dialog answered
// with its default is written here as one line. Empty: nothing is written.
void SetUnattendedLog(std::function<void(const std::string& line)> writeLine);
// Writes one line through the hook (backends call it).
void WriteUnattendedLog(const std::string& line);

}  // namespace platform
