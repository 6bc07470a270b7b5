// The DMF work as the Load Work command reads it: the bytes as the file,
// loaded over a fresh program's work.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_files.h"
#include "tests/work/work_reset.h"
#include "work/work_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  ResetWorkState();
  LimitAvailableMemory();
  DmfFault fault = DmfFault::None;
  LoadDmfWork(WriteFuzzFile("fuzz.dmf", data, size).c_str(), &fault);
  CloseDmf();
  return 0;
}
