#include "app/batch_run.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/work_loading.h"
#include "app/work_saving.h"
#include "app/run_state.h"
#include "config/exit_status.h"
#include "config/log.h"
#include "nc/nc_state.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "work/work_grid.h"

int32_t g_batchEndsProgram = 0;

namespace {

bool ProgramOpen() { return platform::IsWindow(g_mainWindow); }

// Sends a command and waits for its handler; false when the program has
// ended (before or while the command ran), so the thread must stop.
bool Send(uint32_t id, intptr_t lparam) {
  if (!ProgramOpen()) return false;
  platform::SendMessage(g_mainWindow, platform::MsgCommand, platform::PackWords(id, 0), lparam);
  return ProgramOpen();
}

bool HandlerRegistered(uint32_t id) {
  CommandHandler* slot = CommandHandlerSlot(id);
  return slot != nullptr && *slot != nullptr;
}

// Closes the log a command left open (its entry ended), then ends the program.
int32_t EndProgram() {
  CloseLogFile();
  platform::PostMessage(g_mainWindow, platform::MsgUser, 0, 0);
  return 0;
}

// The run stops short of its output: the exit status keeps why, the program ends.
int32_t StopShort(const std::string& why) {
  NoteRunStopped(why);
  return EndProgram();
}

// A step whose command this build cannot carry out: one log line naming it,
// then the program ends instead of waiting for nothing.
int32_t EndForMissingStep(const char* step, uint32_t id) {
  const std::string text = std::string("Unattended step not available: ") + step + " (" + std::to_string(id) + ")";
  NoteExitStatus(EXIT_STATUS_FAILED, text);
  OpenLogFile();
  WriteLogLine(text.c_str());
  return EndProgram();
}

// Polls until the flag is 0 (or the program has ended).
void WaitWhileSet(const std::atomic<int32_t>& flag) {
  while (flag.load() != 0 && ProgramOpen()) platform::SleepThreadMs(BATCH_POLL_MS);
}

// Leaves the thread with the program open for the user. Without display
// nobody could ever use or close it: the program ends instead.
int32_t LeaveOpen() {
  g_batchNoPrompt = 0;
  if (g_noDisplay != 0) return EndProgram();
  return 0;
}

// Loads the command-line work; false when the thread must stop: the program
// has ended, or `requireFile` and the named work file was not found, was
// refused or left no work (then the program is ended), or the file was
// refused without `requireFile` (then nothing runs or is saved on the work
// that is left: the program is left open).
bool LoadWork(bool requireFile, int32_t* result) {
  if (!Send(CMD_LOAD_WORK, 0)) {
    *result = 0;
    return false;
  }
  const bool refused = g_workLoadRefusal[0] != '\0';
  if (requireFile && ((g_workPath[0] != '\0' && g_workCheckFile == 0) || refused || g_workState == 0)) {
    *result = StopShort(std::string(g_workPath[0] != '\0' ? g_workPath : "work box") + " - no work was loaded");
    return false;
  }
  if (refused) {
    *result = LeaveOpen();
    return false;
  }
  return true;
}

int32_t StopForNcError() { return StopShort(std::string(g_ncPath) + " - the NC data check found an error"); }

// Writes the output file when a kind is set; false when the program has ended.
bool SaveOutput() {
  if (g_batchSaveKind == 0) return true;
  const int32_t kind = g_batchSaveKind;
  const bool open = Send(CMD_SAVE_WORK, kind);
  g_batchSaveKind = 0;
  return open;
}

struct WorkOperation {
  int32_t* flag;
  uint32_t id;
  const char* step;
};

// The first work operation set, in the order they are tried; null when none.
const WorkOperation* FirstWorkOperation() {
  static const WorkOperation operations[] = {
      {&g_batchOffsetMode, CMD_OFFSET_WORK, "offset"},
      {&g_batchMergePriority, CMD_MERGE_WORK, "merge"},
      {&g_batchMoveMode, CMD_MOVE_WORK, "move"},
      {&g_batchRotateMode, CMD_ROTATE_MIRROR_WORK, "rotate or mirror"},
      {&g_batchPaintMode, CMD_PAINT_ALL, "penki"},
      {&g_batchPenRemoval, CMD_REMOVE_PEN_COLORS, "pen colour removal"},
  };
  for (const WorkOperation& operation : operations)
    if (*operation.flag != 0) return &operation;
  return nullptr;
}

int32_t RunWorkOperation(const WorkOperation& operation) {
  int32_t result = 0;
  if (!LoadWork(true, &result)) return result;
  g_workFromCommandLine = 0;
  // The penki step is one of two commands; the others carry their mode.
  const bool penki = operation.flag == &g_batchPaintMode;
  const uint32_t id = penki && g_batchPaintMode == 2 ? CMD_REMOVE_PAINT : operation.id;
  const intptr_t argument = penki ? 0 : *operation.flag;
  if (!HandlerRegistered(id)) return EndForMissingStep(operation.step, id);
  if (!Send(id, argument)) return 0;
  if (id == CMD_OFFSET_WORK) WaitWhileSet(g_backgroundJob);
  *operation.flag = 0;
  if (!SaveOutput()) return 0;
  return EndProgram();
}

int32_t RunDifferenceStep() {
  int32_t result = 0;
  if (!LoadWork(true, &result)) return result;
  g_workFromCommandLine = 0;
  if (!HandlerRegistered(CMD_DIFFERENCE_PAINT)) return EndForMissingStep("difference painting", CMD_DIFFERENCE_PAINT);
  if (g_differenceNormalMode != 0) {
    // The job saves the work and ends the program when it finishes.
    platform::PostMessage(g_mainWindow, platform::MsgCommand, platform::PackWords(CMD_DIFFERENCE_PAINT, 0), 0);
    return 0;
  }
  if (!Send(CMD_DIFFERENCE_PAINT, 0)) return 0;
  g_batchDifferenceStep = 0;
  if (!SaveOutput()) return 0;
  return EndProgram();
}

// The run command of a step level (0 for the levels without a run).
uint32_t RunCommandOf(int32_t level) {
  switch (level) {
    case 2: return CMD_REAL_MACHINING;
    case 3:
      if (g_batchFastRun == 0) return CMD_SKIP_MACHINING;
      g_batchFastRun = 0;
      return CMD_FAST_SKIP_MACHINING;
    case 4:
    case 5:
    case 6:
      if (g_batchFastRun != 0) {
        g_batchFastRun = 0;
        return CMD_FAST_MACHINE_AND_SHOW;
      }
      if (g_batchSimPlugin != 0) {
        const uint32_t id = CMD_SIM_PLUGIN_BASE - 1 + static_cast<uint32_t>(g_batchSimPlugin);
        g_batchSimPlugin = 0;
        return id;
      }
      return CMD_MACHINE_AND_SHOW;
    case 7: return CMD_MACHINE_AND_OPTIMIZE;
    default: return 0;
  }
}

bool IsLaterRunCommand(uint32_t id) { return id >= CMD_SIM_PLUGIN_BASE && id < CMD_SIM_PLUGIN_BASE + 3; }

int32_t RunAndReportSteps() {
  // The run sets g_batchStep to 0 at its start: the level is kept here.
  const int32_t level = g_batchStep;
  int32_t result = 0;
  if (g_workFromCommandLine != 0 && !LoadWork(level > 4, &result)) return result;
  if (g_ncFromCommandLine != 0) {
    if (!Send(CMD_SELECT_NC, 0)) return 0;
    if (level >= 5 && g_nc.ncError > 0) return StopForNcError();
  }
  g_workFromCommandLine = 0;
  g_ncFromCommandLine = 0;
  if (g_batchReportStep != 0) {
    const bool noQuestions = level >= 5 || g_batchReportStep >= 5 || g_batchNoPrompt != 0;
    if (!Send(CMD_REPORT, noQuestions ? 1 : 0)) return 0;
    const bool reportEnds = level == 0 && g_batchReportStep >= 5;
    if ((level >= 5 || reportEnds) && g_nc.ncError > 0) return StopForNcError();
    if (reportEnds) return EndProgram();
    g_batchReportStep = 0;
  }
  const uint32_t run = RunCommandOf(level);
  if (run == 0) return LeaveOpen();
  if (IsLaterRunCommand(run) && !HandlerRegistered(run)) return EndForMissingStep("run", run);
  if (!Send(run, 0)) return 0;
  // The run's handler returns after its first time slice (without display at its end).
  WaitWhileSet(g_runMode);
  if (!ProgramOpen()) return 0;
  // A run that did not carry out its program leaves the output unwritten.
  if (g_runStoppedShort != 0) {
    NoteRunStopped(std::string(g_ncPath) + " - the run did not carry out the program");
    return level >= 5 ? EndProgram() : LeaveOpen();
  }
  if (!SaveOutput()) return 0;
  if (level >= 5) return EndProgram();
  return LeaveOpen();
}

}  // namespace

bool BatchRunEndsProgram() {
  if (g_batchThreadWaiting == 0) return false;
  return g_noDisplay != 0 || g_batchStep >= 5 || (g_batchStep == 0 && g_batchReportStep >= 5) ||
         FirstWorkOperation() != nullptr || g_batchDifferenceStep != 0;
}

int32_t FinishUnattendedRun() {
  if (g_batchSaveKind != 0) NoteRunStopped(std::string(g_exportPath) + " - not written");
  CloseLogFile();
  return ReportExitStatus(stderr);
}

int32_t BatchRunThread() {
  if (const WorkOperation* operation = FirstWorkOperation()) return RunWorkOperation(*operation);
  if (g_batchDifferenceStep != 0) return RunDifferenceStep();
  return RunAndReportSteps();
}
