// The arbor table as the tool table reader reads it: the bytes as the table
// file its ATL line names.
#include <cstddef>
#include <cstdint>

#include "config/arbor_table.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  SetPathBuffer(g_atlPath, sizeof g_atlPath, WriteFuzzFile("fuzz.atl", data, size));
  ReadArborTable();
  return 0;
}
