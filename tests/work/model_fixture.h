// A work fixture for the second shapes beside the work (tilted loads, the
// Basic and Merge Models, the difference tools): it also resets their state
// and writes small DMF files.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/work/work_fixture.h"
#include "work/difference.h"
#include "work/work_hooks.h"
#include "work/mark_emphasis.h"
#include "work/reference_model.h"
#include "work/stl_reader.h"
#include "work/tilted_dmf.h"
#include "work/view_camera.h"

// What a DMF file holds.
struct DmfSpec {
  int32_t nx = 3, ny = 2;
  double origin[2] = {0.0, 0.0};
  double pitch = 1.0;
  // Any other value makes DmfBytes store the heights and the bottom as integers in this unit.
  double zUnit = 0.0;   // 0: f32 heights
  bool uniform = false;
  // DmfBytes writes exactly the values held here and doesn't check their number against nx * ny.
  std::vector<float> heights;  // nx * ny, or one value when uniform
  float bottom = 0.0f;
};

inline std::string DmfBytes(const DmfSpec& s) {
  std::string b;
  // Values are appended as they lie in memory, so the file has the byte order of the machine
  // running the test.
  auto put = [&b](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
  auto putI = [&](int32_t v) { put(&v, 4); };
  auto putD = [&](double v) { put(&v, 8); };
  auto putH = [&](float h) {
    if (s.zUnit != 0.0) {
      putI(DmfHeightToInteger(h, static_cast<float>(s.zUnit)));
    } else {
      put(&h, 4);
    }
  };
  b.append("VORNAK          ");
  // The nine values of a 3 x 3 identity matrix, so the file describes an unrotated grid.
  for (double d : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}) putD(d);
  putD(s.origin[0]);
  putD(s.origin[1]);
  putD(0.0);
  putI(s.nx);
  putI(s.ny);
  putI(2);
  putD(s.pitch);
  putD(s.pitch);
  putD(s.zUnit);
  putI(0);
  putI(s.uniform ? 1 : 0);
  for (float h : s.heights) putH(h);
  putI(0);
  putI(1);
  putH(s.bottom);
  return b;
}

inline std::string WriteDmf(const std::string& name, const DmfSpec& spec) {
  const std::string path = testing::TempDir() + name;
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when the path is returned. Binary mode keeps bytes equal to a line feed unchanged.
  std::ofstream(path, std::ios::binary) << DmfBytes(spec);
  return path;
}

class ModelFixture : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    platform::headless::Install();
    ResetModels();
  }
  // Undoes SetUp in reverse: the models are reset while the headless platform is still installed,
  // since ResetModels also clears its records.
  void TearDown() override {
    ResetModels();
    platform::headless::Uninstall();
    WorkFixture::TearDown();
  }
  static void ResetModels() {
    ResetDifferenceState();
    FreeMergeModel();
    ReleaseTiltedDmfState();
    platform::headless::ClearRecords();
    g_openForMerge = g_openForSwing = 0;
    g_swingAxis = 0;
    g_swingCentre[0] = g_swingCentre[1] = g_swingCentre[2] = 0.0;
    // Sine 0 and cosine 1 belong together: a swing by no angle.
    g_swingSin = 0.0;
    g_swingCos = 1.0;
    g_differenceNormalMode = 0;
    g_differenceSide = 1;
    g_differenceMargin = 0.01;
    g_differenceWithPen = 1;
    g_differencePenNo = 1;
    g_differenceClearOld = 1;
    g_referenceFileType = 0;
    g_progressBar = 0;
    g_mouseCellX = -1;
    g_mouseCellY = 0;
    g_view = ViewState{};
    g_displayStep = 1;
    g_visibleCells = g_visibleCellsLastColumn = g_visibleCellsFirstRow = g_visibleCellsLastRow = 0;
    g_basicModelPath[0] = '\0';
  }
  // A flat work of nx x ny at pitch from the origin (0, 0), base 0, every
  // height h, attributes 0.
  static void MakeFlatWork(int32_t nx, int32_t ny, double pitch, float h) {
    // A failed ASSERT returns from this helper only, before the layers are filled.
    ASSERT_EQ(AllocateGrid(nx, ny, pitch), 1);
    g_workOrigin[0] = g_workOrigin[1] = g_workOrigin[2] = g_workBottomZ = 0.0;
    // The far edge lies at the last node, not one pitch beyond it: 5 nodes at pitch 0.5 end at
    // 2.0.
    g_workGridMax[0] = (nx - 1) * pitch;
    g_workGridMax[1] = (ny - 1) * pitch;
    g_workGridMax[2] = h;
    std::fill_n(g_workHeights, g_workCellCount, h);
    std::fill_n(g_workAttributes, g_workCellCount, uint8_t{0});
    g_workState = 2;
  }
  // iy is widened before the multiplication, so the index is computed in 64 bits.
  static uint64_t At(int32_t ix, int32_t iy) { return static_cast<uint64_t>(iy) * g_workNx + ix; }
};
