/*
 * Interprets blocks one after another until BlockMoves finds a move in g_nc; an error also ends
 * the loop.
 */
#include "nc/look_ahead.h"

#include "config/table_scan.h"
#include "nc/block_interpreter.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"

namespace {

bool BlockMoves() {
  const int32_t m = g_nc.motionMode;
  if (m == 2 || m == 3 || m == 132) return true;
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (g_nc.moveEnd[axis] != g_nc.moveStart[axis]) return true;
  }
  return false;
}

}  // namespace

void SkipNonMovingBlocks() {
  while (ReadNextNcBlock() == 1) {
    if (IsStartCodeLine(g_lineBuffer) == 1) return;
    // Clears the codes of the block before, so that they do not act on this one.
    ClearNcBlockCodes();
    InterpretNcBlock(g_lineBuffer);
    if (g_nc.ncError != 0 || BlockMoves()) return;
  }
}
