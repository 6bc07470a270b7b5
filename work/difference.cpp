/*
 * Compares the heights of the work and the Basic Model node by node, either drawing lines between
 * them or painting marks into the attributes. PaintDifference sets the pen and clears the flags,
 * then marks at once or starts offset threads on copies of the model; in that case
 * FinishNormalDifferencePainting has to be called after the threads end to do the marking and free
 * the copies. Both ways end in MarkAgainst, which reads the settings and the pen codes at that
 * moment, so they must stay unchanged until then.
 */
#include "work/difference.h"

#include <algorithm>
#include <cmath>

#include "config/cell_attributes.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "work/offset_workers.h"
#include "work/screen_projection.h"
#include "work/view_camera.h"
#include "work/work_grid.h"
#include "work/work_hooks.h"
#include "work/work_memory.h"

int32_t g_differenceNormalMode = 0;
int32_t g_differenceSide = 1;
double g_differenceMargin = 0.01;
int32_t g_differenceWithPen = 0;
int32_t g_differencePenNo = 1;
int32_t g_differenceClearOld = 1;
double g_differenceEmphasisWidth = 0.0;

uint32_t* g_differenceFlags = nullptr;
uint8_t g_markPenCode = 0;
int32_t g_markPenCompare = 0;
float* g_differenceModelCopy = nullptr;
float* g_differenceOffsetModel = nullptr;

namespace {

bool HasData(float height) { return height > NO_DATA_HEIGHT; }

// A Basic Model on the current work's grid.
bool ModelReady() {
  return g_basicModelHeights != nullptr && g_workHeights != nullptr && g_workCellCount > 0 &&
         g_basicModelCapacity >= g_workCellCount;
}

// Calls visit(i) for the displayed indices 0, s, 2s, ... and the last of a
// line of count nodes that lie in [first, last].
template <typename Visit>
void ForDisplayedIndices(int32_t count, int32_t first, int32_t last, Visit visit) {
  // The last index is reached even off the step: count 10 and step 4 give 0, 4, 8, 9. The limit of
  // 1 keeps a step of 0 from looping forever on index 0.
  const int32_t step = std::max(g_displayStep, 1);
  const int32_t end = count - 1;
  for (int32_t i = 0;; i = std::min(i + step, end)) {
    if (i >= first && i <= last) visit(i);
    if (i >= end || i > last) break;
  }
}

void MarkNode(uint64_t i) {
  uint8_t& a = g_workAttributes[i];
  a = g_differenceWithPen ? static_cast<uint8_t>((a & KEEP_ALL_BUT_PEN) | g_markPenCode) : static_cast<uint8_t>(a | 1);
  g_paintMarkState = 2;
  // State 2 is needed once nodes can differ, since a work of state 1 is saved as one node.
  g_workState = 2;
  if (g_differenceFlags != nullptr) g_differenceFlags[i] = 1;
}

void ClearOldMark(uint64_t i) {
  uint8_t& a = g_workAttributes[i];
  // With a pen, only a node carrying that same pen is cleared, so marks in other pens stay.
  if (!g_differenceWithPen)
    a &= 0xFE;
  else if (PenCompareValue(a) == g_markPenCompare)
    a &= KEEP_ALL_BUT_PEN;
}

// Marks or, with clear-old, unmarks every node where reference has data, by
// whether the work lies beyond it by margin on the chosen side.
void MarkAgainst(const float* reference, double margin) {
  const bool plus = g_differenceSide > 0;
  for (uint64_t i = 0; i < g_workCellCount; ++i) {
    const double m = reference[i];
    // Without model data a node is skipped altogether, so an old mark there stays even with
    // clear-old.
    if (!HasData(reference[i])) continue;
    const double w = g_workHeights[i];
    // With margin 0.01 and a model height of 5.0, Plus marks a work height of 5.02 but not 5.005,
    // and Minus marks 4.98 but not 4.995.
    const bool marked = plus ? w - margin > m : m > w + margin;
    if (marked)
      MarkNode(i);
    else if (g_differenceClearOld)
      ClearOldMark(i);
  }
}

void FreeCopies() {
  FreeWorkScratch(g_differenceModelCopy);
  FreeWorkScratch(g_differenceOffsetModel);
  g_differenceModelCopy = g_differenceOffsetModel = nullptr;
}

// The Normal mode's copies and their offset; false when nothing was started.
bool StartNormalPainting() {
  FreeCopies();
  const uint64_t cells = g_workCellCount;
  g_differenceModelCopy = static_cast<float*>(AllocateWorkScratch(cells, sizeof(float), "g_differenceModelCopy"));
  g_differenceOffsetModel = static_cast<float*>(AllocateWorkScratch(cells, sizeof(float), "g_differenceOffsetModel"));
  if (g_differenceModelCopy == nullptr || g_differenceOffsetModel == nullptr) {
    FreeCopies();
    CallHook(g_workHooks.reportFailure, g_mainWindow, g_basicModelPath, "Memory over!", "Calculation for Basic Model");
    return false;
  }
  std::copy_n(g_basicModelHeights, cells, g_differenceModelCopy);
  std::copy_n(g_basicModelHeights, cells, g_differenceOffsetModel);
  // The side alone gives the direction, so the margin loses its sign: 0.01 becomes 0.01 for Plus
  // and -0.01 for Minus.
  const auto distance = static_cast<float>(std::fabs(g_differenceMargin));
  if (StartOffsetThreads(g_differenceModelCopy, g_differenceSide > 0 ? distance : -distance,
                         g_differenceOffsetModel))
    return true;
  FreeCopies();
  return false;
}

}  // namespace

