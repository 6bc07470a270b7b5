#include "app/view_keys.h"

#include <cmath>
#include <utility>

#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/mouse_handlers.h"
#include "app/picture_output.h"
#include "app/run_control.h"
#include "app/run_state.h"
#include "app/visible_cells.h"
#include "config/cursors_pens.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "view/overlays.h"
#include "view/projection.h"
#include "view/tool_outline.h"
#include "view/picking.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

bool HasWork() { return g_workState != 0; }

// What P changed for its one detailed rendering, to be put back after it.
struct DetailRendering {
  bool active = false;
  int32_t meshMode = 0;
  VisibleCells visible{};
};

// The common end of the view keys: render the view anew (re-projected unless
// P prepared its own projection), then undo P's detail settings.
void FinishViewKey(platform::WindowHandle window, const DetailRendering& detail) {
  if (g_fullRepaint == 0) {
    RestoreModeCursor();
    return;
  }
  if (!detail.active && HasWork()) ProjectWorkGrid();
  platform::InvalidateRect(window, &g_viewRect, true);
  platform::UpdateWindow(window);
  if (detail.active) {
    g_meshMode = detail.meshMode;
    SetDisplayStep(1);
    RestoreVisibleCells(detail.visible);
    UpdateVisibleRangeInSteps();
  }
  RestoreModeCursor();
}

void FinishViewKey(platform::WindowHandle window) { FinishViewKey(window, DetailRendering{}); }

// A key that does nothing after all: no rendering, the mode's cursor back.
bool NothingToDo() {
  g_fullRepaint = 0;
  RestoreModeCursor();
  return true;
}

// ---- Angle keys

struct AngleTarget {
  bool setA = false, setB = false;
  float a = 0.0f, b = 0.0f;
};

float WrapAngle(float a) {
  if (a < 0.0f) return a + 360.0f;
  if (a >= 360.0f) return a - 360.0f;
  return a;
}

// Digit keys 1..4 turn to a fixed azimuth; 5..7 turn by a step; 8, 9, 0 are
// the front, side and top views.
bool DigitKey(platform::WindowHandle window, int32_t digit) {
  static constexpr float kAzimuths[5] = {0.0f, 225.0f, 135.0f, 45.0f, 315.0f};
  const bool ctrl = g_ctrlHeld != 0;
  if (digit >= 1 && digit <= 4) {
    if (g_angleA == kAzimuths[digit] && !ctrl) return NothingToDo();
    g_angleA = kAzimuths[digit];
  } else if (digit >= 5 && digit <= 7) {
    static constexpr float kSteps[3] = {-15.0f, 15.0f, 180.0f};
    g_angleA = WrapAngle(g_angleA + kSteps[digit - 5]);
  } else {
    static constexpr float kViews[3][2] = {{0.0f, 90.0f}, {270.0f, 90.0f}, {0.0f, 0.0f}};
    const float* view = kViews[digit == 0 ? 2 : digit - 8];
    if (g_angleA == view[0] && g_angleB == view[1] && !ctrl) {
      FinishViewKey(window);
      return true;
    }
    g_angleA = view[0];
    g_angleB = view[1];
  }
  ApplyViewChange(window);
  FinishViewKey(window);
  return true;
}

// U raises the view by 10 degrees towards the top view (80 becomes 85), D
// lowers it (10 becomes 5), within 0..90.
bool ElevationKey(platform::WindowHandle window, bool up) {
  const bool ctrl = g_ctrlHeld != 0;
  if (up) {
    if (g_angleB <= 0.0f && !ctrl) return NothingToDo();
    g_angleB = std::fmax(g_angleB - 10.0f, 0.0f);
    if (g_angleB == 80.0f) g_angleB = 85.0f;
  } else {
    if (g_angleB >= 90.0f && !ctrl) return NothingToDo();
    g_angleB = std::fmin(g_angleB + 10.0f, 90.0f);
    if (g_angleB == 10.0f) g_angleB = 5.0f;
  }
  ApplyViewChange(window);
  FinishViewKey(window);
  return true;
}

// ---- Zoom and centre

int32_t CellUnderMouse(platform::WindowHandle window, int32_t* iy) {
  int32_t ix = -1;
  *iy = 0;
  UpdateCellUnderMouse(window, &ix, iy);
  return ix;
}

// The rotation centre at the cell looked up before, else at the mouse point.
void CentreOnCellOrMousePoint(int32_t ix, int32_t iy) {
  if (ix != -1) SetRotationCentreAtCell(ix, iy);
  else SetRotationCentreAtMousePoint();
}

void ZoomIn(platform::WindowHandle window) {
  int32_t iy = 0;
  const int32_t ix = CellUnderMouse(window, &iy);
  g_redrawOverlays = 1;
  g_view.scale *= g_expandRate;
  SetDisplayStep(1);
  CentreOnCellOrMousePoint(ix, iy);
  // The next projection keeps to the visible range only when the cursor lies
  // well inside the view, where the zoomed view stays within that range.
  const platform::Point p = platform::ScreenToClient(window, platform::CursorPosition());
  if (InsideZoomInMargins(g_viewRect, p, g_expandRate)) g_view.zoomInPending = 1;
}

