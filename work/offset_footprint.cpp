// The footprint of the running offset: per footprint row the half-width of
// the disc of radius |d|, and the height of the sphere of radius d over each
// cell of the quarter disc.
#include <algorithm>
#include <cmath>

#include "config/numeric.h"
#include "work/offset_workers.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

namespace {

template <typename T>
T* AllocateTable(int64_t count, const char* name) {
  return static_cast<T*>(AllocateWorkScratch(static_cast<uint64_t>(count), sizeof(T), name));
}

// R = trunc(|d| / pitch) in f64, no further than the farthest node of the grid.
int32_t RadiusInCells(float distance) {
  const int32_t limit = std::max({g_workNx, g_workNy, 1}) - 1;
  if (!(g_workPitch > 0.0)) return 0;
  const int32_t cells = TruncateToInt32(std::fabs(static_cast<double>(distance)) / g_workPitch);
  return std::clamp(cells, 0, limit);
}

void FillHalfWidths(double pitchSquared) {
  const double q = std::trunc(g_offsetDistanceSquared / pitchSquared);
  const int32_t radius = g_offsetRadiusCells;
  for (int32_t i = 0; i < g_footprintSize; ++i) {
    // The f32 square can put q just below R² or at (R + 1)² and beyond: the
    // half-width never leaves 0..R.
    const double rest = std::max(q - static_cast<double>(i) * i, 0.0);
    const int32_t w = static_cast<int32_t>(std::min(std::trunc(std::sqrt(rest)), static_cast<double>(radius)));
    g_footprintRight[i] = w;
    g_footprintLeft[i] = -w;
  }
}

void FillBallHeights(double pitchSquared) {
  const int32_t size = g_footprintSize;
  const double d = g_offsetDistance;
  const double dSquared = g_offsetDistanceSquared;
  const bool sphere = g_offsetDirection == OFFSET_DIRECTION_NORMAL && dSquared > 0.0;
  for (int32_t i = 0; i < size; ++i) {
    for (int32_t j = 0; j < size; ++j) {
      const double reach = (static_cast<double>(i) * i + static_cast<double>(j) * j) * pitchSquared;
      float& ball = g_footprintBallHeights[static_cast<int64_t>(i) * size + j];
      ball = sphere && reach <= dSquared ? static_cast<float>(d * std::sqrt(1.0 - reach / dSquared)) : 0.0f;
    }
  }
}

void ReleaseFootprintTables() {
  FreeWorkScratch(g_footprintRight);
  FreeWorkScratch(g_footprintLeft);
  FreeWorkScratch(g_footprintBallHeights);
  g_footprintRight = g_footprintLeft = nullptr;
  g_footprintBallHeights = nullptr;
}

}  // namespace

int32_t BuildOffsetFootprint() {
  ReleaseFootprintTables();
  const float d = g_offsetDistance;
  g_offsetDistanceSquared = static_cast<double>(d * d);
  g_offsetRadiusCells = RadiusInCells(d);
  g_footprintSize = g_offsetRadiusCells + 1;
  const int64_t size = g_footprintSize;
  g_footprintRight = AllocateTable<int32_t>(size, "g_footprintRight");
  g_footprintLeft = AllocateTable<int32_t>(size, "g_footprintLeft");
  g_footprintBallHeights = AllocateTable<float>(size * size, "g_footprintBallHeights");
  if (g_footprintRight == nullptr || g_footprintLeft == nullptr || g_footprintBallHeights == nullptr) {
    ReleaseFootprintTables();
    return 0;
  }
  const double pitchSquared = g_workPitch * g_workPitch;
  FillHalfWidths(pitchSquared > 0.0 ? pitchSquared : 1.0);
  FillBallHeights(pitchSquared);
  return 1;
}

void FreeOffsetFootprint() {
  StopOffsetWorkers();
  // Only an offset of the work itself moves its top (the difference painting
  // offsets a copy of the Basic Model).
  for (int32_t k = 0; k < g_offsetWorkerCount && g_offsetTarget == g_workHeights; ++k) {
    g_workGridMax[2] = std::max(g_workGridMax[2], g_offsetBands[k].raisedTop);
  }
  g_offsetWorkerCount = 0;
  ReleaseFootprintTables();
}
