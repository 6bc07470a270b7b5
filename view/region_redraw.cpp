#include "view/region_redraw.h"

#include <algorithm>

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/palette.h"
#include "cutting/cut_results.h"
#include "view/projection.h"
#include "view/quad_tiles.h"
#include "view/quad_traversal.h"
#include "view/shading.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

using platform::Point;

platform::Rect g_pendingBlitRect = NO_PENDING_BLIT;

void DrawGridQuad(platform::DeviceContext* dc, int32_t ix, int32_t ix1, int32_t dx, int32_t iy,
                  int32_t iy1, int32_t dy) {
  if (g_noDisplay) return;
  QuadVisit q;
  q.ix = ix;
  q.iy = iy;
  q.dx = dx;
  q.dy = dy;
  Point c[4];
  QuadCorners(q, c);
  int32_t colors[2] = {0, 0};
  float facing1 = 0.0f, facing2 = 0.0f;
  ComputeQuadColorIndices(ix, ix1, dx, iy, iy1, dy, colors, &facing1, &facing2);
  if (facing1 > 0.0f && facing2 > 0.0f && colors[0] == colors[1]) {
    const Point quad[4] = {c[0], c[1], c[3], c[2]};
    platform::SelectBrush(dc, g_shadeBrushes[colors[0]]);
    platform::Polygon(dc, quad, 4);
    return;
  }
  const Point triangle1[3] = {c[0], c[1], c[2]};
  const Point triangle2[3] = {c[3], c[2], c[1]};
  const auto draw = [&](const Point* triangle, int32_t color, float facing) {
    if (facing <= 0.0f) return;
    platform::SelectBrush(dc, g_shadeBrushes[color]);
    platform::Polygon(dc, triangle, 3);
  };
  const int32_t o = g_view.octant;
  if (o <= 4 || o == 11) {
    draw(triangle1, colors[0], facing1);
    draw(triangle2, colors[1], facing2);
  } else {
    draw(triangle2, colors[1], facing2);
    draw(triangle1, colors[0], facing1);
  }
}

