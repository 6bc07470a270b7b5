/*
 * Measures a bounding box in screen points for each tile of displayed quads, in one pass over the
 * node layer. Each displayed row is reduced to its extent per tile, which is then merged into the
 * boxes of the tile rows that share it. The node layer and the lattice in g_view must be current
 * when it runs.
 */
#include "view/quad_tiles.h"

#include <climits>

#include "view/view_state.h"
#include "work/work_grid.h"

void QuadTiles::Measure() {
  const ViewState& v = g_view;
  const int64_t nx = g_workNx, step = g_displayStep;
  columns_ = static_cast<size_t>(v.lastQuadColumn / QUAD_TILE + 1);
  const int32_t rows = v.lastQuadRow / QUAD_TILE + 1;
  // Inverted boxes, so that the first point merged sets all four edges.
  boxes_.assign(columns_ * static_cast<size_t>(rows), Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
  rowX_.resize(static_cast<size_t>(v.displayedColumns));
  rowY_.resize(static_cast<size_t>(v.displayedColumns));
  const int16_t* screenX = g_workScreenXY;
  const int16_t* screenY = g_workScreenXY + g_workCellCount;
  for (int32_t row = 0; row < v.displayedRows; ++row) {
    const int64_t iy = row == v.lastDisplayedRow ? g_workLastIy : row * step;
    // At every node the row's points are the layer's own.
    const int16_t* xs = screenX + iy * nx;
    const int16_t* ys = screenY + iy * nx;
    // Gathers the displayed nodes side by side, so that the tile loop can index by displayed
    // column at any step.
    if (step != 1) {
      for (int32_t c = 0; c < v.displayedColumns; ++c) {
        const int64_t ix = c == v.lastDisplayedColumn ? g_workLastIx : c * step;
        rowX_[static_cast<size_t>(c)] = xs[ix], rowY_[static_cast<size_t>(c)] = ys[ix];
      }
      xs = rowX_.data(), ys = rowY_.data();
    }
    // Tile row J holds the quads whose nodes lie on rows J * QUAD_TILE to
    // (J + 1) * QUAD_TILE, and likewise for the columns.
    const int32_t tileRow = std::min(row / QUAD_TILE, rows - 1);
    // A row on a tile border bounds quads on both sides: row 32 goes into tile rows 0 and 1. If
    // the last quad row is 31 there is no tile row 1, and row 32 goes into tile row 0 alone.
    const bool alsoAbove = row % QUAD_TILE == 0 && row > 0 && tileRow == row / QUAD_TILE;
    for (size_t tile = 0; tile < columns_; ++tile) {
      const size_t from = tile * QUAD_TILE;
      // The end is included: 32 quads have 33 node columns, the last shared with the next tile.
      const size_t to = std::min(from + QUAD_TILE, static_cast<size_t>(v.lastDisplayedColumn));
      int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
      for (size_t c = from; c <= to; ++c) {
        left = std::min<int32_t>(left, xs[c]), right = std::max<int32_t>(right, xs[c]);
        top = std::min<int32_t>(top, ys[c]), bottom = std::max<int32_t>(bottom, ys[c]);
      }
      for (int32_t j = alsoAbove ? tileRow - 1 : tileRow; j <= tileRow; ++j) {
        Box& b = boxes_[static_cast<size_t>(j) * columns_ + tile];
        b = {std::min(b.left, left), std::min(b.top, top), std::max(b.right, right), std::max(b.bottom, bottom)};
      }
    }
  }
}
