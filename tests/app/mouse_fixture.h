// A started program with a shaped work in its view and a mouse to play the
// user with: presses, moves and releases at client points, the wheel, and
// the messages the handlers posted.
#pragma once

#include <vector>

#include "app/mouse_handlers.h"
#include "app/mouse_state.h"
#include "app/panel_clicks.h"
#include "app/view_timers.h"
#include "tests/app/keyboard_fixture.h"
#include "view/mouse_view.h"
#include "view/picking.h"
#include "work/picked_points.h"

class MouseTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    ResetMouse();
  }
  void TearDown() override {
    for (uint32_t button : {platform::MsgLButtonUp, platform::MsgRButtonUp})
      platform::headless::Mouse(g_mainWindow, button, Centre());
    platform::headless::RunUntilIdle();
    ResetMouse();
    KeyboardTest::TearDown();
  }
  static void ResetMouse() {
    ResetMouseHandlingState();
    ResetViewTimerState();
    ResetRepeatButton();
    ResetMouseViewState();
    ResetPickingState();
    ResetStrokeState();
    g_repeatTimerOn = 0;
    g_mouseMode = 11;
    g_moveSwitch = 0;
    g_wheelZoomReverse = 0;
    g_showBoundaryBox = 0;
    g_viewSpinning = 0;
    g_watchCellExactZ = 0;
  }
  static platform::Point Centre() {
    return {(g_viewRect.left + g_viewRect.right) / 2, (g_viewRect.top + g_viewRect.bottom) / 2};
  }
  static void Send(uint32_t message, platform::Point p, uint32_t flags = 0) {
    platform::headless::Mouse(g_mainWindow, message, p, flags);
    platform::headless::RunUntilIdle();
  }
  static void Press(platform::Point p) { Send(platform::MsgLButtonDown, p, platform::MouseLeft); }
  static void MoveTo(platform::Point p) { Send(platform::MsgMouseMove, p, platform::MouseLeft); }
  static void Up(platform::Point p) { Send(platform::MsgLButtonUp, p); }
  static void RightClick(platform::Point p) {
    Send(platform::MsgRButtonDown, p, platform::MouseRight);
    Send(platform::MsgRButtonUp, p);
  }
  // The commands the handlers posted, taken off the queue unserved.
  static std::vector<uint32_t> PostedCommands() {
    std::vector<uint32_t> ids;
    platform::MessageRecord record;
    while (platform::PeekMessage(&record, false) && record.message == platform::MsgCommand) {
      platform::PeekMessage(&record, true);
      ids.push_back(platform::LowWord(record.wparam));
    }
    return ids;
  }
  // The press served alone, so that what it posts stays in the queue.
  static void PressUnserved(platform::Point p) {
    platform::headless::Mouse(g_mainWindow, platform::MsgLButtonDown, p, platform::MouseLeft);
    platform::MessageRecord record;
    ASSERT_TRUE(platform::PeekMessage(&record, true));
    platform::DispatchMessage(record);
  }
};
