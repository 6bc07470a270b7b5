/*
 * Turns a left click into an action by testing the point against the panel's rectangles in a fixed
 * order; the first helper that takes the click ends the search. What no field takes, but lies in
 * the plus and minus columns, starts an auto-repeat. The press moves the control point by one unit
 * and starts the timer, the ticks move it by a growing step while the cursor stays on the button,
 * and the release stops the timer and clears the held button. The step is set back only by
 * ResetRepeatButton, so that has to run before each new press.
 */
#include "app/panel_clicks.h"

#include "app/commands.h"
#include "app/editor_link.h"
#include "app/keyboard.h"
#include "app/mouse_handlers.h"
#include "app/run_control.h"
#include "app/run_state.h"
#include "config/controller_settings.h"
#include "config/ctl_rewrite.h"
#include "config/machine_table.h"
#include "config/numeric.h"
#include "config/plugins.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "cutting/run_state.h"
#include "nc/run_state.h"
#include "platform/clock.h"
#include "view/info_panel.h"
#include "view/panel_drawing.h"
#include "work/work_grid.h"

int32_t g_repeatButton = 0;
double g_repeatStep = 1.0;
int32_t g_repeatTimerOn = 0;

namespace {

constexpr uint32_t kSyncPressMs = 100;
// The step starts at 1 and grows by 0.5 per tick, so it reaches this limit after 1998 ticks and
// then stays there.
constexpr double kRepeatStepLimit = 1000.0;

// The control-point row under p (0 X, 1 Y, 2 Z), both row edges excluded;
// -1 in none.
int32_t ControlPointRow(platform::Point p) {
  // Only the height is tested, against the plus buttons, whose rows stand for the minus buttons
  // too; the callers check the column.
  for (int32_t i = 0; i < 3; ++i) {
    const platform::Rect& r = g_controlPointPlusButtons[i];
    if (p.y > r.top && p.y < r.bottom) return i;
  }
  return -1;
}

bool InButtonColumns(platform::Point p) {
  return p.x >= g_controlPointPlusButtons[0].left && p.x < g_controlPointMinusButtons[0].right;
}

// Meant for points already inside the button columns: whatever is not left of this edge counts as
// minus.
bool InPlusColumn(platform::Point p) { return p.x < g_controlPointPlusButtons[0].right; }

// The button under p (1..6 as g_repeatButton), 0 in no row.
int32_t ButtonAt(platform::Point p) {
  const int32_t row = ControlPointRow(p);
  if (row < 0) return 0;
  // In the Y row (1) the plus column gives 2 * 1 + 2 = 4 and the minus column 3. Even numbers are
  // therefore plus, which the callers use to choose the sign.
  return 2 * row + (InPlusColumn(p) ? 2 : 1);
}

// The control point moved along the button's axis by `units` NC units,
// snapped to whole units.
void MoveControlPoint(int32_t button, double units) {
  // Undoes the button numbering: 1 and 2 give axis 0, 3 and 4 axis 1, 5 and 6 axis 2. The number
  // must be 1 to 6.
  double& c = g_toolPosition[(button - 1) / 2];
  c += units / g_ncUnit;
  // The round trip through whole units keeps rounding residue from building up over many repeated
  // moves.
  c = static_cast<double>(ToNcUnits(c)) / g_ncUnit;
}

// Any number outside 1 to 6, such as the 0 passed when a hold ends, draws all the buttons raised.
void DrawRepeatButtons(int32_t pressed) {
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  for (int32_t i = 0; i < 3; ++i) {
    DrawPanelCell(panel.dc(), g_controlPointPlusButtons[i], "\t+",
                  pressed == 2 * i + 2 ? platform::CellEdge::Sunken : platform::CellEdge::Raised);
    DrawPanelCell(panel.dc(), g_controlPointMinusButtons[i], "\t-",
                  pressed == 2 * i + 1 ? platform::CellEdge::Sunken : platform::CellEdge::Raised);
  }
}

// The moved control point shown now.
void ShowMovedPosition(platform::WindowHandle window) {
  ShowCurrentPosition(1);
  platform::FlushFrontSurface(window, g_infoPanelRect);
}

void PressRepeatButton(platform::WindowHandle window, platform::Point p) {
  const int32_t button = ButtonAt(p);
  if (button != 0) {
    MoveControlPoint(button, button % 2 == 0 ? 1.0 : -1.0);
    DrawRepeatButtons(button);
    g_repeatButton = button;
  }
  ShowMovedPosition(window);
  // The long first delay lets a short click move exactly one unit. The timer is also started for a
  // press between two rows, where no button is held and the ticks move nothing.
  platform::SetTimer(window, TIMER_REPEAT_BUTTON, REPEAT_FIRST_DELAY_MS);
  g_repeatTimerOn = 1;
}

// GET (get 1) or PUT with the sync plug-in's entry; GET's changes go back
// into the controller table.
void ExchangeWithSyncPlugin(PluginSyncEntry entry, bool get) {
  int32_t value = 0;
  // The entry gets pointers to element 1 of each live table, as index 0 is not used, and reports
  // through value whether there is something to save.
  entry(&g_dOffsetMemory[1], &g_dWearMemory[1], &g_hOffsetMemory[1], &g_hWearMemory[1], g_workOffsets[1], &value);
  platform::SleepMs(kSyncPressMs);
  // PUT, or a GET that reports 0, leaves the controller table as it is. Otherwise both offset
  // tables, D (0) then H (1), and the work coordinates are saved.
  if (!get || value == 0) return;
  SaveCtlToolOffsets(0);
  SaveCtlToolOffsets(1);
  SaveCtlWorkCoordinates();
}

bool SyncButton(const platform::Rect& rect, platform::Point p, PluginSyncEntry entry, bool get) {
  // Without the plug-in entry or a supported machine the click is not taken and goes on to the
  // later fields.
  if (!platform::RectContains(rect, p) || entry == nullptr || g_syncMachineSupported == 0) return false;
  ExchangeWithSyncPlugin(entry, get);
  return true;
}

// A stop-option button: its option, or 1 when it is already in force (None
// switches between 0 and 1).
bool StopOptionButton(platform::WindowHandle window, const platform::Rect& rect, platform::Point p, int32_t option) {
  if (!platform::RectContains(rect, p)) return false;
  const int32_t current = g_stopOption;
  // With option 3 in force, a click on the button of option 2 sets 2 and a second click sets 1.
  // The command posted below carries the new value as its offset from the base.
  g_stopOption = current == option ? 1 : option;
  if (option == 0) g_stopOption = current == 0 ? 1 : 0;
  PostCommand(window, CMD_STOP_OPTION_BASE + static_cast<uint32_t>(g_stopOption));
  return true;
}

bool RunButtons(platform::WindowHandle window, platform::Point p) {
  if (platform::RectContains(g_goStopButtonRect, p) && g_runMode > 0 && g_waitingForPartner == 0) {
    // PauseRun takes the timer id by pointer, so it is handed a local copy of the constant.
    uint32_t runTimer = TIMER_RUN;
    if (g_runInterrupted != 0) PauseRun(window, &runTimer);
    else if (g_running != 0) ResumeRun(window, TIMER_RUN, TIMER_VIEW_SPIN);
    return true;
  }
  if (platform::RectContains(g_escButtonRect, p) && g_running != 0 && g_waitingForPartner == 0) {
    if (g_runInterrupted != 0) FinishRun(window, 1, TIMER_RUN, TIMER_VIEW_SPIN);
    else AbortRun(window, TIMER_RUN, TIMER_VIEW_SPIN);
    return true;
  }
  return false;
}

// Fields 1 to 5: each stops the spin and opens an editor or a dialog.
bool CommandFields(platform::WindowHandle window, platform::Point p) {
  if (platform::RectContains(g_controllerNameRect, p)) {
    StopViewSpin(window, TIMER_VIEW_SPIN);
    LaunchWithEditor(window, g_ctlEditor, g_ctlPath);
    return true;
  }
  const struct {
    const platform::Rect* rect;
    uint32_t command;
  } buttons[] = {{&g_controlPointRect, CMD_CONTROL_POINT},
                 {&g_dCodeRect, CMD_D_CODE},
                 {&g_hCodeRect, CMD_H_CODE},
                 {&g_coordinateRect, CMD_WORK_COORDINATES}};
  for (const auto& button : buttons) {
    if (!platform::RectContains(*button.rect, p)) continue;
    StopViewSpin(window, TIMER_VIEW_SPIN);
    PostCommand(window, button.command);
    return true;
  }
  return false;
}

bool InAnyCell(const platform::Rect* cells, int32_t count, platform::Point p) {
  for (int32_t i = 0; i < count; ++i)
    if (platform::RectContains(cells[i], p)) return true;
  return false;
}

bool DisplayToggles(platform::Point p) {
  if (InAnyCell(g_controlPointLabelCells, 3, p) || InAnyCell(g_controlPointValueCells, 3, p)) {
    g_positionInProgramCoords = g_positionInProgramCoords != 0 ? 0 : 1;
    DrawControlPointAxisLabels();
    ShowCurrentPosition(1);
    return true;
  }
  // Cells 2 to 4 of the measured data hold the picked point's three axes; the two cells before
  // them do not react here.
  if (InAnyCell(g_measuredDataLabelCells + 2, 3, p) || InAnyCell(g_measuredDataValueCells + 2, 3, p)) {
    g_pickedPointInWorkCoords = g_pickedPointInWorkCoords != 0 ? 0 : 1;
    DrawPickedPointAxisLabels();
    ShowPickedPointInfo();
    return true;
  }
  return false;
}

bool NcStripAndWorkRow(platform::WindowHandle window, platform::Point p) {
  const platform::Rect strip{g_ncLineLabelRect.left, g_ncLineLabelRect.top, g_ncLineTextRect.right,
                             g_ncLineLabelRect.bottom};
  if (platform::RectContains(strip, p)) {
    PostCommand(window, CMD_EDIT_NC);
    return true;
  }
  const platform::Rect work{g_workInfoRows[0].left, g_workInfoRows[0].top, g_workInfoCells[0].right,
                            g_workInfoRows[0].bottom};
  if (!platform::RectContains(work, p)) return false;
  StopViewSpin(window, TIMER_VIEW_SPIN);
  // The label part of the row opens the work definition, the value part to its right the pitch.
  if (p.x < g_workInfoRows[0].right) {
    DrawWorkButton(1);
    PostCommand(window, CMD_DEFINE_WORK);
  } else {
    PostCommand(window, CMD_PITCH);
  }
  return true;
}

}  // namespace

