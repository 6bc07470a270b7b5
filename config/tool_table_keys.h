// The keys of a tool record, read from a MAGAZINE line or one of its
// continuation lines into the per-magazine arrays.
#pragma once

#include <cstdint>

// Scans line from index for the keys of tool toolNo (1..g_maxMagazine):
// the shape rows, LENGTH, LENGTH2, LENGTH3, ARBOR, ARBOR2, ARBOR3, SHIFT,
// PEN, LIMIT, LIMITS, OPT-F, and NAME= which ends the line. Unknown words
// are passed over.
void ReadToolKeys(const char* line, int32_t index, int32_t toolNo);
