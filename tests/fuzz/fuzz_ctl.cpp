// The controller table as the program reads it at start-up: the bytes as the
// table file, read over the state of a fresh program.
#include <cstddef>
#include <cstdint>

#include "config/controller_table.h"
#include "config/settings.h"
#include "tests/config/controller_reset.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  UseHeadlessBackend();
  ResetKeptControllerState();
  SetPathBuffer(g_ctlPath, sizeof g_ctlPath, WriteFuzzFile("fuzz.ctl", data, size));
  ReadControllerTable();
  FreeControllerReplaceRules();
  return 0;
}
