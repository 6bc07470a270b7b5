/*
 * Takes a run command from the menu to the block loop and out again. RunCommand either continues a
 * suspended run or has StartRun set one up: BeginRunStart clears flags of the previous run,
 * ChooseRunMode fixes g_runMode, the reports and outputs are opened, and OpenRunInput follows them
 * because its failure path undoes what came before. Both ways then meet in RunCommonPart, which
 * holds the view DC while the block loop works. The state lives in globals, so a run that yields
 * can leave these functions and come back through RunCommand.
 */
#include "app/run_loop.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/partner_sync.h"
#include "app/progress.h"
#include "app/run_block.h"
#include "app/run_control.h"
#include "app/run_option_dialogs.h"
#include "app/run_seams.h"
#include "app/run_slices.h"
#include "app/run_state.h"
#include "app/run_stops.h"
#include "app/title_status.h"
#include "app/tool_check_open.h"
#include "config/log.h"
#include "config/settings.h"
#include "config/table_watcher.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/alarms.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/nc_output.h"
#include "cutting/tool_check_report.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/reader_plugin.h"
#include "platform/clock.h"
#include "view/work_painter.h"
#include "work/work_backup.h"
#include "work/work_grid.h"

namespace {

bool ReaderPluginActive() { return g_nc.activeReadPlugin >= 0; }

void StartRunProgress(platform::WindowHandle window, const char* japanese, const char* english) {
  StartProgress(window, 0, 0, g_ncPath, japanese, english);
}

// Step 8 of the start, by command: the mode, the progress and the backup.
// False when the optimisation dialog is cancelled.
bool ChooseRunMode(platform::WindowHandle window, uint32_t id) {
  const bool progress = g_progressBar != 0 && !ReaderPluginActive();
  switch (id) {
    case CMD_MACHINE_AND_OPTIMIZE:
      // Without a display the dialog is skipped and the stored optimising settings apply as they
      // are. The dialog comes before the progress, the backup and the outputs, so a cancel has
      // none of these to take back.
      if (g_noDisplay == 0 && ShowOptimizeNcDialog(window) != 1) {
        EnableRunMenus(window, g_mainMenu);
        return false;
      }
      g_runMode = 3;
      if (progress) StartRunProgress(window, "最適化中", "Optimizing");
      g_g92HeaderPending = 1;
      SaveWorkBackup();
      g_optimizeOutput = 1;
      // StartRun already updated the margin while g_optimizeOutput was 0, so it is worked out
      // again now that the flag is 1.
      UpdateEnvelopeMargin();
      return true;
    case CMD_TOOL_TIP_PATH:
    case CMD_COMMAND_POINT_PATH:
      g_runMode = static_cast<int32_t>(id - CMD_RUN_BASE);
      // The captions run crosswise to the menu texts of the two modes.
      if (progress) {
        if (id == CMD_TOOL_TIP_PATH) StartRunProgress(window, "指令点パス表示", "Drawing Path");
        else StartRunProgress(window, "工具先端パス表示", "Drawing Path");
      }
      return true;
    default:
      g_runMode = static_cast<int32_t>(id - CMD_RUN_BASE);
      // Unlike the modes above, a run without a display starts its progress here even while a
      // reader plug-in is active.
      if (g_progressBar != 0 && (!ReaderPluginActive() || g_noDisplay != 0))
        StartRunProgress(window, "加工中", "Cutting");
      SaveWorkBackup();
      return true;
  }
}

// Takes the address of the pointer so that it can be nulled; a further call on the same pointer
// then closes nothing twice.
void CloseStartFile(FILE** file) {
  if (*file != nullptr) std::fclose(*file);
  *file = nullptr;
}

// Takes back what the start opened when the NC input cannot be opened.
void UndoRunStart(platform::WindowHandle window) {
  StopCutWorkerPool();
  CloseStartFile(&g_toolCheckFile);
  CloseStartFile(&g_limitReportFile);
  ResetNcOutputs();
  EndProgress();
  g_runMode = 0;
  g_optimizeOutput = 0;
  g_fastMode = 0;
  g_runAlarmState = 0;
  EnableRunMenus(window, g_mainMenu);
}

// The start of a normal run; false when no run starts.
bool StartRun(platform::WindowHandle window, uint32_t id) {
  BeginRunStart(window);
  UpdateEnvelopeMargin();
  g_runAlarmState = 1;
  if (!ChooseRunMode(window, id)) return false;
  OpenToolCheckReport();
  ResetNcInterpreter();
  // Taken after the dialog, so the time the user spends there does not count against the first
  // slice.
  g_sliceStart = platform::TickCountMs();
  if (g_threadNc >= 1) StartCutWorkerPool();
  if (g_shareMode != 0) g_syncDisplayCounter = 0;
  ClearSyncBlockAtRunStart();
  if (g_optimizeOutput != 0) OpenNcOutputs();
  // A report left open by an earlier run is closed, not merely forgotten.
  CloseStartFile(&g_limitReportFile);
  OpenToolLimitReport(g_activeToolNo);
  // OpenRunInput has already undone the start when it answers false, so nothing is taken back
  // here.
  if (!OpenRunInput(window)) return false;
  DrawStopButtonsNow(window);
  return true;
}

}  // namespace

