// What every fuzz target shares: a private working folder per process
// (removed at exit; the current folder while an input runs) and the input
// written there as the file a reader opens by path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The process's private folder; made on the first call.
const std::string& FuzzFolder();

// While it lives, the private folder is the current folder (the fuzzer's
// own relative paths stay valid between inputs).
class InFuzzFolder {
 public:
  InFuzzFolder();
  ~InFuzzFolder();
  InFuzzFolder(const InFuzzFolder&) = delete;
  InFuzzFolder& operator=(const InFuzzFolder&) = delete;

 private:
  std::string before_;
};

// Writes the bytes to name in the private folder; returns the full path.
std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size);

// Copies path into a fixed path buffer of the program (cut to fit).
void SetPathBuffer(char* buffer, size_t capacity, const std::string& path);

// The text of a file beside the sources ("" when it cannot be read).
std::string ReadSourceFile(const char* relative);

// The headless window system, installed on the first call; later calls
// clear what it recorded (message boxes, dialogs) so that nothing piles up.
void UseHeadlessBackend();

// The memory the work readers are told is available: well inside the fuzz
// run's own memory cap, and small enough that a grid which fits is filled in
// well under the time limit per input under the sanitizers. A grid beyond it
// must be refused by the reader's memory check; an allocation past that
// check is a finding.
void LimitAvailableMemory();