bool SetMarkPen(int32_t pen) {
  if (pen < 1 || pen > 15) return false;
  g_markPenCode = PEN_CODE_TABLE[pen];
  // Pen 7 compares as 7 and pen 9 as 33. MarkNode writes the code, ClearOldMark looks for the
  // compare value.
  g_markPenCompare = pen >= 8 ? pen + 24 : pen;
  return true;
}

int32_t DrawDifferenceLines(platform::DeviceContext* dc, int32_t sign) {
  if (dc == nullptr) return 0;
  if (g_viewClipRgn != nullptr) platform::SelectClipRegion(dc, g_viewClipRgn);
  if (!ModelReady()) return 0;
  platform::Pen* selected = nullptr;
  const uint64_t nx = static_cast<uint64_t>(g_workNx);
  ForDisplayedIndices(g_workNy, g_visibleCellsFirstRow, g_visibleCellsLastRow, [&](int32_t iy) {
    ForDisplayedIndices(g_workNx, g_visibleCells, g_visibleCellsLastColumn, [&](int32_t ix) {
      const uint64_t i = static_cast<uint64_t>(iy) * nx + static_cast<uint64_t>(ix);
      const float m = g_basicModelHeights[i], w = g_workHeights[i];
      if (!HasData(m) || m == w) return;
      const bool below = m > w;
      if (below ? sign == 1 : sign == -1) return;
      platform::Pen* pen = below ? g_minusPen : g_plusPen;
      if (pen != selected) {
        platform::SelectPen(dc, pen);
        selected = pen;
      }
      const double x = ix * g_workPitch, y = iy * g_workPitch;
      int16_t sx[2], sy[2];
      // Both ends share x and y and differ only in height, so the line stands upright on the node.
      ProjectPointToScreen16(x, y, m, &sx[0], &sy[0]);
      ProjectPointToScreen16(x, y, w, &sx[1], &sy[1]);
      const platform::Point line[2] = {{sx[0], sy[0]}, {sx[1], sy[1]}};
      platform::Polyline(dc, line, 2);
    });
  });
  return 0;
}

int32_t PaintDifference(platform::DeviceContext* dc) {
  if (dc != nullptr && g_viewClipRgn != nullptr) platform::SelectClipRegion(dc, g_viewClipRgn);
  if (!ModelReady()) return 0;
  if (g_differenceWithPen && !SetMarkPen(g_differencePenNo)) return 0;
  // Done for both modes, so during a Normal painting the flags read 0 until the finishing step
  // marks.
  if (g_differenceFlags != nullptr) std::fill_n(g_differenceFlags, g_workCellCount, 0u);
  if (g_differenceNormalMode)
    StartNormalPainting();
  else
    MarkAgainst(g_basicModelHeights, g_differenceMargin);
  return 0;
}

void FinishNormalDifferencePainting() {
  if (g_differenceModelCopy == nullptr || g_differenceOffsetModel == nullptr || g_workHeights == nullptr) {
    FreeCopies();
    return;
  }
  // The margin is 0.0 because the offset model already contains it.
  MarkAgainst(g_differenceOffsetModel, 0.0);
  FreeCopies();
}

void ResetDifferenceState() {
  FreeCopies();
  g_differenceFlags = nullptr;
  g_markPenCode = 0;
  g_markPenCompare = 0;
}
