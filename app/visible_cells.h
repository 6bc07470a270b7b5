// The visible cell range of the view, kept across a rendering in full detail
// and put back after it.
#pragma once

#include <cstdint>

#include "view/view_state.h"

struct VisibleCells {
  int32_t firstColumn, lastColumn, firstRow, lastRow;
};

inline VisibleCells SaveVisibleCells() {
  return {g_visibleCells, g_visibleCellsLastColumn, g_visibleCellsFirstRow, g_visibleCellsLastRow};
}

inline void RestoreVisibleCells(const VisibleCells& cells) {
  g_visibleCells = cells.firstColumn;
  g_visibleCellsLastColumn = cells.lastColumn;
  g_visibleCellsFirstRow = cells.firstRow;
  g_visibleCellsLastRow = cells.lastRow;
}
