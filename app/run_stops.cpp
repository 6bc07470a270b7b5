/*
 * Holds a run at a stop and handles what the user can do while it is held. PauseBeforeBlock shows
 * the waiting block and starts the run timer, whose ticks then go to OnPausedRunTimer until the
 * run is resumed or aborted. The key handlers tell the two idle states apart by g_runInterrupted:
 * zero for a paused run, nonzero for one that has only yielded. Without display a stop is logged
 * once instead of waited at, except when a partner is the reason.
 */
#include "app/run_stops.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/partner_sync.h"
#include "app/run_control.h"
#include "app/run_loop.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "config/controller_settings.h"
#include "config/log.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "nc/nc_state.h"
#include "view/info_panel.h"
#include "view/projection.h"
#include "view/work_painter.h"

int32_t g_ignoredStopLogged = 0;
int32_t g_partnerWaitLogged = 0;

namespace {

// One log entry "(line) - what" for the run, unless `logged` says it was written.
void LogRunLineOnce(int32_t& logged, const std::string& what) {
  // The flag is set before writing, so each kind of entry is tried once per run. Text longer than
  // the buffer is cut off.
  if (logged != 0) return;
  logged = 1;
  OpenLogFile();
  char text[320];
  std::snprintf(text, sizeof text, "(%d) - %s", g_nc.ncLineNumber, what.c_str());
  WriteLogLine(text);
  EndLogEntry();
}

void ShowBlockInPanel(platform::WindowHandle window) {
  g_ncInfoMode = 2;
  g_currentNcLineNo = g_nc.ncLineNumber;
  CopyLineWithoutFeed(g_currentNcText, sizeof g_currentNcText);
  // The view DC is fetched afresh for drawing; with a hidden view it stays released.
  ReleaseViewDC(window);
  if (!RunViewHidden()) AcquireViewDC(window);
  DrawNcLineInfo();
}

// The work as it stands now, shown at once.
void ShowWorkNow(platform::WindowHandle window) {
  GreyRunMenus(window, g_mainMenu);
  ProjectWorkGrid();
  // Set before UpdateWindow, which paints at once. The view DC is given back for that paint and
  // taken again afterwards.
  g_fullRepaint = 1;
  ReleaseViewDC(window);
  platform::InvalidateRect(window, nullptr, false);
  platform::UpdateWindow(window);
  if (!RunViewHidden()) AcquireViewDC(window);
}

}  // namespace

intptr_t StopOptionCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  g_stopOption = static_cast<int32_t>(id - CMD_STOP_OPTION_BASE);
  DrawStopButtonsNow(window);
  UpdateMenuChecks(g_mainMenu);
  return 0;
}

void LogIgnoredStop(const char* what) {
  // The stop cell and the stop before a block share this flag, so only the first of either is
  // logged.
  LogRunLineOnce(g_ignoredStopLogged, std::string(what) + " ignored: no display");
}

void LogPartnerWait() {
  LogRunLineOnce(g_partnerWaitLogged, g_syncMode == 1 ? "waiting for partners: SYNC" : "waiting for partners: MAPFILE");
}

PassFlow PauseBeforeBlock(platform::WindowHandle window) {
  // Asked once, so that the log, the wait and the title all act on the same answer.
  const bool partner = PartnerPausePending();
  if (g_noDisplay != 0) {
    if (!partner) {
      LogIgnoredStop("stop");
      return PassFlow::Go;
    }
    LogPartnerWait();
  }
  ShowBlockInPanel(window);
  if ((g_syncMode == 0 || g_syncMode == 1) && g_runMode >= 1 && g_runMode <= 3) ShowWorkNow(window);
  g_waitingForGo = 1;
  // A cutting sound changes to the air-cut sound, as the tool now stands still. State 0 makes the
  // next cutting or feed step see a change and start its sound again.
  if (g_runAlarmState != 0 && g_soundOn != 0 && (g_runMode == 1 || g_runMode == 2)) {
    if (g_runAlarmState == 1) PlayRunSound(g_soundAirCut, platform::SoundMode::AsyncLoop);
    g_runAlarmState = 0;
  }
  EnableRunCommandItems(window, g_mainMenu);
  if (partner) UpdateWindowTitle(window);
  platform::SetTimer(window, TIMER_RUN, PauseTimerPeriodMs());
  return PassFlow::Return;
}

void OnPausedRunTimer(platform::WindowHandle window) {
  if (g_running == 0) return;
  if (g_syncMode == 0) {
    platform::SetFocus(window);
    platform::SetForegroundWindow(window);
    // Flips between 1 and 0 at each tick to make the field blink, so its value alone does not tell
    // whether the run is paused.
    g_waitingForGo = 1 - g_waitingForGo;
    DrawStopButtonsNow(window);
    UpdateStatusBar();
  }
  CheckPartnersWhilePaused(window);
}

void GoOrStopRun(platform::WindowHandle window, bool goKey) {
  if (g_running == 0 || g_waitingForPartner != 0) return;
  if (g_runInterrupted == 0) {
    // STOP on a run that is already paused does nothing.
    if (goKey) ResumeRun(window, TIMER_RUN, TIMER_VIEW_SPIN);
    return;
  }
  uint32_t timer = TIMER_RUN;
  PauseRun(window, &timer);
}

void AbortOrFinishRun(platform::WindowHandle window) {
  if (g_running == 0 || g_waitingForPartner != 0) return;
  if (g_runInterrupted == 0) AbortRun(window, TIMER_RUN, TIMER_VIEW_SPIN);
  else FinishRun(window, 1, TIMER_RUN, TIMER_VIEW_SPIN);
}
