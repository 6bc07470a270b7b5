/*
 * Turns the work over by mirroring it along X (direction 1) or Y (direction 2) and inverting the
 * heights. FlipWork picks a target apart from the current layers, FlipInto fills it, and the
 * result is copied back, so the current layer pointers stay as they are.
 */
#include "work/work_flip.h"

#include <algorithm>
#include <memory>
#include <new>

#include "config/settings.h"
#include "work/edit_layers.h"
#include "work/work_grid.h"

int32_t g_reversePressOrientation = 1;
int32_t g_reverseKeepPenki = 0;
int32_t g_reverseKeepPenColor = 0;
int32_t g_reverseKeepCutDirection = 0;

namespace {

uint8_t KeptBits() {
  // Starts empty, so with no keep setting on, the mask clears every attribute.
  uint8_t keep = 0;
  if (g_reverseKeepPenki != 0) keep |= PENKI_MARK;
  if (g_reverseKeepPenColor != 0) keep |= 0x4E;
  if (g_reverseKeepCutDirection != 0) keep |= CUT_DIRECTION_BITS | OUTSIDE_MARK;
  return keep;
}

void FlipInto(int32_t direction, float* heights, uint8_t* attributes) {
  const int64_t nx = g_workNx, ny = g_workNy;
  const double top = HighestHeight(-999999.0);
  // The highest point lands 10 above the base: with base 0 and top 50 the turnover is 60, so 50
  // becomes 10 and 0 becomes 60.
  const float turnover = static_cast<float>(g_workOrigin[2] + 10.0 + top);
  const uint8_t keep = KeptBits();
  for (int64_t iy = 0; iy < ny; ++iy) {
    for (int64_t ix = 0; ix < nx; ++ix) {
      const int64_t from = iy * nx + ix;
      const int64_t to = direction == 1 ? iy * nx + (nx - 1 - ix) : (ny - 1 - iy) * nx + ix;
      heights[to] = turnover - g_workHeights[from];
      attributes[to] = g_workAttributes[from] & keep;
    }
  }
}

}  // namespace

int32_t FlipWork(int32_t direction) {
  if ((direction != 1 && direction != 2) || g_workState == 0 || g_workHeights == nullptr) return 0;
  const uint64_t cells = g_workCellCount;
  std::unique_ptr<float[]> scratchHeights;
  std::unique_ptr<uint8_t[]> scratchAttributes;
  float* heights = OtherHeights();
  uint8_t* attributes = OtherAttributes();
  if (heights == nullptr || attributes == nullptr) {
    scratchHeights.reset(new (std::nothrow) float[cells]);
    scratchAttributes.reset(new (std::nothrow) uint8_t[cells]);
    // Nothing of the work has changed yet, so a failed allocation leaves it intact.
    if (scratchHeights == nullptr || scratchAttributes == nullptr) return 0;
    heights = scratchHeights.get();
    attributes = scratchAttributes.get();
  }
  FlipInto(direction, heights, attributes);
  ClearCellLineNumbers();
  std::copy_n(heights, cells, g_workHeights);
  std::copy_n(attributes, cells, g_workAttributes);
  g_workGridMax[2] = HighestHeight(g_workGridMax[2]);
  return 1;
}
