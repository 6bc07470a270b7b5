// Pause, resume, abort and finish of a run: the run states they leave, the
// commands posted, the tool position, the alarm reported and the sounds, the
// outputs closed, and the lock-step bytes.
#include <cstring>
#include <string>

#include "config/plugins.h"
#include "view/info_panel.h"
#include "tests/cutting/run_fixture.h"
#include "tests/nc/fake_plugins.h"

namespace {

using RunControl = RunTest;

// The timer id the wrappers share. PauseRun gets its address and stores TIMER_RUN in it; the
// others get its value, so a test must pause first if Resume or Abort is to stop that timer. It
// keeps its value from one test to the next.
uint32_t g_runTimer = 0;

void Pause(platform::WindowHandle w) { PauseRun(w, &g_runTimer); }
void Resume(platform::WindowHandle w) { ResumeRun(w, g_runTimer, TIMER_VIEW_SPIN); }
void Abort(platform::WindowHandle w) { AbortRun(w, g_runTimer, TIMER_VIEW_SPIN); }
void Finish(platform::WindowHandle w, int32_t byUser) { FinishRun(w, byUser, g_runTimer, TIMER_VIEW_SPIN); }

// The command follows from the mode: 32773 + mode in a normal run (mode 1 gives 32774, mode 5
// gives 32778) and 32879 + mode in a fast one (mode 2 gives 32881).
TEST_F(RunControl, PauseThenResumePostsTheRunCommandOfTheMode) {
  struct Case {
    uint32_t fast;
    int32_t mode;
    uint32_t command;
  };
  const Case cases[] = {{0, 1, 32774}, {0, 2, 32775}, {0, 3, 32776}, {0, 4, 32777},
                        {0, 5, 32778}, {1, 2, 32881}, {1, 3, 32882}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ResetRunState();
    run_test::g_postedCommands.clear();
    g_fastMode = c.fast;
    g_runMode = c.mode;
    // Set to 1 so that the check for 0 below shows the pause cleared it.
    g_nc.radiusOffsetInterference = 1;
    g_runTimer = 0;

    Pause(window_);
    // A paused run still counts as running. Only the request to stop at the next block is set, and
    // g_runInterrupted stays 0.
    EXPECT_EQ(g_running, 1);
    EXPECT_EQ(g_runInterrupted, 0);
    EXPECT_EQ(g_stopAtNextBlock, 1);
    EXPECT_EQ(g_nc.radiusOffsetInterference, 0);
    EXPECT_EQ(g_runTimer, TIMER_RUN);
    EXPECT_EQ(g_currentNcLineNo, 120);
    EXPECT_STREQ(g_currentNcText, "G00Z-5.0");
    // The queue is emptied before looking, so a command the pause had posted would show up here.
    platform::headless::RunUntilIdle();
    EXPECT_TRUE(run_test::g_postedCommands.empty());

    // Marks of an interference met before the pause, and a spinning view; they are non-zero so
    // that each reset by Resume can be seen.
    g_interferenceState = 2;
    g_interferenceKindRapid = 1;
    g_watchedCellCut = 1;
    g_viewSpinning = 1;
    const uint32_t before = platform::headless::Now();
    Resume(window_);
    EXPECT_EQ(g_viewSpinning, 0u);
    EXPECT_FALSE(platform::KillTimer(window_, TIMER_RUN));  // the blink timer was stopped
    EXPECT_EQ(platform::headless::Now() - before, 100u);  // GO shown pressed for 100 ms
    EXPECT_EQ(g_resumeRequested, 1);
    EXPECT_EQ(g_watchedCellCut, 0u);
    EXPECT_EQ(g_interferenceState, 0);
    EXPECT_EQ(g_interferenceKindRapid, 0);
    platform::headless::RunUntilIdle();
    EXPECT_EQ(run_test::g_postedCommands, std::vector<uint32_t>{c.command});
  }
}

TEST_F(RunControl, PausedTextDropsOnlyALineFeed) {
  snprintf(g_lineBuffer, LINE_BUFFER_MIN_BYTES, "%s", "M30");
  Pause(window_);
  EXPECT_STREQ(g_currentNcText, "M30");
  snprintf(g_lineBuffer, LINE_BUFFER_MIN_BYTES, "%s", "\n");
  Pause(window_);
  EXPECT_STREQ(g_currentNcText, "");
  // A line longer than the text holds is cut before a character it cannot hold whole.
  const std::string line = "G01(" + std::string(250, 'C') + "\xE3\x81\x82)X1\n";
  // The line is 4 + 250 + 3 + 4 = 261 bytes, so the buffer must have room for 262 before the copy,
  // which takes the terminator along.
  ReserveLineBuffer(line.size() + 1);
  std::memcpy(g_lineBuffer, line.c_str(), line.size() + 1);
  Pause(window_);
  // The three-byte character starts at offset 254, right after "G01(" and the 250 letters. It does
  // not fit whole, so the text ends after 254 bytes and no partial character is left.
  EXPECT_EQ(std::string(g_currentNcText), line.substr(0, 254));
}

TEST_F(RunControl, PauseWhileIdleShowsThePausedDisplayOnly) {
  // Mode 0 has no run command, so Resume finds nothing to post even though the pause set the timer
  // and the stop request.
  g_runMode = 0;
  g_running = 0;
  Pause(window_);
  EXPECT_EQ(g_runTimer, TIMER_RUN);
  EXPECT_EQ(g_stopAtNextBlock, 1);
  Resume(window_);
  platform::headless::RunUntilIdle();
  EXPECT_TRUE(run_test::g_postedCommands.empty());
}

// With no display the pause resumes by itself: it posts mode 2's command, 32775, without any call
// to Resume, and leaves one log line that holds the NC line number.
TEST_F(RunControl, PauseWithoutDisplayGoesOnAndIsLogged) {
  std::vector<std::string> log;
  platform::SetUnattendedLog([&](const std::string& line) { log.push_back(line); });
  g_noDisplay = 1;
  g_runMode = 2;
  Pause(window_);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(run_test::g_postedCommands, std::vector<uint32_t>{32775});
  EXPECT_EQ(g_resumeRequested, 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("120"), std::string::npos);
}

TEST_F(RunControl, EscWhilePausedReportsNothingAndLeavesTheTool) {
  g_soundOn = 1;
  // Differs from the tool's Z of 30, so a tool put back to the program start would be noticed
  // below.
  g_nc.programStartPoint[2] = 100.0;
  g_editorShowsNc = 1;
  g_editorKind = 2;
  // The editor plug-in records where the editor is sent.
  static int32_t tops = 0;
  // The lambda below captures nothing, so the counter has to be static; it is zeroed here in case
  // the test runs more than once in a process.
  tops = 0;
  // The fixture's address serves only as a non-null handle; there is no module behind it.
  g_editorPlugin.module.handle = this;
  g_editorPlugin.top = [] { ++tops; };
  Pause(window_);
  Abort(window_);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"stop"});
  EXPECT_EQ(g_toolPosition[0], 10.0);
  EXPECT_EQ(g_toolPosition[2], 30.0);
  EXPECT_EQ(g_running, 0);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_stopAtNextBlock, 0);
  // An abort leaves 1 here, while an end by the user through FinishRun leaves 2.
  EXPECT_EQ(g_ncInfoMode, 1);
  EXPECT_EQ(tops, 1) << "the editor back at line 1";
  // Cleared so that neither the handle to this fixture nor the callback stays behind for later
  // tests.
  g_editorPlugin = {};
}

