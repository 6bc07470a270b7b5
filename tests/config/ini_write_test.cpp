/*
 * Each test feeds a known ini text through the fixture's ReadIni, changes window state or colour
 * globals, calls SaveIniSettings and checks the file left on disk. The placement tests compare the
 * whole text, so line endings, comments, key order and untouched sections count as well as the
 * values. The colour tests search for single lines instead. Two tests then call ReadIniSettings to
 * show that the written text loads back to the same state.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/window.h"
#include "tests/config/ini_fixture.h"

namespace {

using ConfigIniWriteBack = IniTest;

// A headless main window whose frame the tests move, maximise and minimise.
class WriteBack : public ConfigIniWriteBack {
 protected:
  // The headless platform must be installed before the window is created. The explicit placement
  // gives each test the same 800 by 600 starting frame.
  void SetUp() override {
    ConfigIniWriteBack::SetUp();
    platform::headless::Install();
    platform::FrameWindowOptions options;
    options.useDefaultPlacement = false;
    options.placement = platform::Rect{100, 100, 900, 700};
    mainWindow_ = platform::CreateFrameWindow(options, platform::DefaultWindowProc);
    platform::ShowWindow(mainWindow_, platform::ShowCommand::Normal);
  }
  void TearDown() override {
    platform::headless::Uninstall();
    ConfigIniWriteBack::TearDown();
  }
  platform::WindowHandle mainWindow_{};
};

using ConfigIniWriteBackPlacement = WriteBack;
using ConfigIniWriteBackColors = WriteBack;

// CR LF lines, comments and other sections, as a file from another desktop.
const std::string FILE_HEAD =
    "; my settings\r\n"
    "[Table]\r\n"
    "TOOL_TABLE = \"my tools.ttl\"\r\n"
    "\r\n"
    "[Save]\r\n"
    "DISPLAY=1\r\n"
    "X=11\r\n"
    "Y=12\r\n"
    "HEIGHT=13\r\n"
    "WIDE=14\r\n"
    "SHOW=1\r\n";

TEST_F(ConfigIniWriteBackPlacement, MinimisedKeepsThePlacementKeys) {
  ASSERT_NO_FATAL_FAILURE(ReadIni(FILE_HEAD));
  platform::ShowWindow(mainWindow_, platform::ShowCommand::Minimize);
  SaveIniSettings(mainWindow_);
  // X, Y, HEIGHT and WIDE keep 11 to 14 although the window was created at 100,100. The six
  // missing keys go to the end of [Save], with the CR LF endings of the existing lines.
  EXPECT_EQ(ReadFile("vornak.ini"),
            FILE_HEAD + "VIEW_P=0\r\nVIEW_T=0\r\nWORK COLOR=0\r\nTOOL COLOR=0\r\nLINE COLOR=0\r\nBACKGROUND=0\r\n");
}

TEST_F(ConfigIniWriteBackPlacement, MaximisedWritesTheRestoredRectangle) {
  ASSERT_NO_FATAL_FAILURE(ReadIni(FILE_HEAD));
  // Moved before maximising, so this becomes the restored rectangle: WIDE is 810 - 10 = 800 and
  // HEIGHT is 620 - 20 = 600. SHOW=3 alone records the maximised state.
  platform::MoveWindow(mainWindow_, platform::Rect{10, 20, 810, 620}, false);
  platform::ShowWindow(mainWindow_, platform::ShowCommand::Maximize);
  g_commandMenuShown = 1;
  SaveIniSettings(mainWindow_);
  EXPECT_EQ(ReadFile("vornak.ini"),
            "; my settings\r\n[Table]\r\nTOOL_TABLE = \"my tools.ttl\"\r\n\r\n[Save]\r\n"
            "DISPLAY=1\r\nX=10\r\nY=20\r\nHEIGHT=600\r\nWIDE=800\r\nSHOW=3\r\n"
            "VIEW_P=1\r\nVIEW_T=0\r\nWORK COLOR=0\r\nTOOL COLOR=0\r\nLINE COLOR=0\r\nBACKGROUND=0\r\n");
  ReadIniSettings();
  EXPECT_EQ(g_savedShowCmd, 3);
  EXPECT_EQ(g_savedWindowHeight, 600);
  EXPECT_EQ(g_commandMenuShown, 1);
}

TEST_F(ConfigIniWriteBackPlacement, DisplayZeroWritesNoPlacement) {
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Save]\nDISPLAY=0\n"));
  // The window is in its normal state here, so DISPLAY=0 is what keeps X, Y, HEIGHT, WIDE and SHOW
  // out. Appended lines end in plain LF like the input.
  SaveIniSettings(mainWindow_);
  EXPECT_EQ(ReadFile("vornak.ini"),
            "[Save]\nDISPLAY=0\nVIEW_P=0\nVIEW_T=0\nWORK COLOR=0\nTOOL COLOR=0\nLINE COLOR=0\nBACKGROUND=0\n");
}

TEST_F(ConfigIniWriteBackColors, GroupsTheUserSetComeBackAsNumbers) {
  const std::string before =
      "[Define]\n"
      "WORK COLOR = white ; bright\n"
      "USER COLOR=(1,2,3)\n"
      "BACKGROUND=BLACK\n"
      "[Save]\n"
      "WORK COLOR=1\n"
      "LINE COLOR=2\n"
      "TOOL COLOR=1\n";
  ASSERT_NO_FATAL_FAILURE(ReadIni(before));
  ASSERT_EQ(g_penColors[0], 0u) << "a comment after the value is part of it";
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nWORK COLOR=white\nUSER COLOR=(1,2,3)\nBACKGROUND=BLACK\n"
          "[Save]\nWORK COLOR=1\nLINE COLOR=2\nTOOL COLOR=1\n"));
  // Both are changed after the read, so memory differs from the file: mode 0 must come out as PEN
  // COLOR, while 0x010101 must not replace (1,2,3).
  g_toolTopColorMode = 0;
  g_userColor = 0x010101;
  SaveIniSettings(mainWindow_);
  std::string after = ReadFile("vornak.ini");
  EXPECT_NE(after.find("WORK COLOR=(255,255,255)\n"), std::string::npos);
  EXPECT_NE(after.find("PEN15 COLOR=(127,0,63)\n"), std::string::npos);
  EXPECT_NE(after.find("CHANGE3 COLOR=(127,63,127)\n"), std::string::npos);
  EXPECT_NE(after.find("TOOL-TOP COLOR MODE=PEN COLOR\n"), std::string::npos);
  EXPECT_NE(after.find("MINUS COLOR=(255,0,0)\n"), std::string::npos) << "LINE COLOR 2 writes its group";
  EXPECT_NE(after.find("USER COLOR=(1,2,3)\n"), std::string::npos) << "USER COLOR is never written";
  EXPECT_NE(after.find("BACKGROUND=BLACK\n"), std::string::npos) << "BACKGROUND flag 0";
  EXPECT_NE(after.find("LINE COLOR=2\n"), std::string::npos);

  ReadIniSettings();
  EXPECT_EQ(g_penColors[0], 0xFFFFFFu);
  EXPECT_EQ(g_toolTopColorMode, 0) << "PEN COLOR reads as PEN";
  EXPECT_EQ(g_backgroundColor, 0u);
}

TEST_F(ConfigIniWriteBackColors, UnwritableFileFailsSilently) {
  ASSERT_NO_FATAL_FAILURE(ReadIni(""));
  // Redirected after ReadIni, so the read uses the usual path and only the save meets the absent
  // folder, which it must not create.
  std::strcpy(g_iniPath, (Folder() + "/missing/vornak.ini").c_str());
  g_workColorMode = 1;
  SaveIniSettings(mainWindow_);
  EXPECT_FALSE(platform::FolderExists(InFolder("missing")));
}

}  // namespace
