// Captures of the two docked tool windows for looking at by eye: the tool
// display window with the tool in use, its parameter column and the strip of
// 11 pockets, after a few ">>" clicks and after "1-st"; the command menu
// window in English (the text file beside the program) and with the initial
// Japanese labels. Runs only when VORNAK_SCREENS names the folder for the
// pictures (tests/screens/capture.sh runs it under Xvfb).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_menu_window.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/startup.h"
#include "app/tool_display_window.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "platform/files.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "tests/screens/qt/screens_support.h"

namespace {

using screens::CloseProgram;
using screens::InstallQt;
using screens::Serve;

void Capture(platform::WindowHandle window, const std::string& path) {
  platform::qt::NativeWindow* native = platform::qt::FindNative(window);
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(native->top->grab().toImage().save(QString::fromStdString(path))) << path;
}

platform::Point Centre(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST(Screens, ToolWindowsDocked) {
  const char* out = std::getenv("VORNAK_SCREENS");
  if (out == nullptr || out[0] == '\0') GTEST_SKIP() << "VORNAK_SCREENS names no folder";
  const std::string shots = out;
  std::filesystem::create_directories(shots);
  char pattern[] = "/tmp/vornak-tool-screens-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  for (const char* name : {"vornak.ini", "vornak.mes", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"})
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, folder + "/" + name);
  const std::string saved = platform::CurrentFolder();
  platform::SetCurrentFolder(folder);
  ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
  platform::MoveWindow(g_mainWindow, {40, 40, 1240, 900}, true);
  Serve();
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_TOOL_DISPLAY_DIALOG, 0);
  platform::ShowWindow(g_commandMenuWindow, platform::ShowCommand::ShowNoActivate);
  DockToolWindows(g_mainWindow);
  Serve();
  QThread::msleep(100);
  Serve();
  // The whole screen: the docked windows are windows of their own.
  ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
      QString::fromStdString(shots + "/tool-windows-docked.png")));
  Capture(g_toolDisplayWindow, shots + "/tool-display.png");
  Capture(g_commandMenuWindow, shots + "/command-menu-english.png");

  const int32_t selected = g_selectedToolNo;
  for (int i = 0; i < 3; ++i) {
    const platform::Point p = Centre(g_forwardArrowRect);
    platform::SendMessage(g_toolDisplayWindow, platform::MsgLButtonDown, platform::MouseLeft,
                          platform::PackPoint(p.x, p.y));
    platform::SendMessage(g_toolDisplayWindow, platform::MsgLButtonUp, 0, platform::PackPoint(p.x, p.y));
    Serve();
  }
  EXPECT_EQ(g_selectedToolNo, selected + 3 > g_highestMagazine ? selected + 3 - g_highestMagazine : selected + 3);
  Capture(g_toolDisplayWindow, shots + "/tool-display-after-forward.png");
  platform::SendMessage(g_toolDisplayWindow, platform::MsgCommand, platform::PackWords(ID_TOOL_FIRST, 0), 0);
  Serve();
  EXPECT_EQ(g_selectedToolNo, 1);
  Capture(g_toolDisplayWindow, shots + "/tool-display-after-first.png");

  // The labels the program starts with, before an English text file replaces them.
  ResetMenuLabels();
  const platform::WindowHandle japanese =
      platform::CreateDialog(CommandMenuTemplate(), g_mainWindow, CommandMenuDialogProc, 0);
  platform::SetWindowPosition(japanese, {1260, 100}, false);
  Serve();
  QThread::msleep(100);
  Serve();
  Capture(japanese, shots + "/command-menu-japanese.png");
  platform::DestroyWindow(japanese);

  CloseProgram();
  platform::SetCurrentFolder(saved);
  std::filesystem::remove_all(folder);
}

}  // namespace
