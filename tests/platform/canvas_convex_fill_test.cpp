// The edge crossings both fills share against their definition, and the
// convex fill against the general scanline fill, pixel for pixel, on
// random triangles, quadrilaterals and batches of them: tiny and degenerate
// ones (within one pixel, on one line, repeated corners, turning back),
// large ones, ones reaching far off the surface, and clipped ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/canvas_edges.h"
#include "platform/canvas_internal.h"

using namespace platform;

namespace {

constexpr int32_t kSize = 48;

struct Case {
  std::vector<Point> points;
  std::vector<int32_t> counts;
  FillMode mode = FillMode::Winding;
  Rect clip{0, 0, kSize, kSize};
};

// The general fill's pixels and the convex fill's (empty when it declines).
struct Fills {
  std::vector<uint32_t> general, convex;
  bool taken = false;
};

Fills FillBoth(const Case& c) {
  Fills f;
  f.general.assign(kSize * kSize, 0);
  f.convex.assign(kSize * kSize, 0);
  Surface surface;
  surface.width = surface.height = surface.stride = kSize;
  surface.pixels = f.general.data();
  const auto polygons = static_cast<int32_t>(c.counts.size());
  FillPolygonsRaw(&surface, c.clip, c.points.data(), c.counts.data(), polygons, c.mode, 7);
  surface.pixels = f.convex.data();
  f.taken = FillConvexPolygonsRaw(&surface, c.clip, c.points.data(), c.counts.data(), polygons, c.mode, 7);
  return f;
}

// Corners of one random polygon inside a square of `spread` pixels placed
// up to `scatter` pixels from base: a parallelogram, or with anyKind mostly a parallelogram turning the way of `turn` (as the
// quads of a grid do), else a random quadrilateral, a triangle, or an
// outline with a corner repeated or turning back on a line.
void AddRandomPolygon(std::mt19937& random, int32_t spread, Point base, int32_t scatter, int32_t turn, bool anyKind,
                      Case& c) {
  std::uniform_int_distribution<int32_t> place(-scatter, scatter), offset(0, spread), kind(0, 7);
  std::uniform_int_distribution<int32_t> side(-spread / 2, spread / 2);
  const Point origin{base.x + place(random), base.y + place(random)};
  const auto corner = [&] { return Point{origin.x + offset(random), origin.y + offset(random)}; };
  const int32_t k = anyKind ? kind(random) : 3;
  std::vector<Point> p;
  if (k == 0) {
    p = {corner(), corner(), corner()};
  } else if (k == 1) {
    const Point a = corner(), b = corner();
    p = {a, b, a, corner()};
  } else if (k == 2) {
    p = {corner(), corner(), corner(), corner()};
  } else {
    const Point u{side(random), side(random)};
    Point v{side(random), side(random)};
    if ((int64_t{u.x} * v.y - int64_t{u.y} * v.x) * turn < 0) v = {-v.x, -v.y};
    p = {origin, {origin.x + u.x, origin.y + u.y}, {origin.x + u.x + v.x, origin.y + u.y + v.y},
         {origin.x + v.x, origin.y + v.y}};
  }
  c.points.insert(c.points.end(), p.begin(), p.end());
  c.counts.push_back(static_cast<int32_t>(p.size()));
}

}  // namespace

