// The left and right buttons over the main window.
#include <cmath>
#include <cstdlib>

#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/mouse_handlers.h"
#include "app/mouse_state.h"
#include "app/nc_search.h"
#include "app/panel_clicks.h"
#include "app/run_control.h"
#include "app/view_timers.h"
#include "app/work_define_dialogs.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "platform/dialog.h"
#include "view/info_panel.h"
#include "view/mouse_view.h"
#include "view/overlays.h"
#include "view/picking.h"
#include "view/projection.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/picked_points.h"
#include "work/reference_model.h"
#include "work/screen_projection.h"
#include "work/strokes.h"
#include "work/work_grid.h"

int32_t g_viewDragging = 0;
int32_t g_lightDragging = 0;
int32_t g_weldingHeld = 0;
int32_t g_grinderHeld = 0;
int32_t g_paperHeld = 0;
// 0 when not held, 1 for the exact mode and 2 for the any mode; a right press swaps 1 and 2.
int32_t g_watchCellHeld = 0;
int32_t g_rightHeld = 0;
int32_t g_paletteOpen = 0;

namespace {

constexpr int32_t kPanelRight = 140;
constexpr int32_t kViewTop = 15;
constexpr int32_t kNoteDistance = 20;

// Tests g_moveSwitch alone; RightButtonHeld tells whether the button is down.
bool MoveSwitchRightDown() { return g_moveSwitch == 1; }
// Both tests must hold, so a right button pressed elsewhere, with no OnRightButtonDown here, does
// not count.
bool RightButtonHeld() { return platform::IsKeyHeld(platform::KeyRightButton) && g_rightHeld != 0; }
bool InView(platform::Point p) { return p.x > kPanelRight && p.y > kViewTop; }

platform::Point CursorInClient(platform::WindowHandle window) {
  return platform::ScreenToClient(window, platform::CursorPosition());
}

void SetMode(int32_t mode, int cursor) {
  g_mouseMode = mode;
  SetCursorTo(cursor);
}

int ViewDragCursor() {
  if (g_mouseMode == MOUSE_MODE_ZOOM) return g_cursor243;
  if (g_mouseMode == MOUSE_MODE_PAN) return g_cursor245;
  return g_cursor247;
}

// The stroke state under the cursor now.
StrokeCell CellUnderCursor(platform::WindowHandle window) {
  StrokeCell cell;
  UpdateCellUnderMouse(window, &cell.ix, &cell.iy);
  cell.cursor = g_mousePos;
  cell.previousCursor = g_prevMousePos;
  return cell;
}

void PlayIfSound(const SoundBlock* block, platform::SoundMode mode) {
  if (g_soundOn != 0) PlaySoundBlock(block, mode);
}

void WeldingStroke(platform::WindowHandle window) {
  SetCursorTo(g_cursor249);
  ApplyHandToolStroke(CellUnderCursor(window), HAND_TOOL_WELDING, g_weldingHeight, g_weldingWidth);
}

// The depth goes in negated, as for the paper, while welding passes its height with the sign it
// has.
void GrinderStroke(platform::WindowHandle window) {
  ApplyHandToolStroke(CellUnderCursor(window), HAND_TOOL_GRINDER, -g_grinderDepth, g_grinderWidth);
  PlayIfSound(g_soundGrinder1, platform::SoundMode::AsyncLoop);
}

// Modes 11 and 12 (not 14) switch by the right button and Ctrl at the press.
void SwitchModeAtPress() {
  // A held right button settles the matter even when g_moveSwitch is not 1: the mode is then kept
  // and Ctrl is not looked at. With neither button nor Ctrl, only g_moveSwitch 1 forces rotation;
  // otherwise the chosen mode stays.
  if (RightButtonHeld()) {
    if (MoveSwitchRightDown()) g_mouseMode = MOUSE_MODE_PAN;
  } else if (platform::IsKeyHeld(platform::KeyControl) && g_ctrlHeld != 0) {
    g_mouseMode = MOUSE_MODE_ZOOM;
  } else if (MoveSwitchRightDown()) {
    g_mouseMode = MOUSE_MODE_ROTATE;
  }
}

void StartViewDrag(platform::WindowHandle window) {
  if (g_mouseMode != MOUSE_MODE_LIGHT) SwitchModeAtPress();
  platform::DeviceContext* dc = nullptr;
  // A device context is taken only when there is something to draw at the press. For a view drag
  // without the boundary box dc stays null, and the null tests below depend on that.
  if (g_mouseMode == MOUSE_MODE_LIGHT || g_showBoundaryBox != 0) {
    dc = AcquireViewDC(window);
    platform::SelectClipRegion(dc, g_viewClipRgn);
  }
  if (g_mouseMode == MOUSE_MODE_LIGHT) {
    SetCursorTo(g_cursor257);
    DrawLightDirection(dc, 1);
    g_lightDragging = 1;
  } else {
    SetCursorTo(ViewDragCursor());
    if (dc != nullptr) DrawWorkBoundaryBox(dc);
    g_viewDragging = 1;
  }
  if (dc == nullptr) return;
  platform::SelectClipRegion(dc, nullptr);
  ReleaseViewDC(window);
}

void PressByMode(platform::WindowHandle window) {
  switch (g_mouseMode) {
    case MOUSE_MODE_MEASURE:
      SetCursorTo(g_cursor248);
      g_measureButtonDown = 1;
      PickWorkPoint(window);
      break;
    case MOUSE_MODE_WATCH_CELL_EXACT:
    case MOUSE_MODE_WATCH_CELL_ANY:
      SetCursorTo(g_mouseMode == MOUSE_MODE_WATCH_CELL_EXACT ? g_cursor265 : g_cursor266);
      g_watchCellHeld = g_mouseMode == MOUSE_MODE_WATCH_CELL_EXACT ? 1 : 2;
      PickWorkPoint(window);
      break;
    case MOUSE_MODE_WELDING:
      WeldingStroke(window);
      g_weldingHeld = 1;
      break;
    case MOUSE_MODE_GRINDER:
      SetCursorTo(g_cursor241);
      PlayIfSound(g_soundGrinder1, platform::SoundMode::AsyncLoop);
      GrinderStroke(window);
      g_grinderHeld = 1;
      break;
    case MOUSE_MODE_PAPER:
      SetCursorTo(g_cursor246);
      // No stroke at the press: the paper first works on a move, unlike welding and the grinder.
      g_paperHeld = 1;
      break;
    case MOUSE_MODE_NC_SEARCH:
      SetCursorTo(g_cursor240);
      // Loads the Basic Model on first need, and only when g_basicModelSet is nonzero. A failed
      // load does not stop the pick or the search.
      if (g_basicModelHeights == nullptr && g_basicModelSet != 0)
        LoadReferenceModel(window, g_basicModelPath, &g_basicModelHeights);
      PickWorkPoint(window);
      SearchPickedNcLine(window);
      break;
    case MOUSE_MODE_BRUSH:
      g_drawPathButtonDown = 1;
      SetCursorTo(g_cursor255);
      PaintPenkiWithBrush(CellUnderCursor(window), g_brushWidth);
      break;
    case MOUSE_MODE_SPATULA:
      SetCursorTo(g_cursor244);
      PaintPenkiWithBrush(CellUnderCursor(window), g_heraWidth);
      g_drawPath2ButtonDown = 1;
      break;
    default: StartViewDrag(window); break;
  }
}

// ---- Moves

void SwitchModeDuringDrag() {
  // Looks at the keys again on each move. With g_moveSwitch 1 the right button gives pan, Ctrl
  // zoom and neither rotation. Otherwise Ctrl only swaps rotation for zoom and back, and a pan
  // chosen by a right press is kept.
  if (RightButtonHeld()) {
    if (MoveSwitchRightDown()) g_mouseMode = MOUSE_MODE_PAN;
  } else if (platform::IsKeyHeld(platform::KeyControl)) {
    if (MoveSwitchRightDown() || g_mouseMode == MOUSE_MODE_ROTATE) g_mouseMode = MOUSE_MODE_ZOOM;
  } else if (MoveSwitchRightDown() || g_mouseMode == MOUSE_MODE_ZOOM) {
    g_mouseMode = MOUSE_MODE_ROTATE;
  }
}

void MoveViewDrag(platform::WindowHandle window) {
  // With the left button already up the view is not moved; only mode and cursor go back to
  // rotation. g_viewDragging is left for OnLeftButtonUp to clear.
  if (!platform::IsKeyHeld(platform::KeyLeftButton)) {
    SetMode(MOUSE_MODE_ROTATE, g_cursor247);
    return;
  }
  SwitchModeDuringDrag();
  DragViewByMouse(window);
  // With the boundary box on, a move shows the last rendered picture with the box over it, and the
  // work is rendered at the end of the drag. Without the box every move renders, so EndViewDrag
  // skips its own drawing.
  if (g_showBoundaryBox != 0) {
    ShowViewPreview(window, true);
  } else {
    RenderWorkNow(window);
  }
  SetCursorTo(ViewDragCursor());
}

void MoveLightDrag(platform::WindowHandle window) {
  DragLightDirectionByMouse(window);
  ShowViewPreview(window, false);
  // The preview copies the back buffer over the view, so the direction mark must be drawn after
  // it, with the context acquired anew because the preview released its own.
  platform::DeviceContext* dc = AcquireViewDC(window);
  platform::SelectClipRegion(dc, g_viewClipRgn);
  DrawLightDirection(dc, 1);
  platform::SelectClipRegion(dc, nullptr);
  ReleaseViewDC(window);
}

// The held tool's stroke; false when no tool is held.
bool MoveHeldTool(platform::WindowHandle window) {
  if (g_measureButtonDown != 0) {
    SetCursorTo(g_cursor248);
    PickWorkPoint(window);
  } else if (g_weldingHeld != 0) {
    WeldingStroke(window);
  } else if (g_grinderHeld != 0) {
    GrinderStroke(window);
    SetCursorTo(g_cursor241);
  } else if (g_paperHeld != 0) {
    SetCursorTo(g_cursor246);
    ApplyHandToolStroke(CellUnderCursor(window), HAND_TOOL_PAPER, -g_paperDepth, g_paperWidth);
  } else if (g_drawPathButtonDown != 0 || g_drawPath2ButtonDown != 0) {
    const bool brush = g_drawPathButtonDown != 0;
    SetCursorTo(brush ? g_cursor255 : g_cursor244);
    PaintPenkiWithBrush(CellUnderCursor(window), brush ? g_brushWidth : g_heraWidth);
    if (g_soundOn != 0) platform::StopSound();
  } else {
    return false;
  }
  return true;
}

// The keyboard focus to the tool display window when the cursor lies inside
// it, else to the main window.
void FocusUnderCursor(platform::WindowHandle window) {
  const platform::Point screen = platform::CursorPosition();
  if (platform::IsWindow(g_toolDisplayWindow) && platform::IsWindowVisible(g_toolDisplayWindow)) {
    const platform::Rect r = platform::GetWindowRect(g_toolDisplayWindow);
    // Strictly inside on all sides: left 100 and right 300 accept x from 101 to 298.
    if (screen.x > r.left && screen.x < r.right - 1 && screen.y > r.top && screen.y < r.bottom - 1) {
      platform::SetFocus(g_toolDisplayWindow);
      return;
    }
  }
  platform::SetFocus(window);
}

// ---- Releases

// The drag's end: the view from the back buffer when it did not change, else
// the work rendered (unless a wheel render is pending).
void ShowDragEnd(platform::WindowHandle window) {
  if (g_redrawOverlays == 0) {
    ShowViewPreview(window, false);
    return;
  }
  if (g_wheelZoomPending != 0) return;
  SetCursorTo(g_waitCursor);
  // A pending zoom-out or pan cancels a pending zoom-in; this has to be tested before the two
  // flags are cleared.
  if (g_zoomOutPending != 0 || g_panPending != 0) g_view.zoomInPending = 0;
  g_zoomOutPending = 0;
  g_panPending = 0;
  RenderWorkNow(window);
}

void EndViewDrag(platform::WindowHandle window) {
  if (g_showBoundaryBox != 0) ShowDragEnd(window);
  g_viewDragging = 0;
  // Pan and zoom last for one drag: the mode afterwards is rotation again.
  g_mouseMode = MOUSE_MODE_ROTATE;
  platform::ReleaseCapture();
  RestoreModeCursor();
  StartSpinAfterDrag(window, 0);
}

void EndLightDrag(platform::WindowHandle window) {
  ShowDragEnd(window);
  g_lightDragging = 0;
  g_mouseMode = MOUSE_MODE_LIGHT;
  platform::ReleaseCapture();
  if (!StartSpinAfterDrag(window, 1)) RestoreModeCursor();
}

// Must be asked before ClearHeldFlags, as the flags choose the sound; measuring and a release with
// no tool held have none.
const SoundBlock* ClosingSound() {
  if (g_weldingHeld != 0) return g_soundWeldOku;
  if (g_grinderHeld != 0) return g_soundGrindOff;
  if (g_paperHeld != 0) return g_soundPaperOku;
  if (g_drawPathButtonDown != 0) return g_soundKanOku;
  if (g_drawPath2ButtonDown != 0) return g_soundHeraOku;
  return nullptr;
}

void ClearHeldFlags() {
  g_measureButtonDown = 0;
  g_weldingHeld = 0;
  g_grinderHeld = 0;
  g_paperHeld = 0;
  g_drawPathButtonDown = 0;
  g_drawPath2ButtonDown = 0;
}

void EndToolOperation() {
  // Clears the link stored with the last picked point; with no points the index would be -1, hence
  // the test.
  if (g_pickedPointCount > 0) g_pickedPointLinks[g_pickedPointCount - 1] = 0;
  if (g_soundOn != 0) {
    platform::StopSound();
    if (const SoundBlock* closing = ClosingSound(); closing != nullptr)
      PlaySoundBlock(closing, platform::SoundMode::Async);
  }
  ClearHeldFlags();
  g_grinderLevel = GRINDER_LEVEL_UNSET;
  platform::ReleaseCapture();
  RestoreModeCursor();
  platform::SetCursorPosition(platform::CursorPosition());
}

platform::Point WorkOriginMark() {
  const double* work = g_nc.workCoordinateOrigin;
  int16_t x = 0, y = 0;
  ProjectPointToScreen16(work[0] - g_workOrigin[0], work[1] - g_workOrigin[1], work[2], &x, &y);
  return {x, y};
}

// Step 3 of the right press: the mode switch during a drag; true when it
// takes the press.
bool RightPressDuringDrag() {
  // With g_moveSwitch 1 a view drag turns to pan, and a light drag does not take the press.
  // Otherwise each press swaps: rotation becomes pan, pan or zoom becomes rotation, and a light
  // drag swallows the press without effect.
  if (MoveSwitchRightDown()) {
    if (g_mouseMode > 10 && g_viewDragging != 0) {
      SetMode(MOUSE_MODE_PAN, g_cursor245);
      return true;
    }
    return false;
  }
  if (g_viewDragging != 0) {
    if (g_mouseMode == MOUSE_MODE_ROTATE) SetMode(MOUSE_MODE_PAN, g_cursor245);
    else SetMode(MOUSE_MODE_ROTATE, g_cursor247);
    return true;
  }
  return g_lightDragging != 0;
}

void OpenPalette(platform::WindowHandle window, platform::Point p) {
  // Held tools, the watch cell and the picked points are dropped before the menu opens.
  // g_paletteOpen makes the next left press here count as closing the menu, not as a click on the
  // view.
  ClearHeldFlags();
  g_watchCellHeld = 0;
  g_pickedPointCount = 0;
  g_paletteOpen = 1;
  platform::TrackPopupMenu(g_mousePalette, window, platform::ClientToScreen(window, p), true);
}

}  // namespace

