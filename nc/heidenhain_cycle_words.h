// The HEIDENHAIN cycle parameters P01..P05 of a defined or active canned
// cycle, which the cycle expansion and the M99 call use instead of the
// FANUC words: set-up clearance, depth, plunging depth (G73 and G83 only),
// dwell and feed, chosen by the digit and the defined cycle.
#pragma once

#include <cstdint>

// The P word whose text starts at index (the character after "P"): one
// leading "0" is stepped over, the digit selects the value, which is read
// from right after it. index ends right after the digit; the caller steps
// over the value text. A digit that selects nothing is ignored.
void ReadHeidenhainCycleWord(int32_t& index, const char* line);
