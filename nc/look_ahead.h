// The look-ahead of cutter compensation: blocks that do not move are passed
// over so that compensation acts on the next block that does.
#pragma once

// Reads and interprets blocks until one moves (its end differs from its
// start in an axis, or it is an arc or a NURBS block) or the text ends. The
// blocks passed over change the modal state as usual but yield no moves; a
// start-code line is interpreted like any other block.
void SkipNonMovingBlocks();
