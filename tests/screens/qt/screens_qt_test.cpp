// Captures of the program as a user sees it, for looking at by eye: the Qt
// backend on the bundled block and pocket program, machined with F5, then the
// Display menu with its marks after a few toggles, the view coloured by cut
// direction (Y), the mesh display (H), Work -> Save image beside a capture
// of the window, and a simulator plug-in (the recording test module, loaded
// as the first simulator from the test's folder): the Machining menu with
// its item, the view after F8 on the block restored with C, and the Work
// menu's edits on the machined work. Runs only when VORNAK_SCREENS names the folder for
// the pictures (tests/screens/capture.sh runs it under Xvfb); the desktop's
// opener is replaced by a recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/run_state.h"
#include "app/startup.h"
#include "app/command_line.h"
#include "app/work_edit_commands.h"
#include "app/work_loading.h"
#include "config/language.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "work/export_path.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "tests/screens/qt/screens_support.h"
#include "work/difference.h"
#include "work/work_grid.h"

namespace {

using screens::Capture;
using screens::CloseProgram;
using screens::InstallQt;
using screens::PressKey;
using screens::Serve;

// Loads the work file as a drop would (no dialog).
void LoadWorkFile(const std::string& path) {
  g_pathFromDrop = 1;
  std::snprintf(g_workPath, sizeof g_workPath, "%s", path.c_str());
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_LOAD_WORK, 0);
  Serve();
}

// The machined work after Work -> Paint all chosen from the menu, then
// turned, grown by the offset job and difference-painted against the block
// by the commands' unattended forms, each redrawn and captured.
void CaptureWorkEdits(QWidget* top, QMenuBar* bar, const std::string& machined, const std::string& shots) {
  LoadWorkFile(machined);
  platform::MenuItem paint;
  ASSERT_TRUE(platform::GetMenuItem(g_mainMenu, platform::ById(CMD_PAINT_ALL), &paint));
  const QString wanted = QString::fromStdString(paint.text.substr(0, paint.text.find('\t'))).remove('&');
  // The Work menu is filled when it opens.
  QMenu* work = bar->actions().value(1)->menu();
  ASSERT_NE(work, nullptr);
  work->popup(top->mapToGlobal(QPoint(80, 40)));
  Serve();
  QAction* paintAll = nullptr;
  for (QAction* action : work->actions())
    if (action->text().remove('&').startsWith(wanted)) paintAll = action;
  work->hide();
  Serve();
  ASSERT_NE(paintAll, nullptr) << paint.text;
  paintAll->trigger();
  Serve();
  Capture(top, shots + "/painted.png");
  struct Edit {
    uint32_t id;
    intptr_t lparam;
    const char* shot;
  } edits[] = {{CMD_ROTATE_MIRROR_WORK, 1, "turned.png"}, {CMD_OFFSET_WORK, 1, "grown.png"}};
  for (const Edit& e : edits) {
    LoadWorkFile(machined);
    platform::SendMessage(g_mainWindow, platform::MsgCommand, e.id, e.lparam);
    platform::qt::ServeUntil([] { return g_backgroundJob == 0; });
    RepaintWorkNow(g_mainWindow);
    Serve();
    Capture(top, shots + "/" + e.shot);
  }
  LoadWorkFile(machined);
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", "block.dmf");
  FreeBasicModelBuffer();
  g_differenceNormalMode = 0;
  g_differenceSide = -1;
  g_batchDifferenceStep = 1;
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_DIFFERENCE_PAINT, 0);
  g_batchDifferenceStep = 0;
  Serve();
  Capture(top, shots + "/difference-painted.png");
}

