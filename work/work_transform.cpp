// The rotations, mirrors and the move of the work.
#include <algorithm>
#include <memory>
#include <new>

#include "config/settings.h"
#include "config/work_box.h"
#include "work/edit_layers.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

namespace {

// Where node (ix, iy) of the nx x ny grid lands, as an index of the new grid.
uint64_t TurnedIndex(int32_t mode, int64_t ix, int64_t iy, int64_t nx, int64_t ny) {
  switch (mode) {
    // Modes 1 and 3 swap the axes, so a new row holds ny nodes. In a 3 x 2 grid, mode 1 sends node
    // (2, 0) to 2 * 2 + (2 - 1 - 0) = 5, which is column 1 of row 2.
    case 1: return static_cast<uint64_t>(ix * ny + (ny - 1 - iy));
    case 2: return static_cast<uint64_t>((ny - 1 - iy) * nx + (nx - 1 - ix));
    case 3: return static_cast<uint64_t>((nx - 1 - ix) * ny + iy);
    case 4: return static_cast<uint64_t>(iy * nx + (nx - 1 - ix));
    default: return static_cast<uint64_t>((ny - 1 - iy) * nx + ix);
  }
}

// The new minimum corner (X, Y) of the turned work.
void TurnedBoxMin(int32_t mode, double corner[2]) {
  const double originX = g_workOrigin[0], originY = g_workOrigin[1];
  const double maxX = g_workGridMax[0], maxY = g_workGridMax[1];
  // The turn is about the coordinate zero, not the middle of the work, so a negated axis takes its
  // new minimum from the old maximum: X from 10 to 40 becomes -40 to -10.
  switch (mode) {
    case 1: corner[0] = -maxY; corner[1] = originX; break;
    case 2: corner[0] = -maxX; corner[1] = -maxY; break;
    case 3: corner[0] = originY; corner[1] = -maxX; break;
    case 4: corner[0] = -maxX; corner[1] = g_workBoxMin[1]; break;
    default: corner[0] = g_workBoxMin[0]; corner[1] = -maxY; break;
  }
}

// Grid and box maxima in X and Y from the origin and the current nx, ny.
void SetGridMaxFromSize() {
  // n nodes span n - 1 steps: 101 nodes at pitch 0.5 end 50 above the origin.
  g_workGridMax[0] = g_workBoxMax[0] = static_cast<double>(g_workNx - 1) * g_workPitch + g_workOrigin[0];
  g_workGridMax[1] = g_workBoxMax[1] = static_cast<double>(g_workNy - 1) * g_workPitch + g_workOrigin[1];
}

// The sources must not overlap the work arrays: nodes are written in turned order, which would
// overwrite values still to be read.
void TurnLayers(int32_t mode, const float* heights, const uint8_t* attributes) {
  const int64_t nx = g_workNx, ny = g_workNy;
  for (int64_t iy = 0; iy < ny; ++iy) {
    for (int64_t ix = 0; ix < nx; ++ix) {
      const uint64_t from = static_cast<uint64_t>(iy * nx + ix);
      const uint64_t to = TurnedIndex(mode, ix, iy, nx, ny);
      g_workHeights[to] = heights[from];
      g_workAttributes[to] = attributes[from];
    }
  }
}

}  // namespace

int32_t RotateOrMirrorWork() {
  const int32_t mode = g_rotateMirrorMode;
  if (mode < 1 || mode > 5 || g_workState == 0 || g_workHeights == nullptr || g_workCellCount == 0) return 0;
  const uint64_t cells = g_workCellCount;
  std::unique_ptr<float[]> heightCopy;
  std::unique_ptr<uint8_t[]> attributeCopy;
  const float* heights = OtherHeights();
  const uint8_t* attributes = OtherAttributes();
  // If either layer is missing, both are copied from the work itself. A failed allocation returns
  // before anything has changed.
  if (heights == nullptr || attributes == nullptr) {
    heightCopy.reset(new (std::nothrow) float[cells]);
    attributeCopy.reset(new (std::nothrow) uint8_t[cells]);
    if (heightCopy == nullptr || attributeCopy == nullptr) return 0;
    std::copy_n(g_workHeights, cells, heightCopy.get());
    std::copy_n(g_workAttributes, cells, attributeCopy.get());
    heights = heightCopy.get();
    attributes = attributeCopy.get();
  }
  TurnLayers(mode, heights, attributes);
  double corner[2];
  // Reads the old origin and maxima, so it must run before they are replaced below.
  TurnedBoxMin(mode, corner);
  g_workOrigin[0] = g_workBoxMin[0] = corner[0];
  g_workOrigin[1] = g_workBoxMin[1] = corner[1];
  SetGridMaxFromSize();
  ClearCellLineNumbers();
  return 1;
}

int32_t MoveWork() {
  if (g_workState == 0 || g_workHeights == nullptr) return 0;
  double dz;
  if (g_moveMode == 1) {
    dz = g_moveShift[2];
    for (int i = 0; i < 3; ++i) {
      g_workOrigin[i] += g_moveShift[i];
      g_workBoxMin[i] += g_moveShift[i];
    }
    g_workBoxMax[2] += dz;
    g_workBottomZ += dz;
  } else {
    // The shift is measured from the old bottom, before that is overwritten: bottom -20 and target
    // 0 give dz 20.
    dz = g_moveTarget[2] - g_workBottomZ;
    for (int i = 0; i < 3; ++i) g_workOrigin[i] = g_workBoxMin[i] = g_moveTarget[i];
    // g_workGridMax[2] still holds the old top here; it is shifted after both branches.
    g_workBoxMax[2] = g_workGridMax[2] + dz;
    g_workBottomZ = g_moveTarget[2];
  }
  g_workGridMax[2] += dz;
  const float* source = EditSourceHeights();
  // X and Y follow from the origin, but Z is stored per node, so every height is rewritten.
  for (uint64_t i = 0; i < g_workCellCount; ++i) g_workHeights[i] = static_cast<float>(source[i] + dz);
  SetGridMaxFromSize();
  return 1;
}
