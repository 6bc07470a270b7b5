/*
 * Checks how a shaped work becomes polygon fills in the back buffer and how that buffer reaches
 * the window. Most tests make a synthetic work, fit the view, set the display step and project the
 * grid, in that order, and then record the render to look at the batches, their order and their
 * colours. Others call the window painting and the shared device context directly, on a window of
 * the headless platform. The last test compares a saved picture byte for byte with a stored one.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/view/view_fixture.h"
#include "view/png_snapshot.h"
#include "view/region_redraw.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;
using platform::Point;

class Painter : public ViewFixture {
 protected:
  // Records what a full render draws into the back buffer (not drawn).
  static std::vector<CanvasCall> RecordRender() {
    platform::StartRecording(g_backBufferDc, false);
    RenderSyntheticWork();
    return platform::StopRecording(g_backBufferDc);
  }
  // Keeps the fills in drawing order. The pointers lead into `calls`, so the caller has to hold
  // that vector in a variable for as long as it uses the result.
  static std::vector<const CanvasCall*> Fills(const std::vector<CanvasCall>& calls) {
    std::vector<const CanvasCall*> fills;
    for (const CanvasCall& c : calls)
      if (c.op == CanvasOp::Polygon || c.op == CanvasOp::PolyPolygon) fills.push_back(&c);
    return fills;
  }
  // Gives a node's screen point from the two halves of g_workScreenXY: x at iy * g_workNx + ix, y
  // at the same index plus g_workCellCount.
  static Point Node(int32_t ix, int32_t iy) {
    const int64_t n = int64_t{iy} * g_workNx + ix;
    return {g_workScreenXY[n], g_workScreenXY[g_workCellCount + n]};
  }
  // Overwrites a projected point. It has to run after ProjectWorkGrid, which would replace the
  // value again.
  static void SetNode(int32_t ix, int32_t iy, int16_t x, int16_t y) {
    const int64_t n = int64_t{iy} * g_workNx + ix;
    g_workScreenXY[n] = x;
    g_workScreenXY[g_workCellCount + n] = y;
  }
  static bool IsOutline(const CanvasCall& call, const platform::Point* outline, int32_t count) {
    return call.points == std::vector<Point>(outline, outline + count);
  }
};

TEST_F(Painter, UniformSlopeStartsANewFillCallAtThe76thQuadrilateral) {
  TearDownSyntheticView();
  SetUpSyntheticView(1920, 1080);
  // 100 by 3 nodes make 99 * 2 = 198 quadrilaterals. The constant slope gives them all one shade,
  // so nothing but the size limit splits them: 75, 75 and 48.
  ASSERT_TRUE(MakeSyntheticWork(100, 3, 1.0, [](int32_t ix, int32_t) { return 10.0 + 0.3 * ix; }));
  FitSyntheticView(315.0f, 45.0f);
  SetDisplayStep(0);
  ProjectWorkGrid();
  const std::vector<CanvasCall> calls = RecordRender();
  const auto fills = Fills(calls);
  ASSERT_GE(fills.size(), 3u);
  ASSERT_EQ(fills[0]->op, CanvasOp::PolyPolygon);
  EXPECT_EQ(fills[0]->counts, std::vector<int32_t>(75, 4));  // 300 points
  EXPECT_EQ(fills[1]->op, CanvasOp::PolyPolygon);
  EXPECT_EQ(fills[1]->counts, std::vector<int32_t>(75, 4));
  EXPECT_EQ(fills[2]->counts, std::vector<int32_t>(198 - 150, 4));
  EXPECT_EQ(fills[0]->brushColor, fills[2]->brushColor);
  // The batches of one orientation are filled by the winding rule.
  EXPECT_EQ(fills[0]->fillMode, platform::FillMode::Winding);
}

TEST_F(Painter, AtA200TriangleOneComesFirstAndThePlusWallsAreDrawn) {
  // The corners are 10.0, 10.2, 10.6 and 10.0, which do not lie in one plane. The cell is split
  // along the line from (1, 0) to (0, 1) into two triangles of different slope, hence two colours.
  // With the two walls that makes four fills.
  ASSERT_TRUE(MakeSyntheticWork(2, 2, 1.0, [](int32_t ix, int32_t iy) {
    return ix == iy ? 10.0 : (ix == 0 ? 10.6 : 10.2);
  }));
  FitSyntheticView(200.0f, 45.0f);
  SetDisplayStep(0);
  ProjectWorkGrid();
  ASSERT_EQ(g_view.octant, 7);
  const auto calls = RecordRender();
  const auto fills = Fills(calls);
  ASSERT_EQ(fills.size(), 4u);
  const std::vector<Point> triangle1 = {Node(0, 0), Node(1, 0), Node(0, 1)};
  const std::vector<Point> triangle2 = {Node(1, 1), Node(0, 1), Node(1, 0)};
  EXPECT_EQ(fills[0]->points, triangle1);
  EXPECT_EQ(fills[1]->points, triangle2);
  EXPECT_NE(fills[0]->brushColor, fills[1]->brushColor);
  // Front row first, then the front column: at A = 200 the +Y and +X faces.
  EXPECT_EQ(g_view.drawOrder.rows.lastCell, 1);
  // Of the indexes 0 and 1 the drawing ends on 1 in both directions, so the walls in front are
  // those on the plus sides.
  EXPECT_EQ(g_view.drawOrder.columns.lastCell, 1);
  EXPECT_TRUE(IsOutline(*fills[2], g_workSidePointsX, 4));
  EXPECT_TRUE(IsOutline(*fills[3], g_workSidePointsY, 4));
  // The first wall faces +Y, so its colour must be the shade computed for that normal.
  const float plusY[3] = {0, 1, 0};
  int32_t shade;
  ShadeLevelFromNormal(plusY, &shade);
  EXPECT_EQ(fills[2]->brushColor, ShadeColor(shade));
}

TEST_F(Painter, AZoomThatMissesTheFrontRowDrawsNoWall) {
  ASSERT_TRUE(MakeSyntheticWork(41, 21, 1.0, [](int32_t ix, int32_t iy) { return SyntheticHeight(ix, iy, 41, 21); }));
  FitSyntheticView(315.0f, 45.0f);
  const auto fittedCalls = RecordRender();
  const auto fitted = Fills(fittedCalls);
  // The walls come last, the one along X before the one along Y, so the X wall is the last fill
  // but one.
  ASSERT_TRUE(IsOutline(*fitted[fitted.size() - 2], g_workSidePointsX, g_view.outlineCountX));
  // Changing the scale leaves the projected points stale, so the grid is projected again below
  // before anything is read from it.
  g_view.scale *= 6.0;
  SetDisplayStep(1);
  ProjectWorkGrid();
  // These two conditions make the test meaningful: row 0 and column 40, where the walls stand at
  // this angle, must both be out of view.
  ASSERT_GT(g_visibleCellsFirstRow, 0);
  ASSERT_LT(g_visibleCellsLastColumn, 40);
  const auto zoomedCalls = RecordRender();
  for (const CanvasCall* call : Fills(zoomedCalls)) {
    EXPECT_FALSE(IsOutline(*call, g_workSidePointsX, g_view.outlineCountX));
    EXPECT_FALSE(IsOutline(*call, g_workSidePointsY, g_view.outlineCountY));
  }
}

TEST_F(Painter, OverlappingQuadsOfOneBatchLeaveNoHole) {
  ASSERT_TRUE(MakeSyntheticWork(4, 2, 1.0, [](int32_t, int32_t) { return 10.0; }));
  FitSyntheticView(0.0f, 0.0f);
  SetDisplayStep(0);
  ProjectWorkGrid();
  // Quads 0 and 2 overlap on screen around (40, 20) and turn the same way;
  // quad 1 between them is one screen row and is skipped (a fold).
  SetNode(0, 0, 10, 10), SetNode(0, 1, 10, 40);
  SetNode(1, 0, 50, 20), SetNode(1, 1, 50, 20);
  SetNode(2, 0, 30, 20), SetNode(2, 1, 30, 20);
  SetNode(3, 0, 70, 10), SetNode(3, 1, 70, 40);
  // True also paints while recording, which the pixel checks below need.
  platform::StartRecording(g_backBufferDc, true);
  RenderSyntheticWork();
  const auto calls = platform::StopRecording(g_backBufferDc);
  ASSERT_EQ(Fills(calls)[0]->counts.size(), 2u);  // one fill call for both
  const platform::Color fill = ShadeColor(g_topShade);
  // (40, 20) lies in both quads. An alternate fill would count it twice and leave it empty, while
  // the winding rule fills it. The next two points lie in one quad each.
  EXPECT_EQ(platform::GetPixel(g_backBufferDc, 40, 20), fill);
  EXPECT_EQ(platform::GetPixel(g_backBufferDc, 20, 20), fill);
  EXPECT_EQ(platform::GetPixel(g_backBufferDc, 60, 20), fill);
}

// Passes every message on to the default handling. The tests call the painting themselves, so the
// window needs no paint code of its own.
intptr_t PlainWindowProc(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return platform::DefaultWindowProc(w, m, wp, lp);
}

TEST_F(Painter, CopyOrRenderDecisionTable) {
  platform::headless::Install();
  platform::FrameWindowOptions options;
  options.useDefaultPlacement = false;
  options.placement = {0, 0, kWidth + 40, kHeight + 40};
  const platform::WindowHandle window = platform::CreateFrameWindow(options, PlainWindowProc);
  platform::ShowWindow(window, platform::ShowCommand::Normal);
  ASSERT_TRUE(MakeSyntheticWork(21, 11, 1.0, [](int32_t ix, int32_t iy) { return SyntheticHeight(ix, iy, 21, 11); }));
  FitSyntheticView(315.0f, 45.0f);
  struct Case {
    int32_t runMode, running, fullRepaint;
    bool renders;
  };
  // A full repaint of 1 renders in both modes tried, even during a run. Without it, mode 0 copies,
  // also when the value is 2; mode 1 copies while running and renders when stopped, and mode 3
  // renders when stopped.
  const Case cases[] = {{0, 0, 0, false}, {0, 0, 1, true}, {0, 0, 2, false}, {1, 1, 0, false},
                        {1, 0, 0, true},  {3, 0, 0, true}, {1, 1, 1, true}};
  for (const Case& c : cases) {
    g_runMode = c.runMode;
    g_running = c.running;
    g_fullRepaint = c.fullRepaint;
    // A render clears both flags and a plain copy leaves them set, so they show a second time
    // which way the paint went.
    g_panPending = g_zoomOutPending = 1;
    platform::InvalidateRect(window, nullptr, false);
    platform::StartRecording(g_backBufferDc, true);
    PaintMainWindow(window);
    const auto calls = platform::StopRecording(g_backBufferDc);
    // A copy only reads from the back buffer, so a recorded call on it means that the work was
    // rendered.
    const bool rendered = !calls.empty();
    EXPECT_EQ(rendered, c.renders) << c.runMode << c.running << c.fullRepaint;
    EXPECT_EQ(g_panPending, c.renders ? 0 : 1);
    if (c.renders) {
      EXPECT_EQ(g_fullRepaint, 0);
    }
    EXPECT_EQ(g_paintStruct.dc, nullptr);
  }
  EXPECT_EQ(g_firstPaintDone, 1);
  // The window shows the back buffer's view area after the paint.
  const platform::Surface* front = platform::FrontSurface(window);
  ASSERT_NE(front, nullptr);
  // Row 60, column 80 of the window must hold the same colour as point (80, 60) of the back
  // buffer, which shows that the paint copied the picture over.
  EXPECT_EQ(platform::PixelToColor(platform::SurfaceRow(front, 60)[80]),
            platform::GetPixel(g_backBufferDc, 80, 60));
  platform::DestroyWindow(window);
  platform::headless::Uninstall();
}

TEST_F(Painter, TheSharedViewDcIsPreparedAndGivenBack) {
  platform::headless::Install();
  const platform::WindowHandle window = platform::CreateFrameWindow({}, PlainWindowProc);
  platform::ShowWindow(window, platform::ShowCommand::Normal);
  platform::DeviceContext* dc = AcquireViewDC(window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(g_paintStruct.dc, dc);
  // The changed fill mode stays on the context through the release. The next AcquireViewDC has to
  // put it back to Alternate, or polygons drawn later would fill by the wrong rule.
  platform::SetFillMode(dc, platform::FillMode::Winding);  // left by someone: reset by the next acquire
  ReleaseViewDC(window);
  EXPECT_EQ(g_paintStruct.dc, nullptr);
  dc = AcquireViewDC(window);
  // A recorded call carries the pen, background and fill mode in force when it was made, so one
  // triangle is enough to read the state of the context.
  platform::StartRecording(dc, false);
  const Point triangle[3] = {{1, 1}, {9, 1}, {1, 9}};
  platform::Polygon(dc, triangle, 3);
  const auto calls = platform::StopRecording(dc);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].penStyle, platform::PenStyle::Null);
  EXPECT_EQ(calls[0].backgroundColor, SYNTHETIC_BACKGROUND);
  EXPECT_EQ(calls[0].backgroundMode, platform::BackgroundMode::Opaque);
  EXPECT_EQ(calls[0].fillMode, platform::FillMode::Alternate);
  ReleaseViewDC(window);
  platform::DestroyWindow(window);
  platform::headless::Uninstall();
}

// The golden render: a synthetic shaped work with penki, a pen and a band,
// rendered at A 315, B 45 with perspective and saved with SaveDcRectAsPng.
// Re-bless after an intended change of the picture with
//   VORNAK_BLESS=1 ctest --preset default -R PainterGolden
class PainterGolden : public Painter {};

TEST_F(PainterGolden, ShapedWorkRendersAsBlessed) {
  constexpr int32_t nx = 40, ny = 30;
  ASSERT_TRUE(MakeSyntheticWork(nx, ny, 1.0, [](int32_t ix, int32_t iy) { return SyntheticHeight(ix, iy, nx, ny); }));
  for (int32_t iy = 0; iy < ny; ++iy)
    for (int32_t ix = 0; ix < nx; ++ix) {
      // The marks go into the attributes after the heights are made and before the render, which
      // takes its colour groups from them.
      uint8_t& a = g_workAttributes[iy * nx + ix];
      if (ix >= 5 && ix <= 10 && iy >= 14 && iy <= 19) a = 1;                  // penki
      if (ix >= 24 && ix <= 31 && iy >= 16 && iy <= 24) a = PEN_CODE_TABLE[3];  // pen 3
    }
  g_paintMarkState = 2;
  g_discolorBandCount = 1;
  g_discolorLower[0] = 0.0f;
  g_discolorUpper[0] = 11.0f;
  FitSyntheticView(315.0f, 45.0f);
  SetDisplayStep(0);
  ProjectWorkGrid();
  RenderSyntheticWork();

  // Finds the colour group drawn at a work point: it projects the point, reads the pixel and looks
  // for the brush of that colour. Its index divided by SHADES_PER_GROUP is the group. Pixels that
  // match no brush, such as a line, give -1.
  const auto groupAt = [](double x, double y, double z) {
    int32_t sx, sy;
    ProjectPointToScreen32(x, y, z, &sx, &sy);
    const platform::Color c = platform::GetPixel(g_backBufferDc, sx, sy);
    for (int32_t index = 0; index < SHADE_BRUSH_COUNT; ++index)
      if (ShadeColor(index) == c) return index / SHADES_PER_GROUP;
    return -1;
  };
  // Column 8, row 17 lies inside the patch of columns 5 to 10 and rows 14 to 19 marked above. The
  // next point falls in the same way into the patch of pen 3.
  EXPECT_EQ(groupAt(8.0, 17.0, g_workHeights[17 * nx + 8]), 19);
  EXPECT_EQ(groupAt(27.5, 20.5, g_workHeights[20 * nx + 27]), 3);
  EXPECT_EQ(groupAt(36.5, 1.5, g_workHeights[1 * nx + 36]), 16);  // the low corner lies in the band

  const std::string written = testing::TempDir() + "vornak_shaded_work.png";
  SaveDcRectAsPng(written.c_str(), g_backBufferDc, 0, 0, kWidth, kHeight);
  const std::string golden = std::string(VORNAK_SOURCE_DIR) + "/tests/view/golden/shaded_work.png";
  const auto bytes = [](const std::string& path) {
    // A missing file reads as an empty vector, which the check for an empty `expected` turns into
    // a message about blessing.
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  // Blessing ends in a skip, not a pass, because nothing was compared with the stored picture.
  if (std::getenv("VORNAK_BLESS") != nullptr) {
    std::filesystem::copy_file(written, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "blessed " << golden;
  }
  const std::vector<char> expected = bytes(golden);
  ASSERT_FALSE(expected.empty()) << "no golden file; bless with VORNAK_BLESS=1";
  // Compares whole files, so a change in how the PNG is encoded fails as well as a change of
  // pixels. EXPECT_TRUE keeps a mismatch from printing the bytes.
  EXPECT_TRUE(bytes(written) == expected) << "the render differs from " << golden;
  std::remove(written.c_str());
}

}  // namespace
