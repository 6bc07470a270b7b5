/*
 * Turns the displayed nodes of the work grid into 16-bit screen points and finds in the same pass
 * which cells can be seen. ProjectWorkGrid settles the lattice, projects row by row and leaves the
 * visible range in shared globals. UpdateVisibleRangeInSteps reads those globals, so it has to run
 * after they are set, and orders the ends by the draw directions in g_view. The outlines and
 * bottom corners are projected afterwards, whatever the visible range is.
 */
#include "view/projection.h"

#include <cmath>
#include <limits>

#include "config/command_line_flags.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

// Grid column (or row) of displayed node i.
inline int32_t DisplayedIndex(int32_t i, int32_t lastDisplayed, int32_t lastIndex) {
  // The step need not divide the grid: with last index 10 and step 4 the displayed nodes are 0, 4,
  // 8 and 10, so i = 3 has to give 10, not 12.
  return i == lastDisplayed ? lastIndex : i * g_displayStep;
}

// The front outline along one axis: the surface profile of the front row
// (or column) of displayed nodes, then the points below its last and its
// first node at the bottom Z.
void BuildOutline(platform::Point* outline, bool alongColumns) {
  const ViewState& v = g_view;
  const int32_t count = alongColumns ? v.displayedColumns : v.displayedRows;
  const int32_t last = alongColumns ? v.lastDisplayedColumn : v.lastDisplayedRow;
  const int32_t lastIndex = alongColumns ? g_workLastIx : g_workLastIy;
  // The front row is the last cell row of the draw order, and likewise for the column, so it
  // changes sides as the view turns.
  const int32_t front = alongColumns ? v.drawOrder.rows.lastCell : v.drawOrder.columns.lastCell;
  const double frontCoord = front * g_workPitch;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = DisplayedIndex(i, last, lastIndex);
    const int64_t node = alongColumns ? static_cast<int64_t>(front) * g_workNx + n
                                      : static_cast<int64_t>(n) * g_workNx + front;
    const double along = g_cellCoord[n];
    const double x = alongColumns ? along : frontCoord;
    const double y = alongColumns ? frontCoord : along;
    ProjectPointToScreen32(x, y, g_workHeights[node], &outline[i].x, &outline[i].y);
  }
  // The profile ends at the last node, so the bottom points go last node first; the other way
  // round the polygon would cross itself. The buffer needs count + 2 points.
  const double lastAlong = g_cellCoord[lastIndex];
  if (alongColumns) {
    ProjectPointToScreen32(lastAlong, frontCoord, g_workBottomZ, &outline[count].x, &outline[count].y);
    ProjectPointToScreen32(0.0, frontCoord, g_workBottomZ, &outline[count + 1].x, &outline[count + 1].y);
  } else {
    ProjectPointToScreen32(frontCoord, lastAlong, g_workBottomZ, &outline[count].x, &outline[count].y);
    ProjectPointToScreen32(frontCoord, 0.0, g_workBottomZ, &outline[count + 1].x, &outline[count + 1].y);
  }
}

}  // namespace

