/*
 * Pauses, resumes, abandons and ends a run through the shared run flags. PauseRun keeps g_running
 * set and starts the blink timer; ResumeRun posts the run command again, so the block loop is
 * entered anew from the message queue. AbortRun and FinishRun both close the inputs and outputs
 * and end in EndRunState, which clears the mode flags the steps before it still read. In lock-step
 * an abort only writes the group's control byte, and the barrier brings the run to its end.
 */
#include "app/run_control.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_link.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/partner_sync.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "config/cursors_pens.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_scan.h"
#include "cutting/alarms.h"
#include "cutting/cut_results.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/cut_data.h"
#include "cutting/interference_list.h"
#include "cutting/nc_output.h"
#include "cutting/sync_barrier.h"
#include "cutting/tool_check_report.h"
#include "nc/alarm_list.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/status_bar.h"
#include "platform/text.h"
#include "view/info_panel.h"
#include "view/overlays.h"
#include "view/projection.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "view/work_painter.h"

double g_stopToolPosition[3] = {0.0, 0.0, 0.0};

namespace {

// The alarm state at which the loop stopped for an alarm.
constexpr int32_t RUN_ALARM_STOPPED = 4;
// The info panel's NC row: the file name, or the line number and text.
// How long the run button shows GO pressed when a run resumes.
constexpr uint32_t GO_PRESSED_MS = 100;

void StopRunTimers(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  StopViewSpin(window, spinTimer);
  platform::KillTimer(window, runTimer);
}

void StopPoolAndFreeNurbs() {
  // The workers are stopped before the curve buffers are freed, so that none is left to use them.
  if (g_threadNc >= 1) StopCutWorkerPool();
  if (g_nurbsBuffersAllocated != 0) FreeNurbsBuffers();
}

void StepEditorToTop() {
  if (g_editorShowsNc != 0) StepEditorLine(g_editorKind, 1);
}

// The tool-check report at the end of a run that was not FAST: the last
// tool's line, then closed; opened with the shell unless the run is unattended.
void EndToolCheckReport() {
  // The last tool has no later tool change to write its line, so it is written here, before the
  // file closes.
  WriteToolCheckLine();
  const bool ask = ToolCheckReportWanted() != 0 && g_alarmToLog == 0 && g_batchNoPrompt == 0;
  CloseToolCheckReport(ask ? 1 : 0);
}

// Every output of the run still open is closed and flushed, and opened nowhere.
void CloseRunOutputsQuietly() {
  // FinishRun calls this after it may have closed the same outputs itself, so each of these closes
  // has to cope with an output that is no longer open.
  CloseToolCheckReport(0);
  CloseNcOutputs();
  CloseToolLimitReport(0);
}

// The optimised NC program and the cut data of an optimising run: closed,
// then, unless alarms go to the log, opened in their editors when this run
// wrote them.
void EndNcOutputs(platform::WindowHandle window) {
  // Closed first, so that an editor opened below finds the complete file.
  CloseNcOutputs();
  if (g_alarmToLog != 0) return;
  if (g_optNc == 2 && OptNcWritten() != 0) LaunchWithEditor(window, g_execProgram, g_optNcPath);
  if ((g_cutData == 2 || g_cutData == 4) && CutDataWritten() != 0)
    LaunchWithEditor(window, g_execMonEditor, g_cutDataPath);
}

// The run flags back to idle, the progress ended, the menus enabled.
void EndRunState(platform::WindowHandle window) {
  g_watchedCellCut = 0;
  g_runInterrupted = 0;
  g_stopAtNextBlock = 0;
  g_waitingForPartner = 0;
  // These three are cleared here and not earlier, because the callers still choose by them which
  // reports to write and what to open.
  g_optimizeOutput = 0;
  g_fastMode = 0;
  g_runMode = 0;
  g_runEndedByAlarm = 0;
  // Matches the condition under which the block loop updates the progress: a program read by a
  // plug-in has none.
  if (g_progressBar != 0 && g_nc.activeReadPlugin < 0) EndProgress();
  if (g_minimized == 0) DrawStopModeButtons();
  EnableRunMenus(window, g_mainMenu);
}

// The alarm of an ended run: the first cause that holds. A cut without
// another cause is a rapid-move alarm, sounded with "pokin.wav".
int32_t ChooseAlarmKind() {
  if (g_taperInterfered != 0) return ALARM_TAPER_SIDE;
  if (g_attachmentInterfered != 0) return ALARM_ATTACHMENT;
  if (g_arborInterfered != 0) return ALARM_ARBOR;
  if (g_overLengthInterfered != 0) return ALARM_TOOL_LENGTH;
  if (g_chipInterfered != 0) return ALARM_BOTTOM;
  // The error number is added to a base, so each NC error has its own alarm kind.
  if (g_nc.ncError > 0) return ALARM_NC_ERROR_BASE + g_nc.ncError;
  if (g_soundOn != 0) PlaySoundBlock(g_soundPokin, platform::SoundMode::Async);
  // A rapid is named by its motion mode. What remains is a feed move, where g_overloadAlarm
  // separates overload from a feed that is too fast.
  if (g_nc.motionMode == 0) return ALARM_G00_DAMAGE;
  return g_overloadAlarm != 0 ? ALARM_OVERLOAD : ALARM_RAPID_FEED;
}

// Run mode 3: the whole result, with the tool where it last touched the work.
void ShowRunResult(platform::WindowHandle window) {
  RepaintWholeWork(window);
  // Cleared only after the repaint, which therefore still runs in mode 3; the tool is drawn over
  // the finished picture.
  g_runMode = 0;
  // A negative number means that no tool touched the work, so there is no contact position to
  // show.
  if (g_toolDisplay == 0 || g_contactToolNo < 0) return;
  platform::DeviceContext* dc = AcquireViewDC(window);
  ProjectToolAtPosition(g_contactPosition);
  DrawTool(dc);
  ReleaseViewDC(window);
  platform::FlushFrontSurface(window, g_viewRect);
}

}  // namespace

