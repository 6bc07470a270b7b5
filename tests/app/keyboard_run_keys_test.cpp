// The run keys (G, the STOP key, the abort key) in every run state, and the
// function keys that start or switch runs.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/function_keys.h"
#include "config/plugins.h"
#include "nc/nc_state.h"
#include "platform/message_box.h"
#include "tests/app/keyboard_fixture.h"

namespace {

// The keyboard handler is driven through the fixture's Key, which sends a key-down straight to the
// window procedure and takes the posted messages off the queue before they are served. A run is
// only imitated, by setting the run-state globals, so each test sees just what the handler itself
// wrote or posted. Those globals outlive a test and the fixture's TearDown resets only some of
// them, so tests put the others back themselves. The later tests cover the function keys, the
// letter keys that post commands, and the keys that start other programs, which are read from the
// headless platform's records.
enum class RunState { Idle, Running, Paused, WaitingForPartner, PausedMinimised };
// Observe works these out from the globals and the posted commands. Finished and Aborted both mean
// that the run ended, and differ only in whether the tool position was saved.
enum class Outcome { Nothing, Paused, Resumed, Finished, Aborted };

const char* Name(RunState s) {
  switch (s) {
    case RunState::Idle: return "idle";
    case RunState::Running: return "running";
    case RunState::Paused: return "paused";
    case RunState::WaitingForPartner: return "partner";
    default: return "paused minimised";
  }
}

// A paused run keeps g_runMode and g_running at 1 and has g_runInterrupted at 0; the flag is 1
// while the run is cutting or waiting for its partner, the reverse of what its name suggests. All
// five globals are written on each call, so nothing carries over from the state before.
void EnterState(RunState s) {
  const bool run = s != RunState::Idle;
  g_runMode = run ? 1 : 0;
  g_running = run ? 1 : 0;
  g_runInterrupted = s == RunState::Running || s == RunState::WaitingForPartner ? 1 : 0;
  g_waitingForPartner = s == RunState::WaitingForPartner ? 1 : 0;
  g_minimized = s == RunState::PausedMinimised ? 1 : 0;
}

// None of the values is zero, because a stop position still at 0.0 is how Observe knows that
// nothing was saved.
const double kToolAtStop[3] = {11.0, 22.0, 33.0};

// What the run controls left behind.
Outcome Observe(bool wasRunning, uint32_t resumeCommandsPosted) {
  // The order of the tests matters. The two request flags come first, since they can be set with
  // no run active: G when idle sets g_stopAtNextBlock and so counts as Paused.
  if (g_resumeRequested != 0 && resumeCommandsPosted == 1) return Outcome::Resumed;
  if (g_stopAtNextBlock != 0) return Outcome::Paused;
  // When idle, g_running is 0 before the key too, so without wasRunning an ignored key would look
  // like a run that ended.
  if (!wasRunning || g_running != 0) return Outcome::Nothing;
  // Comparing doubles exactly is fine here, as 11.0 can only be an unchanged copy of the tool
  // position set before the key.
  if (g_stopToolPosition[0] == kToolAtStop[0]) return Outcome::Finished;
  if (g_runMode == 0 && g_stopToolPosition[0] == 0.0) return Outcome::Aborted;
  return Outcome::Nothing;
}

using KeyboardRunKeys = KeyboardTest;

TEST_F(KeyboardRunKeys, RunStateByKeyMatrix) {
  constexpr uint32_t G = 'G', CTRL = platform::KeyControl, ESC = platform::KeyEscape,
                     PAUSE = platform::KeyPause;
  struct Case {
    RunState state;
    uint32_t key;
    int32_t stopKey, abortKey;
    Outcome expected;
  };
  // In the PAUSE rows one key is both the STOP key and the abort key. They expect Paused even
  // where ESC would finish or abort the run, so the STOP test has to win. Idle differs by key as
  // well: Ctrl as STOP key does nothing there, while PAUSE still sets the stop flag.
  const Case cases[] = {
      {RunState::Idle, G, CTRL, ESC, Outcome::Paused},
      {RunState::Idle, CTRL, CTRL, ESC, Outcome::Nothing},
      {RunState::Idle, ESC, CTRL, ESC, Outcome::Nothing},
      {RunState::Idle, PAUSE, PAUSE, PAUSE, Outcome::Paused},
      {RunState::Running, G, CTRL, ESC, Outcome::Paused},
      {RunState::Running, CTRL, CTRL, ESC, Outcome::Paused},
      {RunState::Running, ESC, CTRL, ESC, Outcome::Finished},
      {RunState::Running, PAUSE, PAUSE, PAUSE, Outcome::Paused},
      {RunState::Paused, G, CTRL, ESC, Outcome::Resumed},
      {RunState::Paused, CTRL, CTRL, ESC, Outcome::Paused},
      {RunState::Paused, ESC, CTRL, ESC, Outcome::Aborted},
      {RunState::Paused, PAUSE, PAUSE, PAUSE, Outcome::Paused},
      {RunState::WaitingForPartner, G, CTRL, ESC, Outcome::Nothing},
      {RunState::WaitingForPartner, CTRL, CTRL, ESC, Outcome::Nothing},
      {RunState::WaitingForPartner, ESC, CTRL, ESC, Outcome::Nothing},
      {RunState::WaitingForPartner, PAUSE, PAUSE, PAUSE, Outcome::Nothing},
      {RunState::PausedMinimised, G, CTRL, ESC, Outcome::Resumed},
      {RunState::PausedMinimised, ESC, CTRL, ESC, Outcome::Nothing},
  };
  g_nc.ncStarted = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.state)) + " key " + std::to_string(c.key) + " stop " +
                 std::to_string(c.stopKey));
    EnterState(c.state);
    g_stopKey = c.stopKey;
    g_escapeKey = c.abortKey;
    // Observe looks at these two first, so a flag left from one row would decide the outcome of
    // the next.
    g_resumeRequested = g_stopAtNextBlock = 0;
    for (int i = 0; i < 3; ++i) {
      g_toolPosition[i] = kToolAtStop[i];
      g_stopToolPosition[i] = 0.0;
    }
    // Resumed needs exactly one such command next to the flag; a second one would make the row
    // fail.
    uint32_t resumes = 0;
    for (const platform::MessageRecord& m : Key(c.key))
      if (PostedCommand(m) == CMD_RUN_BASE + 1) ++resumes;
    EXPECT_EQ(Observe(c.state != RunState::Idle, resumes), c.expected);
    // Key sends no key-up, so after a Ctrl row this could stay at 1 and the next row would run as
    // if Ctrl were held.
    g_ctrlHeld = 0;
  }
  g_nc.ncStarted = 0;
  EnterState(RunState::Idle);
}

