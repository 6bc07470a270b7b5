// The layers the work edits read and write: the backup pair just taken as
// the source when the backup layers are kept, else the current layers.
#pragma once

#include <cstdint>

// The other member of the height and attribute pair than the current one;
// null without the backup layers.
float* OtherHeights();
uint8_t* OtherAttributes();

// The edits' source: the other member of the pair, else the current layer.
const float* EditSourceHeights();
const uint8_t* EditSourceAttributes();

// The node's attribute and (when kept) line number cleared.
void ClearNodeMarks(uint64_t index);

// The highest current height, starting from `start`.
double HighestHeight(double start);
