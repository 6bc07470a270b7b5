/*
 * Drives the main window with scripted mouse, wheel, key and menu command messages and checks the
 * globals the handlers leave behind. A press starts what g_mouseMode selects, moves carry it on,
 * and the release ends it, so a test that leaves out a release carries its state into its next
 * step. Modes are entered through the same command numbers the palette sends. The fixture resets
 * this shared state around the tests, which is why mode 11 with no drag is the starting point
 * here.
 */
#include <gtest/gtest.h>

#include "config/cursors_pens.h"
#include "cutting/run_state.h"
#include "tests/app/mouse_fixture.h"
#include "view/info_panel.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

using MouseModes = MouseTest;

// Checks who gets a press first. The dismissed palette leaves g_paletteOpen at 1, so the next
// press is used up by clearing it and starts no drag; only a press with neither palette nor zoom
// rectangle waiting reaches the view.
TEST_F(MouseModes, PressOrderNoteThenPaletteThenZoomRectangleThenPanelThenView) {
  MakeWork();
  // A press after a palette dismissed without a choice only clears the flag.
  platform::headless::ScriptPopupMenu(0);
  RightClick(Centre());
  EXPECT_EQ(g_paletteOpen, 1);
  Press(Centre());
  EXPECT_EQ(g_paletteOpen, 0);
  EXPECT_EQ(g_viewDragging, 0);
  Up(Centre());
  // The zoom rectangle anchors at the press and ignores a second one.
  g_zoomRectMode = 1;
  Press({400, 300});
  EXPECT_EQ(g_zoomRectAnchored, 1);
  // There is no release in between, so this press arrives with the anchor already set; had it been
  // taken, the anchor would read 500, 350.
  Press({500, 350});
  EXPECT_EQ(g_zoomRectAnchor.x, 400);
  EXPECT_EQ(g_zoomRectAnchor.y, 300);
  // Both flags are cleared by hand because no release ended the zoom rectangle. Left set, they
  // would take the edge presses below and the drag checks would say nothing about the edges.
  g_zoomRectMode = g_zoomRectAnchored = 0;
  // On the view edges (x 140, y 15) nothing drags; inside it the rotate drag starts.
  for (platform::Point edge : {platform::Point{140, 300}, platform::Point{400, 15}}) {
    Press(edge);
    EXPECT_EQ(g_viewDragging, 0) << edge.x << "," << edge.y;
    Up(edge);
  }
  Press(Centre());
  EXPECT_EQ(g_viewDragging, 1);
  Up(Centre());
  EXPECT_EQ(g_viewDragging, 0);
  EXPECT_EQ(g_mouseMode, 11);
}

TEST_F(MouseModes, WithoutAWorkAPressInTheViewStopsTheSpinAndDoesNothing) {
  g_viewSpinning = 1;
  Press(Centre());
  EXPECT_EQ(g_viewSpinning, 0u);
  EXPECT_EQ(g_viewDragging, 0);
}

// With g_moveSwitch 0 a complete right click flips the mode, 11 to 13 and back. The third click
// leaves 13 on purpose, so that the final 11 can come only from the left release.
TEST_F(MouseModes, RightClickDuringADragTogglesRotateAndPanUnderRbuttonclick) {
  MakeWork();
  g_moveSwitch = 0;
  Press(Centre());
  RightClick(Centre());
  EXPECT_EQ(g_mouseMode, 13);
  RightClick(Centre());
  EXPECT_EQ(g_mouseMode, 11);
  RightClick(Centre());
  EXPECT_EQ(g_mouseMode, 13);
  Up(Centre());
  EXPECT_EQ(g_mouseMode, 11);
}

// With g_moveSwitch 1 the mode follows the state of the right button: 13 from its press, through
// moves, until its release. The left flag stays in the messages because the drag goes on
// underneath.
TEST_F(MouseModes, PanningLastsWhileTheRightButtonIsHeldUnderRbuttondown) {
  MakeWork();
  g_moveSwitch = 1;
  Press(Centre());
  Send(platform::MsgRButtonDown, Centre(), platform::MouseLeft | platform::MouseRight);
  EXPECT_EQ(g_mouseMode, 13);
  MoveTo({Centre().x + 20, Centre().y});
  EXPECT_EQ(g_mouseMode, 13);
  Send(platform::MsgRButtonUp, Centre(), platform::MouseLeft);
  EXPECT_EQ(g_mouseMode, 11);
  Up(Centre());
}

