// The convex fill: triangles and quadrilaterals whose outline turns one way,
// filled one at a time with the general fill's edges (canvas_edges.h), so
// that every row gets exactly the span the general fill gives it. Each sample
// row crosses such an outline twice, so the fill needs no edge table, no
// sorting of crossings and no winding count. Polygons of one orientation
// filled by the winding rule cover the union of their pixels, which is what
// filling them one at a time gives. A polygon whose corners lie within a
// box of 3 x 3 pixels, convex or not, fills only pixels of that box; which
// ones, and their winding numbers, are looked up in a table made once with
// the general fill's edges.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/canvas_edges.h"
#include "platform/canvas_internal.h"

namespace platform {
namespace {

constexpr int32_t kMaxCorners = 4;
constexpr int32_t kNotConvex = 2;
// Corners this far out could overflow the 64-bit turn tests.
constexpr int32_t kFar = 1 << 29;

// Doubled signed area of the triangle o, a, b.
int64_t Cross(Point o, Point a, Point b) {
  return (int64_t{a.x} - o.x) * (int64_t{b.y} - o.y) - (int64_t{a.y} - o.y) * (int64_t{b.x} - o.x);
}

bool OnOneLine(const Point* p, int32_t n) {
  int32_t other = 1;
  while (other < n && p[other] == p[0]) ++other;
  for (int32_t k = other + 1; k < n; ++k) {
    if (Cross(p[0], p[other], p[k]) != 0) return false;
  }
  return true;
}

// +1 or -1 for an outline of three or four corners that is convex and turns
// that way (straight corners allowed, no corner turning back); 0 for corners
// on one line and for fewer than three, which fill nothing; kNotConvex for
// everything else.
int32_t ConvexTurn(const Point* p, int32_t n) {
  if (n < 3) return 0;
  if (n > kMaxCorners) return OnOneLine(p, n) ? 0 : kNotConvex;
  int32_t turn = 0;
  int64_t area = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t k1 = k + 1 < n ? k + 1 : 0, k2 = k1 + 1 < n ? k1 + 1 : 0;
    const Point a = p[k], b = p[k1], c = p[k2];
    area += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
    const int64_t cross = Cross(a, b, c);
    if (cross == 0) {
      const int64_t along = (int64_t{b.x} - a.x) * (int64_t{c.x} - b.x) + (int64_t{b.y} - a.y) * (int64_t{c.y} - b.y);
      if (along < 0) return OnOneLine(p, n) ? 0 : kNotConvex;
      continue;
    }
    const int32_t sign = cross > 0 ? 1 : -1;
    if (turn != 0 && sign != turn) return kNotConvex;
    turn = sign;
  }
  // No corner turns (turn 0): the corners lie on one line.
  const int32_t areaSign = area > 0 ? 1 : (area < 0 ? -1 : 0);
  return areaSign == turn ? turn : kNotConvex;
}

// A polygon whose corners lie within a box of Box x Box pixels fills only
// pixels of that box. Its pixels under the general fill, for each placing of
// its corners on the (Box + 1)^2 grid points of the box: the pixels filled
// (bit x + Box y) and the winding number they share (0: none filled, or
// windings of both signs). Boxes of 2 x 2 pixels have a table of their own,
// small enough to stay in the nearest cache.
constexpr int32_t kBox = 3;

struct BoxPixels {
  uint16_t mask = 0;
  int8_t winding = 0;
};

template <int32_t Box>
constexpr int32_t BoxPoints() {
  return (Box + 1) * (Box + 1);
}

// The winding number the general fill gives a pixel is the sum over the
// edges crossing its row at or left of it.
template <int32_t Box>
std::vector<BoxPixels> MakeBoxTable() {
  constexpr int32_t points = BoxPoints<Box>();
  std::vector<BoxPixels> table(points * points * points * points);
  for (int32_t index = 0; index < static_cast<int32_t>(table.size()); ++index) {
    Point corners[kMaxCorners];
    for (int32_t k = 0, rest = index; k < kMaxCorners; ++k, rest /= points)
      corners[k] = {rest % points % (Box + 1), rest % points / (Box + 1)};
    int32_t winding[Box * Box] = {};
    for (int32_t k = 0; k < kMaxCorners; ++k) {
      Edge e;
      if (!MakeEdge(corners[k], corners[(k + 1) % kMaxCorners], 0, Box, &e)) continue;
      for (int32_t y = e.yStart; y < e.yEnd; ++y, Advance(e)) {
        for (int64_t x = std::max<int64_t>(e.x, 0); x < Box; ++x) winding[x + Box * y] += e.winding;
      }
    }
    bool mixed = false;
    BoxPixels& entry = table[index];
    for (int32_t pixel = 0; pixel < Box * Box; ++pixel) {
      if (winding[pixel] == 0) continue;
      entry.mask = static_cast<uint16_t>(entry.mask | 1 << pixel);
      mixed = mixed || (entry.winding != 0 && entry.winding != winding[pixel]);
      entry.winding = static_cast<int8_t>(winding[pixel]);
    }
    if (mixed) entry.winding = 0;
  }
  return table;
}

// The pixels of a polygon of three or four corners within the Box x Box
// box at (left, top).
template <int32_t Box>
BoxPixels SmallBoxPixels(const Point* p, int32_t n, int32_t left, int32_t top) {
  static const std::vector<BoxPixels> table = MakeBoxTable<Box>();
  constexpr int32_t points = BoxPoints<Box>();
  const auto at = [&](const Point& c) { return (c.x - left) + (Box + 1) * (c.y - top); };
  const int32_t last = at(p[n - 1]);  // a triangle repeats its last corner
  return table[((last * points + at(p[2])) * points + at(p[1])) * points + at(p[0])];
}

// The pixels of mask (bit x + Box y) of the Box x Box box at (left, top)
// inside clip.
template <int32_t Box>
void FillBoxMask(Surface* surface, const Rect& clip, uint32_t mask, int32_t left, int32_t top, uint32_t pixel) {
  const bool inside = (left >= clip.left) & (left + Box <= clip.right) & (top >= clip.top) &
                      (top + Box <= clip.bottom);
  for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
    const int32_t k = __builtin_ctz(bits);
    const int32_t x = left + k % Box, y = top + k / Box;
    if (inside || (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom))
      surface->pixels[static_cast<ptrdiff_t>(y) * surface->stride + x] = pixel;
  }
}