void ResetRepeatButton() {
  g_repeatButton = 0;
  g_repeatStep = 1.0;
}

bool HandlePanelClick(platform::WindowHandle window, platform::Point p) {
  if (CommandFields(window, p) || DisplayToggles(p)) return true;
  if (SyncButton(g_syncGetRect, p, g_syncPlugin.get, true) || SyncButton(g_syncPutRect, p, g_syncPlugin.put, false))
    return true;
  if (StopOptionButton(window, g_noneButtonRect, p, 0) || StopOptionButton(window, g_m01ButtonRect, p, 2) ||
      StopOptionButton(window, g_singleButtonRect, p, 3) || StopOptionButton(window, g_defineButtonRect, p, 4))
    return true;
  if (RunButtons(window, p) || NcStripAndWorkRow(window, p)) return true;
  // This test looks at x alone, so it has to come after all the fields: a click at any height in
  // these columns would otherwise start a repeat.
  if (!InButtonColumns(p)) return false;
  PressRepeatButton(window, p);
  return true;
}

void OnRepeatButtonTimer(platform::WindowHandle window) {
  const platform::Point p = platform::ScreenToClient(window, platform::CursorPosition());
  platform::SetTimer(window, TIMER_REPEAT_BUTTON, REPEAT_PERIOD_MS);
  if (g_repeatButton <= 0) return;
  if (!InButtonColumns(p) || ButtonAt(p) != g_repeatButton) {
    // -1 ends the movement for the rest of this press, even if the cursor comes back, yet still
    // counts as held so that EndRepeatButton does its cleanup.
    g_repeatButton = -1;
    DrawRepeatButtons(0);
    return;
  }
  if (g_repeatStep < kRepeatStepLimit) g_repeatStep += 0.5;
  // The fraction is cut off, so the ticks move 1, 2, 2, 3, 3 units and so on: 1.5 gives 1, 2.0 and
  // 2.5 give 2.
  const double units = static_cast<int32_t>(g_repeatStep);
  MoveControlPoint(g_repeatButton, g_repeatButton % 2 == 0 ? units : -units);
  ShowMovedPosition(window);
}

bool EndRepeatButton(platform::WindowHandle window) {
  // Done before the held button is checked, because a press between two rows starts the timer
  // without holding one.
  if (g_repeatTimerOn != 0) platform::KillTimer(window, TIMER_REPEAT_BUTTON);
  g_repeatTimerOn = 0;
  if (g_repeatButton == 0) return false;
  g_repeatButton = 0;
  platform::ReleaseCapture();
  DrawRepeatButtons(0);
  platform::FlushFrontSurface(window, g_infoPanelRect);
  if (g_workState > 0) ShowViewPreview(window, false);
  return true;
}
