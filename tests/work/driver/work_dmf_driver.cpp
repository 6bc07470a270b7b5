// work_dmf_driver --ini SETTINGS --save FILE.dmf
// Reads the settings file, defines the block of its work box at the pitch the
// settings choose, saves it as DMF, loads the file back and prints the
// geometry of the loaded work. A tool for trying the work grid by hand; not
// part of the program.
#include <cstdio>
#include <cstring>
#include <string>

#include "config/settings.h"
#include "work/dmf_file.h"
#include "work/work_grid.h"
#include "work/work_load.h"

int main(int argc, char** argv) {
  const char* ini = nullptr;
  const char* save = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--ini") == 0) ini = argv[i + 1];
    if (std::strcmp(argv[i], "--save") == 0) save = argv[i + 1];
  }
  if (ini == nullptr || save == nullptr) {
    std::fprintf(stderr, "usage: %s --ini SETTINGS --save FILE.dmf\n", argv[0]);
    return 2;
  }
  std::snprintf(g_iniFileName, sizeof g_iniFileName, "%s", ini);
  ReadIniSettings();
  if (!DefineBlockWork()) {
    std::fprintf(stderr, "the work box gives no grid that can be allocated\n");
    return 1;
  }
  const uint32_t written = WriteWorkDmf(save);
  if (written != 1) {
    std::fprintf(stderr, "save failed: %d\n", static_cast<int32_t>(written));
    return 1;
  }
  FreeWorkGrid();
  const DmfLoadResult loaded = LoadDmfWork(save);
  if (loaded != DmfLoadResult::Loaded) {
    std::fprintf(stderr, "load failed: %d\n", static_cast<int>(loaded));
    return 1;
  }
  std::printf("%d x %d, pitch %.1f, state %u\n", g_workNx, g_workNy, g_workPitch, g_workState);
  std::printf("origin %g, %g, %g; top %g\n", g_workOrigin[0], g_workOrigin[1], g_workOrigin[2],
              g_workGridMax[2]);
  FreeWorkGrid();
  return 0;
}
