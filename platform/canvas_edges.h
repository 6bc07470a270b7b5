// The polygon edges of the scanline fills: where an edge crosses each sample
// row, kept as an integer with a remainder (see canvas_fill.cpp), and the
// span fill between two crossings. Shared by the general fill and the
// convex fill so that both place every crossing identically.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/canvas.h"

namespace platform {

struct Edge {
  int32_t yStart;  // first row crossed (already clipped to the top)
  int32_t yEnd;    // one past the last row crossed
  int32_t winding; // +1 downwards, -1 upwards
  int64_t x;       // ceil((X - 0.5)) at the current row
  int64_t slack;   // x * D - N, in [0, D)
  int64_t stepX;   // floor(2 dx / D)
  int64_t stepRest;// 2 dx - stepX * D
  int64_t denominator;
};

// The edge p -> q at its first sample row inside [top, bottom); false when
// it crosses none there.
bool MakeEdge(Point p, Point q, int32_t top, int32_t bottom, Edge* edge);

// Moves the edge to the next row. Branch-free: whether the remainder
// carries varies row by row and would defeat branch prediction.
inline void Advance(Edge& e) {
  e.x += e.stepX;
  e.slack -= e.stepRest;
  int64_t carry = e.slack >> 63;  // -1 when the remainder went negative
  e.slack += carry & e.denominator;
  e.x -= carry;
}

inline void FillSpan(uint32_t* row, int64_t from, int64_t to, const Rect& clip, uint32_t pixel) {
  int64_t a = std::max<int64_t>(from, clip.left);
  int64_t b = std::min<int64_t>(to, clip.right);
  if (a < b) std::fill_n(row + a, b - a, pixel);
}

}  // namespace platform