bool RunViewHidden() { return g_noDisplay != 0 || g_minimized != 0; }

void DrawStopButtonsNow(platform::WindowHandle window) {
  if (RunViewHidden()) return;
  AcquireViewDC(window);
  DrawStopModeButtons();
  ReleaseViewDC(window);
}

void PlayRunSound(const SoundBlock* block, platform::SoundMode mode) {
  if (g_soundOn == 0) return;
  // Mode 1 sounds in a normal run only, mode 2 in both kinds, and mode 3 in neither.
  if (g_fastMode != 0 ? g_runMode != 2 : (g_runMode != 1 && g_runMode != 2)) return;
  PlaySoundBlock(block, mode);
}

void BeginRunStart(platform::WindowHandle window) {
  GreyRunMenus(window, g_mainMenu);
  SetCutKernelGrid(g_workHeights, g_workAttributes, g_workLineNumbers, g_workNx, g_workNy, g_workLastIx,
                   g_workLastIy, g_workPitchSquared);
  g_hideRapidPath = platform::IsKeyHeld(platform::KeyShift) ? 1 : 0;
  StopViewSpin(window, TIMER_VIEW_SPIN);
  // Must come before g_batchStep is cleared below, since the choice between log and message boxes
  // reads it, and before the slicing test, which reads the g_alarmToLog set here. At step 5 with
  // no display, g_alarmToLog becomes 1 and slicing is off, so SliceEnds answers false.
  ChooseAlarmOutput();
  g_sliceEnabled = g_noDisplay != 0 && g_alarmToLog != 0 ? 0 : 1;
  g_optimizeOutput = 0;
  g_batchStep = 0;
  g_overloadAlarm = 0;
  g_runStoppedShort = 0;
  g_ignoredStopLogged = 0;
  g_partnerWaitLogged = 0;
}

void ChooseAlarmOutput() {
  if (g_batchStep >= 5) {
    OpenLogFile();
    WriteLogLine(g_ncPath);
    g_alarmToLog = 1;
  } else {
    g_alarmToLog = 0;
  }
}

bool OpenRunInput(platform::WindowHandle window) {
  // A run that machines needs its tool, controller and machine tables.
  if (g_runMode >= 1 && g_runMode <= 3 && ReportUnreadTable(window, g_alarmToLog)) {
    // UndoRunStart leaves this flag alone, so it still tells afterwards that the program was not
    // carried out.
    g_runStoppedShort = 1;
    UndoRunStart(window);
    return false;
  }
  // A reader plug-in reports its own failures.
  if (ReaderPluginActive()) {
    OpenNcThroughReaderPlugin();
    return true;
  }
  if (OpenNcFile(g_ncPath)) return true;
  ReportAlarmText(window, g_alarmToLog, g_ncPath, "The NC data does not exist.", "NCデータが存在しません。");
  g_runStoppedShort = 1;
  UndoRunStart(window);
  return false;
}

// Runs again after a yielded slice, and with a visible view takes the foreground each time unless
// g_syncMode is set. ReleaseViewDC is reached even when the view is hidden and no DC was acquired
// here, and once more after EndRun has released it.
void RunCommonPart(platform::WindowHandle window) {
  if (!RunViewHidden()) {
    if (g_syncMode == 0) {
      platform::SetForegroundWindow(window);
      platform::SetFocus(window);
    }
    AcquireViewDC(window);
  }
  if (g_nc.ncEndState >= 2) EndRun(window);
  else RunBlockLoop(window);
  ReleaseViewDC(window);
}

void EndRun(platform::WindowHandle window) {
  // FinishRun draws through view DCs of its own.
  ReleaseViewDC(window);
  FinishRun(window, 0, TIMER_RUN, TIMER_VIEW_SPIN);
}

intptr_t RunCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  if (g_workState == 0) return 0;
  if (g_running != 0) {
    // The optimising command has an id outside the base-plus-mode numbering, so it is replaced
    // before ContinueRun subtracts CMD_RUN_BASE.
    ContinueRun(window, id == CMD_MACHINE_AND_OPTIMIZE ? CMD_MACHINE_AND_SHOW : id, CMD_RUN_BASE);
  } else {
    // A background job blocks a new start only; a suspended run is continued above without this
    // test.
    if (g_backgroundJob != 0 || !StartRun(window, id)) return 0;
  }
  RunCommonPart(window);
  return 0;
}