// The fixture makes Ctrl the STOP key and starts in mouse mode 11. No run is active, so whether
// g_stopAtNextBlock is set shows if the key got as far as the STOP test.
TEST_F(KeyboardRunKeys, CtrlOutsideARunOnlyRecordsItButInTheLightModeIsTheStopKey) {
  Key(platform::KeyControl);
  EXPECT_EQ(g_ctrlHeld, 1);
  EXPECT_EQ(g_stopAtNextBlock, 0);

  g_ctrlHeld = 0;
  g_mouseMode = 14;
  Key(platform::KeyControl);
  EXPECT_EQ(g_ctrlHeld, 0) << "not recorded in the light mode";
  EXPECT_EQ(g_stopAtNextBlock, 1) << "goes on to the STOP-key test";
}

// Outside this mode both keys leave a trace even when idle: G sets g_stopAtNextBlock and Ctrl sets
// g_ctrlHeld. Two zeros therefore prove that neither was handled.
TEST_F(KeyboardRunKeys, EveryKeyIsIgnoredWhileTheZoomRectangleIsChosen) {
  g_zoomRectMode = 1;
  Key('G');
  Key(platform::KeyControl);
  EXPECT_EQ(g_stopAtNextBlock, 0);
  EXPECT_EQ(g_ctrlHeld, 0);
}

