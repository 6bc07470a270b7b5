#include "work/work_backup.h"

#include <algorithm>
#include <utility>

#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "work/start_point.h"
#include "work/work_grid.h"
#include "work/work_hooks.h"
#include "work/work_memory.h"

WorkBackup g_workBackup;
int32_t g_workBackupValid = 0;

namespace {

// The B-pair allocation the backup was taken in.
uint64_t s_backupGeneration = 0;

uint64_t Cells(int32_t nx, int32_t ny) {
  return static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);
}

template <typename T, size_t N>
void SwapArray(T (&a)[N], T (&b)[N]) {
  for (size_t i = 0; i < N; ++i) std::swap(a[i], b[i]);
}

}  // namespace

void SaveWorkBackup() {
  if (!g_keepBackupLayers || g_workHeightsB == nullptr || g_workHeights == nullptr ||
      g_workCellCount > WorkLayerCells())
    return;
  std::copy_n(g_workGridMax, 3, g_workBackup.gridMax);
  std::copy_n(g_workOrigin, 3, g_workBackup.origin);
  g_workBackup.nx = g_workNx;
  g_workBackup.paintMarkState = g_paintMarkState;
  g_workBackup.pitch = g_workPitch;
  g_workBackup.ny = g_workNy;
  g_workBackup.workState = g_workState;
  CallHook(g_workHooks.copyNcWorkOrigin, g_workBackup.workCoordinateOrigin);
  std::copy_n(g_toolPosition, 3, g_workBackup.toolPosition);
  g_workBackup.toolPositionOnMachine = g_toolPositionOnMachine;
  // The attribute buffer in use follows the height buffer in use.
  const bool currentIsA = g_workHeights == g_workHeightsA;
  std::copy_n(g_workHeights, g_workCellCount, currentIsA ? g_workHeightsB : g_workHeightsA);
  std::copy_n(g_workAttributes, g_workCellCount, currentIsA ? g_workAttributesB : g_workAttributesA);
  s_backupGeneration = WorkBackupBuffersGeneration();
  g_workBackupValid = 1;
}

void SwapWorkBackup() {
  if (!g_keepBackupLayers || !g_workBackupValid || g_workHeightsB == nullptr) return;
  // A backup whose buffers were reallocated, or that no longer fits them, is
  // gone: nothing is exchanged until the next backup.
  if (s_backupGeneration != WorkBackupBuffersGeneration() ||
      !WorkGridHolds(g_workBackup.nx, g_workBackup.ny) || !WorkGridHolds(g_workNx, g_workNy)) {
    g_workBackupValid = 0;
    return;
  }
  const int32_t oldNx = g_workNx, oldNy = g_workNy;
  const double oldOrigin[2] = {g_workOrigin[0], g_workOrigin[1]};
  const uint64_t oldCells = g_workCellCount;

  SwapArray(g_workGridMax, g_workBackup.gridMax);
  SwapArray(g_workOrigin, g_workBackup.origin);
  std::swap(g_workNx, g_workBackup.nx);
  std::swap(g_paintMarkState, g_workBackup.paintMarkState);
  std::swap(g_workPitch, g_workBackup.pitch);
  std::swap(g_workNy, g_workBackup.ny);
  std::swap(g_workState, g_workBackup.workState);
  CallHook(g_workHooks.swapNcWorkOrigin, g_workBackup.workCoordinateOrigin);
  SwapArray(g_toolPosition, g_workBackup.toolPosition);
  std::swap(g_toolPositionOnMachine, g_workBackup.toolPositionOnMachine);
  UpdateDerivedWorkGeometry();
  g_workBottomZ = g_workOrigin[2];

  if (g_workNx != oldNx || g_workNy != oldNy) {
    // A Basic Model of the old size would be read out of range.
    FreeBasicModelBuffer();
    CallHook(g_workHooks.followResizedWork, oldOrigin);
  }

  if (g_shareMode) {
    // Partners watch the mappings, which are the A pair: the work stays there.
    const uint64_t cells = std::max(oldCells, g_workCellCount);
    std::swap_ranges(g_workHeightsA, g_workHeightsA + cells, g_workHeightsB);
    std::swap_ranges(g_workAttributesA, g_workAttributesA + cells, g_workAttributesB);
  } else {
    const bool currentIsA = g_workHeights == g_workHeightsA;
    g_workHeights = currentIsA ? g_workHeightsB : g_workHeightsA;
    g_workAttributes = currentIsA ? g_workAttributesB : g_workAttributesA;
  }
  ClearCellLineNumbers();
}

namespace {

// New node count along an axis of n nodes thinned by k.
int32_t ThinnedCount(int32_t n, int32_t k, bool edgeAdd) {
  int32_t thinned = (n - 1) / k + 1;
  if (edgeAdd && static_cast<int64_t>(thinned - 1) * k < n - 1) ++thinned;
  // The grid keeps two nodes per axis: the second is the edge node.
  return std::max(thinned, 2);
}

}  // namespace

void ThinWork() {
  const int32_t k = g_thinCount;
  if (k < 2 || g_workHeights == nullptr || g_workNx < 2 || g_workNy < 2) return;
  const int32_t nx = g_workNx, ny = g_workNy;
  const int32_t newNx = ThinnedCount(nx, k, g_thinXEdgeAdd != 0);
  const int32_t newNy = ThinnedCount(ny, k, g_thinYEdgeAdd != 0);
  int32_t* lines = g_keepLineNumberLayer ? g_workLineNumbers : nullptr;
  g_workPitch *= k;
  // Every destination index is at most its source's, so one forward pass
  // works in place.
  for (int32_t j = 0; j < newNy; ++j) {
    const uint64_t sourceRow =
        static_cast<uint64_t>(std::min<int64_t>(static_cast<int64_t>(j) * k, ny - 1)) *
        static_cast<uint64_t>(nx);
    for (int32_t i = 0; i < newNx; ++i) {
      const uint64_t source =
          sourceRow + static_cast<uint64_t>(std::min<int64_t>(static_cast<int64_t>(i) * k, nx - 1));
      const uint64_t destination = Cells(j, newNx) + static_cast<uint64_t>(i);
      g_workHeights[destination] = g_workHeights[source];
      g_workAttributes[destination] = g_workAttributes[source];
      if (lines != nullptr) lines[destination] = lines[source];
    }
  }
  g_workNx = newNx;
  g_workNy = newNy;
  UpdateDerivedWorkGeometry();
  g_workGridMax[0] = (newNx - 1) * g_workPitch + g_workOrigin[0];
  g_workGridMax[1] = (newNy - 1) * g_workPitch + g_workOrigin[1];
}
