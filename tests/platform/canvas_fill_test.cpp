// Polygon and rectangle fills: the pixel rule, shared edges, fill modes and
// clipping of far-off vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "tests/platform/canvas_test_support.h"

using namespace platform;
using canvas_test::BoxPixels;
using canvas_test::Canvas;

namespace {

constexpr Color kInk = Rgb(200, 10, 30);

// The pixels a polygon fills (null pen, brush kInk) on a black surface.
std::set<std::pair<int32_t, int32_t>> Filled(int32_t width, int32_t height, std::vector<Point> points,
                                             FillMode mode = FillMode::Alternate, const Region* clip = nullptr) {
  Canvas canvas(width, height);
  Brush* brush = CreateSolidBrush(kInk);
  SelectBrush(canvas.dc, brush);
  SelectPen(canvas.dc, StockPen(StockPenKind::Null));
  SetFillMode(canvas.dc, mode);
  SelectClipRegion(canvas.dc, clip);
  Polygon(canvas.dc, points.data(), static_cast<int32_t>(points.size()));
  auto pixels = canvas.PixelsOf(kInk);
  SelectBrush(canvas.dc, StockBrush(StockBrushKind::White));
  DeleteBrush(brush);
  return pixels;
}

}  // namespace

TEST(CanvasFill, RectanglePolygonCoversItsHalfOpenBox) {
  const Rect boxes[] = {{2, 3, 9, 7}, {0, 0, 1, 1}, {5, 5, 6, 12}, {-3, -2, 4, 3}, {10, 0, 16, 16}};
  for (const Rect& r : boxes) {
    SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    std::vector<Point> clockwise = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    std::vector<Point> counter = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}};
    auto expected = BoxPixels(IntersectRects(r, Rect{0, 0, 16, 16}));
    EXPECT_EQ(Filled(16, 16, clockwise), expected);
    EXPECT_EQ(Filled(16, 16, counter), expected);
  }
}

TEST(CanvasFill, ZeroAreaFillsNothing) {
  EXPECT_TRUE(Filled(16, 16, {{2, 2}, {10, 2}, {10, 2}, {2, 2}}).empty());    // flat
  EXPECT_TRUE(Filled(16, 16, {{2, 2}, {6, 6}, {12, 12}}).empty());           // collinear
  EXPECT_TRUE(Filled(16, 16, {{2, 2}, {2, 9}}).empty());                      // two points
  EXPECT_TRUE(Filled(16, 16, {{4, 4}, {4, 4}, {4, 4}, {4, 4}}).empty());     // one point
}

// Polygons meeting along edges split the pixels between them: no pixel is
// filled twice, and together they fill what their union fills.
TEST(CanvasFill, PolygonsSharingEdgesLeaveNoGapAndNoOverlap) {
  // A quad split along its diagonal, both ways.
  std::vector<Point> quad = {{1, 2}, {27, 5}, {30, 29}, {3, 22}};
  for (int split = 0; split < 2; ++split) {
    std::vector<Point> a = {quad[split], quad[split + 1], quad[split + 2]};
    std::vector<Point> b = {quad[split + 2], quad[(split + 3) % 4], quad[split]};
    auto pa = Filled(32, 32, a);
    auto pb = Filled(32, 32, b);
    std::set<std::pair<int32_t, int32_t>> both;
    for (auto p : pa) {
      EXPECT_EQ(pb.count(p), 0u) << p.first << "," << p.second;
      both.insert(p);
    }
    both.insert(pb.begin(), pb.end());
    EXPECT_EQ(both, Filled(32, 32, quad));
  }
  // A fan of random triangles around a centre covers the fan exactly once.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> coordinate(-10, 74);
  for (int round = 0; round < 20; ++round) {
    Point centre{32, 32};
    std::vector<Point> ring;
    for (int k = 0; k < 6; ++k) {
      double angle = k * 3.14159265358979 / 3 + round * 0.1;
      double radius = 20 + coordinate(random) % 15;
      ring.push_back({32 + static_cast<int32_t>(radius * std::cos(angle)),
                      32 + static_cast<int32_t>(radius * std::sin(angle))});
    }
    std::map<std::pair<int32_t, int32_t>, int> hits;
    for (int k = 0; k < 6; ++k) {
      for (auto p : Filled(64, 64, {centre, ring[k], ring[(k + 1) % 6]})) ++hits[p];
    }
    auto whole = Filled(64, 64, ring);
    EXPECT_EQ(hits.size(), whole.size());
    for (auto& [p, count] : hits) {
      EXPECT_EQ(count, 1) << p.first << "," << p.second;
      EXPECT_EQ(whole.count(p), 1u);
    }
  }
}

