// The tool table as the program reads it: the bytes as the table file, with
// the arbor table it may name beside it (the bundled one), over fresh tool
// slots.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/arbor_table.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "tests/fuzz/fuzz_files.h"
#include "work/work_grid.h"

namespace {

void StartFresh() {
  static const bool arborWritten = [] {
    const std::string arbor = ReadSourceFile("data/arbor.atl");
    WriteFuzzFile("arbor.atl", reinterpret_cast<const uint8_t*>(arbor.data()), arbor.size());
    return true;
  }();
  (void)arborWritten;
  UseHeadlessBackend();
  FreeToolArrays();
  g_maxMagazine = 20;
  AllocateToolArrays();
  ResetCurrentTool();
  g_toolBasePoint = 0;
  g_workPitch = 0.25;
  g_arbor = ArborDefinition{};
  g_atlPath[0] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  StartFresh();
  SetPathBuffer(g_ttlPath, sizeof g_ttlPath, WriteFuzzFile("fuzz.ttl", data, size));
  ReadToolTable();
  return 0;
}
