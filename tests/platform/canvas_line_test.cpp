// Lines and arcs: last-pixel rule, dash patterns and background modes,
// wide pens, clipping of far-off points, and the arc's ellipse and sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/canvas.h"
#include "tests/platform/canvas_test_support.h"

using namespace platform;
using canvas_test::BoxPixels;
using canvas_test::Canvas;
using PixelSet = std::set<std::pair<int32_t, int32_t>>;

namespace {

constexpr Color kInk = Rgb(255, 0, 0);
constexpr Color kPaper = Rgb(0, 0, 80);
constexpr Color kBack = Rgb(9, 9, 9);

struct PenCanvas : Canvas {
  Pen* pen;
  PenCanvas(int32_t width, int32_t height, PenStyle style = PenStyle::Solid, int32_t penWidth = 1)
      : Canvas(width, height), pen(CreatePen(style, penWidth, kInk)) {
    Clear(kPaper);
    SelectPen(dc, pen);
    SetBackgroundColor(dc, kBack);
  }
  ~PenCanvas() {
    SelectPen(dc, StockPen(StockPenKind::Null));
    DeletePen(pen);
  }
};

PixelSet LinePixels(Point a, Point b, int32_t width = 40, int32_t height = 40) {
  PenCanvas canvas(width, height);
  MoveTo(canvas.dc, a.x, a.y);
  LineTo(canvas.dc, b.x, b.y);
  return canvas.PixelsOf(kInk);
}

}  // namespace

