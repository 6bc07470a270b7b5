// Makes a folder the current folder for the life of the scope.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::string& folder) : saved_(platform::CurrentFolder()) {
    EXPECT_TRUE(platform::SetCurrentFolder(folder));
  }
  ~CurrentFolderScope() { platform::SetCurrentFolder(saved_); }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  std::string saved_;
};
