// A private current folder per test with a controller table in it, read by
// the controller table reader from the state of a fresh program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/settings.h"
#include "platform/files.h"
#include "tests/config/controller_reset.h"
#include "tests/config/current_folder.h"
#include "tests/config/dump/controller_dump.h"
#include "tests/platform/temp_folder.h"

class CtlFixture : public ::testing::Test {
 protected:
  static constexpr const char* TABLE = "test.ctl";

  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    inFolder_.emplace(temp_.Path());
    folder_ = platform::CurrentFolder();
    ResetKeptState();
    ASSERT_NO_FATAL_FAILURE(UseTable(TABLE));
  }

  void TearDown() override {
    FreeControllerReplaceRules();
    inFolder_.reset();
  }

  // The values a read keeps, as at program start.
  static void ResetKeptState() { ResetKeptControllerState(); }

  static void UseTable(const std::string& path) {
    ASSERT_LT(path.size(), sizeof g_ctlPath);
    std::memcpy(g_ctlPath, path.c_str(), path.size() + 1);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(platform::ReplaceFileContents(path, bytes)) << path;
  }

  // Writes the table and reads it; returns the dump of what was read.
  static std::string ReadCtl(const std::string& text) {
    WriteFile(TABLE, text);
    if (HasFatalFailure()) return {};
    ReadControllerTable();
    return ControllerDumpText();
  }

  // The lines of `after` that `before` does not hold.
  static std::set<std::string> ChangedLines(const std::string& before, const std::string& after) {
    std::set<std::string> old = SplitLines(before);
    std::set<std::string> changed;
    for (const std::string& line : SplitLines(after)) {
      if (old.count(line) == 0) changed.insert(line);
    }
    return changed;
  }

  // What an empty table reads to.
  static std::string DefaultDump() {
    std::string dump = ReadCtl("");
    ResetKeptState();
    return dump;
  }

  const std::string& Folder() const { return folder_; }
  const TempFolder& Temp() const { return temp_; }

 private:
  static std::set<std::string> SplitLines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
  }

  TempFolder temp_;
  std::optional<CurrentFolderScope> inFolder_;
  std::string folder_;
};