TEST_F(KeyboardRunKeys, DragsIgnoreKeysPastCtrlWhichTurnsARotateDragIntoZoom) {
  g_viewDragging = 1;
  Key(platform::KeyControl);
  EXPECT_EQ(g_ctrlHeld, 1);
  EXPECT_EQ(g_mouseMode, 12);
  EXPECT_EQ(platform::CurrentCursor(), g_cursor243);
  // G would set the stop flag if there were no drag, so the zero shows that handling ended after
  // the Ctrl test.
  Key('G');
  EXPECT_EQ(g_stopAtNextBlock, 0);
  // The key-up is sent by hand because Key only sends key-downs; it has to undo the held flag, the
  // mode and the cursor together.
  platform::SendMessage(g_mainWindow, platform::MsgKeyUp, platform::KeyControl, 0);
  EXPECT_EQ(g_ctrlHeld, 0);
  EXPECT_EQ(g_mouseMode, 11);
  EXPECT_EQ(platform::CurrentCursor(), g_cursor247);

  g_viewDragging = 0;
  g_lightDragging = 1;
  Key('G');
  EXPECT_EQ(g_stopAtNextBlock, 0);
}

// No key-down comes first and g_ctrlHeld is 0, so the result hangs on the mouse mode alone: 12 and
// 13 fall back to 11, while 14 and also 6 stay as they are.
TEST_F(KeyboardRunKeys, CtrlUpWithoutADragReturnsToRotateExceptInTheLightMode) {
  for (auto [before, after] : {std::pair{13, 11}, std::pair{12, 11}, std::pair{14, 14}, std::pair{6, 6}}) {
    g_mouseMode = before;
    platform::SendMessage(g_mainWindow, platform::MsgKeyUp, platform::KeyControl, 0);
    EXPECT_EQ(g_mouseMode, after) << before;
  }
}

TEST_F(KeyboardRunKeys, RunFunctionKeysInEachRunState) {
  constexpr uint32_t F5 = platform::KeyF5, F6 = platform::KeyF6, F7 = platform::KeyF7;
  struct Case {
    uint32_t key;
    int32_t runMode, fast;
    uint32_t command;  // 0: none posted
    bool postsG;
    int32_t modeAfter;
  };
  // With no run, each key posts its own command and leaves the mode at 0, as the command is never
  // served here. During a run a key may instead change g_runMode and post a G key-down to let the
  // run go on: F5 turns modes 1 and 4 into 3, F6 turns 5 into 4, and F7 turns 2 into 3.
  // Combinations such as F6 or F7 in mode 1 post nothing and keep the mode.
  const Case cases[] = {
      {F5, 0, 0, CMD_MACHINE_AND_SHOW, false, 0},
      {F5, 1, 0, 0, true, 3},
      {F5, 4, 0, 0, true, 3},
      {F5, 3, 1, 0, false, 3},
      {F6, 0, 0, CMD_TOOL_TIP_PATH, false, 0},
      {F6, 5, 0, 0, true, 4},
      {F6, 4, 0, 0, true, 4},
      {F6, 1, 0, 0, false, 1},
      {F7, 0, 0, CMD_FAST_MACHINE_AND_SHOW, false, 0},
      {F7, 2, 1, 0, true, 3},
      {F7, 1, 0, 0, false, 1},
  };
  g_ncSelected = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE("F" + std::to_string(c.key - platform::KeyF1 + 1) + " mode " + std::to_string(c.runMode));
    g_runMode = c.runMode;
    g_running = c.runMode != 0 ? 1 : 0;
    g_fastMode = c.fast;
    const std::vector<platform::MessageRecord> posted = Key(c.key);
    // At most one message is allowed, so a key can never both start a run and resume one.
    ASSERT_EQ(posted.size(), c.command != 0 || c.postsG ? 1u : 0u);
    if (c.command != 0) {
      EXPECT_EQ(PostedCommand(posted[0]), c.command);
    }
    if (c.postsG) {
      EXPECT_EQ(posted[0].message, platform::MsgKeyDown);
      EXPECT_EQ(posted[0].wparam, uintptr_t{'G'});
      EXPECT_EQ(posted[0].lparam, 0);
    }
    // The handler changes the mode itself, before the posted G would be served, so the resumed run
    // already finds the new mode.
    EXPECT_EQ(g_runMode, c.modeAfter);
  }
  g_runMode = g_running = 0;
}

