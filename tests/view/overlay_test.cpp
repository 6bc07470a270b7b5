/*
 * Checks how the orientation tripod, the axes, the tool and stop-cell crosses and the path
 * segments turn into canvas calls. A test sets the global view and NC state, records what a
 * drawing function sends to the back buffer, and compares points, pens and background modes
 * instead of pixels. Expected points mostly come from the program's own projection, so the view
 * must be turned and fitted before they are computed. Path tests build on the same fixture but
 * start with a fitted work and a paint context, because path segments are drawn through
 * g_paintStruct.dc.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "tests/view/overlay_pens.h"
#include "tests/view/view_fixture.h"
#include "view/info_panel.h"
#include "view/overlays.h"

namespace {

using platform::BackgroundMode;
using platform::CanvasCall;
using platform::CanvasOp;
using platform::PenStyle;
using platform::Point;
using Points = std::vector<Point>;

// Begins without a work and with the panel's right edge at 20, which fixes the tripod's start.
// Tests that need a work call MakeWork, which also sets the angles and the scale.
class Overlay : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    CreateOverlayPens();
    g_workState = 0;  // no work unless a test makes one: the axes are drawn only over a work
    g_infoPanelRect = {0, 0, 20, kHeight};
    g_basicAxis = 1;
    g_nc = NcState{};
    for (double& v : g_toolPosition) v = 0.0;
    g_hideRapidPath = 0;
    g_showConstructionPoints = 0;
    g_currentToolShift = 0.0f;
    g_rapidFeedrate = 10000.0;
    g_movePitch = 1.0;
    g_runMode = 4;
  }
  void TearDown() override {
    // Takes the last overlay pen out of the back buffer before the pens are deleted.
    platform::SelectPen(g_backBufferDc, platform::StockPen(platform::StockPenKind::Null));
    DeleteOverlayPens();
    g_stopCell = 1;
    g_paintStruct.dc = nullptr;
    g_nc = NcState{};
    ViewFixture::TearDown();
  }
  // Turns the view without fitting a work. UpdateViewRotation has to follow the assignments,
  // because the drawing uses the rotation derived from the angles.
  static void TurnTo(float a, float b) {
    g_angleA = a;
    g_angleB = b;
    UpdateViewRotation();
  }
  static std::vector<CanvasCall> RecordTripod() {
    platform::StartRecording(g_backBufferDc, false);
    DrawOrientationTripod(g_backBufferDc);
    return platform::StopRecording(g_backBufferDc);
  }
  static std::vector<Points> PointsOf(const std::vector<CanvasCall>& calls) {
    std::vector<Points> out;
    for (const CanvasCall& c : calls) out.push_back(c.points);
    return out;
  }
  // Takes coordinates relative to the grid origin. Using the program's 16-bit projection gives the
  // expected points the same rounding as the drawn ones, so tests can compare them exactly.
  static Point Project(double x, double y, double z) {
    int16_t sx = 0, sy = 0;
    ProjectPointToScreen16(x, y, z, &sx, &sy);
    return {sx, sy};
  }
  // A small shaped work, turned and fitted.
  static void MakeWork() {
    // A failed ASSERT leaves only this helper, not the test. Callers therefore wrap MakeWork in
    // ASSERT_NO_FATAL_FAILURE so that they stop too.
    ASSERT_TRUE(MakeSyntheticWork(21, 11, 1.0, [](int32_t, int32_t) { return 10.0; }));
    FitSyntheticView(315.0f, 45.0f);
    // One more than the 21 * 11 = 231 cells, set after the work is made because it needs the new
    // cell count.
    g_stopCell = static_cast<int64_t>(g_workCellCount) + 1;  // none
  }
};

// The tripod starts 40 pixels right of the panel and 40 above the view's
// bottom: (60, 80) here.
TEST_F(Overlay, TripodLooksStraightDown) {
  // Seen from straight above, Z points at the viewer and shrinks to a point, so seven calls come
  // out instead of eight. The X letter is centred 6 pixels beyond its arrow, at 60 + 30 + 6 = 96,
  // and its strokes run from 3 pixels before the centre to 4 beyond it.
  TurnTo(0.0f, 0.0f);
  const std::vector<CanvasCall> calls = RecordTripod();
  const std::vector<Points> expected = {
      {{60, 80}, {90, 80}},                 // X to the right
      {{93, 77}, {100, 84}},                // its letter at (96, 80)
      {{99, 77}, {92, 84}},
      {{60, 80}, {60, 50}},                 // Y upwards
      {{57, 41}, {60, 44}, {60, 48}},       // its letter at (60, 44)
      {{60, 44}, {64, 40}},
      {{60, 80}, {60, 80}},                 // Z without length and without letter
  };
  EXPECT_EQ(PointsOf(calls), expected);
  for (const CanvasCall& c : calls) {
    EXPECT_EQ(c.op, CanvasOp::Polyline);
    EXPECT_EQ(c.penColor, RED);
    EXPECT_EQ(c.penStyle, PenStyle::Solid);
    EXPECT_TRUE(c.clipped) << "drawn inside the view's clip region";
  }
}

TEST_F(Overlay, TripodAtNinetyDegrees) {
  TurnTo(90.0f, 45.0f);  // 30 cos 45 = 21.2, 30 sin 45 = 21.2
  const std::vector<CanvasCall> calls = RecordTripod();
  // Call 0 is the X arrow with its letter in 1 and 2, call 3 the Y arrow with 4 and 5, and call 6
  // the Z arrow with a letter of one stroke in 7. The indexes below rely on this order.
  ASSERT_EQ(calls.size(), 8u) << "three arrows, their letters";
  // The 21.2 is cut to 21, so the arrow ends at 80 - 21 = 59.
  EXPECT_EQ(calls[0].points, (Points{{60, 80}, {60, 59}})) << "X up by trunc(30 cos B)";
  EXPECT_EQ(calls[3].points, (Points{{60, 80}, {30, 80}})) << "Y 30 pixels to the left";
  EXPECT_EQ(calls[6].points, (Points{{60, 80}, {60, 59}})) << "Z up by trunc(30 sin B)";
  // Point 1 of this stroke is the letter's centre. The arrow ends at x = 30, so the centre lies at
  // 24.
  EXPECT_EQ(calls[4].points[1], (Point{24, 80})) << "the Y letter 6 pixels beyond its end";
}

// DrawOrientationTripod draws the axes as well when they are due, so the number of calls tells
// whether they came: 8 is the tripod alone at this angle.
TEST_F(Overlay, AxesOnlyWithAWorkAndBasicAxis) {
  TurnTo(315.0f, 45.0f);
  EXPECT_EQ(RecordTripod().size(), 8u) << "no work: the tripod only";
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  EXPECT_GT(RecordTripod().size(), 8u);
  g_basicAxis = 0;
  const std::vector<CanvasCall> calls = RecordTripod();
  EXPECT_EQ(calls.size(), 8u) << "BASIC AXIS off: the tripod only";
  for (const CanvasCall& c : calls) EXPECT_EQ(c.penColor, RED);
}

TEST_F(Overlay, WorkAxesDottedOverTheMachineAxesAtTheMachineOrigin) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  // With the grid origin at (5, 2), machine zero falls on (-5, -2, 0) in grid coordinates, which
  // is the origin expected below.
  g_workOrigin[0] = 5.0;  // grid origin: every point is made relative to it
  g_workOrigin[1] = 2.0;
  platform::StartRecording(g_backBufferDc, false);
  DrawAxesAndMarkers(g_backBufferDc);
  std::vector<CanvasCall> calls = platform::StopRecording(g_backBufferDc);
  ASSERT_EQ(calls.size(), 8u) << "3 machine axes, 3 work axes, the tool cross";
  // Dividing by the scale turns 30 pixels into a length in work units, so the axes do not grow
  // with the zoom.
  const double l = 30.0 / g_view.scale;
  const Point origin = Project(-5.0, -2.0, 0.0);
  EXPECT_EQ(calls[0].points, (Points{origin, Project(-5.0 + l, -2.0, 0.0)}));
  EXPECT_EQ(calls[2].points, (Points{origin, Project(-5.0, -2.0, l)}));
  // Work and machine origin coincide here, so the work axes repeat the points of the machine axes.
  // Dots on a transparent background let the green line beneath show through the gaps.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].penColor, GREEN);
    EXPECT_EQ(calls[3 + i].points, calls[i].points);
    EXPECT_EQ(calls[3 + i].penStyle, PenStyle::Dot);
    EXPECT_EQ(calls[3 + i].penColor, RED);
    EXPECT_EQ(calls[3 + i].backgroundMode, BackgroundMode::Transparent);
  }
  EXPECT_EQ(calls[6].points, (Points{{origin.x - 2, origin.y}, {origin.x + 3, origin.y}})) << "tool cross";
  EXPECT_EQ(calls[7].points, (Points{{origin.x, origin.y - 2}, {origin.x, origin.y + 3}}));
  EXPECT_EQ(calls[7].backgroundMode, BackgroundMode::Opaque) << "the background mode is given back";

  // A work origin elsewhere: solid red work axes there, the tool tip moved
  // with it; a stop cell adds its own smaller cross.
  g_nc.workCoordinateOrigin[0] = 10.0;
  // The tool position counts from the work origin, so the tip lands at (10 - 5, 0 - 2, 4) = (5,
  // -2, 4).
  g_toolPosition[2] = 4.0;
  g_stopCell = 3;
  platform::StartRecording(g_backBufferDc, false);
  DrawAxesAndMarkers(g_backBufferDc);
  calls = platform::StopRecording(g_backBufferDc);
  // Three machine axes, three work axes, two strokes for the tool cross and two for the stop-cell
  // cross.
  ASSERT_EQ(calls.size(), 10u);
  const Point work = Project(5.0, -2.0, 0.0);
  EXPECT_EQ(calls[3].points, (Points{work, Project(5.0 + l, -2.0, 0.0)}));
  EXPECT_EQ(calls[3].penStyle, PenStyle::Solid);
  EXPECT_EQ(calls[3].penColor, RED);
  const Point tip = Project(5.0, -2.0, 4.0);
  EXPECT_EQ(calls[6].points, (Points{{tip.x - 2, tip.y}, {tip.x + 3, tip.y}}));
  // g_workScreenXY holds the x values of all cells first and their y values after them, so the y
  // of cell 3 stands at g_workCellCount + 3.
  const Point cell = {g_workScreenXY[3], g_workScreenXY[g_workCellCount + 3]};
  EXPECT_EQ(calls[8].points, (Points{{cell.x - 2, cell.y}, {cell.x + 2, cell.y}})) << "stop-cell cross";
  EXPECT_EQ(calls[9].points, (Points{{cell.x, cell.y - 2}, {cell.x, cell.y + 2}}));
}

// ---- Path drawing -----------------------------------------------------------

class OverlayPath : public Overlay {
 protected:
  void SetUp() override {
    Overlay::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeWork());
    // RecordPath records on the back buffer, and DrawPathSegment draws to this context, so the two
    // must be the same.
    g_paintStruct.dc = g_backBufferDc;
  }
  static std::vector<CanvasCall> RecordPath() {
    platform::StartRecording(g_backBufferDc, false);
    DrawPathSegment(g_cutPathPen, g_cutPathDotPen, g_cutPathDashDotPen);
    std::vector<CanvasCall> calls = platform::StopRecording(g_backBufferDc);
    // SetBackgroundMode returns the mode it replaces, which makes this call a test of what
    // DrawPathSegment left. It comes after the recording has ended and so adds nothing to the
    // calls.
    EXPECT_EQ(platform::SetBackgroundMode(g_backBufferDc, BackgroundMode::Opaque), BackgroundMode::Opaque)
        << "the background is opaque again";
    return calls;
  }
  // Both ends lie at Z 12, 2 above the flat work of height 10.
  static void SetLine(int32_t motion, double feed) {
    g_nc.motionMode = motion;
    g_nc.feed = feed;
    g_nc.moveStart[0] = 2.0, g_nc.moveStart[1] = 3.0, g_nc.moveStart[2] = 12.0;
    g_nc.moveEnd[0] = 8.0, g_nc.moveEnd[1] = 6.0, g_nc.moveEnd[2] = 12.0;
  }
  // A G17 arc about (cx, cy) of the radius from angle 0 over the sweep.
  static void SetArc(int32_t motion, double cx, double cy, double radius, double sweep) {
    g_nc.motionMode = motion;
    g_nc.arcCentre[0] = cx, g_nc.arcCentre[1] = cy, g_nc.arcCentre[2] = 12.0;
    g_nc.moveStart[0] = cx + radius, g_nc.moveStart[1] = cy, g_nc.moveStart[2] = 12.0;
    g_nc.arcStartDirection[0] = 1.0, g_nc.arcStartDirection[1] = 0.0;
    g_nc.arcStartRadius = g_nc.arcEndRadius = radius;
    g_nc.arcSweep = sweep;
    g_nc.arcLength = radius * sweep;
    // arcSweep is positive for both directions. Only the end point needs the sign: mode 2 runs to
    // -sweep, mode 3 to +sweep.
    const double end = motion == 2 ? -sweep : sweep;
    g_nc.moveEnd[0] = cx + radius * std::cos(end), g_nc.moveEnd[1] = cy + radius * std::sin(end);
    g_nc.moveEnd[2] = 12.0;
  }
};

// Motion 0 counts as rapid, and so does motion 1 once its feed reaches g_rapidFeedrate: 10000 is
// rapid, 9999 is not. Hiding rapid moves drops the segment together with its construction point.
TEST_F(OverlayPath, PenByMotionAndRapidHiding) {
  g_showConstructionPoints = 1;
  const struct {
    int32_t motion;
    double feed;
    int32_t hide;
    bool drawn;
    PenStyle style;
  } cases[] = {{0, 0.0, 0, true, PenStyle::Dot},          {0, 0.0, 1, false, PenStyle::Dot},
               {1, 9999.0, 0, true, PenStyle::Solid},     {1, 9999.0, 1, true, PenStyle::Solid},
               {1, 10000.0, 0, true, PenStyle::DashDot},  {1, 10000.0, 1, false, PenStyle::DashDot}};
  for (const auto& c : cases) {
    SetLine(c.motion, c.feed);
    g_hideRapidPath = c.hide;
    const std::vector<CanvasCall> calls = RecordPath();
    const std::string what = "G0" + std::to_string(c.motion) + " F" + std::to_string(c.feed) +
                             (c.hide ? " hidden" : "");
    if (!c.drawn) {
      EXPECT_TRUE(calls.empty()) << what << ": neither drawn nor marked";
      continue;
    }
    ASSERT_EQ(calls.size(), 2u) << what;
    EXPECT_EQ(calls[0].penStyle, c.style) << what;
    EXPECT_EQ(calls[0].penColor, PATH) << what;
    EXPECT_EQ(calls[0].backgroundMode, BackgroundMode::Transparent) << what;
    EXPECT_EQ(calls[0].points, (Points{Project(2.0, 3.0, 12.0), Project(8.0, 6.0, 12.0)})) << what;
    const Point s = calls[0].points[0];
    EXPECT_EQ(calls[1].penColor, CONSTRUCTION) << what;
    // The mark is one polyline: a closed square one pixel around the start point, then a diagonal
    // across it.
    EXPECT_EQ(calls[1].points, (Points{{s.x - 1, s.y - 1}, {s.x - 1, s.y + 1}, {s.x + 1, s.y + 1},
                                       {s.x + 1, s.y - 1}, {s.x - 1, s.y - 1}, {s.x + 1, s.y + 1}}))
        << what;
  }
}

TEST_F(OverlayPath, PointsThroughTheWorkOriginAndTheToolShift) {
  SetLine(1, 100.0);
  g_nc.workCoordinateOrigin[0] = 5.0;
  g_workOrigin[1] = 1.0;
  g_currentToolShift = 2.0f;
  // X gains the work origin (2 + 5 = 7), Y loses the grid origin (3 - 1 = 2) and Z loses the tool
  // shift (12 - 2 = 10). The end point moves by the same amounts.
  EXPECT_EQ(RecordPath().at(0).points, (Points{Project(7.0, 2.0, 10.0), Project(13.0, 5.0, 10.0)}))
      << "the tool tip in run mode 4";
  g_runMode = 5;
  EXPECT_EQ(RecordPath().at(0).points, (Points{Project(7.0, 2.0, 12.0), Project(13.0, 5.0, 12.0)}))
      << "the programmed point in run mode 5";
}

TEST_F(OverlayPath, ArcChordCounts) {
  // The count is the arc length over the pitch, cut to a whole number but at least 3 for these
  // circles. Radius 1 at pitch 5 gives 6.28 / 5, cut to 1 and raised to 3; a pitch of zero or less
  // cannot divide and also gives 3.
  const struct {
    double pitch;
    double radius;
    size_t chords;
  } cases[] = {{5.0, 1.0, 3},     // a full circle shorter than three pitches
               {0.0, 1.0, 3},     // no move pitch
               {-1.0, 1.0, 3},
               {1.0, 2.0, 12}};   // trunc(4 pi)
  for (const auto& c : cases) {
    g_movePitch = c.pitch;
    SetArc(3, 10.0, 5.0, c.radius, 2.0 * std::numbers::pi);
    const std::vector<CanvasCall> calls = RecordPath();
    ASSERT_EQ(calls.size(), c.chords) << "pitch " << c.pitch;
    // A chord must begin exactly where the one before it ended, or the circle would show gaps.
    for (size_t k = 1; k < calls.size(); ++k) EXPECT_EQ(calls[k].points[0], calls[k - 1].points[1]);
    EXPECT_EQ(calls[0].points[0], Project(10.0 + c.radius, 5.0, 12.0));
    EXPECT_EQ(calls[0].penStyle, PenStyle::Solid);
  }
}

TEST_F(OverlayPath, ClockwiseAndCounterClockwiseArcs) {
  // The fixture's work of 21 by 11 is too small for arcs that reach X 30 and Y 30, so the view is
  // built again for a larger one. The paint context must then be pointed at the back buffer once
  // more.
  TearDownSyntheticView();
  SetUpSyntheticView(kWidth, kHeight);  // the pens stay
  g_paintStruct.dc = g_backBufferDc;
  ASSERT_TRUE(MakeSyntheticWork(41, 41, 1.0, [](int32_t, int32_t) { return 10.0; }));
  FitSyntheticView(0.0f, 0.0f);  // looking down: X right, Y up
  for (int32_t motion : {2, 3}) {
    SetArc(motion, 20.0, 20.0, 10.0, std::numbers::pi / 2.0);
    const std::vector<CanvasCall> calls = RecordPath();
    // A quarter circle of radius 10 is 15.7 long, which at pitch 1 is cut to 15 chords.
    ASSERT_EQ(calls.size(), 15u);
    // Chord 7 of 15 starts about 42 degrees into the quarter turn. Screen y grows downwards, so a
    // larger y means clockwise here.
    const Point middle = calls[7].points[0];
    const Point start = Project(30.0, 20.0, 12.0);
    if (motion == 2) {
      EXPECT_GT(middle.y, start.y) << "G02 turns clockwise: down the screen from +X";
      EXPECT_EQ(calls.back().points[1], Project(20.0, 10.0, 12.0));
    } else {
      EXPECT_LT(middle.y, start.y) << "G03 turns up the screen from +X";
      EXPECT_EQ(calls.back().points[1], Project(20.0, 30.0, 12.0));
    }
  }
}

TEST_F(OverlayPath, LengthOffsetMovesTheCentreAlongTheToolAxis) {
  // A G18 half circle in the ZX plane (first axis Z, second X, normal Y)
  // about (10, 5, 12), radius 4, from +Z.
  g_nc.motionMode = 3;
  g_nc.planeAxis1 = 2, g_nc.planeAxis2 = 0, g_nc.planeNormalAxis = 1;
  g_nc.arcCentre[0] = 10.0, g_nc.arcCentre[1] = 5.0, g_nc.arcCentre[2] = 12.0;
  g_nc.moveStart[0] = 10.0, g_nc.moveStart[1] = 5.0, g_nc.moveStart[2] = 16.0;
  g_nc.moveEnd[0] = 10.0, g_nc.moveEnd[1] = 5.0, g_nc.moveEnd[2] = 8.0;
  g_nc.arcStartDirection[2] = 1.0;
  g_nc.arcStartRadius = g_nc.arcEndRadius = 4.0;
  g_nc.arcSweep = std::numbers::pi;
  g_nc.arcLength = 4.0 * std::numbers::pi;
  // The length of 12.57 over 100 is cut to 0 and raised to the least count of 3.
  g_movePitch = 100.0;  // 3 chords of 60 degrees
  std::vector<CanvasCall> calls = RecordPath();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].points[1], Project(10.0, 5.0, 8.0)) << "the end without offset";
  g_nc.lengthOffsetMode = 1;  // G43
  g_nc.lengthOffset = -3.0;
  calls = RecordPath();
  ASSERT_EQ(calls.size(), 3u);
  // The offset shifts the centre but not the move's start. The first chord therefore runs from the
  // unshifted Z 16 to the lowered circle, while the end drops from 8 to 8 - 3 = 5.
  EXPECT_EQ(calls[0].points[0], Project(10.0, 5.0, 16.0)) << "the first chord starts at the move's start";
  EXPECT_EQ(calls[2].points[1], Project(10.0, 5.0, 5.0)) << "the centre lowered by the offset";
  // The offset is still -3, so this shows that the mode alone switches it off.
  g_nc.lengthOffsetMode = 0;
  EXPECT_EQ(RecordPath().at(2).points[1], Project(10.0, 5.0, 8.0)) << "no offset mode, no offset";
}

}  // namespace
