/*
 * Drives the mouse handlers of the view through a headless window and checks the globals they
 * leave behind. A test writes a reference point to g_mousePos, moves the cursor and calls a drag
 * function, which turns the distance between the two into whole steps. An accepted drag moves the
 * reference to the cursor and raises repaint flags; a refused one leaves both alone, so small
 * moves can add up. The flags stay raised until a test clears them, so a second drag in one test
 * needs ClearFlags first. The last tests record the canvas calls of the two previews instead.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/view/mouse_fixture.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;
using platform::PenStyle;
using platform::Point;

class MouseView : public MouseFixture {
 protected:
  void SetUp() override {
    MouseFixture::SetUp();
    // 21 by 11 nodes at pitch 1 and height 10 make a block of 20 x 10 x 10, the corners that the
    // boundary box test expects.
    MakeFittedWork(21, 11, [](int32_t, int32_t) { return 10.0; });
    // Cleared after the fitting, so that a raised flag comes from the drag under test and not from
    // the set-up.
    ClearFlags();
  }
  static void ClearFlags() {
    g_fullRepaint = g_redrawOverlays = g_panPending = g_zoomOutPending = 0;
    g_view.zoomInPending = 0;
  }
  // One drag step from the reference to reference + (dx, dy).
  static void Drag(int32_t mode, Point reference, int32_t dx, int32_t dy) {
    g_mouseMode = mode;
    // The handler measures from g_mousePos, in client pixels, to the cursor, so both must be in
    // place before the call.
    g_mousePos = reference;
    MoveCursor(reference.x + dx, reference.y + dy);
    DragViewByMouse(g_mainWindow);
  }
  static constexpr Point kStart{640, 500};
};

// ---- Rotation -------------------------------------------------------------

struct RotateCase {
  const char* name;
  float a, b;
  int32_t dx, dy;
  float expectA, expectB;
  // Kept apart from viewChanged because a drag against the 0 or 90 degree limit uses up the
  // movement without changing the view.
  bool referenceMoves;
  bool viewChanged;
  // 99 is what the loop stores before the drag, so an expected 99 means the handler did not write
  // that value. Axis 1 is a horizontal drag, 2 a vertical one.
  int32_t step, axis;
};

// Steps are rounded to the nearest and are worth 2.5 degrees each: 9 pixels across give 9 * 72 /
// 640 = 1.01, so 1 step, and 60 up give 60 * 36 / 515 = 4.19, so 4 steps, which from 88 would
// reach 98 and stop at 90. Horizontal angles wrap into 0 up to but not including 360, vertical
// ones clamp.
TEST_F(MouseView, RotateTable) {
  // cX = 640, cY = 515: one step is 640/72 pixels across, 515/36 down.
  const RotateCase cases[] = {
      {"2 pixels do nothing", 315.0f, 45.0f, 2, 0, 315.0f, 45.0f, false, false, 99, 99},
      {"3 pixels give 0 steps", 315.0f, 45.0f, 3, 0, 315.0f, 45.0f, false, false, 0, 99},
      {"one step right", 315.0f, 45.0f, 9, 0, 317.5f, 45.0f, true, true, 1, 1},
      {"one step left from 1", 1.0f, 45.0f, -9, 0, 358.5f, 45.0f, true, true, -1, 1},
      {"one step right onto 360", 357.5f, 45.0f, 9, 0, 0.0f, 45.0f, true, true, 1, 1},
      {"up at 90", 315.0f, 90.0f, 0, -15, 315.0f, 90.0f, true, false, 99, 99},
      {"down at 0", 315.0f, 0.0f, 0, 15, 315.0f, 0.0f, true, false, 99, 99},
      {"down one step", 315.0f, 45.0f, 0, 15, 315.0f, 42.5f, true, true, -1, 2},
      {"up clamps at 90", 315.0f, 88.0f, 0, -60, 315.0f, 90.0f, true, true, 4, 2},
      {"a tie is vertical", 315.0f, 45.0f, 10, -10, 315.0f, 47.5f, true, true, 1, 2},
      {"vertical 0 steps", 315.0f, 45.0f, 1, 7, 315.0f, 45.0f, false, false, 99, 99},
  };
  for (const RotateCase& c : cases) {
    g_angleA = c.a;
    g_angleB = c.b;
    // The angles are written directly here, so the camera has to be brought in line with them
    // before the drag.
    UpdateViewRotation();
    g_dragStep = g_dragAxis = 99;
    ClearFlags();
    Drag(11, kStart, c.dx, c.dy);
    EXPECT_FLOAT_EQ(g_angleA, c.expectA) << c.name;
    EXPECT_FLOAT_EQ(g_angleB, c.expectB) << c.name;
    const Point expected = c.referenceMoves ? Point{kStart.x + c.dx, kStart.y + c.dy} : kStart;
    EXPECT_EQ(g_mousePos, expected) << c.name;
    EXPECT_EQ(g_fullRepaint, c.viewChanged ? 1 : 0) << c.name;
    EXPECT_EQ(g_redrawOverlays, c.viewChanged ? 1 : 0) << c.name;
    EXPECT_EQ(g_panPending, c.viewChanged ? 1 : 0) << c.name;
    EXPECT_EQ(g_dragStep, c.step) << c.name;
    EXPECT_EQ(g_dragAxis, c.axis) << c.name;
    if (c.viewChanged) {
      EXPECT_EQ(g_view.appliedA, g_angleA) << c.name << ": the camera takes the angle";
    }
  }
}

TEST_F(MouseView, SmallMovesAddUp) {
  g_mouseMode = 11;
  g_mousePos = kStart;
  // 4 pixels are 4 * 72 / 640 = 0.45 steps and round to 0. Because the reference stays, the fifth
  // pixel brings the total to 0.56, which rounds to a full step. If the reference followed the
  // cursor each time, a slow drag would never turn the view.
  for (const int32_t x : {kStart.x + 1, kStart.x + 3, kStart.x + 4}) {
    MoveCursor(x, kStart.y);
    DragViewByMouse(g_mainWindow);
    EXPECT_EQ(g_mousePos, kStart) << "below one step the reference stays";
  }
  MoveCursor(kStart.x + 5, kStart.y);
  DragViewByMouse(g_mainWindow);
  EXPECT_FLOAT_EQ(g_angleA, 317.5f);
  EXPECT_EQ(g_mousePos, (Point{kStart.x + 5, kStart.y}));
}

TEST_F(MouseView, CapturedDragFarBeyondTheViewKeepsTheAngleInOneTurn) {
  for (const int32_t widths : {20, -20, 7, -33}) {
    g_angleA = 315.0f;
    const int32_t dx = widths * (kRight - kLeft);
    // The reference is put far away and the cursor ends at kStart, so the long distance needs no
    // cursor position outside the desktop.
    Drag(11, {kStart.x - dx, kStart.y}, dx, 0);
    EXPECT_GE(g_angleA, 0.0f) << widths;
    EXPECT_LT(g_angleA, 360.0f) << widths;
    const int32_t n = static_cast<int32_t>(std::abs(dx) * 72.0 / kCentreX + 0.5);
    // fmod keeps the sign of its first argument, hence the 360 added below for negative results.
    // For 20 widths, 20000 pixels are 2250 steps or 5625 degrees, and 315 + 5625 = 5940 leaves
    // 180; for -20 the remainder is -270, which becomes 90.
    const double turned = std::fmod(315.0 + 2.5 * (dx < 0 ? -n : n), 360.0);
    EXPECT_FLOAT_EQ(g_angleA, static_cast<float>(turned < 0.0 ? turned + 360.0 : turned)) << widths;
    EXPECT_EQ(g_view.octant, ViewOctant(g_angleA)) << widths;
  }
}

TEST_F(MouseView, StepsStampTheTickOnlyForRotation) {
  platform::headless::JumpClock(1234);
  Drag(11, kStart, 9, 0);
  EXPECT_EQ(g_dragTick, platform::TickCountMs());
  Drag(12, kStart, 9, 0);
  EXPECT_EQ(g_dragTick, 0u) << "zoom";
  // Rotates again so that the tick is stamped anew; otherwise the 0 left by the zoom would satisfy
  // the pan check.
  Drag(11, kStart, 9, 0);
  Drag(13, kStart, 9, 0);
  EXPECT_EQ(g_dragTick, 0u) << "pan";
}

TEST_F(MouseView, NothingWithoutAWork) {
  g_workState = 0;
  const double scale = g_view.scale;
  Drag(11, kStart, 90, 0);
  Drag(12, kStart, 90, 0);
  ZoomViewByWheel(g_mainWindow, 3);
  EXPECT_FLOAT_EQ(g_angleA, 315.0f);
  EXPECT_EQ(g_view.scale, scale);
  EXPECT_EQ(g_mousePos, kStart);
  EXPECT_EQ(g_fullRepaint, 0);
  g_workState = 2;
}

// ---- Zoom -----------------------------------------------------------------

TEST_F(MouseView, ZoomDragOfHalfTheViewScalesByTwentySteps) {
  const double scale = g_view.scale;
  Drag(12, kStart, kCentreX, 0);
  // 20 steps of factor 1.1 enlarge about 6.73 times. Right and down multiply, left and up divide,
  // and the pending flag raised tells which of the two happened.
  EXPECT_DOUBLE_EQ(g_view.scale, scale * std::pow(1.1, 20.0));
  EXPECT_EQ(g_view.zoomInPending, 1);
  EXPECT_EQ(g_zoomOutPending, 0);
  EXPECT_EQ(g_fullRepaint, 1);
  EXPECT_EQ(g_redrawOverlays, 1);
  EXPECT_EQ(g_mousePos, (Point{kStart.x + kCentreX, kStart.y}));
  EXPECT_EQ(g_displayStep, 1) << "the lattice follows the new scale";

  ClearFlags();
  Drag(12, {kStart.x + kCentreX, kStart.y}, -kCentreX, 0);
  // Multiplying and then dividing need not restore the last bits of the scale, so the round trip
  // gets a relative tolerance.
  EXPECT_NEAR(g_view.scale, scale, scale * 1e-12) << "left divides";
  EXPECT_EQ(g_zoomOutPending, 1);
  EXPECT_EQ(g_view.zoomInPending, 0);

  ClearFlags();
  Drag(12, kStart, 0, -kCentreY);
  EXPECT_NEAR(g_view.scale, scale / std::pow(1.1, 20.0), scale * 1e-12) << "up divides";
  EXPECT_EQ(g_zoomOutPending, 1);
}

TEST_F(MouseView, WheelZoomsByWholeNotches) {
  const double scale = g_view.scale;
  ZoomViewByWheel(g_mainWindow, 3);
  EXPECT_DOUBLE_EQ(g_view.scale, scale * std::pow(1.1, 3));
  EXPECT_EQ(g_view.zoomInPending, 1);
  EXPECT_EQ(g_zoomOutPending, 0);
  ClearFlags();
  ZoomViewByWheel(g_mainWindow, -3);
  EXPECT_NEAR(g_view.scale, scale, scale * 1e-12);
  EXPECT_EQ(g_zoomOutPending, 1);
  ClearFlags();
  const double before = g_view.scale;
  // Zero is not filtered out: it takes the dividing branch with 1.1 to the power 0, so the scale
  // stays the same but zoom-out and both repaint flags are still raised.
  ZoomViewByWheel(g_mainWindow, 0);
  EXPECT_EQ(g_view.scale, before) << "0 notches divide by 1";
  EXPECT_EQ(g_zoomOutPending, 1);
  EXPECT_EQ(g_view.zoomInPending, 0);
  EXPECT_EQ(g_fullRepaint, 1);
  EXPECT_EQ(g_redrawOverlays, 1);
}

// ---- Pan ------------------------------------------------------------------

TEST_F(MouseView, PanKeepsTheGrabbedPointUnderTheCursor) {
  for (const float b : {0.0f, 45.0f, 80.0f}) {
    for (const float a : {315.0f, 30.0f}) {
      g_angleA = a;
      g_angleB = b;
      UpdateViewRotation();
      const Point from{700, 400};
      double grabbed[3];
      // Takes the point of the view plane under the start pixel before the pan. Projected again
      // afterwards it must land at the cursor, give or take one pixel because screen coordinates
      // are whole numbers.
      ScreenToViewPlane(from.x, from.y, grabbed);
      Drag(13, from, 61, -37);
      EXPECT_EQ(g_panPending, 1);
      const Point now = Project(grabbed[0], grabbed[1], grabbed[2]);
      EXPECT_NEAR(now.x, from.x + 61, 1) << "A " << a << " B " << b;
      EXPECT_NEAR(now.y, from.y - 37, 1) << "A " << a << " B " << b;
      EXPECT_EQ(g_mousePos, (Point{from.x + 61, from.y - 37}));
    }
  }
}

// ---- Light ----------------------------------------------------------------

class MouseViewLight : public MouseView {
 protected:
  // Expects a unit vector and keeps the stored angles consistent with it. acos covers only 0 to
  // 180 degrees, so a negative y is mirrored: (0, -1, 0) gives 90, then 270. A vertical light has
  // no azimuth and gets 0, which avoids 0 / 0.
  static void SetLight(double x, double y, double z) {
    g_lightVector[0] = x;
    g_lightVector[1] = y;
    g_lightVector[2] = z;
    const double p = std::sqrt(x * x + y * y);
    double azimuth = p == 0.0 ? 0.0 : std::acos(x / p) * 180.0 / M_PI;
    if (y < 0.0) azimuth = 360.0 - azimuth;
    g_lightAzimuth = azimuth;
    g_lightPolarAngle = std::asin(p) * 180.0 / M_PI;
  }
  static void DragLight(Point reference, int32_t dx, int32_t dy) {
    g_mousePos = reference;
    MoveCursor(reference.x + dx, reference.y + dy);
    DragLightDirectionByMouse(g_mainWindow);
  }
};

TEST_F(MouseViewLight, HorizontalStepTurnsTheAzimuthAndWraps) {
  const double polar = 30.0;
  SetLight(std::sin(polar * M_PI / 180.0), 0.0, std::cos(polar * M_PI / 180.0));
  // Only the angle is changed, the vector still points to 0. The expected result at 1.5 degrees
  // (359 + 2.5 - 360) thus shows that the vector is rebuilt from the stored angles; turning the
  // old vector would give 2.5.
  g_lightAzimuth = 359.0;
  DragLight(kStart, 9, 0);
  EXPECT_DOUBLE_EQ(g_lightAzimuth, 1.5);
  EXPECT_EQ(g_dragAxis, 1);
  EXPECT_EQ(g_dragStep, 1);
  EXPECT_NEAR(g_lightVector[0], std::cos(1.5 * M_PI / 180.0) * 0.5, 1e-9);
  EXPECT_NEAR(g_lightVector[1], std::sin(1.5 * M_PI / 180.0) * 0.5, 1e-9);
  EXPECT_EQ(g_fullRepaint, 1);
  EXPECT_EQ(g_mousePos, (Point{kStart.x + 9, kStart.y}));
  DragLight(kStart, -18, 0);
  EXPECT_DOUBLE_EQ(g_lightAzimuth, 356.5) << "two steps back across 0";
  DragLight({kStart.x + 30000, kStart.y}, -30000, 0);
  EXPECT_GE(g_lightAzimuth, 0.0);
  EXPECT_LT(g_lightAzimuth, 360.0);
}

TEST_F(MouseViewLight, LightAlongTheTurningAxisCannotTilt) {
  // A = 315 turns the light about the horizontal direction at 45 degrees:
  // a light along it has no component to turn (n0 = 0).
  SetLight(std::sqrt(0.5), std::sqrt(0.5), 0.0);
  DragLight(kStart, 0, -60);
  EXPECT_DOUBLE_EQ(g_lightVector[0], std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(g_lightVector[1], std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(g_lightVector[2], 0.0);
  // Unlike a drag against the 90 degree limit, this one is refused as a whole and keeps its
  // reference.
  EXPECT_EQ(g_mousePos, kStart);
  EXPECT_EQ(g_fullRepaint, 0);
}

TEST_F(MouseViewLight, TiltClampsAtNinetyThenMovesOnlyTheReference) {
  for (const int32_t sign : {-1, 1}) {
    SetLight(0.0, 0.0, 1.0);
    // The elevation adds up over drags, so the second direction must start again from zero.
    g_view.lightDrag = LightDragState{};
    ClearFlags();
    // 3 * 515 pixels are 108 steps or 270 degrees, well past the limit. The elevation stops at 90
    // while g_dragStep keeps the unclamped 108.
    DragLight(kStart, 0, sign * 3 * kCentreY);  // up (sign -1) lifts the elevation
    EXPECT_EQ(g_view.lightDrag.elevation, -sign * 90.0) << sign;
    EXPECT_EQ(g_dragAxis, 2);
    EXPECT_EQ(g_dragStep, -sign * 108);
    // Tilted by 90 degrees about the axis at 45 degrees: horizontal, across it.
    EXPECT_NEAR(g_lightVector[0], sign * std::sqrt(0.5), 1e-9) << sign;
    EXPECT_NEAR(g_lightVector[1], -sign * std::sqrt(0.5), 1e-9) << sign;
    EXPECT_NEAR(g_lightVector[2], 0.0, 1e-9) << sign;
    EXPECT_EQ(g_fullRepaint, 1);

    ClearFlags();
    const double before[3] = {g_lightVector[0], g_lightVector[1], g_lightVector[2]};
    const Point reference{kStart.x, kStart.y + sign * 3 * kCentreY};
    DragLight(reference, 0, sign * 30);
    EXPECT_EQ(g_mousePos, (Point{reference.x, reference.y + sign * 30})) << "the reference moves";
    EXPECT_EQ(g_fullRepaint, 0) << "but the elevation did not change";
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(g_lightVector[k], before[k]) << sign;
  }
}

TEST_F(MouseViewLight, OneTiltStepTurnsTheLightByTwoAndAHalfDegrees) {
  SetLight(0.0, 0.0, 1.0);
  DragLight(kStart, 0, -15);
  EXPECT_EQ(g_view.lightDrag.elevation, 2.5);
  const double e = 2.5 * M_PI / 180.0;
  EXPECT_NEAR(g_lightVector[2], std::cos(e), 1e-9);
  EXPECT_NEAR(g_lightVector[0], -std::sin(e) * std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(g_lightVector[1], std::sin(e) * std::sqrt(0.5), 1e-9);
}

// ---- Previews -------------------------------------------------------------

std::vector<Point> PolylinePoints(const CanvasCall& call) { return call.points; }

TEST_F(MouseView, BoundaryBoxIsTwoRectanglesAndFourEdges) {
  platform::StartRecording(g_backBufferDc, false);
  DrawWorkBoundaryBox(g_backBufferDc);
  const std::vector<CanvasCall> calls = platform::StopRecording(g_backBufferDc);
  ASSERT_EQ(calls.size(), 6u);
  const double xs[4] = {0.0, 20.0, 20.0, 0.0}, ys[4] = {0.0, 0.0, 10.0, 10.0};
  for (int32_t face = 0; face < 2; ++face) {
    const double z = face == 0 ? 0.0 : 10.0;
    std::vector<Point> expected;
    // The index wraps to the first corner for the fifth point, which closes the rectangle.
    for (int32_t i = 0; i < 5; ++i) expected.push_back(Project(xs[i % 4], ys[i % 4], z));
    EXPECT_EQ(calls[face].op, CanvasOp::Polyline);
    EXPECT_EQ(PolylinePoints(calls[face]), expected) << face;
  }
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[2 + i].op, CanvasOp::LineTo);
    EXPECT_EQ(calls[2 + i].points, (std::vector<Point>{Project(xs[i], ys[i], 0.0), Project(xs[i], ys[i], 10.0)}));
  }
  for (const CanvasCall& c : calls) {
    EXPECT_EQ(c.penColor, RED);
    EXPECT_EQ(c.penWidth, 2);
    EXPECT_EQ(c.penStyle, PenStyle::Dot) << "the red wide pen";
  }
}

TEST_F(MouseView, LightDirectionLineFromTheRotationCentre) {
  g_lightVector[0] = 0.6;
  // Half the view height in work units. The line runs along the unit light vector from a third of
  // this length to the full length, leaving a gap at the centre.
  g_lightVector[1] = 0.0;
  g_lightVector[2] = 0.8;
  const double h = 0.5 * (kBottom - kTop) / g_view.scale;
  const auto along = [&](double t) {
    return Project(g_viewCentreX + 0.6 * t, g_viewCentreY, g_viewCentreZ + 0.8 * t);
  };
  for (const int32_t highlight : {1, 0}) {
    platform::StartRecording(g_backBufferDc, false);
    DrawLightDirection(g_backBufferDc, highlight);
    const std::vector<CanvasCall> calls = platform::StopRecording(g_backBufferDc);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, CanvasOp::LineTo);
    EXPECT_EQ(calls[0].points, (std::vector<Point>{along(h / 3.0), along(h)}));
    EXPECT_EQ(calls[0].backgroundMode, platform::BackgroundMode::Transparent);
    EXPECT_EQ(calls[0].penColor, RED);
    EXPECT_EQ(calls[0].penWidth, highlight != 0 ? 2 : 1);
    EXPECT_EQ(calls[0].penStyle, PenStyle::Dot);
  }
  // Setting the mode returns the previous one, so this call reads what DrawLightDirection left
  // behind.
  EXPECT_EQ(platform::SetBackgroundMode(g_backBufferDc, platform::BackgroundMode::Opaque),
            platform::BackgroundMode::Opaque)
      << "the background mode is given back";
}

}  // namespace
