#include <algorithm>
#include <vector>

#include "tests/view/view_fixture.h"
#include "view/quad_traversal.h"
#include "view/region_redraw.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;

class RegionRedraw : public ViewFixture {
 protected:
  void TearDown() override {
    platform::DeleteDeviceContext(window_);
    platform::DeleteSurface(windowSurface_);
    g_paintStruct.dc = nullptr;
    ViewFixture::TearDown();
  }
  // A stand-in for the window as the shared view DC.
  void AcquireWindow() {
    windowSurface_ = platform::CreateSurface(kWidth, kHeight);
    window_ = platform::CreateDeviceContext(windowSurface_);
    g_paintStruct.dc = window_;
  }
  static std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint32_t* row = platform::SurfaceRow(g_backBufferBitmap, y);
      pixels.insert(pixels.end(), row, row + kWidth);
    }
    return pixels;
  }
  static void SetDirty(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
    g_dirtyMinX = minX, g_dirtyMinY = minY, g_dirtyMaxX = maxX, g_dirtyMaxY = maxY;
  }
  platform::Surface* windowSurface_ = nullptr;
  platform::DeviceContext* window_ = nullptr;
};

// The redrawn picture is the fresh render of the cut grid everywhere: the
// quads at the stamp's rim reach from the floor up to the untouched surface,
// further than one cell beyond the changed nodes.
TEST_F(RegionRedraw, AfterACutEqualsAFreshRender) {
  constexpr int32_t nx = 40, ny = 30;
  ASSERT_TRUE(MakeSyntheticWork(nx, ny, 1.0, [](int32_t ix, int32_t iy) {
    const double u = (ix - 20.0) / 40.0, v = (iy - 15.0) / 30.0;
    return 20.0 - 30.0 * (u * u + v * v);
  }));
  FitSyntheticView(315.0f, 45.0f);
  SetDisplayStep(0);
  ProjectWorkGrid();
  RenderSyntheticWork();
  const std::vector<uint32_t> before = Pixels();

  g_workAttributes[15 * nx + 19] = PEN_CODE_TABLE[4];
  CutSyntheticStamp(19.0, 15.0, 4.0, 14.0f);
  ASSERT_LE(g_dirtyMinX, g_dirtyMaxX);
  RedrawWorkRegion(g_backBufferDc, 1);
  const std::vector<uint32_t> redrawn = Pixels();
  ProjectWorkGrid();
  RenderSyntheticWork();
  const std::vector<uint32_t> fresh = Pixels();

  int changed = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      ASSERT_EQ(redrawn[i], fresh[i]) << x << ", " << y;
      changed += redrawn[i] != before[i];
    }
  EXPECT_GT(changed, 50);
}

// A tool sweeping a pocket through a flat block, one stamp per step with a
// redraw after each: the quads at the pocket's wall, half cut by one step and
// finished by the next, leave no trace of their earlier shape.
TEST_F(RegionRedraw, ASweepOfStepsLeavesAFreshRender) {
  ASSERT_TRUE(MakeSyntheticWork(40, 30, 1.0, [](int32_t, int32_t) { return 10.0; }));
  FitSyntheticView(315.0f, 45.0f);
  SetDisplayStep(0);
  ProjectWorkGrid();
  RenderSyntheticWork();
  for (double x = 8.0; x <= 32.0; x += 0.5) {
    CutSyntheticStamp(x, 12.0, 5.0, 5.0f);
    RedrawWorkRegion(g_backBufferDc, 1);
  }
  for (double x = 32.0; x >= 8.0; x -= 0.5) {
    CutSyntheticStamp(x, 18.0, 5.0, 5.0f);
    RedrawWorkRegion(g_backBufferDc, 1);
  }
  const std::vector<uint32_t> redrawn = Pixels();
  ProjectWorkGrid();
  RenderSyntheticWork();
  const std::vector<uint32_t> fresh = Pixels();
  int differing = 0;
  for (size_t i = 0; i < fresh.size(); ++i) differing += redrawn[i] != fresh[i];
  EXPECT_EQ(differing, 0);
}