TEST_F(KeyboardRunKeys, RunFunctionKeysNeedASelectedProgramAndF8ItsPlugin) {
  for (uint32_t key : {platform::KeyF5, platform::KeyF6, platform::KeyF7, platform::KeyF8, platform::KeyF9})
    EXPECT_TRUE(Key(key).empty()) << key;
  g_ncSelected = 1;
  // The F8 checks below rely on an empty plug-in table; a plug-in found at start-up would make
  // them meaningless.
  ASSERT_EQ(g_simPluginCount, 0);
  EXPECT_TRUE(Key(platform::KeyF8).empty()) << "no simulator plug-in: any other key";
  EXPECT_EQ(g_fullRepaint, 0);

  // With the first simulator in its slot F8 posts its command in every run
  // state (its handler decides); F9 still has none.
  struct FakeSimulatorSlot {
    // Only its address is used, as a module handle that is not null; nothing is loaded or called
    // through it.
    int marker = 0;
    FakeSimulatorSlot() {
      g_simPluginCount = 1;
      g_simPlugins[0].module.handle = &marker;
    }
    // Done in a destructor because a failing ASSERT leaves the test early, and the slot must not
    // keep a pointer to a local that is gone.
    ~FakeSimulatorSlot() {
      g_simPlugins[0] = SimPluginEntries{};
      g_simPluginCount = 0;
    }
  } slot;
  for (int32_t runMode : {0, 1}) {
    g_runMode = g_running = runMode;
    const std::vector<platform::MessageRecord> posted = Key(platform::KeyF8);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(PostedCommand(posted[0]), CMD_SIM_PLUGIN_BASE);
  }
  g_runMode = g_running = 0;
  EXPECT_TRUE(Key(platform::KeyF9).empty());
  // The plug-in is still in its slot here, so only the missing program can keep F8 from posting.
  g_ncSelected = 0;
  EXPECT_TRUE(Key(platform::KeyF8).empty());
}

TEST_F(KeyboardRunKeys, LetterKeysPostTheirCommands) {
  struct Case {
    uint32_t key;
    int32_t colorMode, mesh;
    uint32_t command;
  };
  // Y chooses its command by the current colour mode, 0 giving colour by direction and 1 colour by
  // pen, and posts nothing while the mesh is shown.
  for (const Case& c : {Case{'E', 0, 0, CMD_EDIT_NC}, Case{'Y', 0, 0, CMD_COLOR_BY_DIRECTION},
                        Case{'Y', 1, 0, CMD_COLOR_BY_PEN}, Case{'Y', 0, 1, 0}, Case{'N', 0, 0, CMD_OPTIMIZE_DRAWING},
                        Case{'H', 0, 0, CMD_MESH}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " colour " + std::to_string(c.colorMode));
    g_colorMode = c.colorMode;
    g_meshMode = c.mesh;
    const std::vector<platform::MessageRecord> posted = Key(c.key);
    ASSERT_EQ(posted.size(), c.command != 0 ? 1u : 0u);
    if (c.command != 0) {
      EXPECT_EQ(PostedCommand(posted[0]), c.command);
    }
  }
  g_colorMode = g_meshMode = 0;
}