namespace {

bool DirtyRectangleEmpty() { return g_dirtyMinX > g_dirtyMaxX || g_dirtyMinY > g_dirtyMaxY; }

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// True when the quad lies wholly beyond one edge of the area.
bool QuadOutside(const Point c[4], const platform::Rect& r) {
  const auto all = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
  return all([&](Point p) { return p.x < r.left; }) || all([&](Point p) { return p.x > r.right; }) ||
         all([&](Point p) { return p.y < r.top; }) || all([&](Point p) { return p.y > r.bottom; });
}

// The quad's screen box: every pixel of its polygons lies inside it.
platform::Rect QuadBox(const Point c[4]) {
  return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

// The area to repaint: the dirty rectangle grown by one cell, widened to the
// box of every quad that meets the dirty rectangle, clipped to the view. A
// quad at a changed node reaches as far as its other corners, which can lie
// more than one cell away on the screen (at another height, or one pixel
// further by the truncated screen points); its picture before and after the
// cut lies in its box together with the old points of the changed nodes,
// which the dirty rectangle holds.
platform::Rect RepaintArea(const QuadTiles& tiles) {
  const platform::Rect& view = g_viewRect;
  const int32_t g = std::max(TruncateToScreen32(g_view.scale * g_workPitch), 1);
  const platform::Rect dirty = {g_dirtyMinX, g_dirtyMinY, g_dirtyMaxX, g_dirtyMaxY};
  platform::Rect area = {ClampToInt32(int64_t{dirty.left} - g), ClampToInt32(int64_t{dirty.top} - g),
                         ClampToInt32(int64_t{dirty.right} + g), ClampToInt32(int64_t{dirty.bottom} + g)};
  ForEachVisibleQuadNear(tiles, dirty, [&](const QuadVisit& q) {
    Point c[4];
    QuadCorners(q, c);
    if (!QuadOutside(c, dirty)) area = platform::UnionRect(area, QuadBox(c));
  });
  return {std::max(area.left, view.left), std::max(area.top, view.top), std::min(area.right, view.right),
          std::min(area.bottom, view.bottom)};
}

Point NodeScreenPoint(int32_t ix, int32_t iy) {
  const int64_t n = static_cast<int64_t>(iy) * g_workNx + ix;
  return {g_workScreenXY[n], g_workScreenXY[g_workCellCount + n]};
}

// Brings the front outlines up to date at a visited quad: the kernel
// re-projects the nodes it changes, not the outlines.
void RefreshOutlines(const QuadVisit& q, bool columnsOuter) {
  const ViewState& v = g_view;
  const int32_t o = v.octant;
  const int32_t frontColumn = v.drawOrder.columns.lastCell;
  const int32_t frontRow = v.drawOrder.rows.lastCell;
  if (q.i == v.drawOrder.columns.lastQuad && (columnsOuter || (o != 0 && o != 6))) {
    g_workSidePointsY[q.j] = NodeScreenPoint(frontColumn, q.iy);
    if (q.j == v.lastQuadRow) g_workSidePointsY[q.j + 1] = NodeScreenPoint(frontColumn, q.iy + q.dy);
  }
  if (q.j == v.drawOrder.rows.lastQuad && (!columnsOuter || (o != 3 && o != 9))) {
    g_workSidePointsX[q.i] = NodeScreenPoint(q.ix, frontRow);
    if (q.i == v.lastQuadColumn) g_workSidePointsX[q.i + 1] = NodeScreenPoint(q.ix + q.dx, frontRow);
  }
}

// RefreshOutlines at every visible quad of the front column and row, the
// only ones it changes anything at.
void RefreshVisibleOutlines(bool columnsOuter) {
  const VisibleQuadRange r = VisibleQuads(false);
  if (r.empty) return;
  const DrawOrder& order = g_view.drawOrder;
  const auto each = [](int32_t from, int32_t to, auto&& visit) {
    for (int32_t k = std::min(from, to); k <= std::max(from, to); ++k) visit(k);
  };
  const auto within = [](int32_t k, int32_t from, int32_t to) { return k >= std::min(from, to) && k <= std::max(from, to); };
  if (within(order.columns.lastQuad, r.i0, r.i1))
    each(r.j0, r.j1, [&](int32_t j) { RefreshOutlines(MakeQuadVisit(order.columns.lastQuad, j), columnsOuter); });
  if (within(order.rows.lastQuad, r.j0, r.j1))
    each(r.i0, r.i1, [&](int32_t i) { RefreshOutlines(MakeQuadVisit(i, order.rows.lastQuad), columnsOuter); });
}

// The front walls of a region redraw, whatever the visible range reaches;
// the clip region keeps them to the dirty area.
void DrawRegionWalls(platform::DeviceContext* dc, bool columnsOuter) {
  const ViewState& v = g_view;
  const int32_t o = v.octant;
  const float columnNormal = v.drawOrder.columns.lastQuad == 0 ? -1.0f : 1.0f;
  const float rowNormal = v.drawOrder.rows.lastQuad == 0 ? -1.0f : 1.0f;
  const bool columnFace = columnsOuter || (o != 0 && o != 6);
  const bool rowFace = !columnsOuter || (o != 3 && o != 9);
  if (columnFace) DrawSideWall(dc, g_workSidePointsY, v.outlineCountY, columnNormal, 0.0f);
  if (rowFace) DrawSideWall(dc, g_workSidePointsX, v.outlineCountX, 0.0f, rowNormal);
}

// Copies the repainted area, and the dirty rectangle grown by the cell size
// in whole pixels, to the shared view DC (defer 0) or adds both to the
// pending copy of the tool refresh (the grown dirty rectangle unclipped).
void CopyOrDefer(platform::DeviceContext* target, int32_t defer, const platform::Rect& repainted) {
  const platform::Rect& view = g_viewRect;
  if (target == g_paintStruct.dc || DirtyRectangleEmpty()) return;
  if (g_dirtyMaxX <= view.left || g_dirtyMaxY <= 0 || g_dirtyMinX >= view.right ||
      g_dirtyMinY >= view.bottom)
    return;
  const int32_t m = TruncateToScreen32(g_view.scale * g_workPitch + 0.5);
  const platform::Rect grown = {ClampToInt32(int64_t{g_dirtyMinX} - m), ClampToInt32(int64_t{g_dirtyMinY} - m),
                                ClampToInt32(int64_t{g_dirtyMaxX} + m), ClampToInt32(int64_t{g_dirtyMaxY} + m)};
  if (defer != 0) {
    g_pendingBlitRect = platform::UnionRect(g_pendingBlitRect, platform::UnionRect(grown, repainted));
    return;
  }
  const platform::Rect both = platform::UnionRect(grown, repainted);
  const platform::Rect copy = {std::max(view.left, both.left), std::max(view.top, both.top),
                               std::min(view.right, both.right), std::min(view.bottom, both.bottom)};
  if (platform::RectIsEmpty(copy) || g_paintStruct.dc == nullptr) return;
  platform::CopyPixels(g_paintStruct.dc, copy.left, copy.top, copy.right - copy.left,
                       copy.bottom - copy.top, target, copy.left, copy.top);
}

}  // namespace

void RedrawWorkRegion(platform::DeviceContext* target, int32_t defer) {
  if (g_noDisplay || DirtyRectangleEmpty() || target == nullptr) return;
  if (g_workScreenXY == nullptr || g_workSidePointsX == nullptr) return;
  // The screen points and outlines belong to the lattice of the last full
  // render; after a change of grid only the next full render can draw it.
  if (!DisplayedLatticeMatchesGrid()) return;
  // Over the flat picture of the uniform block the whole view is drawn shaded.
  const bool wholeView = target == g_backBufferDc && g_backBufferFlatBlock != 0;
  // Scratch: measured anew for every redraw.
  static QuadTiles tiles;
  tiles.Measure();
  const platform::Rect grown = wholeView ? g_viewRect : RepaintArea(tiles);
  platform::Region* region = platform::CreateRectRegion(grown.left, grown.top, grown.right, grown.bottom);
  platform::SelectClipRegion(target, region);
  platform::FillRect(target, grown, g_backgroundBrush);
  platform::SelectPen(target, g_nullPen != nullptr ? g_nullPen : platform::StockPen(platform::StockPenKind::Null));
  const bool columnsOuter = ColumnsOuter(g_view.octant);
  ForEachVisibleQuadNear(tiles, grown, [&](const QuadVisit& q) {
    Point c[4];
    QuadCorners(q, c);
    if (!QuadOutside(c, grown)) DrawGridQuad(target, q.ix, q.ix + q.dx, q.dx, q.iy, q.iy + q.dy, q.dy);
  });
  RefreshVisibleOutlines(columnsOuter);
  DrawRegionWalls(target, columnsOuter);
  platform::SelectClipRegion(target, nullptr);
  platform::DeleteRegion(region);
  if (wholeView) g_backBufferFlatBlock = 0;
  CopyOrDefer(target, defer, grown);
}