TEST_F(RunControl, EscWhileRunningSavesTheStopPositionAndPutsTheToolBack) {
  // Sound is on, so the empty list below means that no sound was asked for, not that sounds were
  // off.
  g_soundOn = 1;
  g_nc.programStartPoint[0] = 1.0;
  g_nc.programStartPoint[1] = 2.0;
  g_nc.programStartPoint[2] = 100.0;
  g_nc.resetOrigin[2] = -50.0;
  g_nc.workCoordinateOrigin[2] = 7.0;
  Finish(window_, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Sounds().empty());  // no alarm, and no tool-change sound after a user's end
  // The stop position has to be saved before the tool moves: it keeps 10 and 30 while the tool
  // itself goes to the program start, 1 and 100.
  EXPECT_EQ(g_stopToolPosition[0], 10.0);
  EXPECT_EQ(g_stopToolPosition[2], 30.0);
  EXPECT_EQ(g_toolPosition[0], 1.0);
  EXPECT_EQ(g_toolPosition[2], 100.0);
  // The work origin's Z goes back from 7 to the reset origin's -50.
  EXPECT_EQ(g_nc.workCoordinateOrigin[2], -50.0);
  EXPECT_EQ(g_running, 0);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_ncInfoMode, 2);
}

TEST_F(RunControl, NormalEndKeepsTheToolUnlessAnOptimisingRunRecordedContacts) {
  g_nc.programStartPoint[2] = 100.0;
  Finish(window_, 0);
  // The start point's 100 is ignored after a plain normal end; the tool stays at 30.
  EXPECT_EQ(g_toolPosition[2], 30.0);

  ResetRunState();
  g_nc.programStartPoint[2] = 100.0;
  // With optimising on and a contact tool recorded, the same normal end moves the tool to the
  // start point, and the tool number goes back to -1.
  g_optimizeOutput = 1;
  g_contactToolNo = 3;
  Finish(window_, 0);
  EXPECT_EQ(g_toolPosition[2], 100.0);
  EXPECT_EQ(g_contactToolNo, -1);
}