void ResetMouseHandlingState() {
  CloseControlBasisNote();
  ClearHeldFlags();
  g_viewDragging = g_lightDragging = 0;
  g_watchCellHeld = g_rightHeld = g_paletteOpen = 0;
  g_zoomRectMode = g_zoomRectAnchored = 0;
  g_zoomRectAnchor = g_zoomRectEnd = platform::Point{};
}

void DrawToolAndTripod(platform::DeviceContext* dc) {
  if (g_toolDisplay != 0 && g_workState > 0) {
    ProjectToolAtPosition(g_toolPosition);
    DrawTool(dc);
  }
  DrawOrientationTripod(dc);
}

// Copies the last rendered picture from the back buffer to the same place in the window and draws
// the tool, the tripod and the box on top. These go to the window only, so the next copy wipes
// them and a drag leaves no trail. The flush comes after the context is released.
void ShowViewPreview(platform::WindowHandle window, bool box) {
  platform::DeviceContext* dc = AcquireViewDC(window);
  platform::CopyPixels(dc, g_viewRect.left, g_viewRect.top, g_viewWidth, g_viewHeight, g_backBufferDc,
                       g_viewRect.left, g_viewRect.top);
  DrawToolAndTripod(dc);
  if (box) {
    platform::SelectClipRegion(dc, g_viewClipRgn);
    DrawWorkBoundaryBox(dc);
    platform::SelectClipRegion(dc, nullptr);
  }
  ReleaseViewDC(window);
  platform::FlushFrontSurface(window, g_viewRect);
}

