// The G words of a block, applied the moment the block interpreter reads
// them, in the dialect of the controller table (FANUC, OSP, HEIDENHAIN): the
// G number by integer conversion (OSP G274/G283/G284 as G74/G83/G84), the
// decimal parts .1 and .2 (G50.1 held as 501, G51.1 as 511, G06.2), motion
// with plane reversal, dwell, plane, G39, G90/G91, G98/G99 and the canned
// cycles. The work-coordinate, offset and transform codes go on to their
// own steps. During the NC data check the G numbers 0..199 are marked as read.
#pragma once

#include <cstdint>

// How the scan of the block goes on after a G word.
enum GWordFlow : int32_t {
  G_WORD_GO_ON = 0,
  G_WORD_END_SCAN = 1,   // the rest of the block is not read; the end steps run
  G_WORD_END_BLOCK = 2,  // the block ends at once, without its end steps
};

// The G word whose value text starts at index (the character after "G");
// leaves index where the scan goes on. Returns a GWordFlow.
int32_t ApplyGWord(int32_t& index, const char* line);
