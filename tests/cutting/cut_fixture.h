// A cutting-stamp test: the current-tool fixture plus a small work grid of
// its own buffers, the run values the kernel reads at neutral settings, and
// one call to place the tool and stamp.
#pragma once

#include <cstdint>
#include <vector>

#include "app/run_state.h"
#include "app/title_status.h"
#include "config/controller_settings.h"
#include "config/thread_buffers.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_results.h"
#include "cutting/cut_worker_pool.h"
#include "nc/nc_state.h"
#include "tool_fixture.h"
#include "view/view_state.h"

class CutTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    g_arborCheck = 0;
    g_heightCheck = 0;
    g_chipCheckMode = 0;
    g_vValue = 0;
    g_checkRadiusOffsetPenki = 0;
    g_nc.radiusOffsetInterference = 0;
    g_nc.planeCode = 17;
    g_nc.motionMode = 1;
    g_currentMoveRapid = 0;
    g_nc.cornerSubMove = 0;
    g_nc.ncExecLineNumber = g_nc.ncLineNumber = 0;
    g_minimized = 0;
    g_displayStep = 1;
    g_watchCellExactZ = 0;
    g_stopCellZ = 0.0f;
    g_workScreenXY = nullptr;
    g_checkNeededLength = g_checkNeededLu = g_checkNeededLt = g_checkTaperSlopeExtra = 0.0;
    g_checkNeededFluteLength = g_checkNeededTipWidth = g_checkCentreHeight = 0.0;
    g_watchedCellCut = 0;
    g_watchedCellLine = 0;
    g_paintMarkState = 0;
    g_activeToolNo = 1;
    g_runMode = 1;
    g_threadNc = 0;
    g_cutPoolMinWeight = kCutPoolMinWeight;
  }

  void TearDown() override {
    FreeThreadBuffers();
    g_workHeights = nullptr;
    g_workAttributes = nullptr;
    g_workLineNumbers = nullptr;
    g_cellCoord = nullptr;
    ToolTest::TearDown();
  }

  // An nx x ny work at the pitch from grid origin (0, 0), every height z,
  // attributes 0, line numbers 0.
  void MakeWork(int32_t nx, int32_t ny, double pitch, float z) {
    heights.assign(static_cast<size_t>(nx) * ny, z);
    attributes.assign(heights.size(), 0);
    lines.assign(heights.size(), 0);
    coords.resize(std::max(nx, ny));
    for (size_t i = 0; i < coords.size(); ++i) coords[i] = static_cast<double>(i) * pitch;
    g_workNx = nx;
    g_workNy = ny;
    g_workLastIx = nx - 1;
    g_workLastIy = ny - 1;
    g_workCellCount = heights.size();
    g_workPitch = pitch;
    g_workPitchSquared = pitch * pitch;
    g_workOrigin[0] = g_workOrigin[1] = 0.0;
    g_workGridMax[2] = z;
    g_workState = 1;
    g_workHeights = heights.data();
    g_workAttributes = attributes.data();
    g_workLineNumbers = lines.data();
    g_cellCoord = coords.data();
    SetCutKernelGrid(heights.data(), attributes.data(), lines.data(), nx, ny, nx - 1, ny - 1, pitch * pitch);
  }

  // Tool 1 of that kind and dims made current for the work pitch.
  static void UseTool(int32_t kind, std::initializer_list<float> dims) {
    DefineTool(1, kind, dims);
    SetCurrentTool(1, 0, g_workPitch);
  }

  // The tool moved by (dx, dy, dz) to (x, y, z) and stamped there.
  void StampAt(double x, double y, double z, double dx = 0.0, double dy = 0.0, double dz = 0.0,
               int32_t drawFlag = 1) {
    const double to[3] = {x, y, z};
    const double step[3] = {dx, dy, dz};
    for (int32_t a = 0; a < 3; ++a) {
      g_previousToolPosition[a] = to[a] - step[a];
      g_toolPosition[a] = to[a];
    }
    CutAtToolPosition(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy, g_workLastIx,
                      g_workLastIy, g_workPitch, g_workPitchSquared, g_runMode, drawFlag, dx, dy, dz);
  }

  size_t At(int32_t ix, int32_t iy) const { return static_cast<size_t>(iy) * g_workNx + ix; }

  std::vector<float> heights;
  std::vector<uint8_t> attributes;
  std::vector<int32_t> lines;
  std::vector<double> coords;
};

// A FAST run's state: line numbers kept, no stop cell.
class FastCutTest : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    g_keepLineNumberLayer = 1;
    g_stopCell = -1;
    g_fastMode = 1;
  }
  void TearDown() override {
    g_fastMode = 0;
    CutTest::TearDown();
  }
};