// Works synchronously: the grid is projected first, then UpdateWindow has the invalidated view
// painted before returning, so a drag shows each step.
void RenderWorkNow(platform::WindowHandle window) {
  ProjectWorkGrid();
  platform::InvalidateRect(window, &g_viewRect, false);
  platform::UpdateWindow(window);
}

// The tests run in order of precedence: an open note or palette uses up the press, then the zoom
// rectangle, then the panel, and only a press in the view with a work present reaches PressByMode.
intptr_t OnLeftButtonDown(platform::WindowHandle window) {
  if (ControlBasisNote() != platform::kNoWindow) {
    CloseControlBasisNote();
    return 0;
  }
  if (g_paletteOpen != 0) {
    g_paletteOpen = 0;
    return 0;
  }
  const platform::Point p = CursorInClient(window);
  if (g_zoomRectMode != 0) {
    if (g_zoomRectAnchored != 0) return 0;
    SetCursorTo(g_cursor250);
    g_zoomRectAnchor = g_zoomRectEnd = p;
    g_zoomRectAnchored = 1;
    return 0;
  }
  ResetRepeatButton();
  // Captures the mouse so that the release arrives even outside the window; the ends of drags and
  // tool strokes give it back.
  platform::SetCapture(window);
  g_mousePos = p;
  if (HandlePanelClick(window, p) || !InView(p)) return 0;
  StopViewSpin(window, TIMER_VIEW_SPIN);
  if (g_workState == 0) return 0;
  PressByMode(window);
  return 0;
}

