// The full render and the region redraw with the canvas's convex fill give
// exactly the picture of the general scanline fill: works whose quads span
// many pixels and works whose quads lie under a pixel, in every octant, with
// pen colours and a partial last step.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/threads.h"
#include "tests/view/view_fixture.h"
#include "view/polygon_batches.h"
#include "view/quad_traversal.h"
#include "view/region_redraw.h"

namespace {

class FastRender : public ViewFixture {
 protected:
  static std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint32_t* row = platform::SurfaceRow(g_backBufferBitmap, y);
      pixels.insert(pixels.end(), row, row + kWidth);
    }
    return pixels;
  }
  // The picture drawn by draw with the convex fill off and on.
  template <typename Draw>
  static void ExpectSamePicture(Draw draw) {
    platform::SetConvexFill(g_backBufferDc, false);
    draw();
    const std::vector<uint32_t> general = Pixels();
    platform::SetConvexFill(g_backBufferDc, true);
    draw();
    EXPECT_EQ(Pixels(), general);
  }
};

TEST_F(FastRender, FullRenderAndRegionRedrawMatchTheGeneralFill) {
  struct Case {
    int32_t nodes;
    int32_t displayStep;  // 0: every node, 1: the optimised step
  };
  // 24 nodes: quads of several pixels; 400: quads under a pixel.
  const Case cases[] = {{24, 0}, {400, 0}, {400, 1}, {97, 0}};
  const float angles[] = {315.0f, 20.0f, 100.0f, 160.0f, 200.0f, 250.0f};
  for (const Case& c : cases) {
    const int32_t n = c.nodes;
    ASSERT_TRUE(MakeSyntheticWork(n, n - 3, 60.0 / n, [n](int32_t ix, int32_t iy) {
      return SyntheticHeight(ix, iy, n, n - 3);
    }));
    for (int32_t i = 0; i < n * (n - 3); i += 7) g_workAttributes[i] = PEN_CODE_TABLE[1 + i % 5];
    for (const float a : angles) {
      SCOPED_TRACE(testing::Message() << n << " nodes at A " << a);
      FitSyntheticView(a, a > 180.0f ? 30.0f : 55.0f);
      SetDisplayStep(c.displayStep);
      ProjectWorkGrid();
      ExpectSamePicture(RenderSyntheticWork);
      CutSyntheticStamp(30.0, 25.0, 6.0, 9.0f);
      ExpectSamePicture([] {
        RenderSyntheticWork();
        RedrawWorkRegion(g_backBufferDc, 1);
      });
    }
  }
}

}  // namespace

namespace {

using platform::CanvasCall;
using platform::Point;

// The render as the painter's procedure states it, quad by quad: corners,
// culling, colours, then quadrilaterals and split triangles batched by
// colour. Records its calls into the back buffer without drawing.
class ReferencePainter {
 public:
  std::vector<CanvasCall> SurfaceCalls() {
    platform::DeviceContext* dc = g_backBufferDc;
    platform::SelectClipRegion(dc, g_viewClipRgn);
    platform::StartRecording(dc, false);
    const bool wholeInside = WholeInside();
    ForEachVisibleQuad([&](const QuadVisit& q) { Quad(q, wholeInside); });
    Flush();
    platform::SelectClipRegion(dc, nullptr);
    return platform::StopRecording(dc);
  }

 private:
  std::vector<Point> points_;
  std::vector<int32_t> counts_;
  int32_t color_ = 0, orientation_ = 0;
  bool mixed_ = false;

