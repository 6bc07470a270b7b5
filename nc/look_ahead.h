// The look-ahead of cutter compensation: blocks that do not move are passed
// over so that compensation acts on the next block that does.
#pragma once

// Reads and interprets blocks until one moves (its end differs from its
// start in an axis, or it is an arc or a NURBS block), the text ends, or a
// start-code line (the end of the program) is read; that line stays in
// g_lineBuffer uninterpreted. The blocks passed over change the modal state
// as usual but yield no moves.
void SkipNonMovingBlocks();
