// work_driver: a tool for trying the work model by hand; not part of the program.
//
//   work_driver --ini SETTINGS [--save FILE.dmf] [--export KIND FILE]...
//   work_driver --load-stl FILE.stl [--pitch P] [--ini SETTINGS] [--export KIND FILE]...
//   work_driver --load-dmf FILE.dmf [--tilt AXIS CX CY CZ DEGREES] [--model FILE]
//               [--merge FILE PRIORITY] [--paint MARGIN PEN] [--measure IX IY] [--edit OPERATION]...
//               [--save FILE.dmf]
//
// Settings come from SETTINGS (else "vornak.ini" of the current folder, else
// the defaults). Without --load-stl it defines the block of the settings' work box at the
// pitch they choose. --save saves it as DMF and loads the file back. With
// --load-stl it loads the STL file (its kind detected) at the settings' pitch
// or at P. Then it prints the geometry of the work and writes each --export:
// kind 2 STL text, 3 STL binary little-endian, 4 STL binary big-endian,
// 5 VRML IndexedFaceSet, 6 VRML ElevationGrid.
//
// --load-dmf loads a DMF work, turned about axis 0 (X) or 1 (Y) through the
// centre by the angle with --tilt; --model lays a Basic Model onto it, --merge
// merges a Merge Model (priority +1 higher, -1 lower surface), --paint marks
// the difference to the Basic Model in Height mode with the pen, --measure
// prints the difference at a node from the model in memory and from its file,
// each --edit applies one edit as the shell's commands do (the backup first),
// and --save writes the result. An OPERATION is one argument, its words
// separated by commas:
//   offset,DIRECTION,PART,DISTANCE,THREADS   DIRECTION normal, horizon or z;
//       PART all, painted or obscure (painted with "Obscure on Boundary")
//   zcut,ZCUT,ZMIN,TO_BOTTOM,BOTTOM_TO_MINIMUM   crop,X0,Y0,X1,Y1
//   rotate,MODE   move,MODE,X,Y,Z   flip,DIRECTION
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "config/thread_buffers.h"
#include "platform/threads.h"
#include "work/difference.h"
#include "work/difference_measure.h"
#include "work/dmf_file.h"
#include "work/reference_model.h"
#include "work/stl_reader.h"
#include "work/tilted_dmf.h"
#include "work/view_camera.h"
#include "app/work_saving.h"
#include "work/stl_export.h"
#include "work/offset_workers.h"
#include "work/vrml_export.h"
#include "work/work_backup.h"
#include "work/work_edits.h"
#include "work/work_flip.h"
#include "work/work_grid.h"
#include "work/work_load.h"

