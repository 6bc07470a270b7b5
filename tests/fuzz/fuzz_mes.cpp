// The English texts as the program loads them at start-up: the bytes as
// "vornak.mes" in the current folder, laid over a fresh main menu and the
// Japanese labels.
#include <cstddef>
#include <cstdint>

#include "app/menu_state.h"
#include "app/resources/menu_tree.h"
#include "platform/menu.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const InFuzzFolder inFolder;
  UseHeadlessBackend();
  ResetMenuLabels();
  WriteFuzzFile("vornak.mes", data, size);
  const platform::MenuHandle menu = LoadMainMenu();
  LoadMenuTexts(menu);
  platform::DestroyMenu(menu);
  return 0;
}