void ProjectWorkGrid() {
  if (g_noDisplay) return;
  if (g_workScreenXY == nullptr || g_workHeights == nullptr || g_workNx < 2 || g_workNy < 2) return;
  // The loops below index the grid by the displayed counts and last indices, so these must belong
  // to the current grid first.
  if (!DisplayedLatticeMatchesGrid()) SetDisplayStep(1);
  ViewState& v = g_view;
  if (g_workState < 2) v.zoomInPending = 0;
  // Nodes outside the kept range are skipped and hold their earlier screen points. The range is
  // copied here because the globals are overwritten below.
  const bool restrict = g_workState == 2 && v.zoomInPending != 0;
  const int32_t keepFirstColumn = g_visibleCells, keepLastColumn = g_visibleCellsLastColumn;
  const int32_t keepFirstRow = g_visibleCellsFirstRow, keepLastRow = g_visibleCellsLastRow;
  // The minima start high and the maxima at 0, so a first value still at 3000000 afterwards means
  // that no node was visible.
  int32_t firstColumn = 3000000, lastColumn = 0, firstRow = 3000000, lastRow = 0;

  int16_t* screenX = g_workScreenXY;
  // The layer holds all x values first, then all y values, g_workCellCount entries further on.
  int16_t* screenY = g_workScreenXY + g_workCellCount;
  const platform::Rect& view = g_viewRect;
  for (int32_t j = 0; j < v.displayedRows; ++j) {
    const int32_t iy = DisplayedIndex(j, v.lastDisplayedRow, g_workLastIy);
    if (restrict && (iy < keepFirstRow || iy > keepLastRow)) continue;
    const double dy = g_cellCoord[iy] - g_viewCentreY;
    // The part of the rotation that depends on y is the same along a row, so it is worked out once
    // per row.
    const double sinADy = v.sinA * dy, cosADy = v.cosA * dy;
    const double bottomDz = g_workBottomZ - g_viewCentreZ;
    bool rowVisible = false;
    for (int32_t i = 0; i < v.displayedColumns; ++i) {
      const int32_t ix = DisplayedIndex(i, v.lastDisplayedColumn, g_workLastIx);
      if (restrict && (ix < keepFirstColumn || ix > keepLastColumn)) continue;
      const int64_t node = static_cast<int64_t>(iy) * g_workNx + ix;
      const double dx = g_cellCoord[ix] - g_viewCentreX;
      double sx, sy, bx, by;
      ProjectRelative(dx, sinADy, cosADy, g_workHeights[node] - g_viewCentreZ, &sx, &sy);
      ProjectRelative(dx, sinADy, cosADy, bottomDz, &bx, &by);
      const int16_t x16 = TruncateToScreen16(TruncateToScreen32(sx));
      const int16_t y16 = TruncateToScreen16(TruncateToScreen32(sy));
      const int16_t bottomY16 = TruncateToScreen16(TruncateToScreen32(by));
      screenX[node] = x16;
      screenY[node] = y16;
      // Screen y grows downwards: a node counts when its vertical line from the surface to the
      // bottom Z overlaps the view, so a wall stays visible even where its top edge lies above the
      // view.
      if (x16 > view.left && x16 < view.right && y16 < view.bottom && bottomY16 > view.top) {
        firstColumn = std::min(firstColumn, ix);
        lastColumn = std::max(lastColumn, ix);
        rowVisible = true;
      }
    }
    if (rowVisible) {
      firstRow = std::min(firstRow, iy);
      lastRow = std::max(lastRow, iy);
    }
  }
  // With nothing visible the range becomes 0 to 0, not an inverted one.
  g_visibleCells = firstColumn == 3000000 ? 0 : firstColumn;
  g_visibleCellsLastColumn = lastColumn;
  g_visibleCellsFirstRow = firstRow == 3000000 ? 0 : firstRow;
  g_visibleCellsLastRow = lastRow;
  UpdateVisibleRangeInSteps();

  BuildOutline(g_workSidePointsX, true);
  BuildOutline(g_workSidePointsY, false);
  const int32_t cornerX[4] = {0, 0, g_workLastIx, g_workLastIx};
  const int32_t cornerY[4] = {0, g_workLastIy, 0, g_workLastIy};
  for (int c = 0; c < 4; ++c) {
    ProjectPointToScreen16(g_cellCoord[cornerX[c]], g_cellCoord[cornerY[c]], g_workBottomZ,
                           &v.bottomCorners[c].x, &v.bottomCorners[c].y);
  }
  v.zoomInPending = 0;
}

void UpdateVisibleRangeInSteps() {
  ViewState& v = g_view;
  const int32_t s = g_displayStep;
  const int32_t c0 = g_visibleCells, c1 = g_visibleCellsLastColumn;
  const int32_t r0 = g_visibleCellsFirstRow, r1 = g_visibleCellsLastRow;
  // Goes back one quad, since the quad before the first visible node also touches it: node 8 at
  // step 4 gives quad 1, which spans 4 to 8.
  const int32_t firstColumn = c0 >= 1 ? (c0 - s) / s : 0;
  // The last node starts no quad: with last index 8 and step 4 there are three displayed nodes and
  // the last quad is 1, where 8 / 4 would give 2.
  const int32_t lastColumn = c1 != g_workLastIx ? c1 / s : v.displayedColumns - 2;
  const int32_t firstRow = r0 > 0 ? (r0 - s) / s : 0;
  const int32_t lastRow = r1 != g_workLastIy ? r1 / s : v.displayedRows - 2;
  const bool columnsDescend = v.drawOrder.columns.direction < 0;
  const bool rowsDescend = v.drawOrder.rows.direction < 0;
  // Start and end follow the draw direction, so start is the larger one when the walk descends.
  v.startQuadColumn = columnsDescend ? lastColumn : firstColumn;
  v.endQuadColumn = columnsDescend ? firstColumn : lastColumn;
  v.startQuadRow = rowsDescend ? lastRow : firstRow;
  v.endQuadRow = rowsDescend ? firstRow : lastRow;
}