enum class Way : int8_t { Nothing, SmallBox, Convex };

// How the convex fill draws one polygon and the winding number of all it
// fills (0: nothing filled, or windings of both signs).
// Left uninitialised until planned (PlanPolygon sets every field), so that
// an array of plans costs nothing to set up.
struct Plan {
  Way way;
  int8_t winding;
  bool mixed;
  uint16_t mask;  // SmallBox: the box's pixels filled
  int32_t originX, originY;  // SmallBox: the box's top left corner
};

// False when the polygon is neither within a small box nor convex, or
// reaches too far out. Tiny polygons come in great numbers and vary at
// random, so their way through here has as few branches as it can.
bool PlanPolygon(const Point* p, int32_t n, Plan* plan) {
  *plan = Plan{Way::Nothing, 0, false, 0, 0, 0};
  if (n < 3) return true;
  const Point& last = p[n - 1];
  int32_t left = std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, last.x));
  int32_t right = std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, last.x));
  int32_t top = std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, last.y));
  int32_t bottom = std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, last.y));
  for (int32_t k = 3; k < n - 1; ++k) {
    left = std::min(left, p[k].x), right = std::max(right, p[k].x);
    top = std::min(top, p[k].y), bottom = std::max(bottom, p[k].y);
  }
  if (left < -kFar || top < -kFar || right > kFar || bottom > kFar) return false;
  if ((n <= kMaxCorners) & (right - left <= kBox) & (bottom - top <= kBox)) {
    const BoxPixels pixels = SmallBoxPixels<kBox>(p, n, left, top);
    plan->way = Way::SmallBox;
    plan->mask = pixels.mask;
    plan->winding = pixels.winding;
    plan->mixed = (pixels.mask != 0) & (pixels.winding == 0);
    plan->originX = left, plan->originY = top;
    return true;
  }
  const int32_t turn = ConvexTurn(p, n);
  if (turn == kNotConvex) return false;
  // Turning right on the screen (y down), an outline runs up its left side.
  plan->way = turn != 0 ? Way::Convex : Way::Nothing;
  plan->winding = static_cast<int8_t>(-turn);
  return true;
}