  static bool WholeInside() {
    const platform::Rect& v = g_viewRect;
    for (const Point& p : {Node(0, 0), Node(g_workLastIx, 0), Node(0, g_workLastIy), Node(g_workLastIx, g_workLastIy)})
      if (!(p.x > v.left && p.x < v.right && p.y > v.top && p.y < v.bottom)) return false;
    return true;
  }
  static Point Node(int32_t ix, int32_t iy) {
    const int64_t n = int64_t{iy} * g_workNx + ix;
    return {g_workScreenXY[n], g_workScreenXY[g_workCellCount + n]};
  }
  static bool Culled(const Point c[4], bool wholeInside) {
    const auto all = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
    if (all([&](Point p) { return p.x == c[0].x; }) || all([&](Point p) { return p.y == c[0].y; })) return true;
    const platform::Rect& v = g_viewRect;
    return !wholeInside && (all([&](Point p) { return p.x < v.left; }) || all([&](Point p) { return p.x > v.right; }) ||
                            all([&](Point p) { return p.y < v.top; }) || all([&](Point p) { return p.y > v.bottom; }));
  }
  void Flush() {
    platform::DeviceContext* dc = g_backBufferDc;
    if (counts_.empty()) return;
    platform::SelectBrush(dc, g_shadeBrushes[color_]);
    if (counts_.size() == 1) {
      platform::Polygon(dc, points_.data(), counts_[0]);
    } else if (!mixed_) {
      platform::SetFillMode(dc, platform::FillMode::Winding);
      platform::PolyPolygon(dc, points_.data(), counts_.data(), static_cast<int32_t>(counts_.size()));
      platform::SetFillMode(dc, platform::FillMode::Alternate);
    } else {
      for (size_t i = 0, at = 0; i < counts_.size(); at += counts_[i++]) platform::Polygon(dc, &points_[at], counts_[i]);
    }
    points_.clear(), counts_.clear();
    orientation_ = 0, mixed_ = false;
  }
  void Append(std::initializer_list<Point> polygon, int32_t color) {
    const std::vector<Point> p(polygon);
    int64_t area = 0;
    for (size_t k = 0; k < p.size(); ++k) {
      const Point& a = p[k];
      const Point& b = p[(k + 1) % p.size()];
      area += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
    }
    const int32_t sign = area > 0 ? 1 : (area < 0 ? -1 : 0);
    if (sign != 0 && orientation_ != 0 && orientation_ != sign) mixed_ = true;
    if (sign != 0 && orientation_ == 0) orientation_ = sign;
    points_.insert(points_.end(), p.begin(), p.end());
    counts_.push_back(static_cast<int32_t>(p.size()));
    color_ = color;
  }
  void Quad(const QuadVisit& q, bool wholeInside) {
    Point c[4];
    QuadCorners(q, c);
    if (Culled(c, wholeInside)) return;
    int32_t colors[2] = {0, 0};
    float f1 = 0.0f, f2 = 0.0f;
    ComputeQuadColorIndices(q.ix, q.ix + q.dx, q.dx, q.iy, q.iy + q.dy, q.dy, colors, &f1, &f2);
    const bool full = points_.size() >= static_cast<size_t>(POLY_BATCH_POINTS);
    if (f1 > 0.0f && f2 > 0.0f && colors[0] == colors[1]) {
      if ((!points_.empty() && color_ != colors[0]) || full) Flush();
      Append({c[0], c[1], c[3], c[2]}, colors[0]);
      return;
    }
    const bool secondFirst = g_view.octant <= 4;
    const std::initializer_list<Point> t1 = {c[0], c[1], c[2]}, t2 = {c[3], c[2], c[1]};
    const int32_t firstColor = colors[secondFirst ? 1 : 0], secondColor = colors[secondFirst ? 0 : 1];
    const float firstFacing = secondFirst ? f2 : f1, secondFacing = secondFirst ? f1 : f2;
    if ((!points_.empty() && (color_ != firstColor || firstFacing <= 0.0f)) || full) Flush();
    if (firstFacing > 0.0f) {
      Append(secondFirst ? t2 : t1, firstColor);
      Flush();
    }
    if (secondFacing > 0.0f) Append(secondFirst ? t1 : t2, secondColor);
  }
};

std::vector<std::string> Described(const std::vector<CanvasCall>& calls, size_t from, size_t to) {
  std::vector<std::string> lines;
  for (size_t i = from; i < to && i < calls.size(); ++i) lines.push_back(platform::DescribeCanvasCall(calls[i]));
  return lines;
}

class RandomRenders : public FastRender {};

// Random works (slopes, steps, flats, noise, marks, bands), views (any A
// and B, perspective on and off, fitted and zoomed in) and display steps:
// the render makes exactly the reference's calls, then only the walls, and
// its picture is the general fill's.
TEST_F(RandomRenders, MatchThePerQuadProcedureCallForCall) {
  std::mt19937 random(530);
  const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const int32_t sizes[] = {2, 3, 9, 31, 64, 150, 330};
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const int32_t nx = sizes[pick(7)], ny = std::max(2, sizes[pick(7)] - pick(3));
    const int32_t kind = pick(4);
    ASSERT_TRUE(MakeSyntheticWork(nx, ny, uniform(0.05, 1.5), [&](int32_t ix, int32_t iy) {
      switch (kind) {
        case 0: return SyntheticHeight(ix, iy, nx, ny);
        case 1: return 10.0 + 3.0 * ((ix / 3 + iy / 5) % 3);       // steps and flats
        case 2: return uniform(0.0, 20.0);                          // noise
        default: return pick(4) == 0 ? 25.0 : 10.0 + 0.2 * ix;    // a slope with spikes
      }
    }));
    for (int32_t n = 0; n < nx * ny; ++n)
      g_workAttributes[n] = pick(4) == 0 ? static_cast<uint8_t>(PEN_CODE_TABLE[pick(5)] | pick(2)) : 0;
    g_paintMarkState = pick(3);
    g_discolorBandCount = pick(2);
    g_discolorLower[0] = 9.0f, g_discolorUpper[0] = 12.0f;
    g_perspective = pick(2);
    const float a = static_cast<float>(pick(8) == 0 ? 90 * pick(4) : uniform(0, 360));
    const float b = static_cast<float>(pick(8) == 0 ? 90 * pick(2) : uniform(0, 90));
    FitSyntheticView(a, b);
    if (pick(3) == 0) g_view.scale *= uniform(1.5, 6.0);
    SetDisplayStep(pick(2));
    ProjectWorkGrid();
    SCOPED_TRACE(testing::Message() << nx << " x " << ny << " nodes, kind " << kind << ", A " << a << ", B " << b
                                    << ", step " << g_displayStep);
    platform::StartRecording(g_backBufferDc, false);
    RenderSyntheticWork();  // also the top shade and the null pen the reference draws with
    const std::vector<CanvasCall> calls = platform::StopRecording(g_backBufferDc);
    const std::vector<CanvasCall> reference = ReferencePainter().SurfaceCalls();
    ASSERT_GE(calls.size(), reference.size() + 1);
    ASSERT_EQ(Described(calls, 1, reference.size() + 1), Described(reference, 0, reference.size()));
    EXPECT_LE(calls.size() - reference.size() - 1, 2u) << "only the walls follow";
    ExpectSamePicture(RenderSyntheticWork);
  }
}

}  // namespace

