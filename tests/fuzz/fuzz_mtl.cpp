// The machine table as the program reads it at start-up: the bytes as the
// table file, read over the state of a program start.
#include <cstddef>
#include <cstdint>

#include "config/machine_table.h"
#include "config/settings.h"
#include "tests/config/machine_state.h"
#include "tests/fuzz/fuzz_files.h"

namespace {
const MachineState PROGRAM_START = MachineState::Take();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  UseHeadlessBackend();
  PROGRAM_START.Restore();
  SetPathBuffer(g_mtlPath, sizeof g_mtlPath, WriteFuzzFile("fuzz.mtl", data, size));
  ReadMachineTable();
  return 0;
}
