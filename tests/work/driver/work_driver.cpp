// work_driver: a tool for trying the work model by hand; not part of the program.
//
//   work_driver --ini SETTINGS [--save FILE.dmf] [--export KIND FILE]...
//   work_driver --load-stl FILE.stl [--pitch P] [--ini SETTINGS] [--export KIND FILE]...
//
// Settings come from SETTINGS (else "vornak.ini" of the current folder, else
// the defaults). Without --load-stl it defines the block of the settings' work box at the
// pitch they choose. --save saves it as DMF and loads the file back. With
// --load-stl it loads the STL file (its kind detected) at the settings' pitch
// or at P. Then it prints the geometry of the work and writes each --export:
// kind 2 STL text, 3 STL binary little-endian, 4 STL binary big-endian,
// 5 VRML IndexedFaceSet, 6 VRML ElevationGrid.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "work/dmf_file.h"
#include "app/work_saving.h"
#include "work/stl_export.h"
#include "work/vrml_export.h"
#include "work/work_grid.h"
#include "work/work_load.h"

namespace {

struct Options {
  const char* ini = nullptr;
  const char* save = nullptr;
  const char* stl = nullptr;
  double pitch = 0.0;
  std::vector<std::pair<int32_t, const char*>> exports;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const int values = option == "--export" ? 2 : 1;
    if (i + values > argc - 1) return false;  // the option's values are missing
    if (option == "--ini") options.ini = argv[++i];
    else if (option == "--save") options.save = argv[++i];
    else if (option == "--load-stl") options.stl = argv[++i];
    else if (option == "--pitch") options.pitch = std::atof(argv[++i]);
    else if (option == "--export") {
      const int32_t kind = std::atoi(argv[i + 1]);
      options.exports.emplace_back(kind, argv[i + 2]);
      i += 2;
    } else {
      return false;
    }
  }
  return options.ini != nullptr || options.stl != nullptr;
}

bool DefineAndRoundTrip(const Options& options) {
  if (!DefineBlockWork()) {
    std::fprintf(stderr, "the work box gives no grid that can be allocated\n");
    return false;
  }
  if (options.save == nullptr) return true;
  const uint32_t written = WriteWorkDmf(options.save);
  if (written != 1) {
    std::fprintf(stderr, "save failed: %d\n", static_cast<int32_t>(written));
    return false;
  }
  FreeWorkGrid();
  const DmfLoadResult loaded = LoadDmfWork(options.save);
  if (loaded != DmfLoadResult::Loaded) {
    std::fprintf(stderr, "load failed: %d\n", static_cast<int>(loaded));
    return false;
  }
  return true;
}

bool LoadStl(const Options& options) {
  if (options.pitch > 0.0) {
    g_autoWorkPitch = 0;
    g_workPitchSetting = options.pitch;
  }
  const StlKind kind = DetectStlKind(options.stl);
  const StlLoadResult loaded = LoadStlWork(platform::kNoWindow, kind, options.stl);
  if (loaded != StlLoadResult::Loaded) {
    std::fprintf(stderr, "STL load failed: %d\n", static_cast<int>(loaded));
    return false;
  }
  std::printf("STL kind %d\n", kind);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s --ini SETTINGS [--save FILE.dmf] [--export KIND FILE]...\n"
                 "       %s --load-stl FILE.stl [--pitch P] [--ini SETTINGS] [--export KIND FILE]...\n",
                 argv[0], argv[0]);
    return 2;
  }
  // Without --ini the settings file of the current folder, or the defaults.
  if (options.ini != nullptr) std::snprintf(g_iniFileName, sizeof g_iniFileName, "%s", options.ini);
  ReadIniSettings();
  if (!(options.stl != nullptr ? LoadStl(options) : DefineAndRoundTrip(options))) return 1;
  std::printf("%d x %d, pitch %.1f, state %u\n", g_workNx, g_workNy, g_workPitch, g_workState);
  std::printf("origin %g, %g, %g; top %g\n", g_workOrigin[0], g_workOrigin[1], g_workOrigin[2],
              g_workGridMax[2]);
  for (const auto& [kind, path] : options.exports) {
    std::snprintf(g_exportPath, sizeof g_exportPath, "%s", path);
    const uint32_t written = kind == EXPORT_VRML_POINTS ? WriteWorkAsElevationGrid() : WriteWorkAsMesh(kind);
    if (written != 1) {
      std::fprintf(stderr, "export %d to %s failed: %d\n", kind, path, static_cast<int32_t>(written));
      return 1;
    }
  }
  FreeWorkGrid();
  return 0;
}
