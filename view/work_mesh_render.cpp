/*
 * Draws the work as a wire mesh into g_backBufferDc from the node positions already projected into
 * g_workScreenXY. RenderWorkMesh walks the displayed rows and then the columns, and DrawGridLine
 * gathers the visible nodes of each into the shared buffer g_polyPoints. The bottom outline and
 * the corner edges follow from g_view.bottomCorners. The lattice and the screen layer must belong
 * to the current grid, as node indices are not checked here.
 */
#include "view/work_mesh_render.h"

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "view/view_state.h"
#include "work/work_grid.h"

using platform::Point;

namespace {

// Grid index of displayed node i along an axis.
int32_t Displayed(int32_t i, int32_t lastDisplayed, int32_t lastIndex) {
  // The last displayed node lies on the grid's edge, not on a multiple of the step: with step 4
  // and last index 10, i = 3 gives 10, where 12 would be outside the grid.
  return i == lastDisplayed ? lastIndex : i * g_displayStep;
}

Point Node(int32_t ix, int32_t iy) {
  // The layer holds all x values first and the y values g_workCellCount entries later, each row by
  // row.
  const int64_t n = static_cast<int64_t>(iy) * g_workNx + ix;
  return {g_workScreenXY[n], g_workScreenXY[g_workCellCount + n]};
}

Point Bottom(int32_t corner) { return {g_view.bottomCorners[corner].x, g_view.bottomCorners[corner].y}; }

// One grid line: the displayed nodes inside the visible range along it, as a
// polyline when there are at least two.
void DrawGridLine(platform::DeviceContext* dc, int32_t fixed, bool alongRow) {
  const ViewState& v = g_view;
  const int32_t count = alongRow ? v.displayedColumns : v.displayedRows;
  const int32_t last = alongRow ? v.lastDisplayedColumn : v.lastDisplayedRow;
  const int32_t lastIndex = alongRow ? g_workLastIx : g_workLastIy;
  const int32_t from = alongRow ? g_visibleCells : g_visibleCellsFirstRow;
  const int32_t to = alongRow ? g_visibleCellsLastColumn : g_visibleCellsLastRow;
  int32_t points = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = Displayed(i, last, lastIndex);
    // The visible range is one unbroken interval, so the nodes kept are neighbours and the
    // polyline never bridges a gap.
    if (n < from || n > to) continue;
    g_polyPoints[points++] = alongRow ? Node(n, fixed) : Node(fixed, n);
  }
  if (points >= 2) platform::Polyline(dc, g_polyPoints, points);
}

void DrawEdge(platform::DeviceContext* dc, int32_t ix, int32_t iy, int32_t corner) {
  const Point edge[2] = {Node(ix, iy), Bottom(corner)};
  platform::Polyline(dc, edge, 2);
}

}  // namespace

void RenderWorkMesh() {
  platform::DeviceContext* dc = g_backBufferDc;
  if (g_noDisplay || dc == nullptr) return;
  if (g_workScreenXY != nullptr && g_polyPoints != nullptr) {
    const ViewState& v = g_view;
    platform::SelectPen(dc, g_workPen);
    for (int32_t j = 0; j < v.displayedRows; ++j) {
      const int32_t iy = Displayed(j, v.lastDisplayedRow, g_workLastIy);
      if (iy >= g_visibleCellsFirstRow && iy <= g_visibleCellsLastRow) DrawGridLine(dc, iy, true);
    }
    for (int32_t i = 0; i < v.displayedColumns; ++i) {
      const int32_t ix = Displayed(i, v.lastDisplayedColumn, g_workLastIx);
      if (ix >= g_visibleCells && ix <= g_visibleCellsLastColumn) DrawGridLine(dc, ix, false);
    }
    // Bottom corners are kept as (0,0), (0,lastIy), (lastIx,0), (lastIx,lastIy).
    const Point outline[5] = {Bottom(0), Bottom(2), Bottom(3), Bottom(1), Bottom(0)};
    // The order 0, 2, 3, 1 goes round the rectangle; the stored order would cross it diagonally
    // from corner 1 to corner 2.
    platform::Polyline(dc, outline, 5);
    const int32_t lx = g_workLastIx, ly = g_workLastIy;
    // A corner edge needs both its row and its column at the limit of the visible range.
    const bool firstColumn = g_visibleCells == 0, lastColumn = g_visibleCellsLastColumn == lx;
    const bool firstRow = g_visibleCellsFirstRow == 0, lastRow = g_visibleCellsLastRow == ly;
    if (firstColumn && firstRow) DrawEdge(dc, 0, 0, 0);
    if (lastColumn && firstRow) DrawEdge(dc, lx, 0, 2);
    if (firstColumn && lastRow) DrawEdge(dc, 0, ly, 1);
    if (lastColumn && lastRow) DrawEdge(dc, lx, ly, 3);
  }
  platform::SelectClipRegion(dc, nullptr);
}