// The key goes down before the press, which is where mode 12 is chosen, and comes up after the
// release. The mode is back at 11 once both are up.
TEST_F(MouseModes, CtrlAtThePressZooms) {
  MakeWork();
  Hold(platform::KeyControl);
  ASSERT_EQ(g_ctrlHeld, 1);
  Press(Centre());
  EXPECT_EQ(g_mouseMode, 12);
  Up(Centre());
  Release(platform::KeyControl);
  EXPECT_EQ(g_mouseMode, 11);
}

// Command 248 sets g_watchCellExactZ to 1 although the fixture cleared it. During the pick each
// right click flips that flag, the first also moves g_watchCellHeld from 1 to 2, and neither
// changes the mode or opens the palette.
TEST_F(MouseModes, RightClickDuringAWatchPickSwitchesTheHeightConditionOnly) {
  MakeWork();
  platform::SendMessage(g_mainWindow, platform::MsgCommand, 248, 0);
  ASSERT_EQ(g_mouseMode, 8);
  ASSERT_EQ(g_watchCellExactZ, 1);
  Press(Centre());
  EXPECT_EQ(g_watchCellHeld, 1);
  RightClick(Centre());
  EXPECT_EQ(g_watchCellHeld, 2);
  EXPECT_EQ(g_watchCellExactZ, 0);
  RightClick(Centre());
  EXPECT_EQ(g_watchCellExactZ, 1);
  EXPECT_EQ(g_mouseMode, 8);
  EXPECT_EQ(g_paletteOpen, 0);
  Up(Centre());
  EXPECT_EQ(g_watchCellHeld, 0);
}

TEST_F(MouseModes, PaletteCommandsSetModeAndCursor) {
  const struct {
    uint32_t command;
    int32_t mode;
    const int* cursor;
  } cases[] = {{257, 11, &g_cursor247}, {250, 1, &g_cursor248}, {248, 8, &g_cursor240}, {251, 2, &g_cursor249},
               {252, 3, &g_cursor241},  {261, 14, &g_cursor257}, {254, 5, &g_cursor240}, {249, 9, &g_cursor240},
               {255, 6, &g_cursor240},  {256, 7, &g_cursor240},  {253, 4, &g_cursor246}};
  for (const auto& c : cases) {
    // Set again for each command, since the command before it has cleared the flag; otherwise the
    // last check would pass without the command doing anything.
    g_paletteOpen = 1;
    platform::SendMessage(g_mainWindow, platform::MsgCommand, c.command, 0);
    EXPECT_EQ(g_mouseMode, c.mode) << c.command;
    EXPECT_EQ(platform::CurrentCursor(), *c.cursor) << c.command;
    EXPECT_EQ(g_paletteOpen, 0);
  }
}

TEST_F(MouseModes, PaletteHoldsElevenBitmapsInTwoColumns) {
  ASSERT_NE(g_mousePalette, 0u);
  std::vector<int> bitmaps;
  int breakAt = -1;
  for (int i = 0; i < platform::MenuItemCount(g_mousePalette); ++i) {
    platform::MenuItem item;
    ASSERT_TRUE(platform::GetMenuItem(g_mousePalette, platform::ByPosition(i), &item));
    // Taken before the item's own bitmap is added, so the value is the number of bitmaps ahead of
    // the break: 5 in the first column, which leaves 6 of the 11 for the second.
    if (item.flags & platform::MenuColumnBreak) breakAt = static_cast<int>(bitmaps.size());
    if (item.bitmap != 0) bitmaps.push_back(item.bitmap);
  }
  EXPECT_EQ(bitmaps, (std::vector<int>{228, 154, 264, 155, 150, 260, 149, 270, 151, 152, 153}));
  EXPECT_EQ(breakAt, 5);
}

