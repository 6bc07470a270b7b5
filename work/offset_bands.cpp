// The bodies of the offset workers. A band reads the whole source and writes
// only the target nodes of its own rows, so the bands share nothing but the
// progress counter and need no lock.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "config/settings.h"
#include "work/offset_workers.h"
#include "work/work_grid.h"
#include "work/work_hooks.h"

namespace {

bool StopAsked(const platform::StopFlag* stop) { return stop != nullptr && platform::StopRaised(*stop); }

// One atomic add per row of the nodes it handled.
void AddRowProgress() {
  if (g_progressBar != 0) CallHook(g_workHooks.addProgress, g_workNx);
}

struct RowSpan {
  int32_t first;
  int32_t last;
};

RowSpan ReachRows(int32_t iy) {
  return {std::max(iy - g_offsetRadiusCells, 0), std::min(iy + g_offsetRadiusCells, g_workNy - 1)};
}

// Normal: the best of the sphere heights over the footprint, the node giving
// s + d. A neighbour with h + d not beyond the best cannot beat it (every
// sphere height lies between 0 and d) and is passed over.
float NormalBest(int32_t ix, int32_t iy, float s) {
  const float d = g_offsetDistance;
  const bool raise = d > 0.0f;
  const int32_t nx = g_workNx;
  float best = s + d;
  const RowSpan rows = ReachRows(iy);
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    const int32_t i = std::abs(y - iy);
    const int32_t w = g_footprintRight[i];
    const float* row = g_offsetSource + static_cast<int64_t>(y) * nx;
    const float* balls = g_footprintBallHeights + static_cast<int64_t>(i) * g_footprintSize;
    const int32_t x1 = std::min(ix + w, nx - 1);
    for (int32_t x = std::max(ix - w, 0); x <= x1; ++x) {
      const float h = row[x];
      const double reach = static_cast<double>(h) + d;
      if (raise ? reach <= best : reach >= best) continue;
      const float c = h + balls[std::abs(x - ix)];
      best = raise ? std::max(best, c) : std::min(best, c);
    }
  }
  return best;
}

// Horizon: the highest (d > 0) or lowest source height over the footprint.
float HorizonBest(int32_t ix, int32_t iy, float s) {
  const bool raise = g_offsetDistance > 0.0f;
  const int32_t nx = g_workNx;
  float best = s;
  const RowSpan rows = ReachRows(iy);
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    const int32_t w = g_footprintRight[std::abs(y - iy)];
    const float* row = g_offsetSource + static_cast<int64_t>(y) * nx;
    const int32_t x1 = std::min(ix + w, nx - 1);
    for (int32_t x = std::max(ix - w, 0); x <= x1; ++x) best = raise ? std::max(best, row[x]) : std::min(best, row[x]);
  }
  return best;
}

// Per footprint row i, the last column j with (i² + j²) · pitch² <= d²
// (-1 when none): the painted offset's reach circle.
std::vector<int32_t> PaintedReach() {
  std::vector<int32_t> reach(static_cast<size_t>(g_footprintSize), -1);
  const double pitchSquared = g_workPitch * g_workPitch;
  for (int32_t i = 0; i < g_footprintSize; ++i) {
    for (int32_t j = 0; j < g_footprintSize; ++j) {
      if ((static_cast<double>(i) * i + static_cast<double>(j) * j) * pitchSquared > g_offsetDistanceSquared) break;
      reach[static_cast<size_t>(i)] = j;
    }
  }
  return reach;
}

// The best of the candidates the painted sources within reach offer to the
// target node (tx, ty), starting from its own height.
float PaintedBest(int32_t tx, int32_t ty, float start, bool raise, const std::vector<int32_t>& reach) {
  const int32_t nx = g_workNx;
  float best = start;
  const RowSpan rows = ReachRows(ty);
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    const int32_t i = std::abs(y - ty);
    const int32_t w = reach[static_cast<size_t>(i)];
    if (w < 0) continue;
    const int64_t rowStart = static_cast<int64_t>(y) * nx;
    const float* balls = g_footprintBallHeights + static_cast<int64_t>(i) * g_footprintSize;
    const int32_t x1 = std::min(tx + w, nx - 1);
    for (int32_t x = std::max(tx - w, 0); x <= x1; ++x) {
      if ((g_offsetSourceAttributes[rowStart + x] & PENKI_MARK) == 0) continue;
      const float c = g_offsetSource[rowStart + x] + balls[std::abs(x - tx)];
      best = raise ? std::max(best, c) : std::min(best, c);
    }
  }
  return best;
}

}  // namespace

int32_t OffsetBandThread(OffsetBand* band, const platform::StopFlag* stop) {
  if (g_offsetDistance == 0.0f) return 0;
  const bool normal = g_offsetDirection == OFFSET_DIRECTION_NORMAL;
  const int32_t nx = g_workNx;
  float highest = -std::numeric_limits<float>::infinity();
  for (int32_t iy = band->firstRow; iy < band->endRow; ++iy) {
    if (StopAsked(stop)) break;
    const int64_t rowStart = static_cast<int64_t>(iy) * nx;
    for (int32_t ix = 0; ix < nx; ++ix) {
      const float s = g_offsetSource[rowStart + ix];
      if (s <= NO_DATA_HEIGHT) continue;
      const float h = normal ? NormalBest(ix, iy, s) : HorizonBest(ix, iy, s);
      g_offsetTarget[rowStart + ix] = h;
      highest = std::max(highest, h);
    }
    AddRowProgress();
  }
  // A raise can lift the surface above the top Z.
  if (g_offsetDistance > 0.0f) band->raisedTop = highest;
  return 0;
}

int32_t PaintedOffsetBandThread(OffsetBand* band, const platform::StopFlag* stop) {
  if (g_offsetDistance == 0.0f) return 0;
  const bool raise = g_offsetValue > 0.0f;
  const bool anyNode = g_offsetObscureBoundary != 0;
  int32_t* lines = g_keepLineNumberLayer != 0 ? g_workLineNumbers : nullptr;
  const std::vector<int32_t> reach = PaintedReach();
  const int32_t nx = g_workNx;
  double raisedTop = band->raisedTop;  // kept here: the band records share cache lines
  for (int32_t ty = band->firstRow; ty < band->endRow; ++ty) {
    if (StopAsked(stop)) break;
    const int64_t rowStart = static_cast<int64_t>(ty) * nx;
    for (int32_t tx = 0; tx < nx; ++tx) {
      const int64_t t = rowStart + tx;
      if (!anyNode && (g_offsetSourceAttributes[t] & PENKI_MARK) == 0) continue;
      const float start = g_offsetTarget[t];
      const float best = PaintedBest(tx, ty, start, raise, reach);
      if (raise ? !(best > start) : !(best < start)) continue;
      g_offsetTarget[t] = best;
      g_offsetTargetAttributes[t] = 0;
      if (lines != nullptr) lines[t] = 0;
      if (raise) raisedTop = std::max(raisedTop, static_cast<double>(best));
    }
    AddRowProgress();
  }
  band->raisedTop = raisedTop;
  return 0;
}
