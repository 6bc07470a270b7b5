/*
 * Checks how a tool definition becomes an outline of radius and height points, and how that
 * outline is drawn on the back buffer. A test fills slot 1 with a tool and, if wanted, a length
 * and an arbor, and makes it current, which builds g_toolProfile. It then projects the profile at
 * a position, draws it and examines the recorded calls. The steps communicate through globals: the
 * slot tables and g_workPitch go in, and g_toolProfile and g_pendingBlitRect come out. A change to
 * a slot or to the pitch therefore shows only after the tool is made current again.
 */
#include <string>
#include <utility>
#include <vector>

#include "tests/cutting/tool_fixture.h"
#include "tests/view/overlay_pens.h"
#include "tests/view/synthetic_work.h"
#include "view/region_redraw.h"
#include "view/tool_outline.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;
using platform::Point;
using Profile = std::vector<std::pair<float, float>>;

// A tool in slot 1 made current with the outline built, over a small work
// in a 160 x 120 view.
class ToolOutline : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetViewSettings();
    SetUpSyntheticView(160, 120);
    CreateOverlayPens();
    ASSERT_TRUE(MakeSyntheticWork(41, 41, 1.0, [](int32_t, int32_t) { return 10.0; }));
    // An oblique view, in which the bands between the rings are visible. The top view test refits
    // to 0, 0 because circles are drawn there instead.
    FitSyntheticView(315.0f, 45.0f);
    g_toolDisplay = 1;
    g_toolTopColorMode = 1;  // SPECIFIED: the tool pen keeps its test colour
    g_toolTopColor = TOOL_TOP;
    g_workPitch = 0.5;
    AllocateToolProfileBuffers();
    // Starts without a pending box, so no test sees the box of an earlier drawing.
    g_pendingBlitRect = NO_PENDING_BLIT;
    for (double& v : g_toolPosition) v = 0.0;
  }
  void TearDown() override {
    FreeToolProfileBuffers();
    // Selects a stock pen first, so that no overlay pen is still in use by the back buffer when
    // the pens are deleted.
    platform::SelectPen(g_backBufferDc, platform::StockPen(platform::StockPenKind::Null));
    DeleteOverlayPens();
    TearDownSyntheticView();
    ResetViewSettings();
    ToolTest::TearDown();
  }
  static void MakeCurrent() { SetCurrentTool(1, 1, 0.0); }
  // Only the first count entries of the profile arrays belong to the current tool, so the copy
  // stops there.
  static Profile Points() {
    Profile out;
    for (int32_t k = 0; k < g_toolProfile.count; ++k) out.emplace_back(g_toolProfile.radius[k], g_toolProfile.height[k]);
    return out;
  }
  // The projection must come first, since DrawTool takes no position and relies on what was
  // projected. It runs before recording starts, so the calls returned are those of DrawTool alone.
  static std::vector<CanvasCall> RecordDraw(const double position[3]) {
    ProjectToolAtPosition(position);
    platform::StartRecording(g_backBufferDc, false);
    DrawTool(g_backBufferDc);
    return platform::StopRecording(g_backBufferDc);
  }
};

TEST_F(ToolOutline, FlatEndMillProfiles) {
  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  MakeCurrent();
  EXPECT_EQ(Points(), (Profile{{0, 0}, {5, 0}, {5, 20}, {5, 30}})) << "no length, no arbor: 6 x the radius";
  // Both counts are cumulative: the first three points end at the flute top, and the fourth is the
  // shank top. Points from shankCount on belong to the arbor.
  EXPECT_EQ(g_toolProfile.cuttingCount, 3);
  EXPECT_EQ(g_toolProfile.shankCount, 4);

  SetLength(1, TOOL_LENGTH_LENGTH, {60});
  MakeCurrent();
  EXPECT_EQ(Points(), (Profile{{0, 0}, {5, 0}, {5, 20}, {5, 60}})) << "the shank top at L1";

  SetArbor(1, ARBOR_TYPE_ARBOR, {40, 63}, {30, 20});
  MakeCurrent();
  // Arbor rows hold diameters and heights. 40 and 63 become radii 20 and 31.5, and the heights
  // stack on the shank top: 60 + 30 = 90, then 90 + 20 = 110. Each row adds a lower and an upper
  // point.
  EXPECT_EQ(Points(), (Profile{{0, 0}, {5, 0}, {5, 20}, {5, 60}, {20, 60}, {20, 90}, {31.5f, 90}, {31.5f, 110}}));
  EXPECT_EQ(g_toolProfile.shankCount, 4);
  EXPECT_EQ(g_toolProfile.count, 8);

  SetArbor(1, ARBOR_TYPE_ARBOR, {0, 40}, {10, 20});
  MakeCurrent();
  // The empty row adds no points, yet its height still counts: the next row starts at 60 + 10 = 70
  // and ends at 90.
  EXPECT_EQ(Points(), (Profile{{0, 0}, {5, 0}, {5, 20}, {5, 60}, {20, 70}, {20, 90}})) << "a row of radius 0 adds nothing";

  // The first row keeps radius 20 from 60 to 70 and then steps out to 25 at the same height. The
  // second runs straight from 25 at 70 to 30 at 90, so a cone needs one point where a step needs
  // two.
  SetArbor(1, ARBOR_TYPE_ARBOR3, {40, 50, 60}, {10, 20}, {0, 1});
  MakeCurrent();
  EXPECT_EQ(Points(), (Profile{{0, 0}, {5, 0}, {5, 20}, {5, 60}, {20, 60}, {20, 70}, {25, 70}, {30, 90}}))
      << "ARBOR3: a flat step for code 0, a cone for code 1";
}

