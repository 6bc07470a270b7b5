// The Qt backend installed for each test (offscreen platform), and helpers
// to act on its widgets while the layer's loops run.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "platform/qt/qt_backend.h"
#include "platform/window.h"

namespace qtuitest {

class QtUi : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(platform::qt::Install(argc, argv));
  }
  void TearDown() override { platform::qt::Uninstall(); }

  // Runs `action` from Qt's loop after `ms`, while a layer loop waits.
  static void Later(int ms, std::function<void()> action) { QTimer::singleShot(ms, qApp, std::move(action)); }

  // Runs `action` once the window `window()` names is shown, polling every
  // 20 ms for up to 5 s: a loaded machine can take long to build a dialog.
  static void WhenShown(std::function<platform::WindowHandle()> window, std::function<void()> action,
                        int triesLeft = 250) {
    QWidget* widget = platform::qt::WindowWidget(window());
    if ((widget != nullptr && widget->isVisible()) || triesLeft <= 0) {
      action();
      return;
    }
    Later(20, [=] { WhenShown(window, action, triesLeft - 1); });
  }

  // Serves the layer until nothing is ready, letting Qt deliver its events.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      platform::MessageRecord m;
      while (platform::PeekMessage(&m, true)) platform::DispatchMessage(m);
    }
  }

  // A shown frame window "main" with the procedure, served until settled.
  static platform::WindowHandle ShowMainWindow(platform::WindowProc proc = platform::DefaultWindowProc,
                                               bool acceptsDroppedFiles = false) {
    platform::FrameWindowOptions options;
    options.title = "main";
    options.acceptsDroppedFiles = acceptsDroppedFiles;
    const platform::WindowHandle window = platform::CreateFrameWindow(options, proc);
    platform::ShowWindow(window, platform::ShowCommand::Normal);
    Settle();
    return window;
  }

  // The visible top-level widget of a type (nullptr when none).
  template <typename T>
  static T* Visible() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    }
    return nullptr;
  }
};

}  // namespace qtuitest