// One convex polygon (ConvexTurn +1 or -1).
void FillConvex(Surface* surface, const Rect& clip, const Point* p, int32_t n, uint32_t pixel) {
  Edge edges[kMaxCorners];
  int32_t count = 0;
  for (int32_t k = 0; k < n; ++k) {
    if (MakeEdge(p[k], p[k + 1 < n ? k + 1 : 0], clip.top, clip.bottom, &edges[count])) ++count;
  }
  if (count < 2) return;
  for (int32_t i = 1; i < count; ++i) {
    const Edge e = edges[i];
    int32_t j = i;
    for (; j > 0 && edges[j - 1].yStart > e.yStart; --j) edges[j] = edges[j - 1];
    edges[j] = e;
  }
  Edge* a = &edges[0];
  Edge* b = &edges[1];
  int32_t next = 2;
  int32_t y = a->yStart;
  // The edge crossing the next row where e leaves off; false past the bottom.
  const auto onToNextRow = [&](Edge*& e) {
    if (e->yEnd > y) {
      Advance(*e);
      return true;
    }
    if (next < count && edges[next].yStart == y) {
      e = &edges[next++];
      return true;
    }
    return false;
  };
  for (;;) {
    uint32_t* row = surface->pixels + static_cast<ptrdiff_t>(y) * surface->stride;
    FillSpan(row, std::min(a->x, b->x), std::max(a->x, b->x), clip, pixel);
    ++y;
    const bool aGoesOn = onToNextRow(a);
    if (!onToNextRow(b) || !aGoesOn) return;
  }
}

// Fills one planned polygon.
void FillPlanned(Surface* surface, const Rect& clip, const Point* polygon, int32_t n, const Plan& plan,
                 uint32_t pixel) {
  if (plan.way == Way::SmallBox) {
    FillBoxMask<kBox>(surface, clip, plan.mask, plan.originX, plan.originY, pixel);
  } else if (plan.way == Way::Convex) {
    FillConvex(surface, clip, polygon, n, pixel);
  }
}

}  // namespace

// The tiny polygons of a fine grid come this way one by one in great numbers.
bool FillSmallPolygonRaw(Surface* surface, const Rect& clip, const Point* p, int32_t n, uint32_t pixel) {
  if (n != 3 && n != kMaxCorners) return false;
  const Point& last = p[n - 1];
  const int32_t left = std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, last.x));
  const int32_t right = std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, last.x));
  const int32_t top = std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, last.y));
  const int32_t bottom = std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, last.y));
  if (left < -kFar || top < -kFar || right > kFar || bottom > kFar) return false;
  if (right - left <= 2 && bottom - top <= 2) {
    FillBoxMask<2>(surface, clip, SmallBoxPixels<2>(p, n, left, top).mask, left, top, pixel);
  } else if (right - left <= kBox && bottom - top <= kBox) {
    FillBoxMask<kBox>(surface, clip, SmallBoxPixels<kBox>(p, n, left, top).mask, left, top, pixel);
  } else {
    return false;
  }
  return true;
}

bool FillConvexPolygonsRaw(Surface* surface, const Rect& clip, const Point* points, const int32_t* counts,
                           int32_t polygons, FillMode mode, uint32_t pixel) {
  if (polygons == 1) {
    if (FillSmallPolygonRaw(surface, clip, points, counts[0], pixel)) return true;
    Plan plan;
    if (!PlanPolygon(points, counts[0], &plan)) return false;
    if (!RectIsEmpty(clip)) FillPlanned(surface, clip, points, counts[0], plan, pixel);
    return true;
  }
  if (mode != FillMode::Winding) return false;
  // The plans of a usual batch fit on the stack.
  constexpr int32_t kStackPlans = 128;
  Plan stackPlans[kStackPlans];
  std::vector<Plan> heapPlans;
  Plan* plans = stackPlans;
  if (polygons > kStackPlans) {
    heapPlans.resize(static_cast<size_t>(polygons));
    plans = heapPlans.data();
  }
  // Several polygons cover their union only where their windings agree.
  int32_t shared = 0;
  const Point* polygon = points;
  for (int32_t i = 0; i < polygons; ++i) {
    Plan& plan = plans[i];
    if (!PlanPolygon(polygon, counts[i], &plan)) return false;
    const bool disagrees = (plan.winding != 0) & (shared != 0) & (plan.winding != shared);
    if (plan.mixed | disagrees) return false;
    shared = plan.winding != 0 ? plan.winding : shared;
    polygon += counts[i];
  }
  if (RectIsEmpty(clip)) return true;
  polygon = points;
  for (int32_t i = 0; i < polygons; ++i) {
    FillPlanned(surface, clip, polygon, counts[i], plans[i], pixel);
    polygon += counts[i];
  }
  return true;
}

}  // namespace platform