namespace {

struct Options {
  const char* ini = nullptr;
  const char* save = nullptr;
  const char* stl = nullptr;
  double pitch = 0.0;
  const char* dmf = nullptr;
  bool tilt = false;
  double tiltValues[5] = {};  // axis, centre X, Y, Z, degrees
  const char* model = nullptr;
  const char* merge = nullptr;
  int32_t mergePriority = 1;
  double paint[2] = {};  // margin, pen
  bool painting = false;
  int32_t measure[2] = {-1, -1};
  std::vector<std::pair<int32_t, const char*>> exports;
  std::vector<std::string> edits;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const int values = option == "--export" || option == "--merge" || option == "--paint" || option == "--measure" ? 2
                       : option == "--tilt"                                                                   ? 5
                                                                                                              : 1;
    if (i + values > argc - 1) return false;  // the option's values are missing
    if (option == "--ini") options.ini = argv[++i];
    else if (option == "--save") options.save = argv[++i];
    else if (option == "--load-stl") options.stl = argv[++i];
    else if (option == "--pitch") options.pitch = std::atof(argv[++i]);
    else if (option == "--load-dmf") options.dmf = argv[++i];
    else if (option == "--model") options.model = argv[++i];
    else if (option == "--edit") options.edits.emplace_back(argv[++i]);
    else if (option == "--tilt") {
      options.tilt = true;
      for (double& value : options.tiltValues) value = std::atof(argv[++i]);
    } else if (option == "--merge") {
      options.merge = argv[++i];
      options.mergePriority = std::atoi(argv[++i]);
    } else if (option == "--paint") {
      options.painting = true;
      options.paint[0] = std::atof(argv[++i]);
      options.paint[1] = std::atof(argv[++i]);
    } else if (option == "--measure") {
      options.measure[0] = std::atoi(argv[++i]);
      options.measure[1] = std::atoi(argv[++i]);
    }
    else if (option == "--export") {
      const int32_t kind = std::atoi(argv[i + 1]);
      options.exports.emplace_back(kind, argv[i + 2]);
      i += 2;
    } else {
      return false;
    }
  }
  return options.ini != nullptr || options.stl != nullptr || options.dmf != nullptr;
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

bool LoadDmf(const Options& options) {
  DmfFault fault = DmfFault::None;
  DmfLoadResult loaded;
  if (options.tilt) {
    g_openForSwing = 1;
    g_swingAxis = static_cast<int32_t>(options.tiltValues[0]);
    for (int i = 0; i < 3; ++i) g_swingCentre[i] = options.tiltValues[1 + i];
    const double radians = options.tiltValues[4] * 3.14159265358979323846 / 180.0;
    g_swingSin = std::sin(radians);
    g_swingCos = std::cos(radians);
    loaded = LoadTiltedDmfWork(options.dmf, &fault);
  } else {
    loaded = LoadDmfWork(options.dmf, &fault);
  }
  if (loaded != DmfLoadResult::Loaded) {
    std::fprintf(stderr, "DMF load failed: %d (fault %d)\n", static_cast<int>(loaded), static_cast<int>(fault));
    return false;
  }
  return true;
}

// The Basic Model, merge, paint and measurement steps asked for.
bool ApplyModelSteps(const Options& options) {
  if (options.merge != nullptr) {
    g_openForMerge = 1;
    if (!LoadReferenceModel(platform::kNoWindow, options.merge, &g_mergeModelHeights)) return false;
    MergeModelIntoWork(options.mergePriority);
    FreeMergeModel();
    g_openForMerge = 0;
  }
  if (options.model != nullptr) {
    std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", options.model);
    if (!LoadReferenceModel(platform::kNoWindow, options.model, &g_basicModelHeights)) return false;
  }
  if (options.painting) {
    g_differenceNormalMode = 0;
    g_differenceMargin = options.paint[0];
    g_differenceWithPen = 1;
    g_differencePenNo = static_cast<int32_t>(options.paint[1]);
    std::vector<uint32_t> flags(g_workCellCount, 0);
    g_differenceFlags = flags.data();
    PaintDifference(nullptr);
    uint64_t marked = 0;
    for (uint32_t flag : flags) marked += flag;
    g_differenceFlags = nullptr;
    std::printf("marked %llu\n", static_cast<unsigned long long>(marked));
  }
  if (options.measure[0] >= 0) {
    g_mouseCellX = options.measure[0];
    g_mouseCellY = options.measure[1];
    float vertical = 0.0f, nearest = 0.0f;
    double first[3], second[3];
    const int32_t memory = MeasureDifferenceAtCellInMemory(&vertical, &nearest, first, second);
    std::printf("memory %d: vertical %.6f nearest %.6f\n", memory, vertical, nearest);
    FreeBasicModelBuffer();
    const int32_t disk = MeasureDifferenceAtCell(&vertical, &nearest, first, second);
    std::printf("file %d: vertical %.6f nearest %.6f\n", disk, vertical, nearest);
  }
  return true;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    words.push_back(text.substr(start, comma - start));
  words.push_back(text.substr(start));
  return words;
}

double Number(const std::vector<std::string>& words, size_t i) {
  return i < words.size() ? std::atof(words[i].c_str()) : 0.0;
}

// The offset as the Offset command runs it: the backup pair as the source,
// the workers polled to their end, a whole-grid offset clearing the marks.
bool RunOffset(const std::vector<std::string>& words) {
  if (words.size() < 5) return false;
  const std::string& direction = words[1];
  const std::string& part = words[2];
  g_offsetValue = static_cast<float>(Number(words, 3));
  g_offsetDirection = direction == "normal" ? OFFSET_DIRECTION_NORMAL
                      : direction == "horizon" ? OFFSET_DIRECTION_HORIZON : OFFSET_DIRECTION_Z_AXIS;
  g_offsetPaintedOnly = part != "all";
  g_offsetObscureBoundary = part == "obscure";
  if (g_offsetDirection == OFFSET_DIRECTION_Z_AXIS) return (g_offsetPaintedOnly ? ShiftPaintedCellsZ() : ShiftWorkZ()) == 1;
  g_multiThread = static_cast<int32_t>(Number(words, 4));
  AllocateThreadBuffers();
  const std::vector<float> sourceHeights(g_workHeights, g_workHeights + g_workCellCount);
  const std::vector<uint8_t> sourceAttributes(g_workAttributes, g_workAttributes + g_workCellCount);
  const int32_t started =
      g_offsetPaintedOnly != 0
          ? StartPaintedOffsetThreads(sourceHeights.data(), sourceAttributes.data(), g_offsetValue, g_workHeights,
                                      g_workAttributes)
          : StartOffsetThreads(sourceHeights.data(), g_offsetValue, g_workHeights);
  while (PollOffsetWorkers() > 0) platform::SleepThreadMs(1);
  FreeOffsetFootprint();
  if (g_offsetPaintedOnly == 0) {
    ClearCellAttributes();
    ClearCellLineNumbers();
  }
  FreeThreadBuffers();
  return started == 1;
}

bool RunEdit(const std::string& edit) {
  const std::vector<std::string> words = SplitWords(edit);
  const std::string& name = words[0];
  SaveWorkBackup();
  if (name == "offset") return RunOffset(words);
  if (name == "zcut") {
    g_xyzCutZValue = static_cast<float>(Number(words, 1));
    g_xyzCutZMin = static_cast<float>(Number(words, 2));
    g_xyzCutToBottom = static_cast<int32_t>(Number(words, 3));
    g_xyzCutBottomToMinimum = static_cast<int32_t>(Number(words, 4));
    return CutWorkByZRange() == 1;
  }
  if (name == "crop") return CropWork(Number(words, 1), Number(words, 2), Number(words, 3), Number(words, 4)) == 1;
  if (name == "rotate") {
    g_rotateMirrorMode = static_cast<int32_t>(Number(words, 1));
    if (RotateOrMirrorWork() != 1) return false;
    if (g_rotateMirrorMode != 1 && g_rotateMirrorMode != 3) return true;
    // A quarter turn exchanges nx and ny: the tables sized by them follow
    // (the layers keep their cell count and contents).
    std::swap(g_workNx, g_workNy);
    UpdateDerivedWorkGeometry();
    g_workGridMax[0] = (g_workNx - 1) * g_workPitch + g_workOrigin[0];
    g_workGridMax[1] = (g_workNy - 1) * g_workPitch + g_workOrigin[1];
    return AllocateWorkGrid(1) == 1;
  }
  if (name == "move") {
    g_moveMode = static_cast<int32_t>(Number(words, 1));
    for (int i = 0; i < 3; ++i) g_moveShift[i] = g_moveTarget[i] = Number(words, 2 + static_cast<size_t>(i));
    return MoveWork() == 1;
  }
  if (name == "flip") return FlipWork(static_cast<int32_t>(Number(words, 1))) == 1;
  return false;
}

bool ApplyEdits(const Options& options) {
  for (const std::string& edit : options.edits) {
    if (RunEdit(edit)) continue;
    std::fprintf(stderr, "edit %s failed\n", edit.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s --ini SETTINGS [--save FILE.dmf] [--export KIND FILE]...\n"
                 "       %s --load-stl FILE.stl [--pitch P] [--ini SETTINGS] [--export KIND FILE]...\n"
                 "       %s --load-dmf FILE.dmf [--tilt AXIS CX CY CZ DEGREES] [--model FILE]\n"
                 "          [--merge FILE PRIORITY] [--paint MARGIN PEN] [--measure IX IY] [--edit OPERATION]...\n"
                 "          [--save FILE.dmf]\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  // Without --ini the settings file of the current folder, or the defaults.
  if (options.ini != nullptr) std::snprintf(g_iniFileName, sizeof g_iniFileName, "%s", options.ini);
  ReadIniSettings();
  const bool loaded = options.stl != nullptr   ? LoadStl(options)
                      : options.dmf != nullptr ? LoadDmf(options)
                                               : DefineAndRoundTrip(options);
  if (!loaded || !ApplyModelSteps(options) || !ApplyEdits(options)) return 1;
  if (options.dmf != nullptr && options.save != nullptr && WriteWorkDmf(options.save) != 1) {
    std::fprintf(stderr, "save failed\n");
    return 1;
  }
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
