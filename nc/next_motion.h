// The executor step of NC interpretation: each call leaves one elementary
// move in the live move of g_nc (nc/nc_move.h), serving pending rapid break
// points, tool-axis moves held back by cutter compensation, and cycle and
// corner sub-moves before it reads the next block. Under G41/G42 one block
// is held back for look-ahead, so that each served block is joined to the
// next on its offset path (nc/compensated_motion.h).
//
// Callers test after each call, in this order: ncError > 0 stops; ncEndState
// 2 ends (1 goes on calling); ncStarted 0 or startCodeBlock 1 has nothing to
// execute; otherwise the move is executed (TransformEndPoint first).
#pragma once

#include <cstdint>

// Serves the next elementary move, or reads and interprets the next block.
void NextNcMotion();

// The caller's step for a G49 block under G49MODE KEEP: when a kept length
// offset is still in the positions, it is taken out once on the tool axis
// (the move then goes from the previous machine position to the present one
// shifted by it) and 1 is returned: the move is neither transformed nor
// measured. 0 otherwise.
int32_t TakeOutKeptLengthOffset();
