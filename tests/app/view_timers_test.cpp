/*
 * Drives the main window's drags, timers and wheel on a simulated clock and checks the angles,
 * flags and renders they leave behind. A drag is a press, one move and a release, and the time
 * between the last move and the release decides whether the view goes on spinning. The tests share
 * the program's global view state, so each one builds its own work and sets the angle, axis or
 * flag it depends on. The spin tests either let the clock fire the timer or call its handler
 * directly to count single ticks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/cursors_pens.h"
#include "platform/clock.h"
#include "tests/app/mouse_fixture.h"
#include "view/work_painter.h"

namespace {

class ViewTimers : public MouseTest {
 protected:
  // A rotation drag of one quick move, released `afterMs` after that move;
  // true when the view spins.
  static bool QuickDrag(uint32_t afterMs) {
    const platform::Point c = Centre();
    Press(c);
    MoveTo({c.x + 60, c.y});
    platform::headless::JumpClock(afterMs);
    Up({c.x + 60, c.y});
    return g_viewSpinning != 0;
  }
  static bool SpinsAfterRelease(uint32_t afterMs) {
    const bool spinning = QuickDrag(afterMs);
    // Ends the spin after its flag was read, so that the next drag starts from a view at rest.
    StopViewSpin(g_mainWindow, TIMER_VIEW_SPIN);
    return spinning;
  }
};

TEST_F(ViewTimers, AQuickReleaseSpinsAndASlowOneOrAZoomDragDoesNot) {
  MakeWork();
  // The limit lies between these two: 74 ms after the last move still spins, 75 ms does not.
  EXPECT_TRUE(SpinsAfterRelease(74));
  EXPECT_FALSE(SpinsAfterRelease(75));
  Hold(platform::KeyControl);
  EXPECT_FALSE(SpinsAfterRelease(0));
  Release(platform::KeyControl);
}

TEST_F(ViewTimers, TheSpinTurnsTheViewOnEveryTickUntilAMenuOpens) {
  MakeWork();
  ASSERT_TRUE(QuickDrag(0));
  Send(platform::MsgMouseMove, Centre());
  EXPECT_EQ(platform::CurrentCursor(), g_cursor238) << "the class cursor while it spins";
  const float before = g_angleA;
  // Clears the record, so that Rendered() below can only be answered by a render from the spin's
  // own ticks.
  ForgetLastRender();
  platform::headless::AdvanceClock(30);
  EXPECT_NE(g_angleA, before);
  EXPECT_TRUE(Rendered());
  platform::headless::ChooseMenuItem(g_mainWindow, 0);
  EXPECT_EQ(g_viewSpinning, 0u);
  const float stopped = g_angleA;
  platform::headless::AdvanceClock(50);
  EXPECT_EQ(g_angleA, stopped);
}

TEST_F(ViewTimers, AQuickLightDragSpinsTheLightUntilAPressInTheView) {
  MakeWork();
  platform::SendMessage(g_mainWindow, platform::MsgCommand, 261, 0);
  ASSERT_TRUE(QuickDrag(0));
  EXPECT_EQ(g_mouseMode, 14);
  const double azimuth = g_lightAzimuth;
  platform::headless::AdvanceClock(100);
  EXPECT_NE(g_lightAzimuth, azimuth);
  Press(Centre());
  EXPECT_EQ(g_viewSpinning, 0u);
  const double stopped = g_lightAzimuth;
  Up(Centre());
  platform::headless::AdvanceClock(50);
  EXPECT_EQ(g_lightAzimuth, stopped) << "the light's spin timer is gone";
}

TEST_F(ViewTimers, TheElevationSwingsBetweenTheTopAndTheSideView) {
  MakeWork();
  // Each tick is 2.5 degrees: 87.5 rises to 90, turns round, and reaches 0 at index 36 (90 - 36 x
  // 2.5) before it climbs again.
  g_angleB = 87.5f;
  g_dragAxis = 2;
  g_dragStep = 1;
  std::vector<float> seen;
  for (int i = 0; i < 40; ++i) {
    OnViewSpinTimer(g_mainWindow);
    seen.push_back(g_angleB);
  }
  EXPECT_EQ(seen[0], 90.0f);
  EXPECT_EQ(seen[1], 87.5f);
  EXPECT_EQ(seen[2], 85.0f);
  EXPECT_EQ(seen[36], 0.0f);
  EXPECT_EQ(seen[37], 2.5f);
}

TEST_F(ViewTimers, TheAzimuthWrapsBelowZero) {
  MakeWork();
  g_angleA = 1.0f;
  UpdateViewRotation();
  g_dragAxis = 1;
  // Two steps back are 5 degrees, so 1 becomes -4 and wraps to 356; one step up from 359 gives
  // 361.5, which wraps to 1.5.
  g_dragStep = -2;
  OnViewSpinTimer(g_mainWindow);
  EXPECT_EQ(g_angleA, 356.0f);
  EXPECT_EQ(SpinAzimuth(359.0, 1), 1.5f);
}

TEST_F(ViewTimers, WithTheBoxFiveWheelStepsRenderOnceHalfASecondAfterTheLast) {
  MakeWork();
  g_showBoundaryBox = 1;
  ForgetLastRender();
  for (int i = 0; i < 5; ++i) {
    // The last step comes 600 ms after the first with nothing rendered yet, so each new step must
    // start the wait again.
    if (i > 0) platform::headless::AdvanceClock(150);
    platform::headless::Wheel(g_mainWindow, 120, Centre());
    platform::headless::RunUntilIdle();
  }
  EXPECT_FALSE(Rendered());
  platform::headless::AdvanceClock(500);
  EXPECT_FALSE(Rendered());
  platform::headless::AdvanceClock(100);
  EXPECT_TRUE(Rendered());
  EXPECT_EQ(g_wheelZoomPending, 0);
  EXPECT_EQ(g_wheelTimer, 0u);
}

TEST_F(ViewTimers, WithoutTheBoxATurningWheelRendersAboutEveryThreeHundredMs) {
  MakeWork();
  std::vector<uint32_t> renders;
  const uint32_t start = platform::headless::Now();
  for (int i = 0; i < 40; ++i) {
    ForgetLastRender();
    platform::headless::Wheel(g_mainWindow, 120, Centre());
    platform::headless::RunUntilIdle();
    platform::headless::AdvanceClock(25);
    if (Rendered()) renders.push_back(platform::headless::Now() - start);
  }
  ASSERT_GE(renders.size(), 2u);
  for (size_t i = 1; i < renders.size(); ++i) {
    // Times are taken once per 25 ms pass, so a period of 300 ms may be seen one pass early or
    // late.
    EXPECT_GE(renders[i] - renders[i - 1], 275u);
    EXPECT_LE(renders[i] - renders[i - 1], 325u);
  }
}

}  // namespace
