/*
 * Takes the main window's key messages and passes each key-down along a chain of handlers until
 * one takes it. Ctrl is also tracked between messages, because pressing or releasing it during a
 * drag switches between rotating and zooming. The chain prepares the repaint flags and the cursor
 * for the handlers that redraw, and withdraws them when no handler wanted the key.
 */
#include "app/keyboard.h"

#include "app/backup_keys.h"
#include "app/command_line.h"
#include "app/function_keys.h"
#include "app/main_window.h"
#include "app/mouse_state.h"
#include "app/run_control.h"
#include "app/run_seams.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "app/view_keys.h"
#include "config/cursors_pens.h"
#include "config/settings.h"
#include "view/projection.h"
#include "view/work_painter.h"
#include "work/difference.h"
#include "work/reference_model.h"
#include "work/work_grid.h"

int32_t g_ctrlHeld = 0;

namespace {

// Ctrl: true when it ends the handling (no run to stop with it).
bool CtrlKeyDown() {
  if (g_mouseMode == MOUSE_MODE_LIGHT) return false;
  g_ctrlHeld = 1;
  // Only a rotation already being dragged turns into a zoom; OnMainWindowKeyUp turns it back when
  // Ctrl is released.
  if (g_viewDragging != 0 && g_mouseMode == MOUSE_MODE_ROTATE) {
    g_mouseMode = MOUSE_MODE_ZOOM;
    SetCursorTo(g_cursor243);
  }
  // During a run Ctrl goes on down the chain, where it still acts if g_stopKey or g_escapeKey is
  // set to it.
  return g_runMode == 0;
}

// G or the STOP key: G resumes a paused run, every other state pauses.
void StopOrGoKey(platform::WindowHandle window, uint32_t virtualKey) {
  uint32_t runTimer = TIMER_RUN;
  if (virtualKey == 'G' && g_running != 0 && g_runInterrupted == 0) {
    ResumeRun(window, runTimer, TIMER_VIEW_SPIN);
  } else {
    PauseRun(window, &runTimer);
  }
}

// The abort key: a running run ends as ended by the user, a paused one is abandoned.
void AbortKey(platform::WindowHandle window) {
  if (g_running == 0 || g_waitingForPartner != 0) return;
  if (g_runInterrupted != 0) FinishRun(window, 1, TIMER_RUN, TIMER_VIEW_SPIN);
  else AbortRun(window, TIMER_RUN, TIMER_VIEW_SPIN);
}

// L, "+" or "-": state 1 both sides, 2 above, 3 below the Basic Model.
void DifferenceKey(platform::WindowHandle window, int32_t state) {
  if (g_basicModelSet == 0) return;
  // The heights are loaded at the first use and kept for later keys. If loading fails, the display
  // state stays as it was.
  if (g_basicModelHeights == nullptr &&
      LoadReferenceModel(window, g_basicModelPath, &g_basicModelHeights) == 0)
    return;
  SetCursorTo(g_waitCursor);
  // Without the permanent display the lines are drawn once, straight onto the present picture.
  // With it the key is a switch: "+" in state 2 goes back to 0, "+" in state 1 goes to 2, and the
  // whole view is painted again.
  if (g_differenceDisplayAlways == 0) {
    const int32_t sign = state == 1 ? 0 : (state == 2 ? 1 : -1);
    g_differenceDisplay = state;
    platform::DeviceContext* dc = AcquireViewDC(window);
    g_differenceStatus = DrawDifferenceLines(dc, sign);
    ReleaseViewDC(window);
  } else {
    g_differenceDisplay = g_differenceDisplay == state ? 0 : state;
    g_redrawOverlays = 1;
    g_fullRepaint = 1;
    ProjectWorkGrid();
    platform::InvalidateRect(window, &g_viewRect, true);
    // Paints at once, so the wait cursor stays until the new picture is there.
    platform::UpdateWindow(window);
  }
  SetCursorTo(g_arrowCursor);
  UpdateStatusBar();
}

int32_t DifferenceState(uint32_t virtualKey, char32_t character) {
  if (character == U'L') return 1;
  if (IsPlusKey(virtualKey, character)) return 2;
  if (IsMinusKey(virtualKey, character)) return 3;
  return 0;
}

}  // namespace

