// The screen boxes of tiles of displayed quads, measured from the node
// screen layer, so that a walk after a small change passes over the tiles
// whose quads all lie wholly beyond one edge of the changed area.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "view/quad_traversal.h"

// Quads of a tile along each axis.
inline constexpr int32_t QUAD_TILE = 32;

class QuadTiles {
 public:
  // The boxes of the current lattice's tiles (DisplayedLatticeMatchesGrid).
  void Measure();
  // False when every quad of the tile holding quad (i, j) lies wholly
  // beyond one edge of area (all four corners left of its left edge, ...).
  bool Reach(int32_t i, int32_t j, const platform::Rect& area) const {
    const Box& b = boxes_[static_cast<size_t>(j / QUAD_TILE) * columns_ + i / QUAD_TILE];
    return b.right >= area.left && b.left <= area.right && b.bottom >= area.top && b.top <= area.bottom;
  }

 private:
  struct Box {
    int32_t left, top, right, bottom;  // edges included
  };
  std::vector<Box> boxes_;
  size_t columns_ = 0;
  std::vector<int16_t> rowX_, rowY_;  // the screen points of one displayed row
};

// ForEachVisibleQuad over the quads of the tiles that reach area: every
// quad passed over lies wholly beyond one edge of it.
template <typename Visit>
void ForEachVisibleQuadNear(const QuadTiles& tiles, const platform::Rect& area, Visit&& visit) {
  const VisibleQuadRange r = VisibleQuads(false);
  if (r.empty) return;
  const bool columnsOuter = ColumnsOuter(g_view.octant);
  const int32_t outerFrom = columnsOuter ? r.i0 : r.j0, outerTo = columnsOuter ? r.i1 : r.j1;
  const int32_t outerDir = columnsOuter ? r.dirX : r.dirY;
  const int32_t innerFrom = columnsOuter ? r.j0 : r.i0, innerTo = columnsOuter ? r.j1 : r.i1;
  const int32_t innerDir = columnsOuter ? r.dirY : r.dirX;
  for (int32_t outer = outerFrom;; outer += outerDir) {
    for (int32_t inner = innerFrom;;) {
      // The last quad of this tile the walk meets.
      const int32_t tileFirst = inner / QUAD_TILE * QUAD_TILE;
      const int32_t last = innerDir > 0 ? std::min(innerTo, tileFirst + QUAD_TILE - 1) : std::max(innerTo, tileFirst);
      if (tiles.Reach(columnsOuter ? outer : inner, columnsOuter ? inner : outer, area)) {
        for (int32_t k = inner;; k += innerDir) {
          visit(MakeQuadVisit(columnsOuter ? outer : k, columnsOuter ? k : outer));
          if (k == last) break;
        }
      }
      if (last == innerTo) break;
      inner = last + innerDir;
    }
    if (outer == outerTo) break;
  }
}
