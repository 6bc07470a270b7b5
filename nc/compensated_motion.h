// The look-ahead of the move generation under cutter-radius compensation:
// one block is held back so that each served block can be joined to the
// next. Called by NextNcMotion (nc/next_motion.h); each leaves one move live
// (or an error, or the end of the program).
#pragma once

// The block just interpreted turned compensation on: it is offset from its
// programmed start, the next block that moves in the plane is read ahead and
// offset, and the start-up block is served ending where that one begins.
// Tool-axis moves of the blocks in between are queued.
void StartRadiusCompensation();

// Compensation on and the next block just read: it is interpreted after the
// held block, blocks that do not move in the plane become tool-axis moves,
// and the held block is served joined to it (or, when it cancels, untrimmed).
void ServeCompensatedBlock();

// The cancel block on its offset path, back to its programmed end; ends
// compensation.
void ServeCancelBlock();

// The text ended (or the closing start code came) while compensation was on:
// the held block is served on its offset path (a pending cancel is carried
// out first), and the end state is 1 until the queued moves are served.
void EndCompensatedProgram();