TEST_F(RegionRedraw, AnEmptyRectangleDrawsAndCopiesNothing) {
  ASSERT_TRUE(MakeSyntheticWork(12, 7, 1.0, [](int32_t, int32_t) { return 5.0; }));
  FitSyntheticView(315.0f, 45.0f);
  AcquireWindow();
  platform::StartRecording(g_backBufferDc, false);
  platform::StartRecording(window_, false);
  SetDirty(999999, 999999, -999999, -999999);
  RedrawWorkRegion(g_backBufferDc, 0);
  SetDirty(50, 40, 49, 60);  // min X above max X
  RedrawWorkRegion(g_backBufferDc, 1);
  EXPECT_TRUE(platform::StopRecording(g_backBufferDc).empty());
  EXPECT_TRUE(platform::StopRecording(window_).empty());
  EXPECT_EQ(g_pendingBlitRect, NO_PENDING_BLIT);
}

// A grid replaced by a smaller one before the next full render: the lattice
// is still the large grid's, so the redraw draws nothing (it would read nodes
// beyond the new grid), and the full render then draws the new grid.
TEST_F(RegionRedraw, AGridChangedSinceTheLastRenderIsLeftToTheNextRender) {
  ASSERT_TRUE(MakeSyntheticWork(60, 50, 1.0, [](int32_t, int32_t) { return 5.0; }));
  FitSyntheticView(315.0f, 45.0f);
  SetDisplayStep(1);
  ProjectWorkGrid();
  RenderSyntheticWork();
  ASSERT_TRUE(MakeSyntheticWork(12, 7, 1.0, [](int32_t, int32_t) { return 5.0; }));
  EXPECT_FALSE(DisplayedLatticeMatchesGrid());
  EXPECT_TRUE(VisibleQuads(false).empty);
  platform::StartRecording(g_backBufferDc, false);
  SetDirty(0, 0, kWidth, kHeight);
  RedrawWorkRegion(g_backBufferDc, 1);
  EXPECT_TRUE(platform::StopRecording(g_backBufferDc).empty());
  ProjectWorkGrid();
  EXPECT_TRUE(DisplayedLatticeMatchesGrid());
  EXPECT_FALSE(VisibleQuads(false).empty);
}

TEST_F(RegionRedraw, APartlyOutsideRectangleIsClippedAndTheDeferredOneIsNot) {
  ASSERT_TRUE(MakeSyntheticWork(12, 7, 1.0, [](int32_t, int32_t) { return 5.0; }));
  FitSyntheticView(315.0f, 45.0f);
  g_view.scale = 4.6;  // a cell of 4.6 px: margin 4 when drawing, 5 when copying
  ProjectWorkGrid();
  AcquireWindow();
  SetDirty(-20, 10, 30, 40);
  platform::StartRecording(g_backBufferDc, false);
  platform::StartRecording(window_, false);
  RedrawWorkRegion(g_backBufferDc, 0);
  const auto drawn = platform::StopRecording(g_backBufferDc);
  const auto copied = platform::StopRecording(window_);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].op, CanvasOp::FillRect);
  EXPECT_EQ(drawn[0].rect, (platform::Rect{0, 6, 34, 44}));
  EXPECT_EQ(drawn[0].clip, (platform::Rect{0, 6, 34, 44}));
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0].op, CanvasOp::CopyPixels);
  EXPECT_EQ(copied[0].points[0], (platform::Point{0, 5}));
  EXPECT_EQ(copied[0].rect, (platform::Rect{0, 0, 35, 40}));

  RedrawWorkRegion(g_backBufferDc, 1);
  EXPECT_EQ(g_pendingBlitRect, (platform::Rect{-25, 5, 35, 45}));
  SetDirty(100, 100, 110, 115);
  RedrawWorkRegion(g_backBufferDc, 1);
  EXPECT_EQ(g_pendingBlitRect, (platform::Rect{-25, 5, 115, 120}));
  // A rectangle wholly outside the view copies nothing.
  SetDirty(-50, 10, -1, 40);
  platform::StartRecording(window_, false);
  RedrawWorkRegion(g_backBufferDc, 0);
  EXPECT_TRUE(platform::StopRecording(window_).empty());
}

