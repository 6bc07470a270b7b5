/*
 * Starts the whole program on the headless platform, lets it run or close, and checks the order of
 * its steps, its windows and tables, and its exit code. Most tests call the fixture's Start() and
 * then act on g_mainWindow; the first calls StartProgram, RunProgramLoop and ShutDownProgram
 * itself to record one complete life of the program. Steps are recorded through g_startupTrace, a
 * global pointer to a vector local to the test, so it must be null again before that vector goes
 * out of scope.
 */
#include <atomic>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/editor_link.h"
#include "app/picture_output.h"
#include "config/arbor_table.h"
#include "config/plugins.h"
#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/tool_table.h"
#include "cutting/picked_path.h"
#include "platform/status_bar.h"
#include "tests/app/app_fixture.h"

namespace {

using Startup = StartedProgramTest;

// Reads in binary so that two readings compare byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(Startup, StepsInOrderThenShutDownInOrderAndTheQuitCode) {
  std::vector<std::string> trace;
  g_startupTrace = &trace;
  ASSERT_EQ(StartProgram(0, nullptr, InstallHeadlessForTest), StartResult::Started);
  // Posted before the loop runs, so the message waits in the queue and RunProgramLoop returns by
  // itself; without it the loop would have nothing to end it.
  platform::PostMessage(g_mainWindow, platform::MsgClose, 0, 0);
  const int exitCode = RunProgramLoop();
  ShutDownProgram();
  g_startupTrace = nullptr;
  EXPECT_EQ(exitCode, 0);
  // The whole list is compared, so a step added, dropped or moved in the program has to be changed
  // here too.
  const std::vector<std::string> expected = {
      "LoadPluginModules", "wheel support", "ParseCommandLine", "GetProcessorInfo",
      "SetMainThreadIdealProcessor", "ReadIniSettings", "ReadToolTable", "ReadControllerTable",
      "controller brush", "ReadMachineTable", "CreateCursorsPensAndPalette", "DetectVistaAndComposition",
      "AllocateThreadBuffers", "picked points", "sync mapping", "window class", "CreateMainWindow",
      // the window's creation
      "LoadMenuTexts", "InitPluginsAndInsertMenuItems", "UpdateMenuChecks", "info font", "view area",
      "back buffer", "UpdateViewRotation", "output name and custom colours", "keep-alive",
      "mouse-mode palette", "command menu window", "status bar", "table watch on",
      "message loop",
      // the window's destruction, then the releases after the loop
      "stop background workers", "SaveIniSettings", "FreeToolProfileBuffers", "CallPluginFreeEntries", "post quit",
      "sync mapping release", "FreeThreadBuffers", "FreeControllerReplaceRules", "DeleteGdiResources",
      "FreeToolArrays", "FreeWorkGrid", "FreeBasicModelBuffer", "picked points release", "FreeUxTheme",
      "FreeSounds", "check characters release", "UnloadPluginModules"};
  EXPECT_EQ(trace, expected);
}

// With a print set-up kept and the editor following under "CLOSE END" YES,
// the window's destruction releases the set-up, then closes the editor,
// before the plug-ins' clean-up.
TEST_F(Startup, DestroyReleasesThePrintSetupThenClosesTheFollowedEditor) {
  // The trace is attached only after the start, so the list below holds the destruction's steps
  // alone.
  Start();
  ASSERT_TRUE(platform::GetDefaultPrinter(&g_printSetup));
  g_printSetupFetched = 1;
  g_closeEnd = 1;
  g_editorShowsNc = 1;
  // The exit entry is a lambda without captures, which can reach a static variable but not the
  // local vector.
  static std::vector<std::string>* trace = nullptr;
  std::vector<std::string> steps;
  trace = &steps;
  g_editorPlugin.module.handle = this;
  g_editorPlugin.exit = [] { trace->push_back("VKEDITOREXIT"); };
  g_startupTrace = &steps;
  // Destroys the window directly and never enters the message loop, so the trace stops at "post
  // quit", before the releases that follow the loop.
  platform::DestroyWindow(g_mainWindow);
  g_startupTrace = nullptr;
  // Cleared so that nothing later calls the lambda, whose trace pointer would then refer to a
  // destroyed vector.
  g_editorPlugin = {};
  g_closeEnd = 0;
  g_editorShowsNc = 0;
  const std::vector<std::string> expected = {"stop background workers", "SaveIniSettings", "FreeToolProfileBuffers",
                                             "ReleasePrintSetup", "CloseEditor", "VKEDITOREXIT",
                                             "CallPluginFreeEntries", "post quit"};
  // The editor's exit writes into the same vector as the program's steps, which is how its place
  // right after "CloseEditor" is proved.
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(g_printSetupFetched, 0);
}