TEST_F(RunControl, NormalEndPlaysTheToolChangeSoundOnlyInModesOneAndTwo) {
  for (int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    ResetRunState();
    // The sound list builds up over the loop, so it is emptied for each mode.
    platform::headless::ClearRecords();
    g_soundOn = 1;
    g_runMode = mode;
    Finish(window_, 0);
    EXPECT_TRUE(Boxes().empty());
    const std::vector<std::string> expected =
        mode <= 2 ? std::vector<std::string>{"stop", "toolchg sync"} : std::vector<std::string>{};
    EXPECT_EQ(Sounds(), expected);
  }
}

// The rows fix the order of the tests: the interference hits from taper down to bottom, then the
// NC errors, then the cutting alarms. The first row sets every hit, an NC error and the overload,
// and still gives the taper caption. The G00 row has the overload set too, so the motion mode is
// looked at before the overload.
TEST_F(RunControl, AlarmKindFollowsTheFirstCauseThatHolds) {
  struct Case {
    const char* name;
    InterferenceHits hits;
    int32_t ncError, ncStarted, motion, overload;
    const char* caption;
    // True for the three alarms about the cut itself, which play "pokin" after "hand".
    bool pokin;
  };
  const Case cases[] = {
      {"taper before all", {1, 1, 1, 1, 1}, 2, 1, 0, 1, "Tool side (*tapa*) interfered.", false},
      {"attachment", {0, 1, 1, 1, 1}, 0, 1, 0, 0, "Attachment interfered", false},
      {"arbor", {0, 0, 1, 1, 1}, 0, 1, 0, 0, "Arbor interfered.", false},
      {"over length", {0, 0, 0, 1, 1}, 0, 1, 0, 0, "Cut in an invalid part of tool length.", false},
      {"bottom", {0, 0, 0, 0, 1}, 0, 1, 0, 0, "Cut in an invalid part of bottom.", false},
      {"101", {0, 0, 0, 0, 0}, 1, 1, 0, 0, "G02/G03 IJK Error - Invalid IJK Value.", false},
      {"102", {0, 0, 0, 0, 0}, 2, 1, 0, 0, "Zero Feedrate!", false},
      {"103 never started", {0, 0, 0, 0, 0}, 0, 0, 1, 0, "Start Code(%) is not Fonud !", false},
      {"104", {0, 0, 0, 0, 0}, 4, 1, 0, 0, "7\"#\" - Invalid Character!", false},
      {"105", {0, 0, 0, 0, 0}, 5, 1, 0, 0, "7th - Double decimal points!", false},
      {"106", {0, 0, 0, 0, 0}, 6, 1, 0, 0, "Over Offset - Reverse Arc!(120Line)", false},
      {"107", {0, 0, 0, 0, 0}, 7, 1, 0, 0, "Over Offset - Alarm(120Line)", false},
      {"G00 cut", {0, 0, 0, 0, 0}, 0, 1, 0, 1, "The tool was dameged. (G00 interference)", true},
      {"overload", {0, 0, 0, 0, 0}, 0, 1, 1, 1, "Too heavy Cutting. Tool was dameged.(General-Cut)", true},
      {"too fast", {0, 0, 0, 0, 0}, 0, 1, 1, 0, "RAPID Interference(Too fast Feedrate).", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRunState();
    platform::headless::ClearRecords();
    g_soundOn = 1;
    g_runEndedByAlarm = 1;
    // A row with an NC error leaves the alarm state at 0, so the error alone must bring up the
    // box. The first row is such a case too, and its taper hit still decides the caption.
    g_runAlarmState = c.ncError == 0 ? 4 : 0;
    SetInterferenceHits(c.hits);
    g_nc.ncError = c.ncError;
    g_nc.ncStarted = c.ncStarted;
    // The column and the character go into the captions of 104 and 105; 106 and 107 show the NC
    // line number, 120, instead.
    g_nc.ncErrorColumn = 7;
    g_nc.invalidCharacter = '#';
    g_nc.motionMode = c.motion;
    g_overloadAlarm = c.overload;
    Finish(window_, 0);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, "/nc/PART.NC");
    EXPECT_EQ(boxes[0].flags, platform::BoxOk | platform::BoxTopMost);
    const std::vector<std::string> sounds =
        c.pokin ? std::vector<std::string>{"hand", "pokin"} : std::vector<std::string>{"hand"};
    EXPECT_EQ(Sounds(), sounds);
    EXPECT_EQ(g_runAlarmState, 0);
  }
}

