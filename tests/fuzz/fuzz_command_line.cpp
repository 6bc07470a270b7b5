// The command line as the program reads it at start-up: the bytes as the
// text after the program name, parsed over the start-up state.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/command_line.h"
#include "tests/app/command_line_reset.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  UseHeadlessBackend();
  ResetCommandLineState();
  ParseCommandLine(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