TEST(CanvasFill, PolyPolygonHoleUnderAlternateAndWinding) {
  // Outer 2..14, inner 5..9, both clockwise.
  std::vector<Point> points = {{2, 2}, {14, 2}, {14, 14}, {2, 14}, {5, 5}, {9, 5}, {9, 9}, {5, 9}};
  int32_t counts[] = {4, 4};
  auto fill = [&](FillMode mode) {
    Canvas canvas(16, 16);
    Brush* brush = CreateSolidBrush(kInk);
    SelectBrush(canvas.dc, brush);
    SelectPen(canvas.dc, StockPen(StockPenKind::Null));
    SetFillMode(canvas.dc, mode);
    PolyPolygon(canvas.dc, points.data(), counts, 2);
    auto pixels = canvas.PixelsOf(kInk);
    SelectBrush(canvas.dc, StockBrush(StockBrushKind::White));
    DeleteBrush(brush);
    return pixels;
  };
  auto outer = BoxPixels({2, 2, 14, 14});
  auto inner = BoxPixels({5, 5, 9, 9});
  auto ring = outer;
  for (auto p : inner) ring.erase(p);
  EXPECT_EQ(fill(FillMode::Alternate), ring);
  EXPECT_EQ(fill(FillMode::Winding), outer);  // same direction: the hole is covered twice
}

// The painter batches neighbouring grid quads into one call: under the
// alternate mode their shared edges must not cut holes into the batch.
TEST(CanvasFill, PolyPolygonOfAdjacentQuadsFillsTheWholeArea) {
  std::vector<Point> points;
  std::vector<int32_t> counts;
  const Point grid[3][3] = {{{1, 1}, {9, 2}, {17, 1}}, {{2, 8}, {10, 9}, {16, 7}}, {{1, 17}, {8, 15}, {18, 18}}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      points.insert(points.end(), {grid[r][c], grid[r][c + 1], grid[r + 1][c + 1], grid[r + 1][c]});
      counts.push_back(4);
    }
  }
  Canvas canvas(20, 20);
  Brush* brush = CreateSolidBrush(kInk);
  SelectBrush(canvas.dc, brush);
  SelectPen(canvas.dc, StockPen(StockPenKind::Null));
  PolyPolygon(canvas.dc, points.data(), counts.data(), 4);
  std::vector<Point> outline = {grid[0][0], grid[0][1], grid[0][2], grid[1][2], grid[2][2],
                                grid[2][1], grid[2][0], grid[1][0]};
  EXPECT_EQ(canvas.PixelsOf(kInk), Filled(20, 20, outline));
  SelectBrush(canvas.dc, StockBrush(StockBrushKind::White));
  DeleteBrush(brush);
}