TEST(CanvasLine, LastPointIsNotDrawnButInteriorVerticesAre) {
  EXPECT_EQ(LinePixels({1, 1}, {5, 1}), BoxPixels({1, 1, 5, 2}));
  EXPECT_EQ(LinePixels({5, 1}, {1, 1}), BoxPixels({2, 1, 6, 2}));
  EXPECT_EQ(LinePixels({3, 8}, {3, 2}), BoxPixels({3, 3, 4, 9}));
  EXPECT_EQ(LinePixels({0, 0}, {4, 4}), (PixelSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_TRUE(LinePixels({6, 6}, {6, 6}).empty());

  PenCanvas canvas(20, 20);
  Point path[] = {{2, 2}, {8, 2}, {8, 9}};
  Polyline(canvas.dc, path, 3);
  PixelSet expected = BoxPixels({2, 2, 9, 3});  // (8, 2), the corner, is drawn
  for (auto p : BoxPixels({8, 3, 9, 9})) expected.insert(p);
  EXPECT_EQ(canvas.PixelsOf(kInk), expected);
  // LineTo moves the current position; consecutive calls join without a gap.
  PenCanvas joined(20, 20);
  MoveTo(joined.dc, 2, 2);
  LineTo(joined.dc, 8, 2);
  LineTo(joined.dc, 8, 9);
  EXPECT_EQ(joined.PixelsOf(kInk), expected);
}

TEST(CanvasLine, SlopedLineStepsOnePixelPerColumn) {
  PixelSet pixels = LinePixels({0, 0}, {10, 3});
  ASSERT_EQ(pixels.size(), 10u);
  int32_t column = 0;
  for (auto [x, y] : pixels) {
    EXPECT_EQ(x, column++);
    EXPECT_LE(std::abs(10 * y - 3 * x), 5) << x;  // within half a pixel of the true line
  }
}

TEST(CanvasLine, DottedLineOpaqueFillsGapsTransparentLeavesThem) {
  for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
    PenCanvas canvas(30, 4, PenStyle::Dot);
    SetBackgroundMode(canvas.dc, mode);
    Point line[] = {{0, 1}, {24, 1}};
    Polyline(canvas.dc, line, 2);
    Color gap = mode == BackgroundMode::Opaque ? kBack : kPaper;
    for (int32_t x = 0; x < 30; ++x) {
      Color expected = x >= 24 ? kPaper : (x / 3) % 2 == 0 ? kInk : gap;
      EXPECT_EQ(canvas.At(x, 1), expected) << x;
    }
    EXPECT_EQ(canvas.PixelsOf(kPaper).size(), 30u * 4 - 24 + (gap == kPaper ? 12 : 0));
  }
}

TEST(CanvasLine, DashPatternRunsOnAcrossSegments) {
  for (PenStyle style : {PenStyle::Dot, PenStyle::DashDot}) {
    PenCanvas straight(60, 3, style);
    Point one[] = {{0, 1}, {50, 1}};
    Polyline(straight.dc, one, 2);
    PenCanvas broken(60, 3, style);
    Point three[] = {{0, 1}, {7, 1}, {8, 1}, {50, 1}};
    Polyline(broken.dc, three, 4);
    EXPECT_EQ(straight.PixelsOf(kInk), broken.PixelsOf(kInk));
    EXPECT_EQ(straight.PixelsOf(kBack), broken.PixelsOf(kBack));
  }
}

TEST(CanvasLine, WidePenDrawsTwoPixelsAndSolidEvenWhenStyled) {
  for (PenStyle style : {PenStyle::Solid, PenStyle::Dot}) {
    PenCanvas canvas(20, 20, style, 2);
    MoveTo(canvas.dc, 2, 5);
    LineTo(canvas.dc, 12, 5);
    MoveTo(canvas.dc, 15, 2);
    LineTo(canvas.dc, 15, 9);
    PixelSet expected = BoxPixels({2, 5, 12, 7});
    for (auto p : BoxPixels({15, 2, 17, 9})) expected.insert(p);
    EXPECT_EQ(canvas.PixelsOf(kInk), expected);
  }
}

TEST(CanvasLine, NullPenDrawsNothing) {
  PenCanvas canvas(10, 10);
  SelectPen(canvas.dc, StockPen(StockPenKind::Null));
  Point line[] = {{0, 0}, {9, 9}, {0, 9}};
  Polyline(canvas.dc, line, 3);
  EXPECT_EQ(canvas.PixelsOf(kPaper).size(), 100u);
}

// Clipping never moves a pixel: a line cut by the surface or a region
// shows exactly the pixels the same line shows on a surface large enough.
TEST(CanvasLine, ClippedLinesKeepTheirPixels) {
  struct Case {
    Point a, b;
  } cases[] = {
      {{-500, -194}, {900, 366}}, {{30, -200}, {-3, 900}}, {{-32767, 5}, {32767, 5}},
      {{-32767, -32767}, {32767, 32767}}, {{-2147483647, -1073741823}, {2147483647, 1073741825}},
      {{7, 2147483647}, {9, -2147483647}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y);
    PenCanvas canvas(40, 30);
    Region* region = CreateRectRegion(4, 3, 30, 25);
    SelectClipRegion(canvas.dc, region);
    DeleteRegion(region);
    MoveTo(canvas.dc, c.a.x, c.a.y);
    LineTo(canvas.dc, c.b.x, c.b.y);
    // Reference: walk the whole line by the stepping rule with exact integers.
    int64_t dx = int64_t{c.b.x} - c.a.x, dy = int64_t{c.b.y} - c.a.y;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t major = std::max(std::llabs(dx), std::llabs(dy)), minor = std::min(std::llabs(dx), std::llabs(dy));
    PixelSet expected;
    // Only the steps whose major coordinate lies in the region can show.
    int64_t majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    int64_t majorStart = xMajor ? c.a.x : c.a.y;
    for (int64_t u = xMajor ? 4 : 3; u < (xMajor ? 30 : 25); ++u) {
      int64_t k = majorSign * (u - majorStart);
      if (k < 0 || k >= major) continue;
      int64_t m = static_cast<int64_t>((static_cast<__int128>(2) * k * minor + major) / (2 * major));
      int64_t v = (xMajor ? c.a.y : c.a.x) + ((xMajor ? dy : dx) >= 0 ? m : -m);
      int64_t x = xMajor ? u : v, y = xMajor ? v : u;
      if (x >= 4 && x < 30 && y >= 3 && y < 25) expected.insert({int32_t(x), int32_t(y)});
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(canvas.PixelsOf(kInk), expected);
  }
}

TEST(CanvasArc, EqualRaysDrawTheWholeEllipse) {
  PenCanvas canvas(40, 30);
  Rect box{5, 4, 31, 21};  // 26 x 17
  Arc(canvas.dc, box, Point{31, 12}, Point{31, 12});
  PixelSet pixels = canvas.PixelsOf(kInk);
  ASSERT_FALSE(pixels.empty());
  // It touches every side of the box from inside and stays within it.
  int32_t minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (auto [x, y] : pixels) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_EQ(minX, 5);
  EXPECT_EQ(maxX, 30);
  EXPECT_EQ(minY, 4);
  EXPECT_EQ(maxY, 20);
  // Symmetric about both axes of the box, each pixel near the ellipse, and
  // a closed thin ring: every pixel has exactly two 8-neighbours or
  // closes a corner step.
  double cx = 17.5, cy = 12, a = 12.5, b = 8;
  for (auto [x, y] : pixels) {
    EXPECT_EQ(pixels.count({35 - x, y}), 1u);
    EXPECT_EQ(pixels.count({x, 24 - y}), 1u);
    double r = std::hypot((x - cx) / a, (y - cy) / b);
    EXPECT_NEAR(r, 1.0, 0.09) << x << "," << y;
    int neighbours = 0;
    for (int ny = -1; ny <= 1; ++ny) {
      for (int nx = -1; nx <= 1; ++nx) neighbours += (nx || ny) && pixels.count({x + nx, y + ny});
    }
    EXPECT_GE(neighbours, 2) << x << "," << y;
    EXPECT_LE(neighbours, 3) << x << "," << y;
  }
  // The interior is untouched.
  EXPECT_EQ(canvas.At(17, 12), kPaper);
}

TEST(CanvasArc, SweepsCounterClockwiseFromStartToEnd) {
  Rect box{0, 0, 21, 21};  // circle of radius 10 about (10, 10)
  auto arc = [&](Point start, Point end) {
    PenCanvas canvas(21, 21);
    Arc(canvas.dc, box, start, end);
    return canvas.PixelsOf(kInk);
  };
  PixelSet upper = arc({30, 10}, {-10, 10});   // right, over the top, to the left
  PixelSet lower = arc({-10, 10}, {30, 10});   // left, under the bottom, to the right
  PixelSet full = arc({5, 0}, {5, 0});
  for (auto [x, y] : upper) EXPECT_LE(y, 10) << x << "," << y;
  for (auto [x, y] : lower) EXPECT_GE(y, 10) << x << "," << y;
  EXPECT_EQ(upper.count({10, 0}), 1u);
  EXPECT_EQ(lower.count({10, 20}), 1u);
  PixelSet joined = upper;
  joined.insert(lower.begin(), lower.end());
  EXPECT_EQ(joined, full);
  // A quarter from the top point to the left point (the decoration's
  // arcs): with an even box the rays run exactly between pixel columns.
  PenCanvas canvas(20, 20);
  Arc(canvas.dc, Rect{0, 0, 20, 20}, Point{10, -5}, Point{-5, 10});
  PixelSet quarter = canvas.PixelsOf(kInk);
  for (auto [x, y] : quarter) EXPECT_TRUE(x <= 9 && y <= 9) << x << "," << y;
  EXPECT_EQ(quarter.count({9, 0}), 1u);
  EXPECT_EQ(quarter.count({0, 9}), 1u);
}