TEST_F(ToolOutline, CornerStepsByPitch) {
  DefineTool(1, TOOL_KIND_BULL, {10, 2, 0, 0, 0, 0, 0, 20});  // tip radius 3, corner 3..5
  const struct {
    double pitch;
    // The expected steps agree with the corner radius 2 divided by the pitch, held between 5 and
    // 10: 2 / 0.25 = 8, 2 / 0.5 = 4 is raised to 5, and 2 / 0.01 = 200 is cut to 10. A pitch of
    // zero or less gives 5 as well.
    int32_t steps;
  } cases[] = {{0.01, 10}, {0.5, 5}, {0.25, 8}, {5.0, 5}, {0.0, 5}, {-1.0, 5}};
  for (const auto& c : cases) {
    g_workPitch = c.pitch;
    MakeCurrent();
    // Tip centre, tip edge, the corner, the flute top, the shank top.
    ASSERT_EQ(g_toolProfile.count, 2 + c.steps + 2) << "pitch " << c.pitch;
    EXPECT_FLOAT_EQ(g_toolProfile.radius[1], 3.0f);
    // Index 1 is the tip edge, so the corner fills the indices 2 to 1 + steps, ending at half the
    // diameter.
    EXPECT_FLOAT_EQ(g_toolProfile.radius[1 + c.steps], 5.0f) << "the last corner point is the outer radius";
    EXPECT_FLOAT_EQ(g_toolProfile.height[1 + c.steps], 2.0f);
  }
}

TEST_F(ToolOutline, ConcaveCornerRepeatsTheTipRadius) {
  // A negative corner radius makes the corner concave; the tip radius still uses its size, 5 - 2 =
  // 3.
  DefineTool(1, TOOL_KIND_CUTTER, {10, -2, 0, 2, 0, 0, 0, 20});
  MakeCurrent();
  ASSERT_GE(g_toolProfile.count, 4);
  EXPECT_FLOAT_EQ(g_toolProfile.radius[1], 3.0f);
  EXPECT_FLOAT_EQ(g_toolProfile.radius[2], 3.0f) << "the corner starts at i = 0";
  EXPECT_FLOAT_EQ(g_toolProfile.height[2], 0.0f);
  // Five steps that begin at i = 0 give six corner points, at the indices 2 to 7, so the outer
  // radius comes one index later than for a convex corner.
  EXPECT_FLOAT_EQ(g_toolProfile.radius[1 + 1 + 5], 5.0f);
}

