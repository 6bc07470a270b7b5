// The node under a client point and the point on the view plane.
#include <algorithm>
#include <cstdlib>

#include "view/mouse_view.h"
#include "view/picking.h"
#include "view/quad_traversal.h"
#include "view/view_state.h"
#include "work/work_grid.h"

int32_t g_skipNextCellPick = 0;

namespace {

bool OnOrOutsideView(int32_t x, int32_t y) {
  const platform::Rect& r = g_viewRect;
  return x <= r.left || x >= r.right || y <= r.top || y >= r.bottom;
}

bool BoxHolds(const platform::Point c[4], int32_t x, int32_t y) {
  int32_t minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (int32_t k = 1; k < 4; ++k) {
    minX = std::min(minX, c[k].x);
    maxX = std::max(maxX, c[k].x);
    minY = std::min(minY, c[k].y);
    maxY = std::max(maxY, c[k].y);
  }
  return x >= minX && x <= maxX && y >= minY && y <= maxY;
}

// The corner of the quad nearest to (x, y) by |dx| + |dy|, the first of
// c00, c10, c01, c11 on a tie.
void NearestCorner(const QuadVisit& q, const platform::Point c[4], int32_t x, int32_t y, int32_t* ix,
                   int32_t* iy) {
  const int32_t nodeX[4] = {q.ix, q.ix + q.dx, q.ix, q.ix + q.dx};
  const int32_t nodeY[4] = {q.iy, q.iy, q.iy + q.dy, q.iy + q.dy};
  int32_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (int32_t k = 0; k < 4; ++k) {
    const int64_t d = std::llabs(int64_t{c[k].x} - x) + std::llabs(int64_t{c[k].y} - y);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  *ix = nodeX[best];
  *iy = nodeY[best];
}

}  // namespace

void ScreenPointToCell(int32_t x, int32_t y, int32_t* ix, int32_t* iy) {
  *ix = -1;
  *iy = 0;
  if (OnOrOutsideView(x, y) || g_workScreenXY == nullptr || g_workState == 0) return;
  // Rows outer, columns inner, both from the front: the first quad whose
  // box holds the point is the nearest one drawn there.
  const VisibleQuadRange r = VisibleQuads(true);
  if (r.empty) return;
  for (int32_t j = r.j0;; j += r.dirY) {
    for (int32_t i = r.i0;; i += r.dirX) {
      const QuadVisit q = MakeQuadVisit(i, j);
      platform::Point c[4];
      QuadCorners(q, c);
      if (BoxHolds(c, x, y)) {
        NearestCorner(q, c, x, y, ix, iy);
        return;
      }
      if (i == r.i1) break;
    }
    if (j == r.j1) break;
  }
}

void ScreenToViewPlane(int32_t x, int32_t y, double point[3]) {
  const ViewState& v = g_view;
  const platform::Rect& r = g_viewRect;
  const double u = (x - (r.left + (r.right - r.left) / 2)) / v.scale;
  const double w = (y - (r.top + (r.bottom - r.top) / 2)) / v.scale;
  const double sinB = -v.minusSinB;
  point[0] = g_viewCentreX + v.cosA * u - v.sinA * v.cosB * w;
  point[1] = g_viewCentreY - v.sinA * u - v.cosA * v.cosB * w;
  point[2] = g_viewCentreZ - sinB * w;
}

void UpdateCellUnderMouse(platform::WindowHandle window, int32_t* ix, int32_t* iy) {
  if (g_skipNextCellPick != 0) {
    g_skipNextCellPick = 0;
    *ix = -1;
    *iy = 0;
  } else {
    const platform::Point cursor = platform::ScreenToClient(window, platform::CursorPosition());
    g_prevMousePos = g_mousePos;
    g_mousePos = cursor;
    ScreenToViewPlane(cursor.x, cursor.y, g_mouseWorldPoint);
    ScreenPointToCell(cursor.x, cursor.y, ix, iy);
  }
  g_mouseCellX = *ix;
  g_mouseCellY = *iy;
}
