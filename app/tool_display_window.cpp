/*
 * Runs the tool display window, where the user browses the magazine and mounts a tool. Clicks, the
 * wheel, the held-arrow timer and the "1-st" button all end in SelectTool, which moves the
 * selection and the pending T number; only a click on the ready pocket makes the selection the
 * active tool. Hit tests rely on the rectangles and row edges that LayoutToolDisplay computes, so
 * it must run before any mouse message is handled. Steps draw straight to the window, while paint
 * messages restore the whole panel or one requested part.
 */
#include "app/tool_display_window.h"

#include <cstdlib>

#include "app/editor_link.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/mouse_state.h"
#include "app/shell_hooks.h"
#include "app/title_status.h"
#include "app/view_timers.h"
#include "config/arbor_table.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/nc_tool_data.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "config/work_box.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "view/tool_display.h"
#include "work/work_grid.h"

platform::Rect g_backArrowRect;
platform::Rect g_forwardArrowRect;

namespace {

constexpr uint32_t REPEAT_FIRST_MS = 10;
constexpr uint32_t REPEAT_MS = 50;
constexpr int32_t REPEAT_SLOW_TICKS = 5;
constexpr uint32_t POCKET_STEP_PAUSE_MS = 100;
constexpr uint32_t FIRST_STEP_PAUSE_MS = 50;
constexpr int32_t WHEEL_NOTCH = 120;

// Nonzero from the press until the release; meanwhile mouse moves only watch for leaving the
// arrow, and paint messages draw nothing.
int32_t g_heldArrow = 0;  // +1 ">>", -1 "<<", 0 none
int32_t g_repeatCounter = 0;
int32_t g_topRowBottom = 0;     // bottom edge of the top pocket row
int32_t g_bottomRowTop = 0;     // top edge of the bottom pocket row

bool StrictlyInside(const platform::Rect& r, platform::Point p) {
  return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

bool InsideOrOnEdge(const platform::Rect& r, platform::Point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Stops clicks, the wheel, the return to tool 1 and the editor button. Changing the tool table
// stays possible.
bool BrowsingLocked() { return g_ncToolLengthDefined != 0; }

// Shows what was drawn on the window at once, so that every step of an
// animation is seen during its pause.
void ShowDrawing() {
  if (platform::IsWindow(g_toolDisplayWindow))
    platform::FlushFrontSurface(g_toolDisplayWindow, platform::GetClientRect(g_toolDisplayWindow));
}

void DrawArrow(platform::DeviceContext* dc, int32_t direction, platform::CellEdge edge) {
  if (dc == nullptr || g_infoFont == nullptr) return;
  platform::SelectFont(dc, g_infoFont);
  if (direction > 0) {
    platform::DrawStatusText(dc, g_forwardArrowRect, "\t>>\t", edge);
  } else {
    platform::DrawStatusText(dc, g_backArrowRect, "\t<<\t", edge);
  }
}

void DrawArrowNow(int32_t direction, platform::CellEdge edge) {
  // Used outside paint messages, so it takes and gives back a device context of its own.
  platform::DeviceContext* dc = platform::GetWindowDC(g_toolDisplayWindow);
  DrawArrow(dc, direction, edge);
  platform::ReleaseWindowDC(g_toolDisplayWindow, dc);
  ShowDrawing();
}

// The selection moves; it becomes the NC program's T number.
void SelectTool(int32_t toolNo) {
  // The active tool is left alone here, so the selected and active numbers may differ until the
  // ready pocket is clicked.
  g_selectedToolNo = toolNo;
  g_nc.tNumber = toolNo;
  DrawToolDisplay(2);
  ShowDrawing();
}

void Step(int32_t direction) {
  int32_t next = g_selectedToolNo + direction;
  // Wraps round the magazine: with 20 as the highest number, 20 steps on to 1 and 1 steps back to
  // 20.
  if (next > g_highestMagazine) next = 1;
  if (next < 1) next = g_highestMagazine;
  SelectTool(next);
}

void StepAnimated(int32_t direction, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    Step(direction);
    // Sleeps on the calling thread, so a click five places away holds up the message handling for
    // about half a second.
    platform::SleepMs(POCKET_STEP_PAUSE_MS);
  }
}

void RedrawToolInMainView() {
  if (g_workState >= 1 && g_toolDisplay != 0) RedrawToolInView(g_mainWindow);
}

void MakeSelectedToolActive() {
  const int32_t t = g_selectedToolNo;
  // Refused while a run is set, even between its time slices, and for a tool already active. The
  // null and range tests must precede the table access.
  if (g_running == 1 || t == g_activeToolNo || g_toolDefinitions == nullptr || t < 0 || t > g_highestMagazine ||
      g_toolDefinitions[t].present != 1)
    return;
  g_activeToolNo = t;
  SetCurrentTool(t, 1, 0.0);
  SetCurrentTool(t, 0, g_workPitch);
  PlaySoundBlock(g_soundToolChange, platform::SoundMode::Sync);
  DrawToolDisplay(1);
  ShowDrawing();
  RedrawToolInMainView();
}

// Column 4 (next to the current pocket) is 1 place away, column 0 is 5; 0
// for a point between the columns.
int32_t PlacesAway(int32_t x) {
  for (int32_t column = 0; column < 5; ++column) {
    // Only x is tested, since the caller has already chosen the row. The top row's rectangles
    // serve both rows because each bottom pocket shares its column's left and right edges.
    const platform::Rect& r = g_magazinePocketRects[column];
    if (x > r.left && x < r.right) return 5 - column;
  }
  return 0;
}

void HoldArrow(platform::WindowHandle dialog, int32_t direction) {
  g_heldArrow = direction;
  DrawArrowNow(direction, platform::CellEdge::Sunken);
  // The first step comes with the press itself; the timer only adds the repeats.
  Step(direction);
  platform::SetTimer(dialog, TIMER_TOOL_REPEAT, REPEAT_FIRST_MS);
}

void ReleaseArrow(platform::WindowHandle dialog) {
  platform::KillTimer(dialog, TIMER_TOOL_REPEAT);
  g_repeatCounter = 0;
  g_heldArrow = 0;
  // Both arrows are drawn raised, whichever was held, after the held state is cleared.
  DrawArrowNow(-1, platform::CellEdge::Raised);
  DrawArrowNow(1, platform::CellEdge::Raised);
}

void OnLeftButtonDown(platform::WindowHandle dialog, platform::Point p) {
  if (BrowsingLocked()) return;
  // The shape and the ready pocket are tested before the row bands, which cover the full window
  // width. Tested later, a click on the upper part of either would be taken as a row click and
  // move the selection by 0 places.
  if (StrictlyInside(g_toolShapeRect, p)) {
    g_toolPanelVariant = (g_toolPanelVariant + 1) % 3;
    DrawToolDisplay(1);
    ShowDrawing();
  } else if (StrictlyInside(g_magazinePocketRects[READY_POCKET], p)) {
    MakeSelectedToolActive();
  } else if (p.y < g_topRowBottom) {
    // Top row pockets lie behind the selection and bottom row pockets ahead of it, so the clicked
    // pocket's tool arrives one step at a time.
    StepAnimated(-1, PlacesAway(p.x));
  } else if (p.y > g_bottomRowTop) {
    StepAnimated(1, PlacesAway(p.x));
  } else if (StrictlyInside(g_forwardArrowRect, p)) {
    HoldArrow(dialog, 1);
  } else if (StrictlyInside(g_backArrowRect, p)) {
    HoldArrow(dialog, -1);
  }
}

void OnMouseMove(platform::WindowHandle dialog, platform::Point p) {
  if (g_heldArrow != 0) {
    // Sliding off the arrow counts as letting go, and the later button-up then finds nothing held.
    // The edge itself still belongs to the arrow here, though a press must land strictly inside.
    if (!InsideOrOnEdge(g_heldArrow > 0 ? g_forwardArrowRect : g_backArrowRect, p)) ReleaseArrow(dialog);
    return;
  }
  if (g_viewDragging != 0 || g_wheelZoomPending != 0) return;
  // Takes the focus when the pointer is over the window. The test uses screen coordinates for both
  // the window and the cursor, not the client point p.
  if (StrictlyInside(platform::GetWindowRect(dialog), platform::CursorPosition()) &&
      platform::GetForegroundWindow() != dialog)
    platform::SetFocus(dialog);
}

void OnRepeatTimer(platform::WindowHandle dialog) {
  // Counts 0 to 4 do nothing, which gives a short click time to end before repeats begin. Count 5
  // slows the timer from 10 to 50 ms, and from count 6 on each tick is a step.
  if (g_repeatCounter == REPEAT_SLOW_TICKS) {
    platform::SetTimer(dialog, TIMER_TOOL_REPEAT, REPEAT_MS);
  } else if (g_repeatCounter > REPEAT_SLOW_TICKS && g_heldArrow != 0) {
    Step(g_heldArrow);
  }
  // Falls back to 200, not 0: the counter stays bounded yet above the slow-down count, so a long
  // hold keeps stepping without a second initial delay.
  if (++g_repeatCounter > 1000) g_repeatCounter = 200;
}

// A delta of 0 (a horizontal wheel, a pixel-only scroll) moves nothing.
void OnWheel(int32_t delta) {
  if (BrowsingLocked() || g_wheelZoomPending != 0 || g_viewDragging != 0 || delta == 0) return;
  // Whole notches above one count in full, anything smaller as one step: 240 gives 2, 60 gives 1,
  // -360 gives -3.
  const int32_t count = std::abs(delta) > WHEEL_NOTCH ? delta / WHEEL_NOTCH : (delta > 0 ? 1 : -1);
  int32_t next = g_selectedToolNo + count;
  // An overshoot lands on the end tool and drops the remainder: from 19 of 20, three notches lead
  // to 1, not 2.
  if (next > g_highestMagazine) next = 1;
  if (next < 1) next = g_highestMagazine;
  SelectTool(next);
}

// Back to tool 1 the shorter way round, one visible step at a time.
void GoToFirstTool() {
  if (BrowsingLocked() || g_selectedToolNo <= 1) return;
  while (g_selectedToolNo != 1) {
    // With 20 tools, number 5 goes back in 4 steps and 15 goes forward in 6, through 20. A
    // selection above the highest number also goes forward and wraps to 1 at once.
    Step(g_highestMagazine - g_selectedToolNo >= g_selectedToolNo ? -1 : 1);
    if (g_selectedToolNo != 1) platform::SleepMs(FIRST_STEP_PAUSE_MS);
  }
  g_nc.tNumber = 1;
}

void OpenTablesInEditor(platform::WindowHandle dialog) {
  if (BrowsingLocked()) return;
  // With this status the second table is opened as well, ahead of the tool table.
  if (g_atlStatus == 1) LaunchWithEditor(dialog, g_ttlEditor, g_atlPath);
  LaunchWithEditor(dialog, g_ttlEditor, g_ttlPath);
}

void ChangeToolTable(platform::WindowHandle dialog) {
  // The dialog is given g_ttlPath itself, and any answer but 1 leaves before the table is read
  // again.
  if (ChooseOpenFile(dialog, OPEN_TTL, g_targetTtlDir, g_ttlPath) != 1) return;
  ReadToolTable();
  // The title names the tool table, so it has to follow the new path.
  UpdateWindowTitle(g_mainWindow);
  PlaySoundBlock(g_soundToolChange, platform::SoundMode::Async);
  platform::SleepMs(0);
  platform::InvalidateRect(dialog, nullptr, false);
  // Forces the paint now instead of when the message queue runs empty, so the window is repainted
  // before the main view's tool.
  platform::UpdateWindow(dialog);
  RedrawToolInMainView();
}

void OnPaint(platform::WindowHandle dialog) {
  // Begun and ended even when nothing is drawn, because an update region left invalid would bring
  // the paint message back again and again.
  const platform::PaintInfo paint = platform::BeginPaint(dialog);
  if (g_heldArrow == 0) {
    if (g_toolPanelPaintMode == 0) {
      DrawToolDisplayOn(paint.dc, 3);
      DrawArrow(paint.dc, -1, platform::CellEdge::Raised);
      DrawArrow(paint.dc, 1, platform::CellEdge::Raised);
    } else {
      DrawToolDisplayOn(paint.dc, g_toolPanelPaintMode == 1 ? 1 : 2);
      // A partial paint is good for one message; the next one draws the full panel with its arrows
      // again.
      g_toolPanelPaintMode = 0;
    }
  }
  platform::EndPaint(dialog, paint);
}

void OnInitDialog(platform::WindowHandle dialog) {
  // Lays out the pockets and arrows from the real client size before anything is drawn or clicked.
  LayoutToolDisplay(platform::GetClientRect(dialog));
  g_toolPanelVariant = 0;
  ResetToolDisplayWindowState();
  // The template's button texts are Japanese, so only English needs them replaced.
  if (g_languageEnglish == 0) return;
  platform::SetControlText(dialog, ID_TOOL_FIRST, "1-st");
  platform::SetControlText(dialog, ID_TOOL_EDITOR, "Editor");
  platform::SetControlText(dialog, ID_TOOL_CHANGE, "Change");
}

intptr_t OnCommand(platform::WindowHandle dialog, uint32_t id) {
  switch (id) {
    case platform::AnswerCancel:  // the close box
      // Cleared before the menu marks are updated, so that they are set from the closed state.
      g_toolDialogShown = 0;
      UpdateMenuChecks(g_mainMenu);
      platform::EndDialog(dialog, 0);
      return 1;
    case ID_TOOL_EDITOR: OpenTablesInEditor(dialog); return 1;
    case ID_TOOL_FIRST: GoToFirstTool(); return 1;
    case ID_TOOL_CHANGE: ChangeToolTable(dialog); return 1;
    default: return 0;
  }
}

platform::ControlTemplate Button(int id, const char* text, int left) {
  // The rows leave 47 - 7 = 40 to 47 + 7 = 54 free at the template's height of 94, so a button
  // from 41 to 53 fits between them.
  return {id, platform::ControlKind::PushButton, text, {left, 41, left + 28, 53}, 0};
}

}  // namespace

platform::DialogTemplate ToolDisplayTemplate() {
  platform::DialogTemplate t;
  t.id = TOOL_DISPLAY_TEMPLATE;
  t.caption = "工具表示";
  t.style = platform::DialogPopup | platform::DialogCloseBox;
  t.area = {0, 0, 362, 94};
  // In the gap between the pocket rows, under the three columns right of the arrows.
  t.controls = {Button(ID_TOOL_FIRST, "先頭", 263), Button(ID_TOOL_EDITOR, "編集", 296),
                Button(ID_TOOL_CHANGE, "変更", 329)};
  return t;
}

void LayoutToolDisplay(const platform::Rect& client) {
  const int32_t right = client.right;
  const int32_t bottom = client.bottom;
  const int32_t height = client.bottom - client.top;
  // One eleventh of the width per column. A 550 by 240 client gives columns 51 apart and 49 wide,
  // the first from 496 to 545, with the rows ending at 100 and starting again at 140.
  const int32_t width = right / 11 + 1;
  g_topRowBottom = bottom / 2 - bottom / 12;
  g_bottomRowTop = bottom / 2 + bottom / 12;
  const int32_t pocketHeight = g_topRowBottom - 5;
  g_toolShapeRect = {client.left + 5, client.top + 5, client.left + (2 * height) / 3 - 5, bottom - 5};
  for (int32_t column = 0; column < 5; ++column) {
    const int32_t left = right - 3 - (column + 1) * width;
    g_magazinePocketRects[column] = {left, 5, left + width - 2, g_topRowBottom};
    // Mirrored numbering: indices 0 to 4 run leftwards along the top and 6 to 10 back rightwards
    // along the bottom, so 4 and 6 share the column beside the ready pocket.
    g_magazinePocketRects[10 - column] = {left, g_bottomRowTop, left + width - 2, bottom - 5};
  }
  // The sixth column from the right, centred in height, so it overlaps both row bands.
  const int32_t left = right - 3 - 6 * width;
  const int32_t top = bottom / 2 - pocketHeight / 2;
  g_magazinePocketRects[READY_POCKET] = {left, top, left + width - 2, top + pocketHeight};
  auto arrowUnder = [](const platform::Rect& column) {
    return platform::Rect{column.left + 4, g_topRowBottom + 3, column.right - 4, g_bottomRowTop - 2};
  };
  g_backArrowRect = arrowUnder(g_magazinePocketRects[4]);
  g_forwardArrowRect = arrowUnder(g_magazinePocketRects[3]);
}

void ResetToolDisplayWindowState() {
  // Only clears the variables; a running repeat timer is ended by ReleaseArrow.
  g_heldArrow = 0;
  g_repeatCounter = 0;
}

intptr_t ToolDisplayDialogProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case platform::MsgInitDialog: OnInitDialog(dialog); return 0;
    case platform::MsgPaint: OnPaint(dialog); return 1;
    case platform::MsgCommand: return OnCommand(dialog, platform::LowWord(wparam));
    case platform::MsgLButtonDown: OnLeftButtonDown(dialog, platform::UnpackPoint(lparam)); return 1;
    case platform::MsgLButtonUp:
      if (g_heldArrow != 0) ReleaseArrow(dialog);
      return 1;
    case platform::MsgMouseMove: OnMouseMove(dialog, platform::UnpackPoint(lparam)); return 1;
    case platform::MsgTimer:
      if (wparam == TIMER_TOOL_REPEAT) OnRepeatTimer(dialog);
      return 1;
    case platform::MsgMouseWheel:
      // The high word is unsigned, so a backward notch of -120 arrives as 65416; the signed cast
      // restores its direction.
      OnWheel(static_cast<int16_t>(platform::HighWord(wparam)));
      return 1;
    default: return 0;
  }
}
