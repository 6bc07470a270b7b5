// Pictures for the eye: a small shaped work from three angles with the tool,
// the tripod, the axes and a path of lines and arcs, and a fresh block with
// its mesh, written as PNG files into the build's output folder
// (overlay-pictures/). The checks only make sure that each picture shows
// what it is meant to show.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "nc/nc_state.h"
#include "tests/cutting/tool_fixture.h"
#include "tests/view/overlay_pens.h"
#include "tests/view/synthetic_work.h"
#include "view/flat_block.h"
#include "view/info_panel.h"
#include "view/overlays.h"
#include "view/png_snapshot.h"
#include "view/tool_outline.h"

namespace {

constexpr int32_t WIDTH = 320;
constexpr int32_t HEIGHT = 240;

// SetUp gives the shared globals fixed values so that the pictures do not depend on what an
// earlier test left behind. TearDown frees the tool buffers and the pens and resets that state for
// the next test.
class OverlayPictures : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetViewSettings();
    SetUpSyntheticView(WIDTH, HEIGHT);
    CreateOverlayPens();
    // A panel without width puts the tripod's start at (40, 200): 40 pixels right of the panel's
    // edge and 40 above the bottom of the 240 pixel high view.
    g_infoPanelRect = {0, 0, 0, HEIGHT};
    g_basicAxis = 1;
    g_showConstructionPoints = 1;
    g_rapidFeedrate = 10000.0;
    g_movePitch = 0.5;
    g_runMode = 4;
    g_nc = NcState{};
    g_toolDisplay = 1;
    g_toolTopColorMode = 1;
    g_toolTopColor = TOOL_TOP;
    // DrawPathSegment takes pens but no device context. It draws through this one, so it must be
    // set before DrawPath runs.
    g_paintStruct.dc = g_backBufferDc;
    for (double& v : g_toolPosition) v = 0.0;
    folder_ = std::string(VORNAK_BINARY_DIR) + "/overlay-pictures";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    FreeToolProfileBuffers();
    g_paintStruct.dc = nullptr;
    g_nc = NcState{};
    // The null pen replaces whichever overlay pen was selected last, so that DeleteOverlayPens
    // does not delete a pen the back buffer still holds.
    platform::SelectPen(g_backBufferDc, platform::StockPen(platform::StockPenKind::Null));
    DeleteOverlayPens();
    TearDownSyntheticView();
    ResetViewSettings();
    g_stopCell = 1;
    ToolTest::TearDown();
  }

  // A bull-nose cutter on a holder and a two-step arbor.
  static void MountTool() {
    g_workPitch = 1.0;
    AllocateToolProfileBuffers();
    DefineTool(1, TOOL_KIND_BULL, {8, 1.5f, 0, 0, 0, 0, 0, 16});
    SetLength(1, TOOL_LENGTH_LENGTH, {20});
    SetArbor(1, ARBOR_TYPE_ARBOR, {16, 26}, {5, 4});
    SetCurrentTool(1, 1, 0.0);
  }

  // Motion mode and feed choose among the three pens: motion 0 takes the dotted one, motion 1 the
  // solid one, or the dash-dot one once the feed reaches g_rapidFeedrate.
  static void Line(int32_t motion, double feed, const double from[3], const double to[3]) {
    g_nc.motionMode = motion;
    g_nc.feed = feed;
    for (int i = 0; i < 3; ++i) g_nc.moveStart[i] = from[i], g_nc.moveEnd[i] = to[i];
    DrawPathSegment(g_cutPathPen, g_cutPathDotPen, g_cutPathDashDotPen);
  }
  // A G17 arc from angle `from` over the sweep (negative: G02).
  static void Arc(double cx, double cy, double z, double radius, double from, double sweep) {
    g_nc.motionMode = sweep < 0 ? 2 : 3;
    g_nc.arcCentre[0] = cx, g_nc.arcCentre[1] = cy, g_nc.arcCentre[2] = z;
    g_nc.moveStart[0] = cx + radius * std::cos(from), g_nc.moveStart[1] = cy + radius * std::sin(from);
    g_nc.moveStart[2] = g_nc.moveEnd[2] = z;
    g_nc.moveEnd[0] = cx + radius * std::cos(from + sweep), g_nc.moveEnd[1] = cy + radius * std::sin(from + sweep);
    g_nc.arcStartDirection[0] = std::cos(from), g_nc.arcStartDirection[1] = std::sin(from);
    g_nc.arcStartRadius = g_nc.arcEndRadius = radius;
    // The sweep is stored without its sign and the direction survives only in motionMode: a sweep
    // of -pi/2 becomes mode 2 with pi/2.
    g_nc.arcSweep = std::fabs(sweep);
    // Length over g_movePitch sets the number of chords: the half circle in DrawPath is 31.4 long,
    // which at a pitch of 0.5 makes 62.
    g_nc.arcLength = radius * std::fabs(sweep);
    DrawPathSegment(g_cutPathPen, g_cutPathDotPen, g_cutPathDashDotPen);
  }

  static void DrawPath() {
    const double high[3] = {5, 5, 40}, above[3] = {10, 10, 30}, down[3] = {10, 10, 22};
    const double across[3] = {30, 10, 22};
    Line(0, 0.0, high, above);
    Line(1, 500.0, above, down);
    Line(1, 800.0, down, across);
    // Starting at -90 degrees about (30, 20) means (30, 10), where `across` ended. Arc does not
    // touch the feed, so both arcs keep the 800 of that line.
    Arc(30, 20, 22, 10, -std::numbers::pi / 2, std::numbers::pi);  // G03 round to (30, 30)
    // Begins at (30, 30) and turns a quarter back to X 20, Y 40, the X and Y of `back`.
    Arc(30, 40, 22, 10, -std::numbers::pi / 2, -std::numbers::pi / 2);  // G02 on from there
    const double back[3] = {20, 40, 30}, home[3] = {5, 5, 40};
    Line(1, 20000.0, back, home);  // at rapid feed: dash-dot
  }

  // Counts exact colour matches, so pixels that a later overlay covers are lost to the count.
  static int32_t PixelsOf(platform::Color colour) {
    int32_t n = 0;
    for (int32_t y = 0; y < HEIGHT; ++y)
      for (int32_t x = 0; x < WIDTH; ++x) n += platform::GetPixel(g_backBufferDc, x, y) == colour;
    return n;
  }

  std::string Save(const std::string& name) {
    const std::string path = folder_ + "/" + name + ".png";
    // Without the removal, a failed save would leave the picture of an earlier run in place and
    // the size check would pass on it.
    std::filesystem::remove(path);
    SaveDcRectAsPng(path.c_str(), g_backBufferDc, 0, 0, WIDTH, HEIGHT);
    return path;
  }

  std::string folder_;
};

