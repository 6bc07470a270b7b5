// The DMF reads beside the plain load: the tilted load of a work and the
// Basic and Merge Models laid on a block work. The first byte chooses the
// read (and the swing axis and angle of a tilted load); the rest is the file.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/command_line.h"
#include "app/work_loading.h"
#include "platform/window.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/work/work_reset.h"
#include "work/reference_model.h"
#include "work/stl_reader.h"
#include "work/tilted_dmf.h"
#include "work/work_load.h"

namespace {

void StartFresh() {
  UseHeadlessBackend();
  ResetWorkState();
  LimitAvailableMemory();
  FreeMergeModel();
  ReleaseTiltedDmfState();
  g_openForMerge = g_openForSwing = 0;
  g_swingAxis = 0;
  g_swingCentre[0] = g_swingCentre[1] = g_swingCentre[2] = 0.0;
  g_swingSin = 0.0;
  g_swingCos = 1.0;
  g_basicModelPath[0] = '\0';
}

// Swing axis X or Y by bit 1, the angle in 15-degree steps by bits 2-7.
void LoadTilted(uint8_t choice, const char* path) {
  const double degrees = 15.0 * (choice >> 2);
  g_swingAxis = (choice & 2) != 0 ? 1 : 0;
  g_swingSin = std::sin(degrees * M_PI / 180.0);
  g_swingCos = std::cos(degrees * M_PI / 180.0);
  g_openForSwing = 1;
  DmfFault fault = DmfFault::None;
  LoadTiltedDmfWork(path, &fault);
  CloseDmf();
}

// A 20 x 10 block at pitch 0.5 as the work, then the model onto its grid.
void LoadModel(uint8_t choice, const char* path) {
  const double boxMin[3] = {0.0, 0.0, -5.0};
  const double boxMax[3] = {20.0, 10.0, 5.0};
  g_workPitchSetting = 0.5;
  if (BuildBlockWork(boxMin, boxMax) != BlockResult::Built) return;
  g_openForMerge = (choice & 2) != 0 ? 1 : 0;
  float** target = g_openForMerge != 0 ? &g_mergeModelHeights : &g_basicModelHeights;
  LoadReferenceModel(platform::kNoWindow, path, target);
  g_openForMerge = 0;
  FreeMergeModel();
  CloseDmf();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const InFuzzFolder inFolder;
  StartFresh();
  const std::string path = WriteFuzzFile("fuzz.dmf", data + 1, size - 1);
  if ((data[0] & 1) != 0) {
    LoadTilted(data[0], path.c_str());
  } else {
    LoadModel(data[0], path.c_str());
  }
  return 0;
}