TEST(CanvasConvexFill, FillsExactlyThePixelsOfTheGeneralFill) {
  std::mt19937 random(20261219);
  struct Scale {
    int32_t spread, reach, polygons;
  };
  // Single polygons from sub-pixel to larger than the surface, then batches,
  // the first two of any polygons within a pixel or two.
  const Scale scales[] = {{1, 2, 1}, {2, 2, 1}, {4, 4, 1},  {12, 8, 1},  {60, 30, 1},
                          {1, 1, 6}, {2, 1, 5}, {2, 2, 40}, {3, 4, 20}, {8, 8, 8}, {30, 20, 4}, {40000, 40000, 1}};
  int64_t taken = 0, total = 0;
  for (const Scale& s : scales) {
    for (int32_t round = 0; round < 4000; ++round) {
      Case c;
      const int32_t turn = round % 3 == 0 ? -1 : 1;
      // The polygons of a batch crowd together, so that they overlap.
      std::uniform_int_distribution<int32_t> place(-s.reach, kSize + s.reach);
      const Point base{place(random), place(random)};
      const int32_t scatter = s.polygons > 1 ? s.spread + 1 : 0;
      const bool anyKind = s.polygons <= 6 || round % 4 == 0;
      for (int32_t i = 0; i < s.polygons; ++i) AddRandomPolygon(random, s.spread, base, scatter, turn, anyKind, c);
      if (s.polygons == 1 && round % 2 == 1) c.mode = FillMode::Alternate;
      if (round % 5 == 4) c.clip = {5, 7, kSize - 9, kSize - 3};
      const Fills f = FillBoth(c);
      ++total;
      if (!f.taken) continue;
      ++taken;
      ASSERT_EQ(f.convex, f.general) << "scale " << s.spread << " round " << round;
    }
  }
  // Most single polygons and a fair share of the small batches are convex.
  EXPECT_GT(taken, total / 4);
}

TEST(CanvasConvexFill, DeclinesWhatItCannotFillExactly) {
  const std::vector<Point> bowtie = {{0, 0}, {8, 8}, {8, 0}, {0, 8}};
  const std::vector<Point> pentagon = {{4, 0}, {8, 3}, {6, 8}, {2, 8}, {0, 3}};
  const std::vector<Point> dart = {{0, 0}, {8, 4}, {0, 8}, {3, 4}};
  for (const auto& p : {bowtie, pentagon, dart}) {
    Case c{p, {static_cast<int32_t>(p.size())}};
    EXPECT_FALSE(FillBoth(c).taken);
  }
  // Two convex squares turning opposite ways, or two under the alternate rule.
  Case opposite{{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {2, 6}, {6, 6}, {6, 2}}, {4, 4}};
  EXPECT_FALSE(FillBoth(opposite).taken);
  Case alternate{{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}}, {4, 4}, FillMode::Alternate};
  EXPECT_FALSE(FillBoth(alternate).taken);
  // The same squares turning one way under the winding rule fill their union.
  alternate.mode = FillMode::Winding;
  const Fills same = FillBoth(alternate);
  EXPECT_TRUE(same.taken);
  EXPECT_EQ(same.convex, same.general);
}

// Where an edge crosses row y: the first pixel right of X - 0.5, with X the
// crossing at y + 0.5, from the definition (exact in 64 bits here).
TEST(CanvasConvexFill, EdgesCrossEveryRowWhereTheirLineDoes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> coordinate(-300, 300), height(1, 70), top(-40, 40);
  for (int32_t round = 0; round < 20000; ++round) {
    // Every height up to 70, the powers of two among them included.
    const Point p{coordinate(random), coordinate(random)};
    const Point q{coordinate(random), p.y + (round < 70 ? round + 1 : height(random))};
    const int32_t clipTop = std::min(p.y + top(random), q.y - 1);  // above the edge or into it
    Edge e;
    ASSERT_TRUE(MakeEdge(round % 2 ? p : q, round % 2 ? q : p, clipTop, q.y, &e));
    EXPECT_EQ(e.winding, round % 2 ? 1 : -1);
    ASSERT_EQ(e.yStart, std::max(p.y, clipTop));
    for (int32_t y = e.yStart; y < q.y; ++y) {
      const int64_t dx = q.x - p.x, dy = q.y - p.y;
      const int64_t n = (2 * int64_t{p.x} - 1) * dy + (2 * int64_t{y - p.y} + 1) * dx, d = 2 * dy;
      const int64_t ceiling = n >= 0 ? (n + d - 1) / d : -((-n) / d);
      ASSERT_EQ(e.x, ceiling) << "edge (" << p.x << "," << p.y << ")-(" << q.x << "," << q.y << ") row " << y;
      Advance(e);
    }
  }
}
