// A fixture that gives every test a fresh work grid: every work-grid global,
// the allocation bookkeeping, the DMF state, the backup, the seams and the
// settings the work reads are reset before and after each case. It also
// offers an allocation hook that counts the allocations per buffer and fails
// the one named.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/run_state.h"
#include "config/settings.h"
#include "cutting/cut_results.h"
#include "nc/nc_state.h"
#include "platform/shared_memory.h"
#include "platform/system_info.h"
#include "work/checked_write.h"
#include "work/dmf_file.h"
#include "view/view_state.h"
#include "config/tool_records.h"
#include "work/work_backup.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

struct AllocationLog {
  std::map<std::string, int> counts;  // allocations per buffer
  std::string failing;                // the buffer whose allocation fails
  int Count(const std::string& buffer) const {
    auto it = counts.find(buffer);
    return it == counts.end() ? 0 : it->second;
  }
  int Total() const {
    int total = 0;
    for (const auto& [name, count] : counts) total += count;
    return total;
  }
};

inline AllocationLog g_allocationLog;

inline bool CountingAllocationHook(const char* buffer, uint64_t) {
  if (g_allocationLog.failing == buffer) return false;
  ++g_allocationLog.counts[buffer];
  return true;
}

class WorkFixture : public testing::Test {
 protected:
  void SetUp() override {
    ResetWork();
    // A name of this process's own, so that parallel tests never meet.
    std::snprintf(g_shareName, sizeof g_shareName, "VKTEST%d", static_cast<int>(getpid()));
  }
  void TearDown() override {
    ResetWork();
    for (const char* suffix : {"_TOP", "_TOPC", "_TOPN"}) platform::UnlinkSharedMemory(ShareName(suffix));
  }

  static void ResetWork() {
    g_workAllocationHook = nullptr;
    g_checkedWriteHook = nullptr;
    platform::SetAvailableMemoryKbForTests(-1.0);
    FreeWorkGrid();
    FreeBasicModelBuffer();
    CloseDmf();
    g_allocationLog = AllocationLog{};
    g_workPitch = 0.0;
    g_workPitchSetting = 1.0;
    SetBox(0, 0, 0, 100, 100, 30);
    g_workPitchSquared = 0.0;
    g_workNx = g_workNy = g_workLastIx = g_workLastIy = 0;
    g_workCellCount = 0;
    for (int i = 0; i < 3; ++i) g_workOrigin[i] = g_workGridMax[i] = 0.0;
    g_workBottomZ = 0.0;
    g_workGridCapacityNx = g_workGridCapacityNy = 0;
    g_workBackup = WorkBackup{};
    g_workBackupValid = 0;
    std::memset(g_dmfMagic, 0, sizeof g_dmfMagic);
    std::memset(g_dmfTransform, 0, sizeof g_dmfTransform);
    g_dmfZUnit = 0.001f;
    g_dmfIntegerHeights = 0;
    // Settings as the settings file's defaults give them.
    g_keepLineNumberLayer = 1;
    g_keepBackupLayers = 1;
    g_shareMode = 0;
    g_saveLevel = 1;
    g_valueTypeInt = 0;
    g_stlFilter = 0;
    g_autoWorkPitch = 0;
    g_autoPitchCells = 20000;
    g_minimumWorkPitch = 0.001;
    g_autoMovePitch = 0;
    g_movePitchFactor = 1.0;
    g_movePitch = 1.0;
    g_thinCount = 5;
    g_thinXEdgeAdd = g_thinYEdgeAdd = 1;
    // Neighbours.
    g_activeToolNo = 1;
    g_targetArea = 0;
    g_viewCentreX = g_viewCentreY = g_viewCentreZ = 0.0;
    g_eyeDistance = 300.0;
    for (int i = 0; i < 3; ++i) {
      g_discolorLower[i] = g_discolorUpper[i] = 0.0f;
      g_discolorUserSet[i] = 0;
      g_nc.workCoordinateOrigin[i] = g_toolPosition[i] = 0.0;
    }
    g_stopCell = 0;
    g_paintMarkState = 0;
    g_watchedCellLine = 0;
  }

  static void SetBox(double x0, double y0, double z0, double x1, double y1, double z1) {
    const double box[6] = {x0, y0, z0, x1, y1, z1};
    for (int i = 0; i < 3; ++i) {
      g_workBoxMin[i] = box[i];
      g_workBoxMax[i] = box[3 + i];
    }
  }

  // Sets the geometry of an nx x ny grid at pitch 1 from (0, 0, base) and
  // allocates it, the way the shell does before a load.
  static int32_t AllocateGrid(int32_t nx, int32_t ny, double pitch = 1.0) {
    g_workNx = nx;
    g_workNy = ny;
    g_workPitch = pitch;
    UpdateDerivedWorkGeometry();
    const int32_t ok = AllocateWorkGrid(1);
    if (ok) g_workGridAllocated = 1;
    return ok;
  }

  // A shaped nx x ny work (state 2) whose heights are f(ix, iy), attributes
  // the low byte of the index and line numbers index + 1.
  template <typename F>
  static void MakeShapedWork(int32_t nx, int32_t ny, F height, double pitch = 1.0) {
    ASSERT_EQ(AllocateGrid(nx, ny, pitch), 1);
    g_workOrigin[0] = 10.0;
    g_workOrigin[1] = 20.0;
    g_workOrigin[2] = g_workBottomZ = -5.0;
    g_workGridMax[0] = 10.0 + (nx - 1) * pitch;
    g_workGridMax[1] = 20.0 + (ny - 1) * pitch;
    float top = -99999.0f;
    for (int32_t iy = 0; iy < ny; ++iy)
      for (int32_t ix = 0; ix < nx; ++ix) {
        const uint64_t i = static_cast<uint64_t>(iy) * nx + ix;
        g_workHeights[i] = static_cast<float>(height(ix, iy));
        top = std::max(top, g_workHeights[i]);
        g_workAttributes[i] = static_cast<uint8_t>(i);
        if (g_workLineNumbers != nullptr) g_workLineNumbers[i] = static_cast<int32_t>(i + 1);
      }
    g_workGridMax[2] = top;
    g_workState = 2;
  }

  static std::string ShareName(const char* suffix) { return std::string(g_shareName) + suffix; }
};