TEST(Screens, DisplayMenuColouringMeshSavedImageAndSimulator) {
  const char* out = std::getenv("VORNAK_SCREENS");
  if (out == nullptr || out[0] == '\0') GTEST_SKIP() << "VORNAK_SCREENS names no folder";
  const std::string shots = out;
  std::filesystem::create_directories(shots);
  const std::string folder = screens::MakeSampleFolder("vornak-screens");
  const std::string saved = platform::CurrentFolder();
  platform::SetCurrentFolder(folder);
  std::vector<platform::ProgramStart> opened;
  platform::SetProgramStartRecorder([&](const platform::ProgramStart& start) { opened.push_back(start); });

  std::vector<std::string> words = {"vornak", "-D", "block.dmf", "pocket.nc"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  ASSERT_EQ(StartProgram(static_cast<int>(argv.size()), argv.data(), InstallQt), StartResult::Started);
  QWidget* top = platform::qt::FindNative(g_mainWindow)->top;
  platform::MoveWindow(g_mainWindow, {40, 40, 1240, 900}, true);
  // The command line's work and program are taken once the window is shown.
  for (int i = 0; i < 300 && g_ncSelected < 1; ++i) {
    Serve();
    QThread::msleep(10);
  }
  ASSERT_GT(g_workState, 0u);
  ASSERT_GE(g_ncSelected, 1);

  // F5: machine and show the result.
  PressKey(Qt::Key_F5, {});
  platform::qt::ServeUntil([] { return g_runMode == 0; });
  Serve();
  Capture(top, shots + "/machined.png");
  const std::string machined = folder + "/machined.dmf";
  std::snprintf(g_exportPath, sizeof g_exportPath, "%s", machined.c_str());
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_SAVE_WORK, 1);

  // A few toggles, then the Display menu open with its marks.
  for (uint32_t id : {CMD_SHOW_BOUNDARY_BOX, CMD_PATH_WHILE_CUTTING, CMD_SHOW_AXES})
    platform::SendMessage(g_mainWindow, platform::MsgCommand, id, 0);
  Serve();
  QMenuBar* bar = platform::qt::FindNative(g_mainWindow)->menuBar;
  ASSERT_NE(bar, nullptr);
  QMenu* display = bar->actions().value(4)->menu();
  ASSERT_NE(display, nullptr);
  display->popup(top->mapToGlobal(QPoint(40, 40)));
  Serve();
  Capture(display, shots + "/display-menu.png");
  display->hide();
  Serve();

  PressKey(Qt::Key_Y, "y");
  Capture(top, shots + "/cut-direction.png");
  PressKey(Qt::Key_H, "h");
  Capture(top, shots + "/mesh.png");
  PressKey(Qt::Key_H, "h");

  // Work -> Save image: the file dialog accepts the proposed name (the work's).
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  answer.start(100);
  platform::SendMessage(g_mainWindow, platform::MsgCommand, CMD_SAVE_IMAGE, 0);
  Serve();
  Capture(top, shots + "/window-beside-saved-image.png");
  const std::string image = g_imageFileName;
  EXPECT_EQ(image, folder + "/block.PNG");
  EXPECT_TRUE(std::filesystem::exists(image)) << image;
  std::error_code ignored;
  std::filesystem::copy_file(image, shots + "/saved-image.png", std::filesystem::copy_options::overwrite_existing,
                             ignored);

  // The recording simulator module as the first simulator, its item in the
  // Machining menu; C takes the block back, F8 lets the module cut it.
  std::filesystem::create_directory(folder + "/modules");
  std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/fake_sim_record.so", folder + "/modules/vksim.so");
  UnloadPluginModules();
  LoadPluginModulesFrom(folder + "/modules");
  InitPluginsAndInsertMenuItems(g_mainWindow, g_mainMenu, g_languageEnglish);
  EnableRunMenus(g_mainWindow, g_mainMenu);
  Serve();
  QMenu* machining = bar->actions().value(2)->menu();
  ASSERT_NE(machining, nullptr);
  machining->popup(top->mapToGlobal(QPoint(120, 40)));
  Serve();
  Capture(machining, shots + "/machining-menu-simulator.png");
  machining->hide();
  Serve();
  PressKey(Qt::Key_C, "c");
  PressKey(Qt::Key_F8, {});
  Serve();
  Capture(top, shots + "/simulator-cut.png");
  EXPECT_EQ(g_workState, 2u);

  CaptureWorkEdits(top, bar, machined, shots);

  CloseProgram();
  platform::SetProgramStartRecorder({});
  platform::SetCurrentFolder(saved);
  std::filesystem::remove_all(folder);
}

}  // namespace