void TakeCurrentLine() {
  g_currentNcLineNo = g_nc.ncLineNumber;
  CopyLineWithoutFeed(g_currentNcText, sizeof g_currentNcText);
}

void RepaintWholeWork(platform::WindowHandle window) {
  ProjectWorkGrid();
  // Set before the window is updated, so that this paint is already a full one.
  g_fullRepaint = 1;
  platform::InvalidateRect(window, nullptr, false);
  platform::UpdateWindow(window);
}

void CloseNcInput() {
  const int32_t plugin = g_nc.activeReadPlugin;
  if (plugin >= 0) {
    // A plug-in without a close entry has nothing to close, and the NC file is left alone then
    // too, since it was not the input.
    if (plugin < PLUGIN_SLOTS && g_readPlugins[plugin].close != nullptr) g_readPlugins[plugin].close();
    return;
  }
  CloseNcFile();
}

void PutToolBackToStart() {
  for (int i = 0; i < 3; ++i) {
    g_toolPosition[i] = g_nc.programStartPoint[i];
    // Goes back together with the position; a start point combined with a shifted origin would
    // show the tool in the wrong place.
    g_nc.workCoordinateOrigin[i] = g_nc.resetOrigin[i];
  }
}

void DrawToolAtEnd(platform::WindowHandle window, bool full) {
  ShowCurrentPosition(1);
  platform::DeviceContext* dc = AcquireViewDC(window);
  if (g_toolDisplay != 0) {
    if (full) {
      ProjectToolAtPosition(g_toolPosition);
      DrawTool(dc);
    } else {
      RefreshToolArea(dc, g_backBufferDc, g_toolPosition);
    }
  }
  // Drawn after the tool, so that the tool does not cover it.
  DrawOrientationTripod(dc);
  ReleaseViewDC(window);
  platform::FlushFrontSurface(window, g_viewRect);
}

void DrawPanelButton(platform::WindowHandle window, const platform::Rect& rect, const char* text,
                     platform::CellEdge edge) {
  if (g_noDisplay != 0) return;
  platform::DeviceContext* dc = AcquireViewDC(window);
  if (dc != nullptr) platform::DrawStatusText(dc, rect, text, edge);
  ReleaseViewDC(window);
}

void CopyLineWithoutFeed(char* out, size_t size) {
  // Without room for the terminator nothing is written, and size - 1 below would wrap around.
  if (size == 0) return;
  std::string_view line(g_lineBuffer);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  // One byte is kept for the terminator: with size 8, "G01X10.5" is cut to "G01X10.".
  line = platform::CutUtf8(line, size - 1);
  std::memcpy(out, line.data(), line.size());
  out[line.size()] = '\0';
}