TEST_F(OverlayPictures, ShapedWorkWithToolTripodAxesAndPath) {
  ASSERT_TRUE(MakeSyntheticWork(61, 51, 1.0, [](int32_t ix, int32_t iy) { return SyntheticHeight(ix, iy, 61, 51); }));
  MountTool();
  g_stopCell = 40 * 61 + 45;
  g_toolPosition[0] = 30.0, g_toolPosition[1] = 25.0, g_toolPosition[2] = 22.0;
  const struct {
    float a, b;
    const char* name;
  } views[] = {{315, 45, "work_315_45"}, {120, 60, "work_120_60"}, {0, 0, "work_top"}};
  for (const auto& v : views) {
    FitSyntheticView(v.a, v.b);
    RenderSyntheticWork();
    // The tool's outline depends on the view, so it is projected anew after each FitSyntheticView
    // and before DrawTool.
    ProjectToolAtPosition(g_toolPosition);
    DrawTool(g_backBufferDc);
    DrawPath();
    DrawOrientationTripod(g_backBufferDc);
    EXPECT_GT(PixelsOf(TOOL_TOP), 20) << v.name << ": the cutting part";
    EXPECT_GT(PixelsOf(ARBOR), 20) << v.name << ": the arbor";
    EXPECT_GT(PixelsOf(PATH), 20) << v.name << ": the path";
    EXPECT_GT(PixelsOf(RED), 20) << v.name << ": tripod and axes";
    const std::string path = Save(v.name);
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
  }
}

TEST_F(OverlayPictures, FreshBlockAndItsMesh) {
  ASSERT_TRUE(MakeSyntheticWork(61, 41, 1.0, [](int32_t, int32_t) { return 20.0; }));
  g_workState = 1;
  // The grid has 61 * 41 = 2501 cells, so 2502 matches none of them.
  g_stopCell = static_cast<int64_t>(g_workCellCount) + 1;  // none
  for (int32_t mesh : {0, 1}) {
    g_meshMode = mesh;
    FitSyntheticView(315.0f, 45.0f);
    RenderFlatBlock();
    DrawOrientationTripod(g_backBufferDc);
    if (mesh) EXPECT_GT(PixelsOf(WORK_LINE), 200) << "mesh lines";
    else EXPECT_EQ(PixelsOf(WORK_LINE), 0) << "a shaded block";
    const std::string path = Save(mesh ? "block_mesh" : "block");
    EXPECT_GT(std::filesystem::file_size(path), 500u) << path;
  }
}

}  // namespace