intptr_t OnMouseMove(platform::WindowHandle window) {
  g_userActiveTicks = 30;
  if (g_zoomRectMode != 0) {
    if (g_zoomRectAnchored != 0) DrawZoomBand(window, CursorInClient(window));
    else SetCursorTo(g_cursor250);
    return 0;
  }
  if (g_viewDragging != 0) {
    MoveViewDrag(window);
  } else if (g_lightDragging != 0) {
    MoveLightDrag(window);
  } else if (!MoveHeldTool(window) && g_wheelZoomPending == 0) {
    FocusUnderCursor(window);
  }
  return 0;
}

intptr_t OnLeftButtonUp(platform::WindowHandle window) {
  if (g_watchCellHeld > 0) g_watchCellHeld = 0;
  if (g_zoomRectMode != 0) {
    CompleteZoomRectangle(window, CursorInClient(window));
  } else if (g_viewDragging != 0) {
    EndViewDrag(window);
  } else if (g_lightDragging != 0) {
    EndLightDrag(window);
  } else if (!EndRepeatButton(window)) {
    EndToolOperation();
  }
  return 0;
}

intptr_t OnRightButtonDown(platform::WindowHandle window) {
  if (g_watchCellHeld != 0) {
    // Swaps the two watch modes while the left button stays down: 2 becomes 1 with exact Z on, 1
    // becomes 2 with it off. g_rightHeld is not set on this path.
    const bool exact = g_watchCellHeld == 2;
    g_watchCellHeld = exact ? 1 : 2;
    g_watchCellExactZ = exact ? 1 : 0;
    SetCursorTo(exact ? g_cursor265 : g_cursor266);
    return 0;
  }
  g_rightHeld = 1;
  if (RightPressDuringDrag()) return 0;
  CloseControlBasisNote();
  const platform::Point p = CursorInClient(window);
  const platform::Point mark = WorkOriginMark();
  // Horizontal and vertical distances are added: 12 and 7 give 19 and count as near, 12 and 8 do
  // not. Near the mark with no work, neither the note nor the palette opens.
  if (std::abs(p.x - mark.x) + std::abs(p.y - mark.y) < kNoteDistance) {
    if (g_workState != 0) OpenControlBasisNote(window, p);
    return 0;
  }
  if (!InView(p)) return 0;
  OpenPalette(window, p);
  return 0;
}

intptr_t OnRightButtonUp(platform::WindowHandle) {
  g_rightHeld = 0;
  // The note stays open no longer than the right button is held; the release that closes it
  // changes no mode.
  if (ControlBasisNote() != platform::kNoWindow) {
    CloseControlBasisNote();
    return 0;
  }
  if (g_viewDragging != 0) {
    // Ctrl turns the running drag to zoom; else g_moveSwitch 1 goes back to rotation. With other
    // values the mode the press chose stays.
    if (platform::IsKeyHeld(platform::KeyControl)) SetMode(MOUSE_MODE_ZOOM, g_cursor243);
    else if (MoveSwitchRightDown()) SetMode(MOUSE_MODE_ROTATE, g_cursor247);
  } else if (g_mouseMode > 10 && g_mouseMode != MOUSE_MODE_LIGHT && MoveSwitchRightDown()) {
    g_mouseMode = MOUSE_MODE_ROTATE;
  }
  return 0;
}