TEST_F(RegionRedraw, OctantZeroRefreshesTheMinusYWallAndOctantThreeTheMinusX) {
  ASSERT_TRUE(MakeSyntheticWork(12, 7, 1.0, [](int32_t ix, int32_t iy) { return 5.0 + 0.2 * ix + 0.1 * iy; }));
  struct Case {
    float a;
    int32_t wallPoints, otherPoints;
    float nx, ny;
  };
  const Case cases[] = {{0.0f, 14, 9, 0.0f, -1.0f}, {90.0f, 9, 14, -1.0f, 0.0f}};
  for (const Case& c : cases) {
    FitSyntheticView(c.a, 45.0f);
    SetDisplayStep(0);
    ProjectWorkGrid();
    SetDirty(0, 0, kWidth, kHeight);
    platform::StartRecording(g_backBufferDc, false);
    RedrawWorkRegion(g_backBufferDc, 1);
    const auto calls = platform::StopRecording(g_backBufferDc);
    int walls = 0;
    for (const CanvasCall& call : calls) {
      EXPECT_NE(call.points.size(), static_cast<size_t>(c.otherPoints)) << c.a;
      if (call.points.size() != static_cast<size_t>(c.wallPoints)) continue;
      ++walls;
      const float normal[3] = {c.nx, c.ny, 0.0f};
      int32_t shade;
      ShadeLevelFromNormal(normal, &shade);
      EXPECT_EQ(call.brushColor, ShadeColor(shade));
    }
    EXPECT_EQ(walls, 1) << c.a;
  }
}

