/*
 * Scans the grid for seed nodes and gives the chosen mark to the nodes around each seed whose
 * distance, height included, is within the radius. Both entry points share one template and differ
 * in the seed test: one reads the copied attribute byte, the other the difference flags. The work
 * state becomes 2 only if a node was marked.
 */
#include "work/mark_emphasis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "config/cell_attributes.h"
#include "work/difference.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

int32_t g_emphasisPenNo = 99;
double g_emphasisRadius = 3.0;

namespace {

constexpr int32_t PENKI = 99;

// Marks the nodes within radius of every seed; isSeed(i, copied attribute).
template <typename IsSeed>
void Emphasize(int32_t pen, double radius, IsSeed isSeed) {
  if (g_workHeights == nullptr || g_workAttributes == nullptr || g_workCellCount == 0) return;
  if (!std::isfinite(radius) || (pen != PENKI && !SetMarkPen(pen))) return;
  auto* copy = static_cast<uint8_t*>(AllocateWorkScratch(g_workCellCount, 1, "emphasis attributes"));
  if (copy == nullptr) return;
  std::memcpy(copy, g_workAttributes, g_workCellCount);
  const double r2 = radius * radius;
  // The search window in cells: radius 3.0 at pitch 0.5 gives 6. The upper bound, the longer grid
  // side, keeps the conversion to int32_t in range.
  const double window = std::clamp(std::trunc(radius / g_workPitch), 1.0, static_cast<double>(std::max(g_workNx, g_workNy)));
  const auto reach = static_cast<int32_t>(window);
  const auto nx = static_cast<uint64_t>(g_workNx);
  bool marked = false;
  for (int32_t iy = 0; iy < g_workNy; ++iy)
    for (int32_t ix = 0; ix < g_workNx; ++ix) {
      const uint64_t s = static_cast<uint64_t>(iy) * nx + static_cast<uint64_t>(ix);
      if (!isSeed(s, copy[s])) continue;
      const double hs = g_workHeights[s];
      for (int32_t ny = std::max(iy - reach, 0); ny <= std::min(iy + reach, g_workNy - 1); ++ny)
        for (int32_t nxi = std::max(ix - reach, 0); nxi <= std::min(ix + reach, g_workNx - 1); ++nxi) {
          const double dx = nxi - ix, dy = ny - iy;
          const double d2 = (dx * dx + dy * dy) * g_workPitchSquared;
          if (d2 > r2) continue;
          const uint64_t n = static_cast<uint64_t>(ny) * nx + static_cast<uint64_t>(nxi);
          const double dz = g_workHeights[n] - hs;
          // With radius 3, a node 2 aside and 2.5 higher gives 4 + 6.25 = 10.25, above 9, and
          // stays unmarked.
          if (dz * dz + d2 > r2) continue;
          uint8_t& a = g_workAttributes[n];
          // Pen 99 sets bit 0 and keeps the other bits, so 0x40 becomes 0x41; another pen replaces
          // the bits outside KEEP_ALL_BUT_PEN.
          a = pen == PENKI ? static_cast<uint8_t>(a | 1) : static_cast<uint8_t>((a & KEEP_ALL_BUT_PEN) | g_markPenCode);
          marked = true;
        }
    }
  FreeWorkScratch(copy);
  if (marked) g_workState = 2;
}

}  // namespace

void EmphasizePenMarks(int32_t pen, double radius) {
  Emphasize(pen, radius, [pen](uint64_t, uint8_t attribute) {
    return pen == PENKI ? (attribute & 1) != 0 : PenCompareValue(attribute) == g_markPenCompare;
  });
}

void EmphasizeDifferenceMarks(int32_t pen, double radius) {
  if (g_differenceFlags == nullptr) return;
  Emphasize(pen, radius, [](uint64_t i, uint8_t) { return g_differenceFlags[i] != 0; });
}