TEST(CanvasFill, FarVerticesAreClippedWithoutOverflow) {
  const int32_t far16 = 32767;
  const int32_t far32 = 2147483647;
  // A box reaching far beyond every side fills the surface.
  for (int32_t far : {far16, far32}) {
    auto all = Filled(20, 10, {{-far, -far}, {far, -far}, {far, far}, {-far, far}});
    EXPECT_EQ(all, BoxPixels({0, 0, 20, 10})) << far;
  }
  // A thin sliver between far points: its edges cross the surface at
  // exactly known places. The line y = x / 2 from far left to far right,
  // closed along the bottom, fills below it.
  auto below = Filled(16, 16, {{-32766, -16383}, {32766, 16383}, {32766, 32767}, {-32766, 32767}});
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      // Inside when the pixel centre lies below the line: y + 0.5 > (x + 0.5) / 2.
      bool inside = 2 * (2 * y + 1) > 2 * x + 1;
      EXPECT_EQ(below.count({x, y}), inside ? 1u : 0u) << x << "," << y;
    }
  }
  // The same far box cut by a clip region fills exactly the region.
  Region* region = CreateRectRegion(3, 2, 11, 7);
  EXPECT_EQ(Filled(20, 10, {{-far32, -far32}, {far32, -far32}, {far32, far32}, {-far32, far32}},
                   FillMode::Winding, region),
            BoxPixels({3, 2, 11, 7}));
  DeleteRegion(region);
}

TEST(CanvasFill, FillRectIgnoresPenAndClipsToRegionAndSurface) {
  Canvas canvas(10, 10);
  Pen* pen = CreatePen(PenStyle::Solid, 2, Rgb(0, 255, 0));
  SelectPen(canvas.dc, pen);
  Brush* brush = CreateSolidBrush(kInk);
  FillRect(canvas.dc, Rect{-5, 2, 4, 30}, brush);
  EXPECT_EQ(canvas.PixelsOf(kInk), BoxPixels({0, 2, 4, 10}));
  Region* region = CreateRectRegion(6, 0, 8, 3);
  SelectClipRegion(canvas.dc, region);
  DeleteRegion(region);  // the context keeps its own copy
  FillRect(canvas.dc, Rect{0, 0, 10, 10}, StockBrush(StockBrushKind::Grey));
  EXPECT_EQ(canvas.PixelsOf(Rgb(128, 128, 128)), BoxPixels({6, 0, 8, 3}));
  SelectClipRegion(canvas.dc, nullptr);
  FillRect(canvas.dc, Rect{0, 0, 10, 10}, StockBrush(StockBrushKind::Null));  // the null brush paints nothing
  EXPECT_EQ(canvas.PixelsOf(Rgb(128, 128, 128)).size(), 6u);
  SelectPen(canvas.dc, StockPen(StockPenKind::Black));
  DeletePen(pen);
  DeleteBrush(brush);
}

TEST(CanvasFill, PolygonOutlineDrawsEveryVertexWithThePen) {
  Canvas canvas(12, 12);
  Pen* pen = CreatePen(PenStyle::Solid, 1, Rgb(0, 0, 255));
  SelectPen(canvas.dc, pen);
  SelectBrush(canvas.dc, StockBrush(StockBrushKind::Null));
  Point box[] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};
  Polygon(canvas.dc, box, 4);
  // The closed outline covers the whole border of [2, 8] x [2, 6], corners included.
  auto border = BoxPixels({2, 2, 9, 7});
  for (auto p : BoxPixels({3, 3, 8, 6})) border.erase(p);
  EXPECT_EQ(canvas.PixelsOf(Rgb(0, 0, 255)), border);
  SelectPen(canvas.dc, StockPen(StockPenKind::Null));
  DeletePen(pen);
}

