// The back-to-front walk over the displayed quads of the visible range,
// shared by the full render and the region redraw, and the side walls.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"
#include "view/view_state.h"
#include "work/work_grid.h"

// One displayed quad: quad column i and row j, its first node (ix, iy) and
// its width and depth in cells.
struct QuadVisit {
  int32_t i = 0, j = 0;
  int32_t ix = 0, iy = 0;
  int32_t dx = 0, dy = 0;
};

// Columns form the outer loop for octants 2, 3, 4, 8, 9 and 10.
inline bool ColumnsOuter(int32_t octant) {
  return (octant >= 2 && octant <= 4) || (octant >= 8 && octant <= 10);
}

// The quads of the visible range, clamped to the displayed quads (so that a
// range left from another lattice reads no node outside the grid), as first
// and last quad column and row with the direction of each walk; empty while
// the lattice is another grid's.
struct VisibleQuadRange {
  int32_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
  int32_t dirX = 1, dirY = 1;
  bool empty = true;
};

// The range walked in the painter's back-to-front order, or (reversed) from
// the front to the back.
inline VisibleQuadRange VisibleQuads(bool reversed) {
  const ViewState& v = g_view;
  VisibleQuadRange r;
  if (v.lastQuadColumn < 0 || v.lastQuadRow < 0 || !DisplayedLatticeMatchesGrid()) return r;
  r.empty = false;
  const auto clampRange = [](int32_t a, int32_t b, int32_t last, int32_t direction, int32_t& from,
                             int32_t& to) {
    const int32_t lo = std::clamp(std::min(a, b), 0, last);
    const int32_t hi = std::clamp(std::max(a, b), 0, last);
    from = direction < 0 ? hi : lo;
    to = direction < 0 ? lo : hi;
  };
  const int32_t flip = reversed ? -1 : 1;
  r.dirX = (v.drawOrder.columns.direction < 0 ? -1 : 1) * flip;
  r.dirY = (v.drawOrder.rows.direction < 0 ? -1 : 1) * flip;
  clampRange(v.startQuadColumn, v.endQuadColumn, v.lastQuadColumn, r.dirX, r.i0, r.i1);
  clampRange(v.startQuadRow, v.endQuadRow, v.lastQuadRow, r.dirY, r.j0, r.j1);
  return r;
}

// Quad column i, row j of the displayed lattice; the last column and row
// span the partial last step.
inline QuadVisit MakeQuadVisit(int32_t i, int32_t j) {
  const ViewState& v = g_view;
  const int32_t step = g_displayStep;
  QuadVisit q;
  q.i = i;
  q.j = j;
  q.ix = i * step;
  q.iy = j * step;
  q.dx = i == v.lastQuadColumn ? v.lastPartialStepX : step;
  q.dy = j == v.lastQuadRow ? v.lastPartialStepY : step;
  return q;
}

// Calls visit(quad) for every quad of the visible range in draw order, outer
// and inner loops from start to end inclusive.
template <typename Visit>
void ForEachVisibleQuad(Visit&& visit) {
  const VisibleQuadRange r = VisibleQuads(false);
  if (r.empty) return;
  if (ColumnsOuter(g_view.octant)) {
    for (int32_t i = r.i0;; i += r.dirX) {
      for (int32_t j = r.j0;; j += r.dirY) {
        visit(MakeQuadVisit(i, j));
        if (j == r.j1) break;
      }
      if (i == r.i1) break;
    }
  } else {
    for (int32_t j = r.j0;; j += r.dirY) {
      for (int32_t i = r.i0;; i += r.dirX) {
        visit(MakeQuadVisit(i, j));
        if (i == r.i1) break;
      }
      if (j == r.j1) break;
    }
  }
}

// Screen corners c00, c10, c01, c11 of the quad whose corner c00 is node
// n00, c10 node n00 + right, c01 node n00 + down and c11 node n00 + right +
// down, from the node screen layer.
inline void QuadCornersAt(int64_t n00, int64_t right, int64_t down, platform::Point corners[4]) {
  const int16_t* sx = g_workScreenXY + n00;
  const int16_t* sy = g_workScreenXY + g_workCellCount + n00;
  const int64_t both = right + down;
  corners[0] = {sx[0], sy[0]};
  corners[1] = {sx[right], sy[right]};
  corners[2] = {sx[down], sy[down]};
  corners[3] = {sx[both], sy[both]};
}

// Screen corners c00, c10, c01, c11 of a quad.
inline void QuadCorners(const QuadVisit& q, platform::Point corners[4]) {
  const int64_t nx = g_workNx;
  QuadCornersAt(q.iy * nx + q.ix, q.dx, q.dy * nx, corners);
}

// One side wall: a polygon of its outline in the work colour at the shade of
// its normal.
void DrawSideWall(platform::DeviceContext* dc, const platform::Point* outline, int32_t count,
                  float nx, float ny);
