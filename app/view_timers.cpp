/*
 * Keeps the view moving without the mouse and delays the costly render until wheel zooming pauses.
 * A drag's release may start a repeating spin timer; OnMouseTimer then routes each tick to a
 * handler that advances one angle by the shared g_dragStep, marks the view changed and redraws.
 * NoteWheelStep arms a separate timer that polls the time since a recorded wheel step, stops
 * itself once that is long enough and renders once.
 */
#include "app/view_timers.h"

#include <algorithm>

#include "app/mouse_handlers.h"
#include "app/mouse_state.h"
#include "app/panel_clicks.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "platform/clock.h"
#include "view/mouse_view.h"
#include "view/projection.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/view_camera.h"

uint32_t g_wheelTimer = 0;
int32_t g_wheelZoomPending = 0;
uint32_t g_lastWheelTick = 0;

namespace {

constexpr double kSpinDegrees = 2.5;
constexpr uint32_t kWheelRestMs = 200;
constexpr uint32_t kWheelRestWithBoxMs = 500;

// The pending zoom-out and pan marks dropped; either takes the zoom-in mark
// with it, since the render projects the whole grid again.
void DropPendingZoomMarks() {
  if (g_zoomOutPending != 0 || g_panPending != 0) g_view.zoomInPending = 0;
  g_zoomOutPending = 0;
  g_panPending = 0;
}

void MarkViewChanged() {
  g_redrawOverlays = 1;
  g_fullRepaint = 1;
}

}  // namespace

void ResetViewTimerState() {
  g_wheelTimer = 0;
  g_wheelZoomPending = 0;
  g_lastWheelTick = 0;
}

// At 2.5 degrees a step, 358 with step 1 gives 360.5, which wraps to 0.5.
float SpinAzimuth(double angle, int32_t step) { return WrapDegrees(static_cast<float>(angle + kSpinDegrees * step)); }

float SpinElevation(double angle, int32_t* step, double low, double high) {
  const float value = static_cast<float>(std::clamp(angle + kSpinDegrees * *step, low, high));
  // Exact comparison works because the clamp returns the limit itself and the callers' limits (0,
  // 90, -90) are exact as floats. From 89 with step 1, 91.5 is clamped to 90 and the step becomes
  // -1, so the next tick gives 87.5 and the spin swings back.
  if ((*step < 0 && value == low) || (*step > 0 && value == high)) *step = -*step;
  return value;
}

bool StartSpinAfterDrag(platform::WindowHandle window, int32_t light) {
  // The unsigned difference stays right when the tick counter wraps. A zero step would spin
  // nothing.
  if (g_dragStep == 0 || platform::TickCountMs() - g_dragTick >= SPIN_RELEASE_LIMIT_MS) return false;
  if (light != 0) {
    platform::DeviceContext* dc = AcquireViewDC(window);
    platform::SelectClipRegion(dc, g_viewClipRgn);
    DrawLightDirection(dc, 0);
    platform::SelectClipRegion(dc, nullptr);
    ReleaseViewDC(window);
  }
  g_viewSpinning = 1;
  platform::SetClassCursor(window, light != 0 ? g_cursor258 : g_cursor238);
  platform::SetTimer(window, light != 0 ? TIMER_LIGHT_SPIN : TIMER_VIEW_SPIN, SPIN_PERIOD_MS);
  return true;
}

intptr_t OnMouseTimer(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (wparam) {
    case TIMER_REPEAT_BUTTON: OnRepeatButtonTimer(window); return 0;
    case TIMER_VIEW_SPIN: OnViewSpinTimer(window); return 0;
    case TIMER_LIGHT_SPIN: OnLightSpinTimer(window); return 0;
    case TIMER_WHEEL_REDRAW: OnWheelRedrawTimer(window); return 0;
    default: return platform::DefaultWindowProc(window, message, wparam, lparam);
  }
}

void OnViewSpinTimer(platform::WindowHandle window) {
  if (g_dragAxis == 1) {
    // Starts from the azimuth in g_view, whereas the elevation below continues from g_angleB.
    g_angleA = SpinAzimuth(g_view.appliedA, g_dragStep);
  } else {
    g_angleB = SpinElevation(g_angleB, &g_dragStep, 0.0, 90.0);
  }
  MarkViewChanged();
  g_view.zoomInPending = 0;
  UpdateViewRotation();
  RenderWorkNow(window);
}

void OnLightSpinTimer(platform::WindowHandle window) {
  if (g_dragAxis == 1) {
    g_lightAzimuth = SpinAzimuth(g_lightAzimuth, g_dragStep);
  } else {
    g_view.lightDrag.elevation = SpinElevation(g_view.lightDrag.elevation, &g_dragStep, -90.0, 90.0);
  }
  MarkViewChanged();
  // Projects the grid anew before the marks are cleared, since this path repaints through
  // InvalidateRect and not through RenderWorkNow.
  if (g_view.zoomInPending != 0 || g_zoomOutPending != 0) ProjectWorkGrid();
  g_view.zoomInPending = 0;
  g_zoomOutPending = 0;
  UpdateLightDirection(g_dragAxis);
  platform::InvalidateRect(window, &g_viewRect, false);
  platform::UpdateWindow(window);
  platform::DeviceContext* dc = AcquireViewDC(window);
  platform::SelectClipRegion(dc, g_viewClipRgn);
  DrawLightDirection(dc, 0);
  platform::SelectClipRegion(dc, nullptr);
  ReleaseViewDC(window);
}

void OnWheelRedrawTimer(platform::WindowHandle window) {
  const bool box = g_showBoundaryBox != 0;
  if (platform::TickCountMs() - g_lastWheelTick <= (box ? kWheelRestWithBoxMs : kWheelRestMs)) return;
  // Timer and wait state are cleared before the render, so the next wheel step can start a new
  // wait, even when a drag skips the render below.
  platform::KillTimer(window, TIMER_WHEEL_REDRAW);
  g_wheelTimer = 0;
  g_lastWheelTick = 0;
  g_wheelZoomPending = 0;
  if (box && (g_viewDragging != 0 || g_lightDragging != 0)) return;
  if (box) SetCursorTo(g_waitCursor);
  DropPendingZoomMarks();
  MarkViewChanged();
  RenderWorkNow(window);
  if (box) RestoreModeCursor();
}

void NoteWheelStep(platform::WindowHandle window) {
  const bool box = g_showBoundaryBox != 0;
  // With the box shown every step restarts the wait; without it only the step that starts the
  // timer sets the tick, so continued turning does not postpone the render.
  if (box) g_lastWheelTick = platform::TickCountMs();
  if (g_wheelTimer != 0) return;
  if (!box) g_lastWheelTick = platform::TickCountMs();
  g_wheelZoomPending = 1;
  platform::SetTimer(window, TIMER_WHEEL_REDRAW, WHEEL_REDRAW_PERIOD_MS);
  g_wheelTimer = TIMER_WHEEL_REDRAW;
}