TEST_F(ToolOutline, RecordsBeyondTheirTablesStayInBounds) {
  DefineTool(1, TOOL_KIND_OVAL, {10, 1, 6, 3, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH3, {60, 30, 5, 10, 20, 16});
  SetArbor(1, ARBOR_TYPE_ARBOR3, {20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40},
           {5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
  g_toolArbors[1].count = 12;  // claims more rows than the record holds
  MountAttachment({100, 110, 120, 130, 140}, {10, 10, 10, 10, 10});
  // The attachment claims six steps although five were mounted. The layer count, read after a
  // draw, must stop at the table size.
  g_attachments[4].steps = 6;
  g_workPitch = 0.0;
  MakeCurrent();
  EXPECT_LE(g_toolProfile.count, TOOL_PROFILE_POINTS);
  // The arbor starts with one point and each row of code 0 adds two, so ten rows give 21 points
  // even though the record claims 12.
  EXPECT_EQ(g_toolProfile.count, g_toolProfile.shankCount + 1 + 2 * 10) << "10 rows of code 0";
  const double position[3] = {20.0, 20.0, 10.0};
  RecordDraw(position);
  EXPECT_EQ(g_toolProfile.attachmentLayers, TOOL_ATTACHMENT_LAYERS);
}

// Which pen draws each band (36 lines each, from the first band on).
std::vector<platform::Color> BandPens(const std::vector<CanvasCall>& calls, int32_t bands) {
  std::vector<platform::Color> pens;
  for (int32_t b = 0; b < bands; ++b) {
    // at() throws when the recording holds fewer calls than the bands need, so a short drawing
    // fails the test instead of reading past the end.
    const CanvasCall& first = calls.at(b * TOOL_RING_SAMPLES);
    for (int32_t j = 1; j < TOOL_RING_SAMPLES; ++j) EXPECT_EQ(calls.at(b * TOOL_RING_SAMPLES + j).penColor, first.penColor);
    pens.push_back(first.penColor);
  }
  return pens;
}

TEST_F(ToolOutline, PensByBand) {
  // BULL: 9 points (tip, edge, 5 corner steps, flute top at 5, shank top),
  // an arbor of one row adds two.
  DefineTool(1, TOOL_KIND_BULL, {10, 2, 0, 0, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH, {40});
  SetArbor(1, ARBOR_TYPE_ARBOR, {30}, {20});
  MakeCurrent();
  ASSERT_EQ(g_toolProfile.cuttingCount, 8);
  ASSERT_EQ(g_toolProfile.shankCount, 9);
  ASSERT_EQ(g_toolProfile.count, 11);
  const double position[3] = {20.0, 20.0, 10.0};
  std::vector<CanvasCall> calls = RecordDraw(position);
  std::vector<platform::Color> expected(10, TOOL_TOP);
  // Eleven points make ten bands. Bands 0 to 6 cover tip and corner, band 7 runs from flute top to
  // shank top, band 8 joins the shank to the wider arbor and band 9 is the arbor wall.
  expected[7] = TOOL_SIDE;
  expected[8] = expected[9] = ARBOR;
  EXPECT_EQ(BandPens(calls, 10), expected);
  // Then the flute-top ring and the three arbor rings, closed outlines.
  ASSERT_EQ(calls.size(), 10u * 36 + 4);
  EXPECT_EQ(calls[360].penColor, TOOL_SIDE);
  // 36 samples plus the first one repeated to close the ring.
  EXPECT_EQ(calls[360].points.size(), 37u);
  EXPECT_EQ(calls[360].points.front(), calls[360].points.back());
  for (size_t i = 361; i < calls.size(); ++i) EXPECT_EQ(calls[i].penColor, ARBOR);
  for (const CanvasCall& c : calls) {
    EXPECT_EQ(c.op, CanvasOp::Polyline);
    EXPECT_TRUE(c.clipped);
  }

  // RADIUS: the recessed bottom (two bands, as d3 > Rc) as side, the groove
  // in the tool colour, the shank band already in the arbor colour.
  DefineTool(1, TOOL_KIND_RADIUS, {20, 2, 3, 4, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH, {40});
  SetArbor(1, ARBOR_TYPE_ARBOR, {30}, {20});
  MakeCurrent();
  // (0,4), (3,4), (3,2), 11 groove points, the shank top, two arbor points.
  ASSERT_EQ(g_toolProfile.cuttingCount, 14);
  ASSERT_EQ(g_toolProfile.shankCount, 15);
  ASSERT_EQ(g_toolProfile.count, 17);
  EXPECT_FLOAT_EQ(g_toolProfile.height[0], 4.0f);
  calls = RecordDraw(position);
  expected.assign(16, TOOL_TOP);
  expected[0] = expected[1] = TOOL_SIDE;
  // Band 13 leads from the last groove point to the shank top. It is drawn as arbor here, whereas
  // the bull nose above has a side-coloured band in that place.
  expected[13] = expected[14] = expected[15] = ARBOR;
  EXPECT_EQ(BandPens(calls, 16), expected);
}

TEST_F(ToolOutline, TopViewCirclesAndSquareBox) {
  FitSyntheticView(0.0f, 0.0f);
  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH, {40});
  SetArbor(1, ARBOR_TYPE_ARBOR, {30}, {20});
  MakeCurrent();
  const double position[3] = {20.0, 20.0, 10.0};
  const std::vector<CanvasCall> calls = RecordDraw(position);
  int16_t cx = 0, cy = 0;
  // The centre is taken from the same projection to whole pixels as the view uses, so the boxes
  // can be compared exactly.
  ProjectPointToScreen16(20.0, 20.0, 10.0, &cx, &cy);
  std::vector<const CanvasCall*> arcs;
  for (const CanvasCall& c : calls)
    if (c.op == CanvasOp::Arc) arcs.push_back(&c);
  ASSERT_EQ(arcs.size(), 3u) << "the shank top and the two arbor rings; no flute ring in the top view";
  // The arbor diameter 30 gives radius 15, scaled and truncated. The box to copy later is exactly
  // that of this last and widest ring.
  const int32_t r = static_cast<int32_t>(15.0 * g_view.scale);
  EXPECT_EQ(arcs.back()->rect, (platform::Rect{cx - r, cy - r, cx + r, cy + r}));
  EXPECT_EQ(arcs.back()->points[0], arcs.back()->points[1]) << "a full circle";
  EXPECT_EQ(g_pendingBlitRect, (platform::Rect{cx - r, cy - r, cx + r, cy + r}));

  // An attachment wider than the arbor widens the box.
  MountAttachment({60}, {10});
  MakeCurrent();
  RecordDraw(position);
  // The attachment has diameter 60, thus radius 30. One pixel is added before truncating, unlike
  // for the arbor ring.
  const int32_t w = static_cast<int32_t>(g_view.scale * 30.0 + 1.0);
  EXPECT_EQ(g_pendingBlitRect, (platform::Rect{cx - w, cy - w, cx + w, cy + w}));
}

TEST_F(ToolOutline, RefreshCopiesTheOldBoxThenDraws) {
  DefineTool(1, TOOL_KIND_BALL, {6, 3, 0, 0, 0, 0, 0, 12});
  MakeCurrent();
  const double position[3] = {20.0, 20.0, 10.0};
  const auto record = [&] {
    platform::StartRecording(g_backBufferDc, false);
    RefreshToolArea(g_backBufferDc, g_backBufferDc, position);
    return platform::StopRecording(g_backBufferDc);
  };
  g_pendingBlitRect = {500, 500, 600, 600};
  std::vector<CanvasCall> calls = record();
  ASSERT_FALSE(calls.empty());
  for (const CanvasCall& c : calls) EXPECT_NE(c.op, CanvasOp::CopyPixels) << "the old box lies outside the view";
  const platform::Rect drawn = g_pendingBlitRect;
  EXPECT_LT(drawn.left, drawn.right) << "the new box is recorded";

  g_pendingBlitRect = {-10, 100, 30, 118};  // bottom + 2 = 120: the view's edge
  // The left edge is cut from -10 to 0, giving a width of 30 + 1 = 31. The height is 118 + 2 - 100
  // + 1 = 21. The copy must be the first call, as the new outline is drawn after the old box has
  // been handled.
  calls = record();
  ASSERT_EQ(calls.at(0).op, CanvasOp::CopyPixels);
  EXPECT_EQ(calls[0].points[0], (Point{0, 100}));
  EXPECT_EQ(calls[0].rect, (platform::Rect{0, 0, 31, 21})) << "width and height plus 1";
  // Same tool, same position, same box: the copied box has no influence on the new one.
  EXPECT_EQ(g_pendingBlitRect, drawn);

  g_toolDefinitions[1].present = 0;
  SetCurrentTool(1, 1, 0.0);
  EXPECT_TRUE(record().empty()) << "an empty slot draws nothing";
}

TEST_F(ToolOutline, SmokeOverKindsLengthsAndArbors) {
  const int32_t kinds[] = {TOOL_KIND_CUTTER, TOOL_KIND_BALL, TOOL_KIND_FLAT, TOOL_KIND_BULL, TOOL_KIND_TAPERBALL,
                           TOOL_KIND_VERTICAL, TOOL_KIND_OVAL, TOOL_KIND_RADIUS, TOOL_KIND_KEGAKI};
  MountAttachment({100, 120}, {20, 10});
  const double position[3] = {20.0, 20.0, 10.0};
  for (int32_t kind : kinds) {
    for (int32_t length = TOOL_LENGTH_NONE; length <= TOOL_LENGTH_LENGTH3; ++length) {
      for (int32_t arbor = -1; arbor <= ARBOR_TYPE_ARBOR3; ++arbor) {
        const std::string what = std::to_string(kind) + "/" + std::to_string(length) + "/" + std::to_string(arbor);
        DefineTool(1, kind, {10, 2, 6, 3, 5, 3, 1, 20});
        SetLength(1, length, {60, 30, 5, 10, 20, 16});
        if (arbor >= 0) SetArbor(1, arbor, {20, 30, 40}, {10, 15}, {1, 0});
        // The two pitches reach both ends of the corner stepping, the fewest steps for 0 and the
        // most for 0.1.
        for (double pitch : {0.0, 0.1}) {
          g_workPitch = pitch;
          MakeCurrent();
          const ToolProfile& p = g_toolProfile;
          EXPECT_GE(p.count, 3) << what;
          EXPECT_LE(p.count, TOOL_PROFILE_POINTS) << what;
          // The counts must be nested for any combination, because the bands are assigned to
          // cutting part, shank and arbor by these two borders.
          EXPECT_LE(p.cuttingCount, p.shankCount) << what;
          EXPECT_LE(p.shankCount, p.count) << what;
          ProjectToolAtPosition(position);
          DrawTool(g_backBufferDc);
          EXPECT_LE(g_pendingBlitRect.left, g_pendingBlitRect.right) << what;
        }
      }
    }
  }
}

}  // namespace
