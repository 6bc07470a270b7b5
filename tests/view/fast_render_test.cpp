// The full render and the region redraw with the canvas's convex fill give
// exactly the picture of the general scanline fill: works whose quads span
// many pixels and works whose quads lie under a pixel, in every octant, with
// pen colours and a partial last step.
#include <vector>

#include "tests/view/view_fixture.h"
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
