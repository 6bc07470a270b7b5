/*
 * Merges the cells of the height grid into rectangles in one scan by rows and hands each rectangle
 * to a caller's visit function. Progress is kept in a coverage array the caller passes in, which
 * must be zeroed before each pass. Cells are marked before their rectangle is visited, so later
 * cells neither start on them nor grow right over them. Heights and grid size come from the work
 * globals, which must stay unchanged during a pass.
 */
#include "work/work_mesh.h"

#include <cstdlib>
#include <string>

#include "work/checked_write.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

namespace {

float Height(int32_t ix, int32_t iy) {
  // The index is formed in 64 bits: a 50000 x 50000 grid has 2.5 billion nodes, beyond int32_t.
  return g_workHeights[static_cast<uint64_t>(iy) * static_cast<uint64_t>(g_workNx) + ix];
}

bool Covered(const uint8_t* coverage, int32_t ix, int32_t iy) {
  return coverage[static_cast<uint64_t>(iy) * static_cast<uint64_t>(g_workNx) + ix] != 0;
}

// The rectangle the uncovered cell (ix, iy) grows into.
MeshRectangle GrowRectangle(const uint8_t* coverage, int32_t ix, int32_t iy) {
  const int32_t lastCellX = g_workNx - 2, lastCellY = g_workNy - 2;
  const float h00 = Height(ix, iy), h10 = Height(ix + 1, iy);
  const float h01 = Height(ix, iy + 1), h11 = Height(ix + 1, iy + 1);
  MeshRectangle r{ix, iy, ix + 1, iy + 1};
  const auto growRight = [&](float top, float bottom) {
    // Rectangles begun in earlier rows can reach down into this row, hence the coverage test.
    while (r.ix1 <= lastCellX && !Covered(coverage, r.ix1, iy) && Height(r.ix1 + 1, iy) == top &&
           Height(r.ix1 + 1, iy + 1) == bottom)
      ++r.ix1;
  };
  if (h00 == h10 && h00 == h01 && h00 == h11) {
    growRight(h00, h00);
    for (;;) {
      if (r.iy1 > lastCellY) break;
      bool level = true;
      // Growing down needs no coverage test: in row order, an earlier rectangle covering a cell
      // below would also cover the cell above it.
      for (int32_t c = r.ix; c <= r.ix1 && level; ++c) level = Height(c, r.iy1 + 1) == h00;
      if (!level) break;
      ++r.iy1;
    }
  } else if (h00 == h10 && h01 == h11) {
    growRight(h00, h01);
  } else if (h00 == h01 && h10 == h11) {
    while (r.iy1 <= lastCellY && Height(ix, r.iy1 + 1) == h00 && Height(ix + 1, r.iy1 + 1) == h10) ++r.iy1;
  }
  return r;
}

void MarkCovered(uint8_t* coverage, const MeshRectangle& r) {
  // The upper bounds are nodes, not cells: ix 2 to ix1 5 marks cells 2, 3 and 4.
  for (int32_t y = r.iy; y < r.iy1; ++y)
    for (int32_t x = r.ix; x < r.ix1; ++x)
      coverage[static_cast<uint64_t>(y) * static_cast<uint64_t>(g_workNx) + x] = 1;
}

}  // namespace

float MeshNodeX(int32_t ix) { return static_cast<float>(g_workOrigin[0] + ix * g_workPitch); }
float MeshNodeY(int32_t iy) { return static_cast<float>(g_workOrigin[1] + iy * g_workPitch); }
float MeshNodeZ(int32_t ix, int32_t iy) { return Height(ix, iy); }

uint8_t* AllocateMeshCoverage() {
  if (g_workAllocationHook != nullptr && !g_workAllocationHook("g_exportCoverage", g_workCellCount))
    return nullptr;
  return static_cast<uint8_t*>(std::calloc(g_workCellCount, 1));
}

void FreeMeshCoverage(uint8_t*& coverage) {
  std::free(coverage);
  coverage = nullptr;
}

bool ForEachMeshRectangle(uint8_t* coverage, bool (*visit)(const MeshRectangle& r, void* context),
                          void* context) {
  for (int32_t iy = 0; iy + 1 < g_workNy; ++iy) {
    for (int32_t ix = 0; ix + 1 < g_workNx; ++ix) {
      if (Covered(coverage, ix, iy)) continue;
      const MeshRectangle r = GrowRectangle(coverage, ix, iy);
      MarkCovered(coverage, r);
      if (!visit(r, context)) return false;
    }
  }
  return true;
}

bool WriteMeshText(FILE* stream, const std::string& text) {
  return WriteItemsChecked(text.data(), 1, text.size(), stream);
}
