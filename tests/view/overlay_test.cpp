#include <vector>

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

class Overlay : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    CreateOverlayPens();
    g_infoPanelRect = {0, 0, 20, kHeight};
    g_basicAxis = 1;
    for (double& v : g_workCoordinateOrigin) v = 0.0;
    for (double& v : g_toolPosition) v = 0.0;
  }
  void TearDown() override {
    platform::SelectPen(g_backBufferDc, platform::StockPen(platform::StockPenKind::Null));
    DeleteOverlayPens();
    g_stopCell = 1;
    ViewFixture::TearDown();
  }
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
  static Point Project(double x, double y, double z) {
    int16_t sx = 0, sy = 0;
    ProjectPointToScreen16(x, y, z, &sx, &sy);
    return {sx, sy};
  }
  // A small shaped work, turned and fitted.
  static void MakeWork() {
    ASSERT_TRUE(MakeSyntheticWork(21, 11, 1.0, [](int32_t, int32_t) { return 10.0; }));
    FitSyntheticView(315.0f, 45.0f);
    g_stopCell = static_cast<int64_t>(g_workCellCount) + 1;  // none
  }
};

// The tripod starts 40 pixels right of the panel and 40 above the view's
// bottom: (60, 80) here.
TEST_F(Overlay, TripodLooksStraightDown) {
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
  ASSERT_EQ(calls.size(), 8u) << "three arrows, their letters";
  EXPECT_EQ(calls[0].points, (Points{{60, 80}, {60, 59}})) << "X up by trunc(30 cos B)";
  EXPECT_EQ(calls[3].points, (Points{{60, 80}, {30, 80}})) << "Y 30 pixels to the left";
  EXPECT_EQ(calls[6].points, (Points{{60, 80}, {60, 59}})) << "Z up by trunc(30 sin B)";
  EXPECT_EQ(calls[4].points[1], (Point{24, 80})) << "the Y letter 6 pixels beyond its end";
}

TEST_F(Overlay, AxesOnlyWithAWorkAndBasicAxis) {
  TurnTo(315.0f, 45.0f);
  EXPECT_EQ(RecordTripod().size(), 8u) << "no work: the tripod only";
  MakeWork();
  EXPECT_GT(RecordTripod().size(), 8u);
  g_basicAxis = 0;
  const std::vector<CanvasCall> calls = RecordTripod();
  EXPECT_EQ(calls.size(), 8u) << "BASIC AXIS off: the tripod only";
  for (const CanvasCall& c : calls) EXPECT_EQ(c.penColor, RED);
}

TEST_F(Overlay, WorkAxesDottedOverTheMachineAxesAtTheMachineOrigin) {
  MakeWork();
  g_workOrigin[0] = 5.0;  // grid origin: every point is made relative to it
  g_workOrigin[1] = 2.0;
  platform::StartRecording(g_backBufferDc, false);
  DrawAxesAndMarkers(g_backBufferDc);
  std::vector<CanvasCall> calls = platform::StopRecording(g_backBufferDc);
  ASSERT_EQ(calls.size(), 8u) << "3 machine axes, 3 work axes, the tool cross";
  const double l = 30.0 / g_view.scale;
  const Point origin = Project(-5.0, -2.0, 0.0);
  EXPECT_EQ(calls[0].points, (Points{origin, Project(-5.0 + l, -2.0, 0.0)}));
  EXPECT_EQ(calls[2].points, (Points{origin, Project(-5.0, -2.0, l)}));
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
  g_workCoordinateOrigin[0] = 10.0;
  g_toolPosition[2] = 4.0;
  g_stopCell = 3;
  platform::StartRecording(g_backBufferDc, false);
  DrawAxesAndMarkers(g_backBufferDc);
  calls = platform::StopRecording(g_backBufferDc);
  ASSERT_EQ(calls.size(), 10u);
  const Point work = Project(5.0, -2.0, 0.0);
  EXPECT_EQ(calls[3].points, (Points{work, Project(5.0 + l, -2.0, 0.0)}));
  EXPECT_EQ(calls[3].penStyle, PenStyle::Solid);
  EXPECT_EQ(calls[3].penColor, RED);
  const Point tip = Project(5.0, -2.0, 4.0);
  EXPECT_EQ(calls[6].points, (Points{{tip.x - 2, tip.y}, {tip.x + 3, tip.y}}));
  const Point cell = {g_workScreenXY[3], g_workScreenXY[g_workCellCount + 3]};
  EXPECT_EQ(calls[8].points, (Points{{cell.x - 2, cell.y}, {cell.x + 2, cell.y}})) << "stop-cell cross";
  EXPECT_EQ(calls[9].points, (Points{{cell.x, cell.y - 2}, {cell.x, cell.y + 2}}));
}

}  // namespace
