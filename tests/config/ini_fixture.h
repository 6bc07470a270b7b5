// A private current folder per test and helpers to write a settings file and
// read it with the start-up state of a plain program start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "platform/files.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "tests/config/current_folder.h"
#include "tests/config/startup_reset.h"
#include "tests/platform/temp_folder.h"
#include "work/work_grid.h"

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    inFolder_.emplace(temp_.Path());
    folder_ = platform::CurrentFolder();
    ResetStartUpState();
  }

  void TearDown() override {
    inFolder_.reset();
    platform::SetProcessorCountForTests(0);
  }

  // What the program entry sets before the settings are read, with no options.
  static void ResetStartUpState() { ResetSettingsStartUpState(); }

  // Writes bytes to a file of the test folder (relative) or anywhere (absolute).
  void WriteFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(platform::ReplaceFileContents(path, bytes)) << path;
  }

  std::string ReadFile(const std::string& path) { return ReadBytes(path); }

  // Writes vornak.ini into the current folder and reads the settings.
  void ReadIni(const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(WriteFile("vornak.ini", text));
    ReadIniSettings();
  }

  // The test's current folder (as the system names it) and a file in it.
  const std::string& Folder() const { return folder_; }
  std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }

 private:
  TempFolder temp_;
  std::optional<CurrentFolderScope> inFolder_;
  std::string folder_;
};
