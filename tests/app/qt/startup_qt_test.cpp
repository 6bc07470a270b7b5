// The whole start-up on the Qt backend (offscreen): English menus with the
// English text file, Japanese without it (a copy of this test program in a
// folder without the file), the status bar, a resize and a close.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/startup.h"
#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/tool_table.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/qt/qt_backend.h"
#include "platform/status_bar.h"

namespace {

// Qt needs argc and argv to stay valid as long as its application object lives, so they are
// globals and not locals of InstallQt.
int g_argc = 1;
char g_program[] = "vornak";
// The list ends with a null pointer that g_argc does not count.
char* g_argv[] = {g_program, nullptr};

bool InstallQt() { return platform::qt::Install(g_argc, g_argv); }

// A file that cannot be opened gives an empty string, so a search in the result then fails as it
// would for missing text.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string MakeFolder() {
  // mkdtemp overwrites the X characters in place and returns this same array, so it must be
  // writable; the return value copies it into a string before the array goes.
  char pattern[] = "/tmp/vornak-qt-XXXXXX";
  return mkdtemp(pattern);
}

// The folder must not hold these files yet, because copy_file throws when its target exists.
void CopyData(const std::string& folder, bool withEnglishFile) {
  for (const char* name : {"vornak.ini", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"})
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, folder + "/" + name);
  if (withEnglishFile)
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/vornak.mes", folder + "/vornak.mes");
}

// Counts the titles from 0 at the first; the text keeps its "&" mark.
std::string TitleText(uint32_t position) {
  platform::MenuItem item;
  platform::GetMenuItem(g_mainMenu, platform::ByPosition(position), &item);
  return item.text;
}

TEST(StartupQt, EnglishMenusStatusBarResizeAndClose) {
  const std::string folder = MakeFolder();
  CopyData(folder, true);
  const std::string saved = platform::CurrentFolder();
  platform::SetCurrentFolder(folder);

  ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
  EXPECT_EQ(g_ttlStatus, 1);
  EXPECT_EQ(g_ctlStatus, 1);
  EXPECT_EQ(g_mtlStatus, 1);
  EXPECT_EQ(TitleText(0), "&NC data");
  EXPECT_EQ(TitleText(7), "&Help");
  EXPECT_EQ(platform::StatusBarPartCount(g_mainWindow), 10);

  platform::MoveWindow(g_mainWindow, {50, 50, 1050, 750}, true);
  // The expected sizes come from the measured client area, because the rectangle given to
  // MoveWindow need not equal it. The view ends where the status bar begins.
  const platform::Rect client = platform::GetClientRect(g_mainWindow);
  EXPECT_EQ(g_viewRect.right, client.right);
  EXPECT_EQ(g_viewRect.bottom, client.bottom - g_statusBarHeight);
  EXPECT_TRUE(platform::GetProgressBar(g_mainWindow).exists);

  // Pending painting is done before the picture is taken. The picture is only saved for a person
  // to look at; nothing compares it.
  platform::UpdateWindow(g_mainWindow);
  QCoreApplication::processEvents();
  if (QWidget* widget = platform::qt::WindowWidget(g_mainWindow)) {
    widget->grab().toImage().save(QString::fromStdString(std::string(VORNAK_BINARY_DIR) + "/main-window-english.png"));
  }
  // With the copied file gone, the vornak.ini read at the end can only be one the program wrote
  // itself.
  std::remove((folder + "/vornak.ini").c_str());
  platform::PostMessage(g_mainWindow, platform::MsgClose, 0, 0);
  EXPECT_EQ(RunProgramLoop(), 0);
  ShutDownProgram();
  platform::qt::Uninstall();
  EXPECT_NE(ReadWhole(folder + "/vornak.ini").find("[Save]"), std::string::npos);

  // Leaves the folder before deleting it, so that later tests do not run in one that no longer
  // exists.
  platform::SetCurrentFolder(saved);
  std::filesystem::remove_all(folder);
}

// Run by the copy of this program: its folder has no English text file.
TEST(StartupQt, JapaneseWithoutTheEnglishFile) {
  // This test plays both parts: the variable is set only in the forked child, which takes this
  // branch and returns before it could fork again.
  if (std::getenv("VORNAK_QT_CHILD") != nullptr) {
    ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
    EXPECT_EQ(TitleText(0), "NCデータ(&N)");
    EXPECT_EQ(g_commandMenuLabels[1], "初期(&R)");
    platform::PostMessage(g_mainWindow, platform::MsgClose, 0, 0);
    EXPECT_EQ(RunProgramLoop(), 0);
    ShutDownProgram();
    platform::qt::Uninstall();
    return;
  }
  const std::string folder = MakeFolder();
  CopyData(folder, false);
  const std::string copy = folder + "/app_qt_tests";
  // Together with the chdir below, the copy makes the program's own folder and the current folder
  // the same one, without vornak.mes.
  std::filesystem::copy_file(platform::ProgramPath(), copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child replaces itself at once, so it does not go on with the Qt or gtest state inherited
  // from the parent.
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(3);
    setenv("VORNAK_QT_CHILD", "1", 1);
    // The filter must follow any renaming of this test: gtest by default reports success when no
    // test matches, and the parent would pass without a check.
    execl(copy.c_str(), copy.c_str(), "--gtest_filter=StartupQt.JapaneseWithoutTheEnglishFile", nullptr);
    // Reached only when execl fails. The codes 3 and 4 tell a failed chdir from a failed start,
    // and _exit skips the exit handlers inherited from the parent.
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only after a normal exit, so a child ended by a signal already
  // fails here. A failed check in the child arrives as a nonzero code.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