// A code other than 0 shows that the loop hands back the quit message's own value and not a
// constant.
TEST_F(Startup, TheExitCodeIsTheQuitMessagesCode) {
  Start();
  platform::PostQuitMessage(7);
  EXPECT_EQ(RunProgramLoop(), 7);
}

TEST_F(Startup, WindowMenusStatusBarAndTablesAfterStart) {
  Start();
  EXPECT_EQ(g_ttlStatus, 1);
  EXPECT_EQ(g_atlStatus, 1);
  EXPECT_EQ(g_ctlStatus, 1);
  EXPECT_EQ(g_mtlStatus, 1);
  EXPECT_FALSE(platform::IsMinimized(g_mainWindow));
  EXPECT_EQ(platform::StatusBarPartCount(g_mainWindow), 10);
  EXPECT_TRUE(platform::IsWindow(g_commandMenuWindow));
  EXPECT_TRUE(platform::GetProgressBar(g_mainWindow).exists);
  EXPECT_FALSE(platform::GetProgressBar(g_mainWindow).shown);
  EXPECT_EQ(g_tableWatchState, 1);
  EXPECT_EQ(g_mouseMode, 11);
  EXPECT_EQ(std::string(g_defaultOutputName), "vornak");
  for (platform::Color c : g_customColors) EXPECT_EQ(c, platform::Rgb(255, 255, 255));
  // The back buffer is as large as the desktop.
  EXPECT_EQ(platform::SurfaceWidth(g_backBufferBitmap), 1920);
  EXPECT_EQ(platform::SurfaceHeight(g_backBufferBitmap), 1080);
  // The English text file of the program folder chose English.
  EXPECT_EQ(g_languageEnglish, 1);
}

TEST_F(Startup, WithoutDisplayMinimisedBareWindowAndNoSettingsWritten) {
  // Taken before the start, so that a write at any point up to the window's destruction would show
  // in the last comparison.
  const std::string before = ReadWhole(Path("vornak.ini"));
  Start({"-V6"});
  EXPECT_TRUE(platform::IsMinimized(g_mainWindow));
  EXPECT_FALSE(platform::HasStatusBar(g_mainWindow));
  EXPECT_FALSE(platform::IsWindow(g_commandMenuWindow));
  EXPECT_FALSE(platform::IsWindow(g_toolDisplayWindow));
  EXPECT_NE(g_backBufferDc, nullptr);
  EXPECT_EQ(g_sliceLength, 500);

  // Status and progress writes are harmless; the caption goes to the title.
  g_workState = 1;
  UpdateStatusBar();
  // There is no status bar to show the progress, so the caption is expected as the title of the
  // minimised window.
  StartProgress(g_mainWindow, 1, 10, nullptr, "加工中", "Cutting");
  EXPECT_EQ(platform::GetWindowText(g_mainWindow), "Cutting");
  AddProgress(5);
  UpdateProgress(1);
  EndProgress();
  g_workState = 0;

  platform::DestroyWindow(g_mainWindow);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(ReadWhole(Path("vornak.ini")), before);
}

TEST_F(Startup, ClosingWritesTheSettingsWithADisplay) {
  Start();
  // With the old file gone, a "[Save]" section found below can only have been written by the
  // closing.
  std::remove(Path("vornak.ini").c_str());
  platform::headless::PressCloseBox(g_mainWindow);
  platform::headless::RunUntilIdle();
  int code = -1;
  EXPECT_TRUE(platform::headless::QuitReceived(&code));
  EXPECT_EQ(code, 0);
  EXPECT_NE(ReadWhole(Path("vornak.ini")).find("[Save]"), std::string::npos);
}

// A height given on the command line is used as it is: 20, whatever the leading. Without one the
// leading decides: 5 gives 15, while 0, 1 and -2 all end at 13.
TEST_F(Startup, InfoFontHeightTable) {
  struct Case {
    int32_t commandLine, leading, expected;
  };
  for (const Case& c : {Case{20, 5, 20}, Case{0, 0, 13}, Case{0, 5, 15}, Case{0, 1, 13}, Case{0, -2, 13}})
    EXPECT_EQ(InfoFontHeight(c.commandLine, c.leading), c.expected) << c.commandLine << " " << c.leading;
}

TEST_F(Startup, NoBackendEndsTheStartWithAnError) {
  EXPECT_EQ(WinMain(0, nullptr, [] { return false; }), 2);
  // ShutDownProgram, which unloads the modules as its last step, is not called by this test, so
  // the test unloads them itself.
  UnloadPluginModules();
}

}  // namespace
