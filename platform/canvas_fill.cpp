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

#include "platform/canvas_edges.h"
#include "platform/canvas_internal.h"

namespace platform {
namespace {

// Floor division for b > 0.
template <typename Wide, typename Narrow>
Narrow FloorDiv(Wide a, Narrow b) {
  Wide q = a / b;
  if (a % b != 0 && a < 0) --q;
  return static_cast<Narrow>(q);
}

}  // namespace

bool MakeEdge(Point p, Point q, int32_t top, int32_t bottom, Edge* edge) {
  if (p.y == q.y) return false;
  int32_t winding = 1;
  if (p.y > q.y) {
    std::swap(p, q);
    winding = -1;
  }
  int32_t yStart = std::max(p.y, top);
  int32_t yEnd = std::min(q.y, bottom);
  if (yStart >= yEnd) return false;
  int64_t dx = int64_t{q.x} - p.x;
  int64_t dy = int64_t{q.y} - p.y;
  int64_t d = 2 * dy;
  int64_t k = int64_t{yStart} - p.y;
  Edge& e = *edge;
  e.yStart = yStart;
  e.yEnd = yEnd;
  e.winding = winding;
  e.denominator = d;
  // The first crossing relative to p.x: N - (2 p.x) dy = (2k + 1) dx - dy.
  // Small edges, the usual case, divide in 32 bits, which is much faster.
  constexpr int64_t kSmall = 1 << 14;
  if ((dy & (dy - 1)) == 0 && k < kSmall && dx > -kSmall && dx < kSmall && dy < kSmall) {
    // A power-of-two height, common for short edges: the divisions are
    // arithmetic shifts (floor division, as FloorDiv).
    const int32_t shift = __builtin_ctz(static_cast<uint32_t>(d));
    auto n = static_cast<int32_t>((2 * k + 1) * dx - dy);
    int32_t offset = -((-n) >> shift);  // ceil(n / d)
    e.x = p.x + offset;
    e.slack = (int64_t{offset} << shift) - n;
    e.stepX = static_cast<int32_t>(2 * dx) >> shift;
  } else if (k < kSmall && dx > -kSmall && dx < kSmall && dy < kSmall) {
    auto n = static_cast<int32_t>((2 * k + 1) * dx - dy);
    auto d32 = static_cast<int32_t>(d);
    int32_t offset = -FloorDiv(-n, d32);  // ceil(n / d)
    e.x = p.x + offset;
    e.slack = int64_t{offset} * d32 - n;
    e.stepX = FloorDiv(static_cast<int32_t>(2 * dx), d32);
  } else {
    __int128 n = static_cast<__int128>(2 * k + 1) * dx - dy;
    int64_t offset = -FloorDiv(-n, d);
    e.x = p.x + offset;
    e.slack = static_cast<int64_t>(static_cast<__int128>(offset) * d - n);
    e.stepX = FloorDiv(2 * dx, d);
  }
  e.stepRest = 2 * dx - e.stepX * d;
  return true;
}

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
      Edge e;
      if (MakeEdge(polygon[k], polygon[k + 1 < n ? k + 1 : 0], clip.top, clip.bottom, &e)) edges.push_back(e);
    }
    polygon += n;
  }
  if (edges.size() < 2) return;
  // A single polygon has few edges: an insertion sort beats a general sort.
  auto byTop = [](const Edge& a, const Edge& b) { return a.yStart < b.yStart; };
  if (edges.size() > 16) std::sort(edges.begin(), edges.end(), byTop);
  for (size_t i = 1; edges.size() <= 16 && i < edges.size(); ++i) {
    Edge e = edges[i];
    size_t j = i;
    for (; j > 0 && edges[j - 1].yStart > e.yStart; --j) edges[j] = edges[j - 1];
    edges[j] = e;
  }

  bool alternate = mode == FillMode::Alternate;
  size_t next = 0;
  int32_t y = edges[0].yStart;
  while (next < edges.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, edges[next].yStart);
    while (next < edges.size() && edges[next].yStart == y) active.push_back(&edges[next++]);
    uint32_t* row = surface->pixels + static_cast<ptrdiff_t>(y) * surface->stride;
    if (active.size() == 2) {
      // Two crossings of a closed outline always bound one inside span.
      int64_t a = active[0]->x, b = active[1]->x;
      FillSpan(row, std::min(a, b), std::max(a, b), clip, pixel);
    } else {
      // Crossings in x order; the list stays nearly sorted from row to row.
      for (size_t i = 1; i < active.size(); ++i) {
        Edge* e = active[i];
        size_t j = i;
        for (; j > 0 && active[j - 1]->x > e->x; --j) active[j] = active[j - 1];
        active[j] = e;
      }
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