namespace {

// A render of many quads prepares its lines on a worker; where none can
// start, the calling thread makes the same calls. Drawn without recording,
// the fills handed to the canvas a line at a time give the picture the
// calls give one by one.
TEST_F(RandomRenders, OnAWorkerOrNotTheCallsAndPictureStayTheSame) {
  // Rough heights seen from low down: the polygons of a batch overlap.
  ASSERT_TRUE(MakeSyntheticWork(300, 260, 0.2, [](int32_t ix, int32_t iy) {
    return SyntheticHeight(ix, iy, 300, 260) + (ix * 7919 + iy * 104729) % 13 * 0.4;
  }));
  for (int32_t n = 0; n < 300 * 260; n += 11) g_workAttributes[n] = PEN_CODE_TABLE[2];
  FitSyntheticView(200.0f, 20.0f);
  SetDisplayStep(0);
  ProjectWorkGrid();
  const auto recorded = [](bool draw) {
    platform::StartRecording(g_backBufferDc, draw);
    RenderSyntheticWork();
    return Described(platform::StopRecording(g_backBufferDc), 0, SIZE_MAX);
  };
  const std::vector<std::string> calls = recorded(true);
  const std::vector<uint32_t> picture = Pixels();
  ASSERT_GT(calls.size(), 1000u);
  for (const bool worker : {true, false}) {
    SCOPED_TRACE(worker ? "on a worker" : "on the calling thread");
    platform::FailNextThreadStarts(worker ? 0 : 2);
    EXPECT_EQ(recorded(false), calls);
    RenderSyntheticWork();
    EXPECT_EQ(Pixels(), picture);
  }
  platform::FailNextThreadStarts(0);
}

}  // namespace
