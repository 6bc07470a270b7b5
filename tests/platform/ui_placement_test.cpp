/*
 * Checks that a window's normal rectangle can be read back in any show state and that top-level
 * windows are counted without the one asking. Windows start at 100, 100 to 900, 700, so expected
 * edges come from there or from a later MoveWindow.
 */
#include "ui_fixture.h"

namespace {

using namespace platform;

class PlatformUiPlacement : public uitest::HeadlessUi {};

// The placement written back at exit is the normal rectangle, whatever state
// the window is in when asked.
TEST_F(PlatformUiPlacement, NormalRectangleSurvivesMinimiseAndMaximise) {
  WindowHandle window = MakeWindow();
  WindowPlacement placement;
  ASSERT_TRUE(GetWindowPlacement(window, placement));
  EXPECT_FALSE(placement.minimized);
  EXPECT_FALSE(placement.maximized);
  EXPECT_EQ(placement.normal.left, 100);
  EXPECT_EQ(placement.normal.bottom, 700);

  // Moving while in the normal state replaces the normal rectangle, and maximising afterwards must
  // leave these numbers alone.
  MoveWindow(window, Rect{50, 60, 650, 560}, false);
  ShowWindow(window, ShowCommand::Maximize);
  ASSERT_TRUE(GetWindowPlacement(window, placement));
  EXPECT_TRUE(placement.maximized);
  EXPECT_TRUE(IsMaximized(window));
  EXPECT_EQ(placement.normal.left, 50);
  EXPECT_EQ(placement.normal.top, 60);
  EXPECT_EQ(placement.normal.right, 650);
  EXPECT_EQ(placement.normal.bottom, 560);

  // Restoring first means that the window is minimised from its normal state, not from the
  // maximised one.
  ShowWindow(window, ShowCommand::Restore);
  ShowWindow(window, ShowCommand::Minimize);
  ASSERT_TRUE(GetWindowPlacement(window, placement));
  EXPECT_TRUE(placement.minimized);
  EXPECT_EQ(placement.normal.right, 650);

  DestroyWindow(window);
  EXPECT_FALSE(GetWindowPlacement(window, placement));
}

TEST_F(PlatformUiPlacement, OtherTopLevelWindowsAreCounted) {
  WindowHandle first = MakeWindow();
  EXPECT_EQ(CountOtherTopLevelWindows(first), 0);
  WindowHandle second = MakeWindow();
  EXPECT_EQ(CountOtherTopLevelWindows(first), 1);
  DestroyWindow(second);
  EXPECT_EQ(CountOtherTopLevelWindows(first), 0);
}

}  // namespace