// The scripted menu answers with command 250, so one right click runs both steps: opening drops
// the three picked points and the held flags, and the choice then sets mode 1 and closes the
// palette.
TEST_F(MouseModes, OpeningThePaletteEmptiesThePickedListAndClearsTheHeldFlags) {
  MakeWork();
  g_pickedPointCount = 3;
  g_weldingHeld = g_paperHeld = 1;
  platform::headless::ScriptPopupMenu(250);
  RightClick(Centre());
  EXPECT_EQ(g_pickedPointCount, 0);
  EXPECT_EQ(g_weldingHeld + g_paperHeld, 0);
  EXPECT_EQ(g_mouseMode, 1);
  EXPECT_EQ(g_paletteOpen, 0);
}

// Whole notches are delta / 120 cut toward zero, so 250 gives 2, but a smaller nonzero delta still
// counts as one: 60 gives 1 and -60 gives -1. Reversal flips the sign and leaves 0 alone.
TEST_F(MouseModes, WheelNotches) {
  const struct {
    int32_t delta, notches;
  } cases[] = {{60, 1}, {-60, -1}, {120, 1}, {240, 2}, {360, 3}, {-360, -3}, {0, 0}, {-120, -1}, {250, 2}};
  for (const auto& c : cases) EXPECT_EQ(WheelNotches(c.delta), c.notches) << c.delta;
  g_wheelZoomReverse = 1;
  EXPECT_EQ(WheelNotches(240), -2);
  EXPECT_EQ(WheelNotches(0), 0);
}

TEST_F(MouseModes, AZeroDeltaWheelEventLeavesTheScale) {
  MakeWork();
  const double scale = g_view.scale;
  platform::headless::Wheel(g_mainWindow, 0, Centre());
  platform::headless::RunUntilIdle();
  EXPECT_EQ(g_view.scale, scale);
  EXPECT_EQ(g_wheelZoomPending, 0);
  platform::headless::Wheel(g_mainWindow, 120, Centre());
  platform::headless::RunUntilIdle();
  EXPECT_GT(g_view.scale, scale);
  EXPECT_EQ(g_wheelZoomPending, 1);
}

// The first rectangle is 4 wide and 40 high, so one short side is enough to refuse it. The second
// try has no new press: it measures 100 by 50 from the anchor kept at 400, 300.
TEST_F(MouseModes, ZoomRectangleBelowFivePixelsKeepsTheAnchorUntilTheNextRelease) {
  MakeWork();
  Key('Z');
  ASSERT_EQ(g_zoomRectMode, 1);
  const double scale = g_view.scale;
  Press({400, 300});
  MoveTo({404, 340});
  Up({404, 340});
  EXPECT_EQ(g_zoomRectMode, 1);
  EXPECT_EQ(g_zoomRectAnchored, 1);
  EXPECT_EQ(g_view.scale, scale);
  MoveTo({500, 350});
  Up({500, 350});
  EXPECT_EQ(g_zoomRectMode, 0);
  EXPECT_GT(g_view.scale, scale);
}

TEST_F(MouseModes, ZoomRectangleScalesByTheTighterSideAndCentresOnTheCellUnderItsMiddle) {
  MakeWork();
  g_viewWidth = 600;
  g_viewHeight = 400;
  Key('Z');
  const platform::Point a{Centre().x - 50, Centre().y - 25}, b{Centre().x + 50, Centre().y + 25};
  int32_t ix = -1, iy = 0;
  // The cell is looked up before the zoom, because afterwards the same pixel lies over another
  // part of the work. The new centre is that cell's index times the pitch, not the exact point
  // under the pixel.
  ScreenPointToCell(Centre().x, Centre().y, &ix, &iy);
  ASSERT_GE(ix, 0);
  const double scale = g_view.scale;
  Press(a);
  MoveTo(b);
  Up(b);
  // 600 div 100 = 6 < 400 div 50 = 8: the scale grows by 600 / 100.
  EXPECT_DOUBLE_EQ(g_view.scale, scale * 6.0);
  EXPECT_DOUBLE_EQ(g_viewCentreX, ix * g_workPitch);
  EXPECT_DOUBLE_EQ(g_viewCentreY, iy * g_workPitch);
}

