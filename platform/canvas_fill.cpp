// Polygon fill: a scanline rasteriser with an edge table and exact integer
// edge stepping.
//
// Row y is sampled at y + 0.5 and pixel x at x + 0.5. Vertices are integers,
// so a sample row never passes through a vertex; an edge from (x0, y0) down
// to (x1, y1) crosses rows y0 .. y1 - 1. Where an edge crosses a row at X,
// the first pixel right of it is ceil(X - 0.5): a span from crossing a to
// crossing b fills [ceil(a - 0.5), ceil(b - 0.5)). Both ends use the same
// rule, so polygons sharing an edge split its pixels exactly (the left and
// top of a shape are inside, its right and bottom outside).
//
// ceil(X - 0.5) is kept per edge as an integer with a remainder: with
// dy = y1 - y0, D = 2 dy and N(y) = (2 x0 - 1) dy + (2 (y - y0) + 1) dx,
// X - 0.5 = N / D and N grows by 2 dx per row. The start value is computed
// in 128 bits, so 32-bit coordinates far off the surface cannot overflow.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/canvas_internal.h"

namespace platform {
namespace {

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

int64_t FloorDiv(__int128 a, int64_t b) {
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int64_t>(q);
}

// Adds the edge p -> q when it crosses a sample row inside [top, bottom).
void AddEdge(std::vector<Edge>& edges, Point p, Point q, int32_t top, int32_t bottom) {
  if (p.y == q.y) return;
  int32_t winding = 1;
  if (p.y > q.y) {
    std::swap(p, q);
    winding = -1;
  }
  int32_t yStart = std::max(p.y, top);
  int32_t yEnd = std::min(q.y, bottom);
  if (yStart >= yEnd) return;
  int64_t dx = int64_t{q.x} - p.x;
  int64_t dy = int64_t{q.y} - p.y;
  int64_t d = 2 * dy;
  __int128 n = static_cast<__int128>(2 * int64_t{p.x} - 1) * dy +
               static_cast<__int128>(2 * (int64_t{yStart} - p.y) + 1) * dx;
  Edge e;
  e.yStart = yStart;
  e.yEnd = yEnd;
  e.winding = winding;
  e.x = -FloorDiv(-n, d);  // ceil(n / d)
  e.slack = static_cast<int64_t>(static_cast<__int128>(e.x) * d - n);
  e.stepX = FloorDiv(2 * dx, d);
  e.stepRest = 2 * dx - e.stepX * d;
  e.denominator = d;
  edges.push_back(e);
}

inline void Advance(Edge& e) {
  e.x += e.stepX;
  e.slack -= e.stepRest;
  if (e.slack < 0) {
    e.slack += e.denominator;
    ++e.x;
  }
}

inline void FillSpan(uint32_t* row, int64_t from, int64_t to, const Rect& clip, uint32_t pixel) {
  int64_t a = std::max<int64_t>(from, clip.left);
  int64_t b = std::min<int64_t>(to, clip.right);
  for (int64_t x = a; x < b; ++x) row[x] = pixel;
}

}  // namespace

void FillPolygonsRaw(Surface* surface, const Rect& clip, const Point* points, const int32_t* counts,
                     int32_t polygons, FillMode mode, uint32_t pixel) {
  if (RectIsEmpty(clip)) return;
  thread_local std::vector<Edge> edges;
  thread_local std::vector<Edge*> active;
  edges.clear();
  active.clear();
  const Point* polygon = points;
  for (int32_t i = 0; i < polygons; ++i) {
    int32_t n = counts[i];
    for (int32_t k = 0; n >= 3 && k < n; ++k) {
      AddEdge(edges, polygon[k], polygon[k + 1 < n ? k + 1 : 0], clip.top, clip.bottom);
    }
    polygon += n;
  }
  if (edges.size() < 2) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yStart < b.yStart; });

  bool alternate = mode == FillMode::Alternate;
  size_t next = 0;
  int32_t y = edges[0].yStart;
  while (next < edges.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, edges[next].yStart);
    while (next < edges.size() && edges[next].yStart == y) active.push_back(&edges[next++]);
    // Crossings in x order; the list stays nearly sorted from row to row.
    for (size_t i = 1; i < active.size(); ++i) {
      Edge* e = active[i];
      size_t j = i;
      for (; j > 0 && active[j - 1]->x > e->x; --j) active[j] = active[j - 1];
      active[j] = e;
    }
    uint32_t* row = surface->pixels + static_cast<ptrdiff_t>(y) * surface->stride;
    int32_t winding = 0;
    int64_t spanStart = 0;
    for (Edge* e : active) {
      bool wasInside = alternate ? (winding & 1) != 0 : winding != 0;
      winding += e->winding;
      bool inside = alternate ? (winding & 1) != 0 : winding != 0;
      if (!wasInside && inside) {
        spanStart = e->x;
      } else if (wasInside && !inside) {
        FillSpan(row, spanStart, e->x, clip, pixel);
      }
    }
    ++y;
    size_t kept = 0;
    for (Edge* e : active) {
      if (e->yEnd > y) {
        Advance(*e);
        active[kept++] = e;
      }
    }
    active.resize(kept);
  }
}

}  // namespace platform