// On larger grids the redraw passes over tiles of quads that cannot reach
// the changed area: it repaints the same area and draws exactly the quads
// of the whole walk in its order, in every octant, at every node and at the
// optimised step, with partial last quads; the walls it draws follow the
// cut front nodes.
TEST_F(RegionRedraw, DrawsWhatTheWalkOverEveryQuadDraws) {
  struct Case {
    int32_t nx, ny;
    float a, b;
    int32_t displayStep;  // 0: every node, 1: the optimised step
  };
  const Case cases[] = {{300, 200, 315.0f, 45.0f, 0}, {257, 301, 100.0f, 30.0f, 0}, {300, 250, 200.0f, 60.0f, 1},
                        {130, 190, 20.0f, 80.0f, 0},  {333, 129, 250.0f, 15.0f, 1}, {190, 220, 160.0f, 50.0f, 0}};
  const auto outside = [](const platform::Point c[4], const platform::Rect& r) {
    const auto all = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
    return all([&](platform::Point p) { return p.x < r.left; }) || all([&](platform::Point p) { return p.x > r.right; }) ||
           all([&](platform::Point p) { return p.y < r.top; }) || all([&](platform::Point p) { return p.y > r.bottom; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nx << " x " << c.ny << " at A " << c.a);
    ASSERT_TRUE(MakeSyntheticWork(c.nx, c.ny, 0.25, [&](int32_t ix, int32_t iy) {
      return SyntheticHeight(ix, iy, c.nx, c.ny) + (ix * 7919 + iy * 104729) % 7 * 0.3;
    }));
    FitSyntheticView(c.a, c.b);
    SetDisplayStep(c.displayStep);
    ProjectWorkGrid();
    RenderSyntheticWork();
    // A stamp inside and one at the front corner, each redrawn at once.
    const DrawOrder& order = g_view.drawOrder;
    const double corner[2] = {order.columns.lastCell * 0.25, order.rows.lastCell * 0.25};
    for (const bool front : {false, true}) {
      CutSyntheticStamp(front ? corner[0] : c.nx * 0.1, front ? corner[1] : c.ny * 0.15, 4.0, 4.0f);
      ASSERT_LE(g_dirtyMinX, g_dirtyMaxX);
      platform::StartRecording(g_backBufferDc, false);
      RedrawWorkRegion(g_backBufferDc, 1);
      const std::vector<CanvasCall> calls = platform::StopRecording(g_backBufferDc);
      ASSERT_FALSE(calls.empty());
      // The area: the dirty rectangle grown by a cell and widened to the box
      // of every quad that meets it, within the view.
      const platform::Rect dirty = {g_dirtyMinX, g_dirtyMinY, g_dirtyMaxX, g_dirtyMaxY};
      const int32_t g = std::max(TruncateToScreen32(g_view.scale * g_workPitch), 1);
      platform::Rect area = {dirty.left - g, dirty.top - g, dirty.right + g, dirty.bottom + g};
      ForEachVisibleQuad([&](const QuadVisit& q) {
        platform::Point p[4];
        QuadCorners(q, p);
        if (outside(p, dirty)) return;
        area = platform::UnionRect(area, {std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
                                          std::max({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].y, p[1].y, p[2].y, p[3].y})});
      });
      const platform::Rect& view = g_viewRect;
      area = {std::max(area.left, view.left), std::max(area.top, view.top), std::min(area.right, view.right),
              std::min(area.bottom, view.bottom)};
      ASSERT_EQ(calls[0].op, CanvasOp::FillRect);
      EXPECT_EQ(calls[0].rect, area);
      platform::Region* clip = platform::CreateRectRegion(area.left, area.top, area.right, area.bottom);
      platform::SelectClipRegion(g_backBufferDc, clip);
      platform::StartRecording(g_backBufferDc, false);
      ForEachVisibleQuad([&](const QuadVisit& q) {
        platform::Point p[4];
        QuadCorners(q, p);
        if (!outside(p, area)) DrawGridQuad(g_backBufferDc, q.ix, q.ix + q.dx, q.dx, q.iy, q.iy + q.dy, q.dy);
      });
      const std::vector<CanvasCall> quads = platform::StopRecording(g_backBufferDc);
      platform::SelectClipRegion(g_backBufferDc, nullptr);
      platform::DeleteRegion(clip);
      ASSERT_GT(quads.size(), 20u);
      ASSERT_GE(calls.size(), quads.size() + 1);
      for (size_t k = 0; k < quads.size(); ++k)
        ASSERT_EQ(platform::DescribeCanvasCall(calls[k + 1]), platform::DescribeCanvasCall(quads[k])) << k;
      EXPECT_LE(calls.size() - quads.size() - 1, 2u) << "only the walls follow";
      // A wall's outline begins with the front row's (or column's) nodes.
      const auto profile = [](bool alongColumns) {
        const ViewState& v = g_view;
        const int32_t count = alongColumns ? v.displayedColumns : v.displayedRows;
        const int32_t front = alongColumns ? v.drawOrder.rows.lastCell : v.drawOrder.columns.lastCell;
        std::vector<platform::Point> points;
        for (int32_t i = 0; i < count; ++i) {
          const int32_t last = alongColumns ? g_workLastIx : g_workLastIy;
          const int32_t n = i == count - 1 ? last : i * g_displayStep;
          const int64_t node = alongColumns ? int64_t{front} * g_workNx + n : int64_t{n} * g_workNx + front;
          points.push_back({g_workScreenXY[node], g_workScreenXY[g_workCellCount + node]});
        }
        return points;
      };
      for (size_t k = quads.size() + 1; k < calls.size(); ++k) {
        const std::vector<platform::Point>& wall = calls[k].points;
        bool follows = false;
        for (const bool alongColumns : {true, false}) {
          const std::vector<platform::Point> front = profile(alongColumns);
          follows = follows || (wall.size() == front.size() + 2 && std::equal(front.begin(), front.end(), wall.begin()));
        }
        EXPECT_TRUE(follows) << "wall " << k;
      }
    }
  }
}

}  // namespace
