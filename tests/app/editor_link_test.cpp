/*
 * Checks how an outside text editor is started on the NC program and kept at the line of the run.
 * The first half calls the rules as plain functions: the program's name gives the editor, and the
 * editor decides the arguments, the kind and the window titles to look for. The second half sends
 * real commands to the main window and reads back the recorded program starts, the jump macro and
 * the log of an editor plug-in. The link lives in globals, so the fixture resets it around each
 * test, and a plug-in has to be loaded before the edit command looks for the window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor_link.h"
#include "app/editor_rules.h"
#include "app/run_stops.h"
#include "config/plugins.h"
#include "run_fixture.h"

namespace {

using Words = std::vector<std::string>;

// ---- The rules, without a program

// The arguments an editor gets for the NC program at line 12.
TEST(EditorLinkRules, ArgumentsAreOneListWhateverThePathHolds) {
  struct Case {
    const char* program;
    const char* option;
    const char* path;
    Words expected;
  };
  // An option of exactly "%1" gives way to the pattern of a known editor; "%1 " has a third
  // character and is used as written. The option is split before the values go in, so a blank or a
  // "%2" inside the path stays there. A path starting with a dash gets "./" in front, or the
  // editor would read it as an option.
  const Case cases[] = {
      {"C:\\Hidemaru\\Hidemaru.exe", "%1", "/w/part.nc", {"/j12", "/w/part.nc"}},
      {"maruo", "%1", "/w/part.nc", {"/j12", "/w/part.nc"}},
      {"K2Editor.exe", "%1", "/w/part.nc", {"/j12", "/w/part.nc"}},
      {"/opt/TeraPad.exe", "%1", "/w/part.nc", {"/j=12", "/w/part.nc"}},
      {"Hidemaru.exe", "%1", "/w/my part.nc", {"/j12", "/w/my part.nc"}},
      {"MIW.exe", "%1", "/w/my part.nc", {"/w/my part.nc"}},
      {"vi", "-n%2 %1", "/w/my part.nc", {"-n12", "/w/my part.nc"}},
      {"vi", "+%2 %1", "-part.nc", {"+12", "./-part.nc"}},
      {"vi", "\"%1\" ; rm -rf %2", "a%2b.nc", {"a%2b.nc", ";", "rm", "-rf", "12"}},
      {"Hidemaru.exe", "%1 ", "p.nc", {"p.nc"}},  // three characters: not the default
  };
  for (const Case& c : cases) {
    // Two steps as in the program: the recognised editor may replace the option, then the pattern
    // is filled with path and line.
    const std::string option = EditorOptionPattern(c.option, RecogniseEditorProgram(c.program));
    EXPECT_EQ(EditorArguments(option, c.path, 12), c.expected) << c.program << " " << c.option;
  }
  // No length limit: a path of 300 characters arrives whole.
  const std::string deep = "/" + std::string(290, 'd') + "/part.nc";
  EXPECT_EQ(EditorArguments("/j%2 %1", deep, 123456), (Words{"/j123456", deep}));
}

// Only the end of the name is compared, without regard to case and with or without ".exe". That is
// why "/opt/xhidemaru" counts as Hidemaru, while "hidemaru.exe.bak" and "hidemaru1.exe" do not.
TEST(EditorLinkRules, KindFromTheProgramsEnd) {
  struct Case {
    const char* program;
    EditorProgram editor;
    int32_t kind;  // from kind 0
  };
  const Case cases[] = {
      {"maruo", EditorProgram::Maruo, 1},          {"C:/Maruo/MARUO.EXE", EditorProgram::Maruo, 1},
      {"hidemaru.exe", EditorProgram::Hidemaru, 1}, {"/opt/xhidemaru", EditorProgram::Hidemaru, 1},
      {"TeraPad.exe", EditorProgram::TeraPad, 2},   {"k2editor", EditorProgram::K2Editor, 3},
      {"miw.exe", EditorProgram::Miw, 0},           {"notepad", EditorProgram::Other, 0},
      {"hidemaru.exe.bak", EditorProgram::Other, 0}, {"hidemaru1.exe", EditorProgram::Other, 0},
      {"maru", EditorProgram::Other, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecogniseEditorProgram(c.program), c.editor) << c.program;
    EXPECT_EQ(EditorKindOf(RecogniseEditorProgram(c.program), 0), c.kind) << c.program;
  }
  // Editors without a kind of their own hand back the number passed in: 0 gave 0 in the table, and
  // 99 stays 99 here.
  EXPECT_EQ(EditorKindOf(EditorProgram::Miw, 99), 99) << "the plug-in's kind stays";
  EXPECT_TRUE(IsPlainTextEditor("NotePad.EXE"));
  // Unlike the rule above, this one compares the whole string, so a folder in front makes it
  // false.
  EXPECT_FALSE(IsPlainTextEditor("/usr/bin/notepad"));
}

TEST(EditorLinkRules, MacroCommandByNumber) {
  // The numbers fall into three ranges: 0 to 15 add 145, 16 to 30 add 189, and 31 to 80 add 203.
  // So 5 gives 150, 16 gives 205 and 31 gives 234. The number -1 gives 283, the same as 80.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 283}, {0, 145}, {5, 150},  {15, 160},
                                               {16, 205}, {30, 219}, {31, 234}, {80, 283}};
  for (const auto& [number, command] : cases) EXPECT_EQ(EditorMacroCommand(number, 7), command) << number;
  EXPECT_EQ(EditorMacroCommand(81, 7), 7) << "larger numbers leave the command";
}

TEST(EditorLinkRules, JumpMacroBesideTheEditorOrInTheCurrentFolder) {
  // A bare macro name is placed in the editor's folder. A name with a folder in it, written with
  // either slash, is not used at all: the fixed name in the current folder takes its place.
  EXPECT_EQ(JumpMacroPath("/opt/Hidemaru/Hidemaru.exe", "VORNAKJUMP.MAC"), "/opt/Hidemaru/VORNAKJUMP.MAC");
  EXPECT_EQ(JumpMacroPath("/opt/maruo", "jump.mac"), "/opt/jump.mac");
  EXPECT_EQ(JumpMacroPath("/opt/Hidemaru/Hidemaru.exe", "macros/jump.mac"), "VORNAKJUMP.MAC");
  EXPECT_EQ(JumpMacroPath("/opt/Hidemaru/Hidemaru.exe", "macros\\jump.mac"), "VORNAKJUMP.MAC");
  EXPECT_EQ(JumpMacroText(0), "moveto 0,0;\n");
  EXPECT_EQ(JumpMacroText(1), "moveto 0,0;\n");
  EXPECT_EQ(JumpMacroText(25), "moveto 0,24;\n");
}

// Takes the parent last, unlike the structure, so that most entries can leave it out.
platform::ForeignWindow Window(uint64_t id, std::string title, int64_t created = 0, uint64_t parent = 0) {
  return {id, parent, std::move(title), created};
}

TEST(EditorLinkRules, TitleMatcherOnAWindowList) {
  const std::string path = "/w/part.nc";
  const EditorTitles tera = BuildEditorTitles(EditorProgram::TeraPad, path);
  EXPECT_EQ(MatchEditorWindow(EditorProgram::TeraPad, tera, path.size(),
                              {Window(1, "other.nc - TeraPad"), Window(2, "part.nc * - TeraPad")}),
            2u);
  // 0 means that no window was found, so no real window may have this id in the lists.
  EXPECT_EQ(MatchEditorWindow(EditorProgram::TeraPad, tera, path.size(), {}), 0u);

  const EditorTitles k2 = BuildEditorTitles(EditorProgram::K2Editor, path);
  // Window 4 stands first in the list, yet window 3 wins: the title with the folder is looked for
  // in the whole list before the plain file name is tried.
  EXPECT_EQ(MatchEditorWindow(EditorProgram::K2Editor, k2, path.size(),
                              {Window(4, "part.nc - K2Editor"), Window(3, "part.nc[/w/] - K2Editor")}),
            3u)
      << "the titles are tried in their order";

  // Two Hidemaru windows on the file: the newer process; the suffix is
  // compared over " - " only.
  const EditorTitles hide = BuildEditorTitles(EditorProgram::Hidemaru, path);
  // Windows 5, 6 and 7 all show the file, created at 100, 200 and 150, so 6 is taken wherever it
  // stands. Window 8 is newer still but carries another editor's name and is not chosen.
  EXPECT_EQ(MatchEditorWindow(EditorProgram::Hidemaru, hide, path.size(),
                              {Window(5, "/w/part.nc  - 秀丸", 100), Window(6, "part.nc  - 秀丸", 200),
                               Window(7, "part.nc  - 秀丸", 150), Window(8, "/w/part.nc  - Maruo", 900)}),
            6u);
  // Its parent the empty editor: dropped.
  EXPECT_EQ(MatchEditorWindow(EditorProgram::Hidemaru, hide, path.size(),
                              {Window(9, "秀丸"), Window(5, "/w/part.nc  - 秀丸", 100, 9)}),
            0u);

  // A path of 70 characters: the editor shortens it, the file name before the suffix is enough.
  const std::string longPath = "/" + std::string(58, 'd') + "/part.nc.nc";
  // 1 + 58 + 11 characters; the check guards the length on which the shortened-title rule depends.
  ASSERT_EQ(longPath.size(), 70u);
  const EditorTitles maruo = BuildEditorTitles(EditorProgram::Maruo, longPath);
  const std::vector<platform::ForeignWindow> shortened = {Window(11, "/ddd...dd/part.nc.nc  - Maruo")};
  EXPECT_EQ(MatchEditorWindow(EditorProgram::Maruo, maruo, longPath.size(), shortened), 11u);
  // The same window and file name, but with a path of 13 characters, which an editor would not
  // shorten. The dots in the title then mean another folder, and nothing may match.
  EXPECT_EQ(MatchEditorWindow(EditorProgram::Maruo, BuildEditorTitles(EditorProgram::Maruo, "/w/part.nc.nc"), 13,
                                shortened),
            0u)
      << "a short path must stand in the title whole";
}

// ---- In the program

class EditorLink : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    ResetEditorLink();
    // The blank in the file name is wanted: the path must still reach the editor as one argument.
    WriteProgram("%\nG90 G00 Z40.\nX10. Y20.\nG01 Z15.5 F500.\nX30.\nG00 Z40.\nM30\n%\n", "my part.nc");
    logPath_ = Path("plugin.log");
    setenv("VKTEST_PLUGIN_LOG", logPath_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VKTEST_PLUGIN_LOG");
    // These outlive a test, so they are cleared to keep the next one from starting with a followed
    // editor.
    g_editorShowsNc = 0;
    g_editorKind = 0;
    ResetEditorLink();
    RunTest::TearDown();
  }
  // The default option "%1" is the one that lets a known editor use its own pattern.
  void SetProgram(const std::string& program, const std::string& option = "%1") {
    std::snprintf(g_execProgram, sizeof g_execProgram, "%s", program.c_str());
    std::snprintf(g_execOption, sizeof g_execOption, "%s", option.c_str());
  }
  void LoadEditorPlugin() {
    const std::string dir = Path("modules");
    std::filesystem::create_directories(dir);
    // The module is the only one in its folder and gets the name the loader expects. Copying fails
    // if the target exists, so this can run once per test folder.
    std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/fake_editor_full.so", dir + "/vkeditor.so");
    LoadPluginModulesFrom(dir);
  }
  std::vector<std::string> PluginCalls() const {
    std::ifstream in(logPath_);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("vkeditor:", 0) == 0 && line != "vkeditor:UNLOAD") calls.push_back(line.substr(9));
    return calls;
  }
  // Sent, not posted: the command has finished on return, so its effects can be checked on the
  // next line.
  static void Command(uint32_t id) { platform::SendMessage(g_mainWindow, platform::MsgCommand, id, 0); }
  static std::vector<platform::ProgramStart> Starts() { return platform::headless::ProgramStarts(); }
  std::string logPath_;
};

TEST_F(EditorLink, HidemaruStartsWithTheJumpOptionWritesTheMacroAndIsNotFollowed) {
  SetProgram(Path("Hidemaru.exe"));
  // Macro number 5 becomes command 145 + 5 = 150, checked below.
  g_execMacroNo = 5;
  g_currentNcLineNo = 0;
  Command(CMD_EDIT_NC);
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, Path("Hidemaru.exe"));
  EXPECT_EQ(starts[0].arguments, (Words{"/j1", g_ncPath})) << "line 0 becomes 1; the blank stays inside";
  EXPECT_EQ(g_editorKind, 1);
  EXPECT_EQ(g_editorMacroCommand, 150);
  EXPECT_EQ(ReadText(Path("VORNAKJUMP.MAC")), "moveto 0,0;\n");
  // No other program's window can be seen here: the search ends at once.
  EXPECT_EQ(g_editorShowsNc, 0);
  // A jump rewrites the macro for its line.
  JumpEditorToLine(g_editorKind, 40, 0);
  EXPECT_EQ(ReadText(Path("VORNAKJUMP.MAC")), "moveto 0,39;\n");
}

TEST_F(EditorLink, TheLineOfTheRunAndThePlainTextEditor) {
  SetProgram("TeraPad.exe");
  g_currentNcLineNo = -7;
  Command(CMD_EDIT_NC);
  ASSERT_EQ(Starts().size(), 1u);
  EXPECT_EQ(Starts()[0].arguments, (Words{"/j=7", g_ncPath}));

  platform::headless::ClearRecords();
  // A plain text editor is replaced by the desktop's opener, which gets the path alone, with no
  // line, and is not followed.
  SetProgram("notepad");
  Command(CMD_EDIT_NC);
  ASSERT_EQ(Starts().size(), 1u);
  EXPECT_EQ(Starts()[0].program, "xdg-open");
  EXPECT_EQ(Starts()[0].arguments, Words{g_ncPath});
  EXPECT_EQ(g_editorShowsNc, 0);

  platform::headless::ClearRecords();
  // Other files can be opened the same way. The blank in the program's path does not split it, and
  // the leading dash of the file is shielded with "./".
  LaunchWithEditor(g_mainWindow, "/opt/ed/my editor", "-x.ttl");
  ASSERT_EQ(Starts().size(), 1u);
  EXPECT_EQ(Starts()[0].program, "/opt/ed/my editor");
  EXPECT_EQ(Starts()[0].arguments, Words{"./-x.ttl"});
}

// Without the plug-in nothing follows and nothing blocks: the run reads its
// lines and the editor is never told anything.
TEST_F(EditorLink, WithoutThePluginTheRunDoesNotMoveTheEditor) {
  SetProgram("k2editor");
  Command(CMD_EDIT_NC);
  EXPECT_EQ(g_editorShowsNc, 0);
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_TRUE(PluginCalls().empty());
}

TEST_F(EditorLink, ThePluginFindsTheEditorFollowsTheRunAndClosesIt) {
  LoadEditorPlugin();
  Command(CMD_EDIT_NC);
  ASSERT_EQ(PluginCalls(), Words{"FINDWINDOW " + std::string(g_ncPath)});
  // Everything below depends on the editor being followed, so the test stops here if it is not.
  ASSERT_EQ(g_editorShowsNc, 1);

  // A run: the top at line 1, then one step down per line with the bytes read so far.
  g_progressBar = 1;
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(g_runMode, 0);
  const Words calls = PluginCalls();
  // Guards the access to calls[1] and asks for the search, the top and at least six steps down.
  ASSERT_GE(calls.size(), 8u);
  EXPECT_EQ(calls[1], "TOP");
  int64_t last = 0;
  for (size_t i = 2; i < calls.size(); ++i) {
    ASSERT_EQ(calls[i].rfind("DOWN2 ", 0), 0u) << calls[i];
    // "DOWN2 " takes six characters, and the rest is the byte count. It must grow with every step,
    // so a repeated or backward position fails.
    const int64_t bytes = std::stoll(calls[i].substr(6));
    EXPECT_GT(bytes, last) << calls[i];
    last = bytes;
  }

  // Single block: every continuation after the pause makes the editor jump.
  std::ofstream(logPath_, std::ios::trunc).close();
  g_stopOption = 3;
  // The first command starts the run, which pauses after a block; the second continues it and
  // should cause the jump.
  Post(CMD_MACHINE_AND_SHOW);
  Post(CMD_MACHINE_AND_SHOW);
  const Words resumed = PluginCalls();
  EXPECT_NE(std::find_if(resumed.begin(), resumed.end(), [](const std::string& c) { return c.rfind("JUMP2 ", 0) == 0; }),
            resumed.end());
  // Without the stop option the paused run can go on to its end, so no run is open when the window
  // is destroyed.
  g_stopOption = 0;
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);

  // The end of the program with "CLOSE END" YES: only the plug-in's EXIT.
  std::ofstream(logPath_, std::ios::trunc).close();
  g_closeEnd = 1;
  platform::DestroyWindow(g_mainWindow);
  g_closeEnd = 0;
  // The log was emptied just before, so a single entry shows that closing sent nothing but this.
  EXPECT_EQ(PluginCalls(), Words{"EXIT"});
}

}  // namespace
