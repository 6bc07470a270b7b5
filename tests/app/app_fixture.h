// A temporary current folder holding copies of the shipped settings and
// tables, and a headless window system with its virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/picture_output.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "app/startup.h"
#include "app/title_status.h"
#include "config/exit_status.h"
#include "config/language.h"
#include "config/log.h"
#include "config/settings.h"
#include "config/table_watcher.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "tests/app/command_line_reset.h"
#include "work/work_grid.h"

class AppFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vornak-app-XXXXXX";
    folder_ = mkdtemp(pattern);
    saved_ = platform::CurrentFolder();
    platform::SetCurrentFolder(folder_);
    ResetShellState();
  }
  void TearDown() override {
    platform::headless::Uninstall();
    ResetShellState();
    platform::SetCurrentFolder(saved_);
    std::filesystem::remove_all(folder_);
  }

  // Copies a file of data/ into the current folder.
  void CopyData(const std::string& name) {
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, folder_ + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void CopySettingsAndTables() {
    for (const char* name : {"vornak.ini", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl"}) CopyData(name);
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  static void ResetShellState() {
    g_startupTrace = nullptr;
    ResetRunState();
    ResetCommandLineState();
    g_languageEnglish = 0;
    g_retentionMenuLocked = 0;
    g_tableWatchState = 0;
    g_minimized = 0;
    g_workState = 0;
    // A test may leave the work where no move can reach (a non-finite origin).
    std::fill_n(g_workOrigin, 3, 0.0);
    g_movePanelsOnResize = 1;
    g_movePanelsOnMove = 1;
    g_progress.titleText.clear();
    g_progress.statusText.clear();
    // A log a run left open (no unattended thread closed it), and the exit status.
    CloseLogFile();
    ResetExitStatus();
    g_mainWindow = platform::kNoWindow;
    g_commandMenuWindow = platform::kNoWindow;
    g_toolDisplayWindow = platform::kNoWindow;
    ResetMenuLabels();
    ResetEditorLink();
    ReleasePrintSetup();
  }

  std::string folder_;
  std::string saved_;
};

// Installs the headless backend as the start-up's backend choice.
inline bool InstallHeadlessForTest() {
  platform::headless::Install();
  return true;
}

// A started program on the headless backend, shut down at the end.
class StartedProgramTest : public AppFolderTest {
 protected:
  void SetUp() override {
    AppFolderTest::SetUp();
    CopySettingsAndTables();
  }
  // Starts the program with these arguments after the program name and
  // serves what is ready.
  void Start(const std::vector<std::string>& arguments = {}) {
    ASSERT_NO_FATAL_FAILURE(StartUnserved(arguments));
    platform::headless::RunUntilIdle();
  }
  // Starts the program; nothing is served yet (a batch thread's first
  // command waits until the test serves the queue).
  void StartUnserved(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "vornak");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    ASSERT_EQ(StartProgram(static_cast<int>(argv.size()), argv.data(), InstallHeadlessForTest),
              StartResult::Started);
    started_ = true;
  }
  void TearDown() override {
    if (started_) {
      if (platform::IsWindow(g_mainWindow)) platform::DestroyWindow(g_mainWindow);
      platform::headless::RunUntilIdle();
      ShutDownProgram();
    }
    AppFolderTest::TearDown();
  }
  bool started_ = false;
};
