// Captures of the mouse over the machined sample work, for looking at by eye:
// the mode palette open in its two columns, a zoom rectangle being drawn, a
// rotation drag with the boundary box as its preview, the NC strip after an
// NC search and the control point after clicks on X+. Runs only when
// VORNAK_SCREENS names the folder for the pictures (tests/screens/capture.sh
// runs it under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/run_state.h"
#include "app/startup.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "tests/screens/qt/screens_support.h"
#include "view/info_panel.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

using screens::Capture;
using screens::CloseProgram;
using screens::InstallQt;
using screens::PressKey;
using screens::Serve;

QWidget* Client() { return platform::qt::FindNative(g_mainWindow)->client; }

void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, platform::Point p) {
  platform::SetCursorPosition(platform::ClientToScreen(g_mainWindow, p));
  const QPointF at(p.x, p.y);
  QMouseEvent event(type, at, Client()->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(Client(), &event);
  Serve();
}

TEST(Screens, MousePaletteZoomRectangleBoxDragNcSearchAndControlPoint) {
  const char* out = std::getenv("VORNAK_SCREENS");
  if (out == nullptr || out[0] == '\0') GTEST_SKIP() << "VORNAK_SCREENS names no folder";
  const std::string shots = out;
  std::filesystem::create_directories(shots);
  const std::string folder = screens::MakeSampleFolder("vornak-mouse-screens");
  const std::string saved = platform::CurrentFolder();
  platform::SetCurrentFolder(folder);
  platform::SetProgramStartRecorder([](const platform::ProgramStart&) {});
  std::vector<std::string> words = {"vornak", "-D", "block.dmf", "pocket.nc"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  ASSERT_EQ(StartProgram(static_cast<int>(argv.size()), argv.data(), InstallQt), StartResult::Started);
  QWidget* top = platform::qt::FindNative(g_mainWindow)->top;
  platform::MoveWindow(g_mainWindow, {40, 40, 1240, 900}, true);
  for (int i = 0; i < 300 && g_ncSelected < 1; ++i) {
    Serve();
    QThread::msleep(10);
  }
  ASSERT_GT(g_workState, 0u);
  PressKey(Qt::Key_F5, {});
  platform::qt::ServeUntil([] { return g_runMode == 0; });
  Serve();
  const platform::Point c{(g_viewRect.left + g_viewRect.right) / 2, (g_viewRect.top + g_viewRect.bottom) / 2};

  // The palette: captured from inside its own loop, then closed without a choice.
  QTimer::singleShot(300, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      Capture(popup, shots + "/mouse-palette.png");
      popup->close();
    }
  });
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, c);
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, c);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, c);  // only dismisses
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, c);

  // Z, then a band dragged over the work.
  PressKey(Qt::Key_Z, "z");
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {c.x - 150, c.y - 100});
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {c.x + 120, c.y + 80});
  Capture(top, shots + "/mouse-zoom-rectangle.png");
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {c.x + 120, c.y + 80});

  // A rotation drag with the boundary box as its preview, before the release.
  g_showBoundaryBox = 1;
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, c);
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {c.x + 90, c.y + 30});
  Capture(top, shots + "/mouse-rotate-box-preview.png");
  QThread::msleep(200);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {c.x + 90, c.y + 30});
  g_showBoundaryBox = 0;

  // The NC search on the machined work.
  platform::SendMessage(g_mainWindow, platform::MsgCommand, 254, 0);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, c);
  Capture(top, shots + "/mouse-nc-search.png");
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, c);

  // Five clicks on X+.
  const platform::Rect& plus = g_controlPointPlusButtons[0];
  const platform::Point xPlus{(plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2};
  for (int i = 0; i < 5; ++i) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, xPlus);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, xPlus);
  }
  Capture(top, shots + "/mouse-control-point.png");

  CloseProgram();
  // The next program start of this process waits for its own selection.
  g_ncSelected = 0;
  g_workState = 0;
  platform::SetProgramStartRecorder({});
  platform::SetCurrentFolder(saved);
  std::filesystem::remove_all(folder);
}

}  // namespace
