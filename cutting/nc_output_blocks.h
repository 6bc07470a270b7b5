// The words and blocks of the optimised NC program (cutting/nc_output.h).
#pragma once

#include <cstdint>

// One word: "%s%ld" with the value in least increments, or, with "DECIMAL
// POINT" YES or NORMAL, the value in mm with the fewest decimals that show
// it exactly (at least one; at most 2 for 100 units per mm, 3 for 1000,
// else 4).
void WriteNcWord(const char* address, int32_t value);

// For each axis asked for, the word of the pending block's end when its
// rounded value differs from the written one. True when a word was written.
bool WriteChangedXyz(bool x, bool y, bool z);

// The pending arc's centre as offsets from the block's start, each when not
// 0: "I" "J" in G17, "K" "I" in G18, "J" "K" otherwise. True when a word was
// written.
bool WriteArcCentreWords();

// Writes the pending block: final 1 at a tool, M or S line and at the end.
void WriteOptimizedBlock(int32_t final);
