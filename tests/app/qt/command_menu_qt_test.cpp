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
#include "tests/app/qt/qt_program_support.h"
#include "platform/qt/qt_internal.h"
#include "view/picking.h"
#include "config/settings.h"

namespace {

using qt_program::CloseProgram;
using qt_program::InstallQt;

class CommandMenuWindowQt : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qt_program::MakeTableFolder("vornak-qt-menu");
    saved_ = platform::CurrentFolder();
    platform::SetCurrentFolder(folder_);
    ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
    DispatchQueued();
  }
  void TearDown() override {
    g_skipNextCellPick = 0;
    CloseProgram();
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
