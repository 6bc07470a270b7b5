/*
 * Divides a run into slices so that the UI thread can handle messages in between. YieldRun records
 * the resume point and starts the timer; OnRunTimer has the run command posted again, its handler
 * calls ContinueRun, and DispatchResume turns the recorded point into the place where the block
 * loop goes on. While g_running is set, g_runInterrupted tells a yielded run from a paused one.
 */
#include "app/run_slices.h"

#include <cstdlib>

#include "app/commands.h"
#include "app/editor_link.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/mouse_state.h"
#include "app/progress.h"
#include "app/run_control.h"
#include "app/run_seams.h"
#include "app/run_state.h"
#include "app/view_timers.h"
#include "app/run_stops.h"
#include "config/settings.h"
#include "platform/clock.h"

namespace {

constexpr int32_t SLICE_LENGTH_IDLE_MS = 1000;

void JumpEditorIfFollowing() {
  if (g_editorShowsNc != 0) JumpEditorToLine(g_editorKind, std::abs(g_currentNcLineNo), GetProgress());
}

void ContinueYieldedRun(platform::WindowHandle window) {
  platform::KillTimer(window, TIMER_RUN);
  StopViewSpin(window, TIMER_VIEW_SPIN);
  // A stop asked for before the barrier still holds when the barrier is passed.
  if (g_resumeLoop != RESUME_SYNC_BARRIER) g_stopAtNextBlock = 0;
  // Each continued slice uses up one tick: with 2 left, two slices get g_sliceLengthActive and the
  // third gets 1000 ms.
  if (g_userActiveTicks > 0) {
    --g_userActiveTicks;
    g_sliceLength = g_sliceLengthActive;
  } else {
    g_sliceLength = SLICE_LENGTH_IDLE_MS;
  }
  PostRunCommand(window);
}

}  // namespace

void PostRunCommand(platform::WindowHandle window) {
  const int32_t mode = g_runMode;
  if (mode <= 0) return;
  const uint32_t base = g_fastMode != 0 ? CMD_FAST_RUN_BASE : CMD_RUN_BASE;
  platform::PostMessage(window, platform::MsgCommand, base + static_cast<uint32_t>(mode), 0);
}

void YieldRun(platform::WindowHandle window, int32_t loop, int32_t step) {
  g_sliceStart = platform::TickCountMs();
  g_running = 1;
  g_runInterrupted = 1;
  g_resumeLoop = loop;
  g_resumeStep = step;
  platform::SetTimer(window, TIMER_RUN, 1);
}

bool SliceEnds(platform::WindowHandle window, int32_t loop, int32_t step) {
  if (g_sliceEnabled == 0 || g_running != 0) return false;
  const uint32_t now = platform::TickCountMs();
  // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  // A slice of exactly g_sliceLength goes on.
  if (static_cast<int64_t>(now - g_sliceStart) <= g_sliceLength) return false;
  YieldRun(window, loop, step);
  return true;
}

void OnRunTimer(platform::WindowHandle window) {
  if (g_wheelZoomPending != 0 || g_viewDragging != 0 || g_runTimerBusy != 0) return;
  g_runTimerBusy = 1;
  if (g_runInterrupted != 0) ContinueYieldedRun(window);
  else OnPausedRunTimer(window);
  g_runTimerBusy = 0;
}

void ContinueRun(platform::WindowHandle window, uint32_t id, uint32_t base) {
  g_runMode = static_cast<int32_t>(id - base);
  if (g_resumeRequested != 0) {
    g_resumeRequested = 0;
    JumpEditorIfFollowing();
  } else if (g_runInterrupted == 0) {
    ShowRunResumed(window, TIMER_RUN, TIMER_VIEW_SPIN);
    JumpEditorIfFollowing();
  }
}

ResumeEntry DispatchResume(platform::WindowHandle window) {
  // Must read g_runInterrupted before it is cleared below, since a yielded run leaves the menu
  // items alone. The resume point is likewise copied before it is cleared, so it is used once.
  if (g_runInterrupted == 0 && g_syncMode == 0) GreyRunCommandItems(window, g_mainMenu);
  const int32_t loop = g_resumeLoop;
  g_resumeLoop = RESUME_NONE;
  g_runInterrupted = 0;
  switch (loop) {
    case RESUME_STEP_LOOP:
      g_running = 0;
      return ResumeEntry::StepLoop;
    case RESUME_NURBS_LOOP:
      // g_running stays set here and in the default case, which keeps SliceEnds from yielding
      // until it is cleared.
      return ResumeEntry::NurbsLoop;
    case RESUME_MOVE_DISPLAY:
      g_running = 0;
      return ResumeEntry::MoveDisplay;
    case RESUME_SYNC_BARRIER:
      g_running = 0;
      return ResumeEntry::SyncBarrier;
    default:
      return ResumeEntry::ReadAheadBlock;
  }
}