int32_t KeyDigit(uint32_t virtualKey, char32_t character) {
  if (character >= U'0' && character <= U'9') return static_cast<int32_t>(character - U'0');
  // Relies on the number pad codes being consecutive: KeyNumpad0 + 7 gives 7.
  if (virtualKey >= platform::KeyNumpad0 && virtualKey <= platform::KeyNumpad0 + 9)
    return static_cast<int32_t>(virtualKey - platform::KeyNumpad0);
  return -1;
}

bool IsPlusKey(uint32_t virtualKey, char32_t character) {
  return character == U'+' || virtualKey == platform::KeyAdd;
}

bool IsMinusKey(uint32_t virtualKey, char32_t character) {
  return character == U'-' || virtualKey == platform::KeySubtract;
}

bool CtrlDownInFront(platform::WindowHandle window) {
  // Asks the keyboard instead of g_ctrlHeld, which follows this window's key messages and can stay
  // 1 when the key-up goes to another window.
  return platform::IsKeyHeld(platform::KeyControl) && platform::GetForegroundWindow() == window &&
         g_noDisplay == 0;
}

void PostCommand(platform::WindowHandle window, uint32_t id) {
  // The id goes into the low word, where OnCommand reads it. Being posted, the command runs only
  // after the present key message has been handled.
  platform::PostMessage(window, platform::MsgCommand, platform::PackWords(id, platform::CommandClicked), 0);
}

intptr_t OnMainWindowKeyDown(platform::WindowHandle window, uint32_t virtualKey) {
  if (g_zoomRectMode != 0) return 0;
  if (virtualKey == platform::KeyControl && CtrlKeyDown()) return 0;
  // Stands after the Ctrl step, because Ctrl must still be able to change the mode in the middle
  // of a drag.
  if (g_viewDragging != 0 || g_lightDragging != 0) return 0;
  g_redrawOverlays = 0;
  platform::SetFocus(window);
  const char32_t character = platform::KeyCharacter(virtualKey);
  if (HandleFunctionKey(window, virtualKey)) return 0;
  // While the run waits for a partner, the run keys do nothing.
  const bool runKey = virtualKey == 'G' || virtualKey == static_cast<uint32_t>(g_stopKey);
  if (runKey && g_waitingForPartner == 0) {
    StopOrGoKey(window, virtualKey);
    return 0;
  }
  if (virtualKey == static_cast<uint32_t>(g_escapeKey) && g_minimized == 0) {
    AbortKey(window);
    return 0;
  }
  if (const int32_t state = DifferenceState(virtualKey, character); state != 0) {
    DifferenceKey(window, state);
    return 0;
  }
  if (HandleLetterKey(window, character)) return 0;
  // Set ahead of the backup and view keys so that their redraw is a full one. A handler that takes
  // the key keeps both the flag and the wait cursor; only an unused key has them undone below.
  g_fullRepaint = 1;
  SetCursorTo(g_waitCursor);
  if (HandleBackupKey(window, character)) return 0;
  if (HandleViewKey(window, virtualKey, character)) return 0;
  g_fullRepaint = 0;
  RestoreModeCursor();
  return 0;
}

intptr_t OnMainWindowKeyUp(platform::WindowHandle, uint32_t virtualKey) {
  if (virtualKey != platform::KeyControl) return 0;
  g_ctrlHeld = 0;
  if (g_viewDragging != 0) {
    if (g_mouseMode == MOUSE_MODE_ZOOM) {
      g_mouseMode = MOUSE_MODE_ROTATE;
      SetCursorTo(g_cursor247);
    }
  } else if (g_mouseMode > 10 && g_mouseMode != MOUSE_MODE_LIGHT) {
    g_mouseMode = MOUSE_MODE_ROTATE;
  }
  return 0;
}
