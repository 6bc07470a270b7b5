#include "view/quad_culling.h"

#include "view/line_lanes.h"
#include "work/work_grid.h"

namespace {

// The culling flags of the run (1: not drawn), with the stride a constant
// where it is one, so that the loads of neighbouring quads fill vector lanes.
// The tests combine their comparisons without branches: whether a tiny quad
// is culled varies quad by quad and would defeat branch prediction.
template <int64_t kStride>
[[gnu::always_inline]] inline void MarkSkipped(const QuadRun& run, int64_t stride, bool wholeInside,
                                               const platform::Rect& view, uint8_t* skip) {
  const int16_t* sx = g_workScreenXY + run.first;
  const int16_t* sy = g_workScreenXY + g_workCellCount + run.first;
  const int64_t r = run.right, d = run.down, rd = run.right + run.down;
  const int32_t left = view.left, right = view.right, top = view.top, bottom = view.bottom;
  const uint8_t edges = wholeInside ? 0 : 1;
  // Locals only: the stores of flags may alias anything.
  const int32_t count = run.count;
  for (int32_t k = 0; k < count; ++k) {
    const int64_t n = k * (kStride != 0 ? kStride : stride);
    const int32_t x0 = sx[n], x1 = sx[n + r], x2 = sx[n + d], x3 = sx[n + rd];
    const int32_t y0 = sy[n], y1 = sy[n + r], y2 = sy[n + d], y3 = sy[n + rd];
    const bool oneColumn = (x0 == x1) & (x0 == x2) & (x0 == x3);
    const bool oneRow = (y0 == y1) & (y0 == y2) & (y0 == y3);
    const bool beyondLeft = (x0 < left) & (x1 < left) & (x2 < left) & (x3 < left);
    const bool beyondRight = (x0 > right) & (x1 > right) & (x2 > right) & (x3 > right);
    const bool above = (y0 < top) & (y1 < top) & (y2 < top) & (y3 < top);
    const bool below = (y0 > bottom) & (y1 > bottom) & (y2 > bottom) & (y3 > bottom);
    const uint8_t beyond = beyondLeft | beyondRight | above | below;
    skip[k] = static_cast<uint8_t>(oneColumn | oneRow | (beyond & edges));
  }
}

}  // namespace

LINE_LANES int32_t KeepDrawnQuads(const QuadRun& run, bool wholeInside, const platform::Rect& view,
                                  uint8_t* skip, int32_t* keptAt) {
  if (run.stride == 1) {
    MarkSkipped<1>(run, 1, wholeInside, view, skip);
  } else {
    MarkSkipped<0>(run, run.stride, wholeInside, view, skip);
  }
  const int32_t count = run.count;
  int32_t kept = 0;
  for (int32_t k = 0; k < count; ++k) {
    keptAt[kept] = k;
    kept += 1 - skip[k];
  }
  return kept;
}
