// What the screen captures share: the Qt backend as the start-up's backend
// choice, serving the layer and Qt until nothing is ready, a widget's
// picture, a key pressed on the main window's client, and the program's end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "app/startup.h"
#include "tests/app/qt/qt_program_support.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "platform/window.h"

namespace screens {

using qt_program::CloseProgram;
using qt_program::InstallQt;

// A fresh folder under /tmp (its name begins with prefix) holding the
// bundled settings and tables and the sample block and pocket program.
inline std::string MakeSampleFolder(const std::string& prefix) { return qt_program::MakeTableFolder(prefix, true); }

inline void Serve() {
  platform::qt::ServeUntil([] {
    platform::MessageRecord m;
    return !platform::PeekMessage(&m, false);
  });
  QCoreApplication::processEvents();
}

inline void Capture(QWidget* widget, const std::string& path) {
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->grab().toImage().save(QString::fromStdString(path))) << path;
}

inline void PressKey(int key, const QString& text) {
  QWidget* client = platform::qt::FindNative(g_mainWindow)->client;
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(client, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(client, &up);
  Serve();
}

}  // namespace screens
