// The settings file as the program reads it at start-up: the bytes as
// "vornak.ini" in the current folder, read over a plain program start.
#include <cstddef>
#include <cstdint>

#include "config/settings.h"
#include "tests/config/startup_reset.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  UseHeadlessBackend();
  ResetSettingsStartUpState();
  WriteFuzzFile("vornak.ini", data, size);
  ReadIniSettings();
  return 0;
}