TEST_F(RunControl, ModeThreeShowsTheResultBeforeTheBox) {
  for (int32_t mode : {2, 3}) {
    SCOPED_TRACE(mode);
    ResetToTaperAlarmInMode(mode);
    g_fullRepaint = 0;
    // Starts at -1, a value neither check expects, so a callback that never ran cannot pass for a
    // repaint flag of 0.
    int32_t repaintAtBox = -1;
    int32_t modeAtBox = -1;
    platform::headless::BoxScript script;
    // Samples the globals while the box is up; after Finish returns, the order of ending the run
    // and showing the box could no longer be told.
    script.until = [&] {
      repaintAtBox = g_fullRepaint;
      modeAtBox = g_runMode;
      return true;
    };
    platform::headless::ScriptMessageBox(script);
    Finish(window_, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(repaintAtBox, mode == 3 ? 1 : 0);
    // Mode 3 has already asked for a repaint and gone to mode 0 when the box appears; mode 2 still
    // reads 2 with no repaint asked for.
    EXPECT_EQ(modeAtBox, mode == 3 ? 0 : mode);
  }
}

TEST_F(RunControl, PathModesReportOnlyNcErrors) {
  for (int32_t mode : {4, 5}) {
    SCOPED_TRACE(mode);
    ResetToTaperAlarmInMode(mode);
    Finish(window_, 0);
    EXPECT_TRUE(Boxes().empty());

    // The same mode again, now with an NC error in place of the taper hit, to show that the box is
    // held back by the cause and not by the mode alone.
    ResetRunState();
    g_runMode = mode;
    g_nc.ncError = 2;
    Finish(window_, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Zero Feedrate!");
  }
}

TEST_F(RunControl, AlarmToTheLogInUnattendedRuns) {
  // The alarm text is added to a log entry, so one is begun before the run ends. No box appears,
  // and the tail is the NC line number in brackets followed by the caption.
  BeginRunLogEntry();
  g_alarmToLog = 1;
  g_runAlarmState = 4;
  g_arborInterfered = 1;
  Finish(window_, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(RunLogEntryTail(), "(120) - Arbor interfered.");
}

// The outputs a run may leave open: the tool-check report (one tool that
// cut), the optimised NC program and cut data, a limit report with a record.
class RunControlOptNcOutputs : public RunTest {
 protected:
  void OpenOutputs() {
    g_arborCheck = 1;
    g_toolCutInRun = 1;
    g_activeToolNo = 2;
    g_currentTool = ToolDefinition{1, 2, {}, std::string("FLAT6")};
    g_currentToolLength = ToolLength{TOOL_LENGTH_LENGTH, {}};
    g_currentArbor.loaded = 1;
    g_checkNeededLength = 9.0;
    snprintf(g_toolCheckReportPath, sizeof g_toolCheckReportPath, "%s", Path("length.txt").c_str());
    // The heading is written here by hand, so any line after it in the finished report comes from
    // the end of the run.
    g_toolCheckFile = fopen(g_toolCheckReportPath, "w");
    fputs("/nc/PART.NC\n", g_toolCheckFile);
    // Opened by its bare name but read back through Path(), so the test's folder must be the
    // working directory.
    g_limitReportFile = fopen("limitsp.txt", "w");
    g_limitReportKind = 2;
    fputs("T02\n120:X1.000000Y2.000000Z3.000000:9.000000(V)\n", g_limitReportFile);
    // One record is counted, which lets a normal end open the report; the unattended test sets
    // this to 0.
    g_limitReportLines = 1;
    OpenOptimisedOutputs();
  }
  // The optimised program and the text cut data in the test's folder, with
  // one feed step at the tool position written.
  void OpenOptimisedOutputs() {
    g_optNc = 2;
    g_cutData = 2;
    g_optCut = 0;
    // No decimal point and 1000 increments per mm: the tool's X of 10 is written as X10000 in the
    // NC program, while the cut data shows 10.000000.
    g_decimalPoint = 0;
    g_ncUnit = 1000;
    snprintf(g_optNcDir, sizeof g_optNcDir, "%s", folder_.c_str());
    snprintf(g_cutDataDir, sizeof g_cutDataDir, "%s", folder_.c_str());
    // The two names differ so that the opened commands show which program got which file: "editor"
    // the NC program, "viewer" the cut data.
    snprintf(g_execProgram, sizeof g_execProgram, "%s", "editor");
    snprintf(g_execMonEditor, sizeof g_execMonEditor, "%s", "viewer");
    OpenNcOutputs();
    g_nc.ncExecLineNumber = 120;
    // With no cut direction the cut data line ends in (N) instead of an amount and a feed.
    g_cutDirection = CUT_DIRECTION_NONE;
    EmitNcOutputStep(1, 1, 1);
  }

  // Checks that every handle is null before reading the files, since text still buffered in an
  // open stream would be missing. The last % in both NC outputs shows they were ended properly and
  // not just closed. `toolLine` is false where the run adds no tool line to the report.
  void ExpectAllClosedAndComplete(bool toolLine) {
    EXPECT_EQ(g_toolCheckFile, nullptr);
    EXPECT_EQ(g_optNcFile, nullptr);
    EXPECT_EQ(g_cutDataFile, nullptr);
    EXPECT_EQ(g_limitReportFile, nullptr);
    EXPECT_EQ(ReadFile(Path("length.txt")),
              toolLine ? "/nc/PART.NC\nT02:FLAT6:Length=  10.000\n" : "/nc/PART.NC\n");
    EXPECT_EQ(ReadFile(Path("OPTNC.NC")), "%\nG01X10000Y20000Z30000F1000\n%\n");
    EXPECT_EQ(ReadFile(Path("CUTDATA.TXT")), "%\nN120(0001)G01X10.000000Y20.000000Z30.000000(N)\n%\n");
    EXPECT_EQ(ReadFile(Path("limitsp.txt")), "T02\n120:X1.000000Y2.000000Z3.000000:9.000000(V)\n");
  }
};

TEST_F(RunControlOptNcOutputs, AbortClosesEveryOutputAndOpensOnlyTheToolCheckReport) {
  OpenOutputs();
  g_optimizeOutput = 1;
  Pause(window_);
  Abort(window_);
  ExpectAllClosedAndComplete(true);
  // The other files are complete as well, but an abort opens just this one.
  EXPECT_EQ(Opened(), std::vector<std::string>{"xdg-open " + Path("length.txt")});
}

TEST_F(RunControlOptNcOutputs, NormalEndClosesEveryOutputAndOpensThem) {
  OpenOutputs();
  g_optimizeOutput = 1;
  Finish(window_, 0);
  ExpectAllClosedAndComplete(true);
  // The order counts here: the tool-check report, the NC program, the cut data, then the limit
  // report.
  const std::vector<std::string> expected = {"xdg-open " + Path("length.txt"),
                                             "editor " + Path("OPTNC.NC"),
                                             "viewer " + Path("CUTDATA.TXT"), "xdg-open limitsp.txt"};
  EXPECT_EQ(Opened(), expected);
}

TEST_F(RunControlOptNcOutputs, FastEndWritesNoToolLineAndOpensNothing) {
  OpenOutputs();
  g_fastMode = 1;
  g_runMode = 3;
  Finish(window_, 0);
  // The fast run still closes everything, but its tool-check report keeps only the heading.
  ExpectAllClosedAndComplete(false);
  EXPECT_TRUE(Opened().empty());
}

TEST_F(RunControlOptNcOutputs, UnattendedEndOpensNoReportOrEditor) {
  OpenOutputs();
  g_optimizeOutput = 1;
  g_alarmToLog = 1;
  g_limitReportLines = 0;
  Finish(window_, 0);
  // Being unattended changes only what is opened; the tool line is still written.
  ExpectAllClosedAndComplete(true);
  EXPECT_TRUE(Opened().empty());
}

TEST_F(RunControl, LockStepOnThePlainBlock) {
  g_syncMode = 1;
  g_syncNo = 1;
  // Two runs share the block: bytes 0 and 1 belong to the runs, this one being number 1, and byte
  // 2 to the group.
  g_syncTotal = 2;
  g_syncBlock[2] = 1;  // the group is paused

  Pause(window_);
  // With the group already paused, the pause interrupts this run at once instead of asking it to
  // stop at the next block.
  EXPECT_EQ(g_stopAtNextBlock, 0);
  EXPECT_EQ(g_runInterrupted, 1);

  g_runInterrupted = 0;
  g_syncBlock[1] = 3;
  Resume(window_);
  platform::headless::RunUntilIdle();
  // Resume releases the group by clearing its byte. It posts no command and sets no resume
  // request, unlike a resume outside lock-step.
  EXPECT_EQ(g_syncBlock[2], 0);
  EXPECT_TRUE(run_test::g_postedCommands.empty());
  EXPECT_EQ(g_resumeRequested, 0);

  Abort(window_);
  // The abort only writes 2 into the group's byte.
  EXPECT_EQ(g_syncBlock[2], 2);
  EXPECT_EQ(g_running, 1);  // the run ends at the barrier

  g_syncBlock[1] = 0;
  g_syncBlock[2] = 0;
  Finish(window_, 0);
  // A finish writes 2 into this run's own byte and the group's, and leaves the other run's byte at
  // 0.
  EXPECT_EQ(g_syncBlock[1], 2);
  EXPECT_EQ(g_syncBlock[2], 2);
  EXPECT_EQ(g_syncBlock[0], 0);
  EXPECT_EQ(g_running, 0);
}

TEST_F(RunControl, MapFileEndWrittenOnlyWhenNotOptimising) {
  g_syncMode = 2;
  Finish(window_, 0);
  // A normal end writes 2 into the mapped block; the optimising run below leaves it at 1.
  EXPECT_EQ(g_syncMapFileBlock->state, 2u);

  ResetRunState();
  g_syncMode = 2;
  g_optimizeOutput = 1;
  Finish(window_, 0);
  EXPECT_EQ(g_syncMapFileBlock->state, 1u);
}

TEST_F(RunControl, EndsCloseTheInputAndFreeTheRunBuffers) {
  // Any open stream will do as the run's input; only its closing is checked.
  g_nc.ncFile = fopen(Path("PART.NC").c_str(), "w");
  ASSERT_TRUE(AllocateNurbsBuffers());
  g_progressBar = 1;
  SetInfoPanelLayout();
  Finish(window_, 0);
  EXPECT_EQ(g_nc.ncFile, nullptr);
  EXPECT_EQ(g_nurbsBuffersAllocated, 0);
  EXPECT_EQ(g_nurbsKnots, nullptr);
  // The stop-mode buttons are drawn again: the idle run's STOP cell pressed.
  const platform::Surface* front = platform::FrontSurface(window_);
  // A null surface would be dereferenced in the pixel check, so the test stops here.
  ASSERT_NE(front, nullptr);
  const platform::Rect& stop = g_goStopButtonRect;
  // A pressed cell has the shadow colour along its upper left edge, so its first pixel is enough
  // to tell.
  EXPECT_EQ(platform::PixelToColor(platform::SurfaceRow(front, stop.top)[stop.left]), platform::kCellShadowColor);
}

TEST_F(RunControl, FinishAndAbortCloseTheReaderModuleOnceInsteadOfAFile) {
  FakePlugins plugins;
  plugins.Load("fake_read_full", "vkread");
  // Index 0 makes the loaded reader the run's input. Finish does not clear it, as the abort below
  // sends its own CLOSE without the index being set again.
  g_nc.activeReadPlugin = 0;
  Finish(window_, 0);
  EXPECT_EQ(plugins.Count("vkread:CLOSE"), 1u);
  Pause(window_);
  Abort(window_);
  // Reset by hand so that no reader counts as active once the local plug-ins are gone.
  g_nc.activeReadPlugin = -1;
  EXPECT_EQ(plugins.Count("vkread:CLOSE"), 2u);
}

}  // namespace
