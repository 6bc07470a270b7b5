/*
 * Drives the unattended run from a command line to its end and checks the exact order of the
 * commands it sends. A real batch thread sends them to the main window, and the test serves that
 * window on its own thread. In place of the real commands stand handlers that append to g_received
 * and set the globals from which the batch thread learns the outcome, such as g_workState or
 * g_runMode. RunUnattended must put them in after the start but before the first message is
 * served. It also plays the end of a run or job and adds a mark to the same list, so a command
 * sent too early shows up as a wrong order.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/commands.h"
#include "app/run_state.h"
#include "config/exit_status.h"
#include "config/log.h"
#include "nc/nc_state.h"
#include "platform/threads.h"
#include "tests/app/app_fixture.h"
#include "work/work_grid.h"

namespace {

// One command the main window received, or a mark the test set.
struct Received {
  uint32_t id = 0;
  intptr_t lparam = 0;
  // Lets a test compare whole lists, so an extra, missing or misplaced command fails as well as a
  // wrong lparam.
  bool operator==(const Received&) const = default;
};
// The marks share the id field with the commands, so their values must differ from the command
// numbers used here.
constexpr uint32_t RUN_ENDED = 1;  // the test ended the run (g_runMode back to 0)
constexpr uint32_t JOB_ENDED = 2;  // the test ended the background job

std::vector<Received> g_received;
int32_t g_workFound = 1;      // what the load command finds
bool g_workLoads = true;      // whether the work it finds loads
bool g_workRefused = false;   // whether it refuses the file
int32_t g_ncErrorFound = 0;   // what the NC data check finds
bool g_loadEndsProgram = false;
bool g_runStopsShort = false;  // the run does not carry out its program

intptr_t Record(platform::WindowHandle, uint32_t id, uintptr_t, intptr_t lparam) {
  g_received.push_back({id, lparam});
  return 0;
}

// Answers as the load command would, in three separate signals: whether the file was found,
// whether a work is now loaded, and a refusal text. A missing file gives 0 and 0, a file that does
// not load 1 and 0. A refused file leaves the state at 1, so only the text tells the batch thread
// to stop.
intptr_t LoadWork(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam) {
  Record(window, id, wparam, lparam);
  g_workCheckFile = g_workFound;
  g_workState = g_workFound != 0 && g_workLoads ? 1 : 0;
  std::snprintf(g_workLoadRefusal, sizeof g_workLoadRefusal, "%s", g_workRefused ? "w.dmf - refused" : "");
  // Destroys the window while the batch thread is still inside its load step, which is the case of
  // a user closing the program in mid-command.
  if (g_loadEndsProgram) platform::DestroyWindow(window);
  return 0;
}

intptr_t SelectNc(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam) {
  Record(window, id, wparam, lparam);
  g_nc.ncError = g_ncErrorFound;
  return 0;
}

// A run: it returns after its first slice and opens the log entry as a run does.
intptr_t StartRun(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam) {
  Record(window, id, wparam, lparam);
  // A value other than 0 means that a run is going on; it stays until RunUnattended clears it,
  // since this handler returns at once.
  g_runMode = 3;
  g_batchStep = 0;
  g_runStoppedShort = g_runStopsShort ? 1 : 0;
  // Leaves the log open on purpose, so that a test can check that the batch thread closes it after
  // the run.
  if (OpenLogFile() != nullptr) WriteLogLine("/nc/p.nc");
  return 0;
}

// Only raises the job flag; RunUnattended lowers it again after a few polls.
intptr_t StartOffsetJob(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam) {
  Record(window, id, wparam, lparam);
  g_backgroundJob = 1;
  return 0;
}

// Gives an empty string when the file cannot be opened, so a search in a missing log fails the
// test with an empty message.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Unattended : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // RunUnattended overwrites entries of both global tables, so they are kept whole here and put
    // back in TearDown.
    std::memcpy(savedLow_, g_lowCommandHandlers, sizeof savedLow_);
    std::memcpy(savedHigh_, g_highCommandHandlers, sizeof savedHigh_);
    g_received.clear();
    g_workFound = 1;
    g_workLoads = true;
    g_workRefused = false;
    g_ncErrorFound = 0;
    g_loadEndsProgram = false;
    g_runStopsShort = false;
    // Placeholders for the names given on the command lines; their content does not matter, as the
    // load and select commands are replaced. The name missing.dmf is deliberately not created.
    for (const char* name : {"p.nc", "w.dmf"}) {
      std::FILE* f = std::fopen(Path(name).c_str(), "w");
      std::fputs("%\n", f);
      std::fclose(f);
    }
  }
  void TearDown() override {
    // The program shuts down first, while the recorders are still in the tables; only then do the
    // saved handlers return.
    StartedProgramTest::TearDown();
    std::memcpy(g_lowCommandHandlers, savedLow_, sizeof savedLow_);
    std::memcpy(g_highCommandHandlers, savedHigh_, sizeof savedHigh_);
    CloseLogFile();
    g_nc.ncError = 0;
    g_workState = 0;
    g_runStoppedShort = 0;
  }

  // Starts with the line, puts recording handlers in place of the commands'
  // own, and serves the window until the thread has ended and nothing is
  // left to do. A run or a background job ends after a few polls of the test.
  void RunUnattended(const std::vector<std::string>& arguments, std::vector<uint32_t> withoutHandler = {}) {
    ASSERT_NO_FATAL_FAILURE(StartUnserved(arguments));
    for (uint32_t id : {CMD_REPORT, CMD_SAVE_WORK, CMD_MERGE_WORK, CMD_MOVE_WORK, CMD_ROTATE_MIRROR_WORK,
                        CMD_PAINT_ALL, CMD_REMOVE_PAINT, CMD_REMOVE_PEN_COLORS, CMD_DIFFERENCE_PAINT})
      RegisterCommandHandler(id, Record);
    RegisterCommandHandler(CMD_LOAD_WORK, LoadWork);
    RegisterCommandHandler(CMD_SELECT_NC, SelectNc);
    RegisterCommandHandler(CMD_OFFSET_WORK, StartOffsetJob);
    for (uint32_t id : {CMD_REAL_MACHINING, CMD_SKIP_MACHINING, CMD_MACHINE_AND_SHOW, CMD_FAST_SKIP_MACHINING,
                        CMD_FAST_MACHINE_AND_SHOW, CMD_MACHINE_AND_OPTIMIZE, CMD_SIM_PLUGIN_BASE,
                        CMD_SIM_PLUGIN_BASE + 1, CMD_SIM_PLUGIN_BASE + 2})
      RegisterCommandHandler(id, StartRun);
    // Comes last so that it can take out a recorder set above; an empty entry stands for a command
    // the program does not offer.
    for (uint32_t id : withoutHandler) RegisterCommandHandler(id, nullptr);
    int busyPolls = 0;
    for (int spin = 0; spin < 20000; ++spin) {
      platform::headless::RunUntilIdle();
      if (g_runMode != 0 || g_backgroundJob != 0) {
        // The run or job stays active for two sleeps of half a poll period, so the batch thread
        // has time to look while it is still busy. A step that did not wait would get its next
        // command into the list ahead of the mark.
        if (++busyPolls == 3) {
          // The mark has to be chosen before the flags are cleared, because g_runMode tells a run
          // from a job.
          g_received.push_back({g_runMode != 0 ? RUN_ENDED : JOB_ENDED, 0});
          g_runMode = 0;
          g_backgroundJob = 0;
          busyPolls = 0;
        }
        platform::SleepThreadMs(BATCH_POLL_MS / 2);
        continue;
      }
      // Reached only when neither a run nor a job is active. An ended thread can still have left
      // messages in the queue, which the call after the loop serves.
      if (platform::WorkerExitCode(g_batchThread) != platform::kThreadStillActive) break;
      platform::SleepThreadMs(1);
    }
    platform::headless::RunUntilIdle();
    // Fails when the 20000 rounds were used up with the thread still alive.
    ASSERT_NE(platform::WorkerExitCode(g_batchThread), platform::kThreadStillActive);
  }

  bool ProgramEnded() const { return !platform::IsWindow(g_mainWindow); }

  // Both bounds belong to the range, hence the + 1.
  CommandHandler savedLow_[COMMAND_LOW_LAST - COMMAND_LOW_FIRST + 1];
  CommandHandler savedHigh_[COMMAND_HIGH_LAST - COMMAND_HIGH_FIRST + 1];
};

using List = std::vector<Received>;

TEST_F(Unattended, StepSixLoadsSelectsRunsWaitsSavesClosesTheLogAndEnds) {
  // The ending of the output file picks the save kind: out.stl gives 2 here, while the .dmf
  // outputs in other tests give 1.
  RunUnattended({"-X6", "-D", "w.dmf", "p.nc", "-O", "out.stl"});
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_SELECT_NC, 0}, {CMD_MACHINE_AND_SHOW, 0}, {RUN_ENDED, 0},
                              {CMD_SAVE_WORK, 2}}));
  EXPECT_TRUE(ProgramEnded());
  EXPECT_EQ(g_logFile, nullptr);
  const std::string log = ReadWhole(Path("vornak.log"));
  EXPECT_NE(log.find("\xEF\xBC\x9A/nc/p.nc\n"), std::string::npos) << log;
  EXPECT_EQ(g_batchSaveKind, 0);
  EXPECT_EQ(g_workFromCommandLine, 0);
  EXPECT_EQ(g_ncFromCommandLine, 0);
}

struct LevelCase {
  std::vector<std::string> line;
  uint32_t run;
  bool ends;
};

class UnattendedLevels : public Unattended, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UnattendedLevels, SendTheirRunCommandWaitForTheRunAndEndFromLevelFive) {
  RunUnattended(GetParam().line);
  // The lines name neither a work nor an output, so no load comes before the selection and no save
  // after the run.
  EXPECT_EQ(g_received, (List{{CMD_SELECT_NC, 0}, {GetParam().run, 0}, {RUN_ENDED, 0}}));
  EXPECT_EQ(ProgramEnded(), GetParam().ends);
  EXPECT_EQ(g_batchNoPrompt, 0);
  EXPECT_EQ(g_batchFastRun + g_batchSimPlugin, 0);
}

// The letter f picks the fast form of a run, and s a simulator module counted from 1: s2 is the
// base command + 1, a bare s the base itself. The test name drops the leading dash, which
// googletest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Each, UnattendedLevels,
    ::testing::Values(LevelCase{{"-X2", "p.nc"}, CMD_REAL_MACHINING, false},
                      LevelCase{{"-X3", "p.nc"}, CMD_SKIP_MACHINING, false},
                      LevelCase{{"-X3f", "p.nc"}, CMD_FAST_SKIP_MACHINING, false},
                      LevelCase{{"-X4n", "p.nc"}, CMD_MACHINE_AND_SHOW, false},
                      LevelCase{{"-X4f", "p.nc"}, CMD_FAST_MACHINE_AND_SHOW, false},
                      LevelCase{{"-X5s2", "p.nc"}, CMD_SIM_PLUGIN_BASE + 1, true},
                      LevelCase{{"-X6s", "p.nc"}, CMD_SIM_PLUGIN_BASE, true},
                      LevelCase{{"-X7", "p.nc"}, CMD_MACHINE_AND_OPTIMIZE, true}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.line[0].substr(1); });

TEST_F(Unattended, AMissingWorkEndsAtLevelFiveAndStaysOpenAtLevelThree) {
  g_workFound = 0;
  RunUnattended({"-X5", "-D", "missing.dmf", "p.nc"});
  // The program file exists, yet it is not even selected: from level 5 a missing work ends
  // everything right after the load.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}}));
  EXPECT_TRUE(ProgramEnded());
}

TEST_F(Unattended, AMissingWorkAtLevelThreeGoesOnAndStaysOpen) {
  g_workFound = 0;
  RunUnattended({"-X3", "-D", "missing.dmf", "p.nc", "-O", "o.dmf"});
  // Below level 5 the same missing work stops nothing, and even the output is still saved.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_SELECT_NC, 0}, {CMD_SKIP_MACHINING, 0}, {RUN_ENDED, 0},
                              {CMD_SAVE_WORK, 1}}));
  EXPECT_FALSE(ProgramEnded());
}

struct RefusalCase {
  std::vector<std::string> line;
  bool ends;
};

class UnattendedRefusals : public Unattended, public ::testing::WithParamInterface<RefusalCase> {};

// A refused work file: nothing is selected, run or saved on the work that is
// left; from level 5 and for the work operations the program ends, below it
// stays open for the user.
TEST_P(UnattendedRefusals, StopTheRunBeforeItSaves) {
  g_workRefused = true;
  RunUnattended(GetParam().line);
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}}));
  EXPECT_EQ(ProgramEnded(), GetParam().ends);
  if (GetParam().ends) {
    EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Each, UnattendedRefusals,
    ::testing::Values(RefusalCase{{"-X6", "-D", "w.dmf", "p.nc", "-O", "o.dmf"}, true},
                      RefusalCase{{"-X3", "-D", "w.dmf", "p.nc", "-O", "o.dmf"}, false},
                      RefusalCase{{"-XR2", "-D", "w.dmf", "-O", "o.dmf"}, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.line[0].substr(1); });

TEST_F(Unattended, AnNcErrorAtLevelFiveEndsAfterTheSelection) {
  g_ncErrorFound = NC_ERROR_ZERO_FEED;
  RunUnattended({"-X5", "-V", "-D", "w.dmf", "p.nc"});
  // Neither the report asked for by -V nor the run of level 5 follows the selection.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_SELECT_NC, 0}}));
  EXPECT_TRUE(ProgramEnded());
}

// A work file that is there but does not load, and a run that does not carry
// out its program, end the program without writing the output (status 2).
TEST_F(Unattended, AWorkThatDoesNotLoadEndsWithoutOutput) {
  // The file counts as found but the work state stays 0, which sets this case apart from a missing
  // file.
  g_workLoads = false;
  RunUnattended({"-X6", "-D", "w.dmf", "p.nc", "-O", "o.dmf"});
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}}));
  EXPECT_TRUE(ProgramEnded());
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
}

TEST_F(Unattended, ARunStoppedShortWritesNoOutput) {
  // The run itself starts and ends normally, so its mark is in the list; only g_runStoppedShort
  // keeps the save from following.
  g_runStopsShort = true;
  RunUnattended({"-X6", "-D", "w.dmf", "p.nc", "-O", "o.dmf"});
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_SELECT_NC, 0}, {CMD_MACHINE_AND_SHOW, 0}, {RUN_ENDED, 0}}));
  EXPECT_TRUE(ProgramEnded());
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  EXPECT_EQ(g_batchSaveKind, 1);  // still to be written: never written
}

TEST_F(Unattended, AnNcErrorAtLevelFourStillRuns) {
  g_ncErrorFound = NC_ERROR_ZERO_FEED;
  RunUnattended({"-X4", "p.nc"});
  EXPECT_EQ(g_received, (List{{CMD_SELECT_NC, 0}, {CMD_MACHINE_AND_SHOW, 0}, {RUN_ENDED, 0}}));
  EXPECT_FALSE(ProgramEnded());
}

TEST_F(Unattended, ReportStepsAskNoQuestionsWhenTheyEndTheProgram) {
  RunUnattended({"-V5", "p.nc"});
  // The lparam 1 asks for the report without questions; the plain -V of the next test sends 0 and
  // leaves the program open.
  EXPECT_EQ(g_received, (List{{CMD_SELECT_NC, 0}, {CMD_REPORT, 1}}));
  EXPECT_TRUE(ProgramEnded());
}

TEST_F(Unattended, AReportStepOneAsksAndStaysOpen) {
  RunUnattended({"-V", "p.nc"});
  EXPECT_EQ(g_received, (List{{CMD_SELECT_NC, 0}, {CMD_REPORT, 0}}));
  EXPECT_FALSE(ProgramEnded());
}

TEST_F(Unattended, ARotationWithAnStlOutputRotatesSavesAndEnds) {
  RunUnattended({"-XR2", "-D", "w.dmf", "-O", "x.stl"});
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_ROTATE_MIRROR_WORK, 2}, {CMD_SAVE_WORK, 2}}));
  EXPECT_TRUE(ProgramEnded());
  EXPECT_EQ(g_batchRotateMode, 0);
}

TEST_F(Unattended, OnlyTheFirstWorkOperationIsCarriedOutAndTheOffsetIsWaitedFor) {
  RunUnattended({"-XOZ2", "1.5", "-XP3C", "-D", "w.dmf", "-O", "o.dmf"});
  // From -XOZ2 comes the choice 12, and the 1.5 behind it is taken as a value of its own, not as a
  // file. The paint step -XP3C leaves no trace, and the save waits for the end of the job.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_OFFSET_WORK, 12}, {JOB_ENDED, 0}, {CMD_SAVE_WORK, 1}}));
  EXPECT_TRUE(ProgramEnded());
}

TEST_F(Unattended, PenkiAndPenColourSteps) {
  RunUnattended({"-XPC", "-D", "w.dmf", "-O", "o.dmf"});
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_REMOVE_PAINT, 0}, {CMD_SAVE_WORK, 1}}));
}

TEST_F(Unattended, AMissingWorkEndsAWorkOperationAtOnce) {
  g_workFound = 0;
  RunUnattended({"-XMS(1,2,3)", "-D", "missing.dmf", "-O", "o.dmf"});
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}}));
  EXPECT_TRUE(ProgramEnded());
}

TEST_F(Unattended, NormalModeDifferenceIsPostedAndLeavesTheEndToTheJob) {
  RunUnattended({"-XD1N3", "-D", "w.dmf", "-O", "o.dmf"});
  // No save appears because this mode hands the save and the end of the program over to the job.
  // The recorder starts no job, so the window stays open and the step stays set.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_DIFFERENCE_PAINT, 0}}));
  EXPECT_FALSE(ProgramEnded());
  EXPECT_EQ(g_batchDifferenceStep, 1);  // the job still has it
}

TEST_F(Unattended, HeightModeDifferenceIsSentThenSavedAndEnds) {
  RunUnattended({"-XD1H3", "-D", "w.dmf", "-O", "o.dmf"});
  // Here the difference is finished when the command returns, so the batch thread itself saves,
  // clears the step and ends the program.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}, {CMD_DIFFERENCE_PAINT, 0}, {CMD_SAVE_WORK, 1}}));
  EXPECT_TRUE(ProgramEnded());
  EXPECT_EQ(g_batchDifferenceStep, 0);
}

TEST_F(Unattended, AStepWithoutItsCommandIsLoggedAndEndsTheProgram) {
  RunUnattended({"-XR1", "-D", "w.dmf", "-O", "o.dmf"}, {CMD_ROTATE_MIRROR_WORK});
  // The missing step also stops the save, so no output is written from a work that was never
  // rotated.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}}));
  EXPECT_TRUE(ProgramEnded());
  const std::string log = ReadWhole(Path("vornak.log"));
  EXPECT_NE(log.find("Unattended step not available: rotate or mirror (32826)\n"), std::string::npos) << log;
}

TEST_F(Unattended, AProgramEndedInsideACommandGetsNoFurtherCommands) {
  g_loadEndsProgram = true;
  RunUnattended({"-X5", "-D", "w.dmf", "p.nc", "-O", "o.dmf"});
  // The thread must notice the destroyed window when the load returns; otherwise the selection
  // would follow in the list.
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}}));
  EXPECT_TRUE(ProgramEnded());
}

TEST_F(Unattended, WithoutDisplayAProgramLeftOpenEndsInstead) {
  // The rotation is dropped (no output file) but leaves the display off.
  RunUnattended({"-XR1", "-D", "w.dmf"});
  EXPECT_EQ(g_received, (List{{CMD_LOAD_WORK, 0}}));
  EXPECT_TRUE(ProgramEnded());
}

}  // namespace
