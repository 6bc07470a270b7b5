// The STL work as the Load Work command reads it: the bytes as the file, its
// kind told by its contents, loaded over a fresh program's work.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/work/work_reset.h"
#include "work/stl_import.h"
#include "work/work_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  UseHeadlessBackend();
  ResetWorkState();
  LimitAvailableMemory();
  const std::string path = WriteFuzzFile("fuzz.stl", data, size);
  LoadStlWork(platform::kNoWindow, DetectStlKind(path.c_str()), path.c_str());
  return 0;
}
