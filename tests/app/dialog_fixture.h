// A headless window system with a shown owner window, a private current
// folder for a controller table, and the settings the shell's dialogs read and write put
// back to their start values around each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/offset_table_dialogs.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/dialog.h"
#include "platform/headless/headless.h"
#include <cstring>
#include <optional>

#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "platform/files.h"
#include "tests/config/current_folder.h"
#include "tests/platform/temp_folder.h"

class DialogTest : public ::testing::Test {
 protected:
  static constexpr const char* TABLE = "test.ctl";

  void SetUp() override {
    inFolder_.emplace(temp_.Path());
    std::memcpy(g_ctlPath, TABLE, std::strlen(TABLE) + 1);
    platform::headless::Install();
    ResetDialogSettings();
    platform::FrameWindowOptions options;
    options.title = "main";
    owner_ = platform::CreateFrameWindow(options, platform::DefaultWindowProc);
    platform::ShowWindow(owner_, platform::ShowCommand::Normal);
    platform::headless::RunUntilIdle();
  }
  void TearDown() override {
    platform::headless::Uninstall();
    ResetDialogSettings();
    FreeControllerReplaceRules();
    inFolder_.reset();
  }

  // Writes the controller table and reads it.
  static void ReadCtl(const std::string& text) {
    ASSERT_TRUE(platform::ReplaceFileContents(TABLE, text));
    ReadControllerTable();
  }

  static void ResetDialogSettings() {
    g_languageEnglish = 0;
    g_modifyCtlFile = 1;
    g_offsetDialogHCode = 1;
    g_interferenceCheck = g_arborCheck = g_heightCheck = g_chipCheckMode = 0;
    g_pauseOnInterference = 0;
    g_optCut = g_optAircut = g_cutData = g_cutDataAutoName = g_optNc = g_optNcAutoName = 0;
    g_escapeHeight = 0.0f;
  }

  // Runs the dialog that `show` opens with `steps` as what the user does in it;
  // returns the dialog's answer.
  static intptr_t Run(int templateId, const std::function<intptr_t(platform::WindowHandle)>& show,
                      std::function<void(platform::WindowHandle)> steps, platform::WindowHandle owner) {
    platform::headless::ScriptDialog({templateId, std::move(steps)});
    return show(owner);
  }

  platform::WindowHandle owner_{};

 private:
  TempFolder temp_;
  std::optional<CurrentFolderScope> inFolder_;
};
