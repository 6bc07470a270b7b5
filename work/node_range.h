// The grid nodes an extent covers, for the queries of the kernel and the NC
// checks.
#pragma once

#include <cstdint>

struct GridNodeRange {
  int32_t first;
  int32_t last;
};

// True when the work grid exists with nodes and a pitch.
bool WorkGridReady();

// The nodes of an extent [low, high] along an axis of count nodes: first =
// ceil(low / pitch), last = high / pitch truncated toward zero, then clamped
// to the grid. false when the extent misses the grid (the range may still be
// empty after clamping: first > last).
bool ClampNodeRange(double low, double high, int32_t count, GridNodeRange& range);