// A run of fills in one call draws what its calls draw one by one: random
// runs of tiny, small and large polygons (overlapping, degenerate, with
// too few corners), each fill as one PolyPolygon by the winding rule or one
// Polygon per polygon, under either fill mode, with and without a clip,
// the convex fill and an outlining pen; recorded, it logs those calls.
TEST(CanvasFill, ARunOfFillsDrawsWhatItsCallsDraw) {
  std::mt19937 random(1219);
  const auto pick = [&](int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random); };
  Brush* brushes[] = {CreateSolidBrush(kInk), CreateSolidBrush(Rgb(20, 200, 90)), CreateSolidBrush(Rgb(9, 9, 250)),
                      StockBrush(StockBrushKind::Null), nullptr};
  Pen* pen = CreatePen(PenStyle::Solid, 1, Rgb(250, 250, 0));
  Region* clip = CreateRectRegion(3, 4, 37, 29);
  for (int32_t round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::vector<PolygonFill> fills(1 + pick(6));
    std::vector<Point> points;
    std::vector<int32_t> counts;
    const int32_t spread = 1 + pick(3) * pick(5) * 3;
    const Point base{pick(40), pick(32)};
    for (PolygonFill& fill : fills) {
      fill = {brushes[pick(5)], 1 + pick(4), pick(2) == 0};
      for (int32_t i = 0; i < fill.polygons; ++i) {
        counts.push_back(pick(12) == 0 ? pick(3) : 3 + pick(2));
        for (int32_t k = 0; k < counts.back(); ++k)
          points.push_back({base.x + pick(2 * spread + 1) - spread, base.y + pick(2 * spread + 1) - spread});
      }
    }
    const FillMode mode = pick(2) == 0 ? FillMode::Alternate : FillMode::Winding;
    const bool clipped = pick(3) == 0, convex = pick(4) != 0, outlined = pick(6) == 0;
    const auto prepare = [&](Canvas& canvas) {
      SelectBrush(canvas.dc, brushes[0]);
      SelectPen(canvas.dc, outlined ? pen : StockPen(StockPenKind::Null));
      SetFillMode(canvas.dc, mode);
      SelectClipRegion(canvas.dc, clipped ? clip : nullptr);
      SetConvexFill(canvas.dc, convex);
    };
    const auto byCalls = [&](Canvas& canvas) {
      const Point* p = points.data();
      const int32_t* n = counts.data();
      for (const PolygonFill& fill : fills) {
        SelectBrush(canvas.dc, fill.brush);
        if (fill.asOne) {
          const FillMode before = SetFillMode(canvas.dc, FillMode::Winding);
          PolyPolygon(canvas.dc, p, n, fill.polygons);
          SetFillMode(canvas.dc, before);
        }
        for (int32_t i = 0; i < fill.polygons; p += n[i++]) {
          if (!fill.asOne) Polygon(canvas.dc, p, n[i]);
        }
        n += fill.polygons;
      }
    };
    const auto inOneCall = [&](Canvas& canvas) {
      FillPolygons(canvas.dc, fills.data(), static_cast<int32_t>(fills.size()), points.data(), counts.data());
    };
    Canvas one(40, 32), many(40, 32);
    for (Canvas* canvas : {&one, &many}) prepare(*canvas);
    inOneCall(one);
    byCalls(many);
    std::vector<std::string> logs[2];
    for (Canvas* canvas : {&one, &many}) {
      const int32_t at = canvas == &one ? 0 : 1;
      StartRecording(canvas->dc, false);
      at == 0 ? inOneCall(*canvas) : byCalls(*canvas);
      for (const CanvasCall& call : StopRecording(canvas->dc)) logs[at].push_back(DescribeCanvasCall(call));
    }
    ASSERT_EQ(one.PixelsOf(kInk), many.PixelsOf(kInk));
    ASSERT_EQ(one.PixelsOf(Rgb(20, 200, 90)), many.PixelsOf(Rgb(20, 200, 90)));
    ASSERT_EQ(one.PixelsOf(Rgb(9, 9, 250)), many.PixelsOf(Rgb(9, 9, 250)));
    ASSERT_EQ(logs[0], logs[1]);
    for (Canvas* canvas : {&one, &many}) {
      SelectBrush(canvas->dc, StockBrush(StockBrushKind::White));
      SelectPen(canvas->dc, StockPen(StockPenKind::Black));
    }
  }
  for (Brush* brush : brushes) DeleteBrush(brush);
  DeletePen(pen);
  DeleteRegion(clip);
}