void RepaintToolDisplayWindow(int32_t repaintNow) {
  if (g_toolDialogShown == 0) return;
  // Set even when no repaint is wanted now, so that the window's next paint redraws the tool.
  g_toolPanelPaintMode = 1;
  if (repaintNow == 0 || !platform::IsWindow(g_toolDisplayWindow)) return;
  platform::InvalidateRect(g_toolDisplayWindow, nullptr, false);
  platform::UpdateWindow(g_toolDisplayWindow);
}

void StopViewSpin(platform::WindowHandle window, uint32_t spinTimer) {
  platform::SetClassCursor(window, g_arrowCursor);
  platform::KillTimer(window, spinTimer);
  // The two spins share g_viewSpinning, so the light's timer is killed too, whichever of them was
  // running.
  platform::KillTimer(window, TIMER_LIGHT_SPIN);
  g_viewSpinning = 0;
}

void PauseRun(platform::WindowHandle window, uint32_t* runTimer) {
  if (g_syncMode != 0) return;
  g_nc.radiusOffsetInterference = 0;
  // With g_running still 1, this is what marks the run as paused and not as running.
  g_runInterrupted = 0;
  g_stopAtNextBlock = 1;
  g_ncInfoMode = NC_INFO_CURRENT_LINE;
  TakeCurrentLine();
  DrawNcLineInfo();
  DrawPanelButton(window, g_goStopButtonRect, "\tSTOP", platform::CellEdge::None);
  // Modes 4 and 5 cut nothing, so there is no work to bring up to date.
  if (g_runMode < 4) RepaintWholeWork(window);
  g_waitingForGo = 0;
  EnableRunCommandItems(window, g_mainMenu);
  // Setting the timer under the same id replaces the slice period with the blink period. The id is
  // stored before the unattended branch, because ResumeRun kills the timer it is given.
  platform::SetTimer(window, TIMER_RUN, PAUSE_BLINK_PERIOD_MS);
  *runTimer = TIMER_RUN;
  if (g_noDisplay != 0 && g_runMode > 0) {
    // Nobody can press G without a display: the pause takes its default, go on.
    platform::WriteUnattendedLog("Pause at line " + std::to_string(g_currentNcLineNo) + ": continued");
    ResumeRun(window, *runTimer, TIMER_VIEW_SPIN);
  }
}

void ShowRunResumed(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  StopRunTimers(window, runTimer, spinTimer);
  if (g_noDisplay == 0) {
    DrawPanelButton(window, g_goStopButtonRect, "\tGO", platform::CellEdge::None);
    // Holds the pressed GO long enough to be seen before STOP replaces it; a run without display
    // skips the wait.
    platform::SleepMs(GO_PRESSED_MS);
    DrawPanelButton(window, g_goStopButtonRect, "\tSTOP", platform::CellEdge::Raised);
    DrawPanelButton(window, g_escButtonRect, "\tESC", platform::CellEdge::Raised);
  }
  g_waitingForGo = 0;
  if (g_runInterrupted == 0 && platform::HasStatusBar(window)) platform::SetStatusBarText(window, 2, "", false);
}

void ResumeRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  // Cleared ahead of the lock-step branch, so the record is gone even when only the control byte
  // is written.
  ClearInterferenceRecord();
  g_nc.radiusOffsetInterference = 0;
  if (g_syncMode == 1) {
    // Each instance has its byte at its own number, and the control byte lies at g_syncTotal. The
    // group goes on from the barrier, so no run command is posted here.
    if (ReadSyncByte(g_syncNo) == SYNC_ARRIVED_PAUSED) {
      WriteSyncByte(g_syncTotal, SYNC_CONTROL_GO);
      return;
    }
  }
  ShowRunResumed(window, runTimer, spinTimer);
  g_resumeRequested = 1;
  g_watchedCellCut = 0;
  // Mode 0 has no run command to post.
  if (g_runMode <= 0) return;
  const uint32_t command = (g_fastMode != 0 ? CMD_FAST_RUN_BASE : CMD_RUN_BASE) + static_cast<uint32_t>(g_runMode);
  // Posted and not called, so the current handler returns before the run goes on. Mode 2 posts
  // 32775, or 32881 for FAST.
  platform::PostMessage(window, platform::MsgCommand, platform::PackWords(command, platform::CommandClicked), 0);
}

void AbortRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  CloseAlarmList();
  CloseInterferenceList();
  if (g_syncMode == 1) {
    // Inputs and outputs stay open here, since the run still needs them until the barrier answers
    // with the stop.
    WriteSyncByte(g_syncTotal, SYNC_CONTROL_STOP);
    return;
  }
  if (g_soundOn != 0) platform::StopSound();
  StopRunTimers(window, runTimer, spinTimer);
  CloseNcInput();
  StopPoolAndFreeNurbs();
  StepEditorToTop();
  g_running = 0;
  UpdateStatusBar();
  g_ncInfoMode = NC_INFO_PROGRAM;
  DrawNcLineInfo();
  // Has to come before EndRunState, which clears g_fastMode.
  if (g_fastMode == 0) EndToolCheckReport();
  CloseRunOutputsQuietly();
  EndRunState(window);
}

void FinishRun(platform::WindowHandle window, int32_t byUser, uint32_t runTimer, uint32_t spinTimer) {
  CloseAlarmList();
  CloseInterferenceList();
  if (byUser != 0) StopRunTimers(window, runTimer, spinTimer);
  TellPartnersRunEnded();
  CloseNcInput();
  g_running = 0;
  StopPoolAndFreeNurbs();

  g_ncInfoMode = NC_INFO_CURRENT_LINE;
  // Reads only globals, so it still works with the NC input closed.
  TakeCurrentLine();
  if (g_minimized == 0) DrawNcLineInfo();

  // The tool stays where a normal end left it; otherwise it goes back to the start.
  const bool stopped = g_runEndedByAlarm != 0 || byUser != 0;
  // Judged before a missing start code is turned into an NC error below, so that case alone does
  // not move the tool back.
  const bool alarmed = g_runAlarmState == RUN_ALARM_STOPPED || g_nc.ncError > 0;
  if (stopped) {
    // Saved first, because PutToolBackToStart overwrites g_toolPosition.
    for (int i = 0; i < 3; ++i) g_stopToolPosition[i] = g_toolPosition[i];
  }
  if (alarmed || stopped || g_runMode > 3) {
    PutToolBackToStart();
  } else if (g_optimizeOutput != 0 && g_contactToolNo >= 0) {
    // An optimising run that touched the work also returns to the start, and its contact is
    // forgotten so that no later drawing uses it.
    PutToolBackToStart();
    g_contactToolNo = -1;
    RepaintToolDisplayWindow(g_minimized == 0 ? 1 : 0);
  }
  if (g_minimized == 0) DrawToolAtEnd(window, alarmed || stopped);

  // A program that never started is reported as an NC error, which is why the condition below is
  // evaluated afresh and does not reuse alarmed.
  if (g_nc.ncStarted == 0) g_nc.ncError = NC_ERROR_NO_START_CODE;
  int32_t kind = ALARM_NONE;
  if (g_runAlarmState == RUN_ALARM_STOPPED || g_nc.ncError > 0) {
    g_runAlarmState = 0;
    RepaintToolDisplayWindow(g_minimized == 0 ? 1 : 0);
    if (g_soundOn != 0) platform::PlayErrorSound();
    kind = ChooseAlarmKind();
    // Mode 3 reports further down, once its result is on the screen. Path modes report NC errors
    // only.
    if (g_runMode < 3 || (g_runMode > 3 && g_nc.ncError > 0)) ReportAlarm(window, g_alarmToLog, g_ncPath, kind);
    if (byUser != 0) StepEditorToTop();
  } else if (stopped) {
    if (byUser != 0) StepEditorToTop();
  } else if (g_soundOn != 0 && g_runMode < 3) {
    // Reached only at a normal end: a sound still looping is silenced before the closing one
    // plays.
    platform::StopSound();
    PlaySoundBlock(g_soundToolChange, platform::SoundMode::Sync);
  }

  g_runAlarmState = 0;
  if (g_runMode == 3) {
    if (g_minimized == 0) ShowRunResult(window);
    // Called with ALARM_NONE too, so a mode 3 run reports its end even without an alarm.
    ReportAlarm(window, g_alarmToLog, g_ncPath, kind);
  }

  if (g_fastMode == 0) {
    EndToolCheckReport();
    if (g_optimizeOutput != 0) EndNcOutputs(window);
    CloseToolLimitReport(1);
  }
  // Catches what the branch above did not close, such as the outputs of a FAST run. EndRunState
  // stays last because it clears the flags tested up to here.
  CloseRunOutputsQuietly();
  EndRunState(window);
}
