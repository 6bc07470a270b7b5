// The command menu window on the Qt backend (offscreen): a click on one of
// its buttons has done the key's work in the main window when the click is
// handled, and the keyboard stays with the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/command_menu_window.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/files.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "view/picking.h"
#include "config/settings.h"

namespace {

int g_argc = 1;
char g_program[] = "vornak";
char* g_argv[] = {g_program, nullptr};

bool InstallQt() { return platform::qt::Install(g_argc, g_argv); }

class CommandMenuWindowQt : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vornak-qt-menu-XXXXXX";
    folder_ = mkdtemp(pattern);
    for (const char* name : {"vornak.ini", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"})
      std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, folder_ + "/" + name);
    saved_ = platform::CurrentFolder();
    platform::SetCurrentFolder(folder_);
    ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
    DispatchQueued();
  }
  void TearDown() override {
    g_skipNextCellPick = 0;
    platform::PostMessage(g_mainWindow, platform::MsgClose, 0, 0);
    EXPECT_EQ(RunProgramLoop(), 0);
    ShutDownProgram();
    platform::qt::Uninstall();
    platform::SetCurrentFolder(saved_);
    std::filesystem::remove_all(folder_);
  }
  // Dispatches what is ready; the number of key-downs among it.
  int DispatchQueued() {
    int keys = 0;
    platform::MessageRecord m;
    while (platform::PeekMessage(&m, true)) {
      if (m.message == platform::MsgKeyDown) ++keys;
      platform::DispatchMessage(m);
    }
    return keys;
  }
  std::string folder_, saved_;
};

TEST_F(CommandMenuWindowQt, AClickHasDoneTheKeysWorkAndTheMainWindowKeepsTheFocus) {
  platform::ShowWindow(g_commandMenuWindow, platform::ShowCommand::ShowNoActivate);
  platform::SetFocus(g_mainWindow);
  DispatchQueued();
  platform::qt::NativeWindow* menu = platform::qt::FindNative(g_commandMenuWindow);
  ASSERT_NE(menu, nullptr);
  auto* first = qobject_cast<QPushButton*>(menu->controls.at(175));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(menu->top->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  g_angleA = 0.0f;
  first->click();
  EXPECT_EQ(DispatchQueued(), 0) << "the key is sent, not queued";
  EXPECT_EQ(g_angleA, 225.0f) << "key 1: the first view";
  EXPECT_FALSE(first->hasFocus());
  EXPECT_EQ(platform::GetFocus(), g_mainWindow);
}

}  // namespace
