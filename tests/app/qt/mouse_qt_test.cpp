// Mouse events of the Qt backend (offscreen) reach the main window's mouse
// handling: presses, moves with a button held, releases, right clicks and
// wheel events, a wheel event without a vertical delta included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "app/mouse_state.h"
#include "app/panel_clicks.h"
#include "app/startup.h"
#include "app/view_timers.h"
#include "config/run_state.h"
#include "platform/files.h"
#include "platform/qt/qt_backend.h"
#include "tests/app/qt/qt_program_support.h"
#include "platform/qt/qt_internal.h"
#include "tests/view/synthetic_work.h"
#include "view/info_panel.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

using qt_program::CloseProgram;
using qt_program::InstallQt;

// The tests send synthetic Qt mouse events to the client widget of a started program, then read
// the globals its handlers change.
class MouseQt : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qt_program::MakeTableFolder("vornak-qt-mouse");
    saved_ = platform::CurrentFolder();
    platform::SetCurrentFolder(folder_);
    ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
    client_ = platform::qt::FindNative(g_mainWindow)->client;
    Dispatch();
  }
  void TearDown() override {
    // These globals outlive the program, so a button still held or a wheel zoom still pending must
    // not reach the next test. The grid built by the wheel test is released here too.
    ResetMouseHandlingState();
    ResetViewTimerState();
    FreeWorkGrid();
    CloseProgram();
    platform::SetCurrentFolder(saved_);
    std::filesystem::remove_all(folder_);
  }
  // Qt's own events go first, since they may queue messages for the layer; the loop then runs
  // until the queue is empty, including what the handlers post meanwhile.
  static void Dispatch() {
    QApplication::processEvents();
    platform::MessageRecord m;
    while (platform::PeekMessage(&m, true)) platform::DispatchMessage(m);
  }
  // The cursor moves to the client point, then the event arrives there.
  void Button(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, platform::Point p) {
    // Code that asks for the cursor position instead of reading the message must find the same
    // point, so the cursor is moved before the event is sent.
    platform::SetCursorPosition(platform::ClientToScreen(g_mainWindow, p));
    const QPointF at(p.x, p.y);
    // As Qt defines it, held is the state after the event: a left press passes LeftButton, its
    // release NoButton. A move has no button of its own, only held ones.
    QMouseEvent event(type, at, client_->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(client_, &event);
    Dispatch();
  }
  void Wheel(QPoint angle, platform::Point p) {
    const QPointF at(p.x, p.y);
    // The empty QPoint is the pixel delta, so only the angle delta can have an effect. Qt counts
    // it in eighths of a degree: 120 is 15 degrees, one notch of a common wheel.
    QWheelEvent event(at, client_->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(client_, &event);
    Dispatch();
  }
  std::string folder_, saved_;
  QWidget* client_ = nullptr;
};

TEST_F(MouseQt, PressMoveReleaseAndTheRightButtonReachTheHandlers) {
  const platform::Rect& plus = g_controlPointPlusButtons[0];
  // The middle of the button, so that the one-pixel move further down does not start from its
  // edge.
  const platform::Point xPlus{(plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2};
  const double x = g_toolPosition[0];
  Button(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, xPlus);
  // The tool moves on the press itself, before any release, and g_repeatButton stays set until the
  // button goes up.
  EXPECT_GT(g_toolPosition[0], x);
  EXPECT_EQ(g_repeatButton, 2);
  // Cleared after the press, so that the 30 found below can only come from the move.
  g_userActiveTicks = 0;
  Button(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {xPlus.x + 1, xPlus.y});
  EXPECT_EQ(g_userActiveTicks, 30);
  Button(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, xPlus);
  EXPECT_EQ(g_repeatButton, 0);
  EXPECT_EQ(g_repeatTimerOn, 0);
  // The right press over the panel sets the held flag and opens nothing; its release clears it.
  Button(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {60, 400});
  EXPECT_EQ(g_rightHeld, 1);
  EXPECT_EQ(g_paletteOpen, 0);
  Button(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {60, 400});
  EXPECT_EQ(g_rightHeld, 0);
}

TEST_F(MouseQt, AVerticalWheelZoomsAndAHorizontalOneDoesNothing) {
  // The view needs a work to fit and scale; the callback gives the height of each cell of the 100
  // by 80 grid.
  ASSERT_TRUE(MakeSyntheticWork(100, 80, 1.0, [](int32_t ix, int32_t iy) { return SyntheticHeight(ix, iy, 100, 80); }));
  CentreAndFitWork();
  const platform::Point centre{(g_viewRect.left + g_viewRect.right) / 2, (g_viewRect.top + g_viewRect.bottom) / 2};
  // Read after the fit, which sets the scale itself.
  const double scale = g_view.scale;
  // The horizontal event goes first, while no zoom is pending; after the vertical one, the check
  // for 0 would prove nothing.
  Wheel(QPoint(120, 0), centre);
  // Exact equality is meant: the scale must not be touched at all, not merely stay close.
  EXPECT_EQ(g_view.scale, scale);
  EXPECT_EQ(g_wheelZoomPending, 0);
  Wheel(QPoint(0, 120), centre);
  EXPECT_GT(g_view.scale, scale);
  EXPECT_EQ(g_wheelZoomPending, 1);
}

}  // namespace
