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
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "platform/window.h"

namespace screens {

inline bool InstallQt() {
  static int argc = 1;
  static char program[] = "vornak";
  static char* argv[] = {program, nullptr};
  return platform::qt::Install(argc, argv);
}

// A fresh folder under /tmp (its name begins with prefix) holding the
// bundled settings and tables and the sample block and pocket program.
inline std::string MakeSampleFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  const std::string folder = mkdtemp(pattern.data());
  for (const char* name : {"vornak.ini", "vornak.mes", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"})
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, folder + "/" + name);
  for (const char* name : {"block.dmf", "pocket.nc"})
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/samples/" + name, folder + "/" + name);
  return folder;
}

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

// Closes the main window as the user would, runs the loop to its end, and
// shuts the program and the Qt layer down.
inline void CloseProgram() {
  platform::PostMessage(g_mainWindow, platform::MsgClose, 0, 0);
  EXPECT_EQ(RunProgramLoop(), 0);
  ShutDownProgram();
  platform::qt::Uninstall();
}

}  // namespace screens