TEST_F(MouseModes, ZoomBandErasesThePreviousBandsStripFromTheBackBuffer) {
  MakeWork();
  const auto pixel = [](platform::Point p, const platform::DeviceContext* from) {
    platform::DeviceContext* dc = from == nullptr ? platform::GetWindowDC(g_mainWindow) : nullptr;
    const platform::Color c = platform::GetPixel(from != nullptr ? from : dc, p.x, p.y);
    if (dc != nullptr) platform::ReleaseWindowDC(g_mainWindow, dc);
    return c;
  };
  // No tool drawn over the band, wherever an earlier test left it.
  g_toolDisplay = 0;
  Key('Z');
  Press({400, 300});
  MoveTo({460, 340});
  // Both points lie on the first band, from 400, 300 to 460, 340, and outside the second, which
  // ends at 420, 320. They must therefore show the back buffer again, while 410, 320 lies on the
  // new bottom edge.
  const platform::Point top{440, 300}, right{460, 320};
  EXPECT_EQ(pixel(top, nullptr), platform::Rgb(255, 0, 0));
  MoveTo({420, 320});
  for (platform::Point p : {top, right})
    EXPECT_EQ(pixel(p, nullptr), pixel(p, g_backBufferDc)) << p.x << "," << p.y;
  EXPECT_EQ(pixel({410, 320}, nullptr), platform::Rgb(255, 0, 0));
}

// The press adds the first point and the three moves one each, which makes 4. The last link stays
// 1 while the button is held and the release turns it to 0, ending the stroke.
TEST_F(MouseModes, WeldingPressThreeMovesAndReleaseGiveFourStrokesEndedByPenUp) {
  MakeWork();
  g_soundOn = 1;
  platform::SendMessage(g_mainWindow, platform::MsgCommand, 251, 0);
  const platform::Point c = Centre();
  Press(c);
  for (int i = 1; i <= 3; ++i) MoveTo({c.x + 8 * i, c.y});
  EXPECT_EQ(g_pickedPointCount, 4);
  EXPECT_EQ(g_pickedPointLinks[3], 1);
  Up({c.x + 24, c.y});
  EXPECT_EQ(g_pickedPointLinks[3], 0);
  EXPECT_EQ(g_weldingHeld, 0);
  EXPECT_EQ(g_grinderLevel, GRINDER_LEVEL_UNSET);
  // ResetMouse does not touch the sound switch, so the test puts it back itself.
  g_soundOn = 0;
}

// Unlike welding, the press here only sets g_paperHeld and leaves the list empty; the first move
// adds the points.
TEST_F(MouseModes, PaperStrokesStartWithTheFirstMove) {
  MakeWork();
  platform::SendMessage(g_mainWindow, platform::MsgCommand, 253, 0);
  Press(Centre());
  EXPECT_EQ(g_pickedPointCount, 0);
  EXPECT_EQ(g_paperHeld, 1);
  MoveTo({Centre().x + 10, Centre().y});
  EXPECT_GE(g_pickedPointCount, 1);
  Up({Centre().x + 10, Centre().y});
}

TEST_F(MouseModes, TheSpatulaPressScrapesNothingAndItsFirstMoveDoes) {
  MakeWork();
  // Bit 0 is set in every cell first, so that a scrape anywhere shows up as a lower count. The
  // press must leave the count at the full number of cells, and the move must lower it.
  for (uint64_t i = 0; i < g_workCellCount; ++i) g_workAttributes[i] |= 1u;
  const auto penki = [] {
    uint64_t n = 0;
    for (uint64_t i = 0; i < g_workCellCount; ++i) n += g_workAttributes[i] & 1u;
    return n;
  };
  platform::SendMessage(g_mainWindow, platform::MsgCommand, 256, 0);
  Press(Centre());
  EXPECT_EQ(penki(), g_workCellCount);
  MoveTo({Centre().x + 20, Centre().y});
  EXPECT_LT(penki(), g_workCellCount);
  Up({Centre().x + 20, Centre().y});
}

}  // namespace