TEST_F(KeyboardRunKeys, XStartsTheProgramItselfWithTheOptionWordsInTheStartupFolder) {
  // The text mixes a double blank, a quoted name and a semicolon. The words are passed on as a
  // list, so the semicolon stays an ordinary character inside "-q;rm".
  std::snprintf(g_execSelfOption, sizeof g_execSelfOption, "%s", "/X2  \"my part.nc\" -q;rm");
  platform::headless::ClearRecords();
  Key('X');
  const std::vector<platform::ProgramStart> starts = platform::headless::ProgramStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, std::string(g_programPath));
  EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{"/X2", "my part.nc", "-q;rm"}));
  EXPECT_EQ(starts[0].workingFolder, std::string(g_currentDir));
}

TEST(KeyboardOptionWords, BlanksSplitAndQuotesJoin) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitOptionWords(""), V{});
  EXPECT_EQ(SplitOptionWords("  \t "), V{});
  EXPECT_EQ(SplitOptionWords("/X2 sample.nc"), (V{"/X2", "sample.nc"}));
  // Quotes may open and close inside a word: only the blank between them is kept, so a"b c"d
  // becomes the one word "ab cd".
  EXPECT_EQ(SplitOptionWords("a\"b c\"d e"), (V{"ab cd", "e"}));
  // A quoted empty pair still counts as a word, whereas blanks alone give none.
  EXPECT_EQ(SplitOptionWords("\"\" x"), (V{"", "x"}));
  // A quote that is never closed runs to the end of the text, and the word is kept.
  EXPECT_EQ(SplitOptionWords("\"open ended"), (V{"open ended"}));
}

TEST_F(KeyboardRunKeys, SettingFileKeysOpenTheirFilesInTheEditors) {
  using Start = std::pair<std::string, std::vector<std::string>>;
  const auto starts = [] {
    std::vector<Start> all;
    for (const platform::ProgramStart& s : platform::headless::ProgramStarts()) all.emplace_back(s.program, s.arguments);
    return all;
  };
  std::snprintf(g_ctlEditor, sizeof g_ctlEditor, "%s", "/opt/ed/ctl-editor");
  std::snprintf(g_execMtlEditor, sizeof g_execMtlEditor, "%s", "mtl-editor");
  platform::headless::ClearRecords();
  Key(platform::KeyF3);
  Key(platform::KeyF4);
  EXPECT_EQ(starts(), (std::vector<Start>{{"/opt/ed/ctl-editor", {g_ctlPath}}, {"mtl-editor", {g_mtlPath}}}));

  // Ctrl+F1 in front: the note, then the settings file in its editor (the
  // plain text editor: the desktop's opener).
  std::snprintf(g_execIniEditor, sizeof g_execIniEditor, "%s", "Notepad.EXE");
  platform::SetForegroundWindow(g_mainWindow);
  ASSERT_EQ(platform::GetForegroundWindow(), g_mainWindow);
  // Hold goes through the platform's key state as well as the handler, unlike Key, so any test for
  // a held Ctrl sees it.
  Hold(platform::KeyControl);
  platform::headless::ClearRecords();
  Key(platform::KeyF1);
  const std::vector<platform::headless::ModalRecord> boxes = platform::headless::ModalRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, g_languageEnglish != 0 ? "Editing INI-FILE" : "初期設定ファイルの編集");
  EXPECT_NE(boxes[0].flags & platform::BoxTopMost, 0u);
  EXPECT_EQ(starts(), (std::vector<Start>{{"xdg-open", {g_iniPath}}}));
  Release(platform::KeyControl);

  // F1 alone opens the help page.
  platform::headless::ClearRecords();
  Key(platform::KeyF1);
  const std::vector<platform::ProgramStart> opens = platform::headless::ProgramStarts();
  // Only the presence of the help path among the arguments is checked, not the program that opens
  // it.
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_NE(opens[0].arguments.end(),
            std::find(opens[0].arguments.begin(), opens[0].arguments.end(), std::string(g_helpPath)));
}

}  // namespace