void ZoomOut(platform::WindowHandle window) {
  int32_t iy = 0;
  const int32_t ix = CellUnderMouse(window, &iy);
  g_redrawOverlays = 1;
  g_view.scale /= g_expandRate;
  SetDisplayStep(1);
  if (ix != -1) SetRotationCentreAtCell(ix, iy);
}

void CentreOnMouse(platform::WindowHandle window) {
  g_redrawOverlays = 1;
  int32_t iy = 0;
  CentreOnCellOrMousePoint(CellUnderMouse(window, &iy), iy);
}

// F: the cell under the mouse is looked up (the panel shows it), then the
// whole work is centred and fitted.
void CentreOnWork(platform::WindowHandle window) {
  g_redrawOverlays = 1;
  int32_t iy = 0;
  CellUnderMouse(window, &iy);
  CentreAndFitWork();
}

// ---- Tool display

void ToggleToolDisplay() {
  g_toolDisplay = g_toolDisplay != 0 ? 0 : 1;
  if (g_toolDisplay != 0) {
    SetCurrentTool(g_activeToolNo, 1, 0.0);
    SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  }
  UpdateMenuChecks(g_mainMenu);
  g_redrawOverlays = 1;
}

// I and J: the displayed tool changes place with a remembered position; only
// the panel, the tool and the tripod are drawn again.
void SwapShownToolPosition(platform::WindowHandle window, double* remembered) {
  for (int i = 0; i < 3; ++i) std::swap(g_toolPosition[i], remembered[i]);
  platform::DeviceContext* dc = AcquireViewDC(window);
  DrawInfoPanel();
  RefreshToolArea(dc, g_backBufferDc, g_toolPosition);
  DrawOrientationTripod(dc);
  ReleaseViewDC(window);
  RestoreModeCursor();
}

// ---- P: one rendering in full detail

DetailRendering PrepareDetailRendering() {
  DetailRendering detail;
  detail.active = true;
  detail.meshMode = g_meshMode;
  g_meshMode = 0;
  if (platform::IsKeyHeld(platform::KeyShift)) {
    SetDisplayStep(0);
  } else {
    const float dots = g_optimizeDots;
    g_optimizeDots = 1.0f;
    SetDisplayStep(1);
    g_optimizeDots = dots;
  }
  detail.visible = SaveVisibleCells();
  ProjectWorkGrid();
  g_redrawOverlays = 1;
  return detail;
}

bool PKey(platform::WindowHandle window) {
  if (platform::IsKeyHeld(platform::KeyControl)) {
    if (!CtrlDownInFront(window) || !HasWork()) return false;
    g_fullRepaint = 0;
    SaveQuickViewImage(window);
    RestoreModeCursor();
    return true;
  }
  if (!HasWork()) {
    FinishViewKey(window);
    return true;
  }
  FinishViewKey(window, PrepareDetailRendering());
  return true;
}

// The keys that act only with a work, then end in the common end.
bool WorkViewKey(platform::WindowHandle window, char32_t character) {
  switch (character) {
    case U'F': CentreOnWork(window); break;
    case U'W': ZoomIn(window); break;
    case U'S': ZoomOut(window); break;
    case U'M': CentreOnMouse(window); break;
    case U'@':
      g_perspective = g_perspective != 0 ? 0 : 1;
      g_redrawOverlays = 1;
      break;
    default: return false;
  }
  FinishViewKey(window);
  return true;
}

}  // namespace

bool InsideZoomInMargins(const platform::Rect& view, platform::Point p, double rate) {
  const int32_t mx = static_cast<int32_t>(std::trunc(platform::RectWidth(view) / rate / 2));
  const int32_t my = static_cast<int32_t>(std::trunc(platform::RectHeight(view) / rate / 2));
  return p.x > view.left + mx && p.x < view.right - mx && p.y > view.top + my && p.y < view.bottom - my;
}

bool HandleViewKey(platform::WindowHandle window, uint32_t virtualKey, char32_t character) {
  if (const int32_t digit = KeyDigit(virtualKey, character); digit >= 0) return DigitKey(window, digit);
  switch (character) {
    case U'U': return ElevationKey(window, true);
    case U'D': return ElevationKey(window, false);
    case U'R':
      g_angleA = g_initialAngleA;
      g_angleB = g_initialAngleB;
      UpdateViewRotation();
      if (HasWork()) {
        g_redrawOverlays = 1;
        CentreAndFitWork();
      }
      FinishViewKey(window);
      return true;
    case U'T':
      ToggleToolDisplay();
      FinishViewKey(window);
      return true;
    case U'I':
      if (g_toolDisplay == 0 || !HasWork()) return NothingToDo();
      SwapShownToolPosition(window, g_stopToolPosition);
      return true;
    case U'J':
      if (g_toolDisplay == 0 || g_contactToolNo < 0) return NothingToDo();
      SwapShownToolPosition(window, g_contactPosition);
      return true;
    case U'P': return PKey(window);
    case U'Z':
      // The zoom rectangle: only the mouse handling ends it.
      if (!HasWork()) return NothingToDo();
      StartZoomRectangle(window);
      return true;
    default: return HasWork() && WorkViewKey(window, character);
  }
}
