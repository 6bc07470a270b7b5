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
#include "tests/work/work_reset.h"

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
    ResetWorkState();
    g_allocationLog = AllocationLog{};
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
