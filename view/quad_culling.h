// The painter's culling of a run of quads at once, in vector lanes: the
// quads drawn as nothing (their four screen points in one column or one row)
// and, unless the work lies wholly in the view, those wholly beyond one edge
// of the view.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

// A run of quads of one size in the node screen layer: quad k (0 <= k <
// count) has its corner c00 at node first + k * stride, c10 at c00 + right,
// c01 at c00 + down and c11 at c00 + right + down.
struct QuadRun {
  int64_t first = 0, stride = 1, right = 1, down = 1;
  int32_t count = 0;
};

// Writes the k of every quad of the run that is drawn to kept, in order,
// and returns how many there are. skip is scratch of run.count bytes.
int32_t KeepDrawnQuads(const QuadRun& run, bool wholeInside, const platform::Rect& view,
                       uint8_t* skip, int32_t* kept);
