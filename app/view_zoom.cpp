// The wheel's zoom and the zoom rectangle.
#include <algorithm>
#include <cstdlib>

#include "app/main_window.h"
#include "app/mouse_handlers.h"
#include "app/mouse_state.h"
#include "app/view_timers.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "view/mouse_view.h"
#include "view/picking.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/view_camera.h"
#include "work/work_grid.h"

int32_t g_zoomRectMode = 0;
int32_t g_zoomRectAnchored = 0;
platform::Point g_zoomRectAnchor;
platform::Point g_zoomRectEnd;

namespace {

constexpr int32_t kNotch = 120;
constexpr int32_t kSmallestBand = 5;

// Picks the cursor by the quadrant of the end seen from the anchor. An equal coordinate counts as
// left or above, so an end on the anchor gives g_cursor251.
int BandCursor(platform::Point end) {
  const bool right = end.x > g_zoomRectAnchor.x, below = end.y > g_zoomRectAnchor.y;
  if (right) return below ? g_cursor252 : g_cursor253;
  return below ? g_cursor254 : g_cursor251;
}

// The tool windows whose shown flags are set shown again.
void ShowToolWindowsAgain(platform::WindowHandle window) {
  if (g_commandMenuShown != 0 && platform::IsWindow(g_commandMenuWindow))
    platform::ShowWindow(g_commandMenuWindow, platform::ShowCommand::ShowNoActivate);
  if (g_toolDialogShown != 0 && platform::IsWindow(g_toolDisplayWindow))
    platform::ShowWindow(g_toolDisplayWindow, platform::ShowCommand::ShowNoActivate);
  // The windows come back without activation, and the focus goes to the main window explicitly.
  platform::SetFocus(window);
}

}  // namespace

// Turns of up to one notch either way count as a whole one, so 30 gives 1 and -120 gives -1;
// larger turns are divided with truncation, so 300 gives 2. The reverse setting flips the sign
// last.
int32_t WheelNotches(int32_t delta) {
  if (delta == 0) return 0;
  int32_t n = delta / kNotch;
  if (delta >= -kNotch && delta <= kNotch) n = delta > 0 ? 1 : -1;
  return g_wheelZoomReverse != 0 ? -n : n;
}

intptr_t OnMouseWheel(platform::WindowHandle window, int32_t delta) {
  const int32_t n = WheelNotches(delta);
  if (n == 0 || g_workState == 0) return 0;
  ZoomViewByWheel(window, static_cast<int16_t>(n));
  // The preview stands in while the wheel turns; the full render follows from the timer that
  // NoteWheelStep starts.
  if (g_showBoundaryBox != 0) ShowViewPreview(window, true);
  NoteWheelStep(window);
  return 0;
}

void StartZoomRectangle(platform::WindowHandle window) {
  g_zoomRectMode = 1;
  // Until an anchor is set, CompleteZoomRectangle returns at once.
  g_zoomRectAnchored = 0;
  const platform::Point topLeft = platform::ClientToScreen(window, {g_viewRect.left, g_viewRect.top});
  const platform::Point bottomRight = platform::ClientToScreen(window, {g_viewRect.right, g_viewRect.bottom});
  for (platform::WindowHandle tool : {g_commandMenuWindow, g_toolDisplayWindow})
    if (platform::IsWindow(tool)) platform::ShowWindow(tool, platform::ShowCommand::Hide);
  SetCursorTo(g_cursor250);
  const platform::Rect screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  platform::ConfineCursor(&screen);
}

void DrawZoomBand(platform::WindowHandle window, platform::Point cursor) {
  // A desktop that cannot confine the cursor gets the band's end kept in the view.
  cursor.x = std::clamp(cursor.x, g_viewRect.left, g_viewRect.right - 1);
  cursor.y = std::clamp(cursor.y, g_viewRect.top, g_viewRect.bottom - 1);
  const platform::Point a = g_zoomRectAnchor, e = g_zoomRectEnd;
  platform::DeviceContext* dc = AcquireViewDC(window);
  // Erases the previous band by copying its area from the back buffer, which the band is never
  // drawn into here. One extra pixel on each side covers the wide pen: from x 100 to 150 the copy
  // starts at 99 and is 53 wide, reaching 151.
  platform::CopyPixels(dc, std::min(a.x, e.x) - 1, std::min(a.y, e.y) - 1, std::abs(e.x - a.x) + 3,
                       std::abs(e.y - a.y) + 3, g_backBufferDc, std::min(a.x, e.x) - 1, std::min(a.y, e.y) - 1);
  const platform::BackgroundMode oldMode = platform::SetBackgroundMode(dc, platform::BackgroundMode::Transparent);
  platform::Pen* oldPen = platform::SelectPen(dc, g_redWidePen);
  const platform::Point band[5] = {a, {cursor.x, a.y}, cursor, {a.x, cursor.y}, a};
  platform::Polyline(dc, band, 5);
  platform::SelectPen(dc, oldPen);
  platform::SetBackgroundMode(dc, oldMode);
  // Remembered after the erase, because the next call needs this end to find the band to remove.
  g_zoomRectEnd = cursor;
  // Drawn again after the copy and the band, which may have covered parts of them.
  DrawToolAndTripod(dc);
  ReleaseViewDC(window);
  platform::FlushFrontSurface(window, g_viewRect);
  SetCursorTo(BandCursor(cursor));
}

void CompleteZoomRectangle(platform::WindowHandle window, platform::Point cursor) {
  if (g_zoomRectAnchored == 0) return;
  SetCursorTo(g_waitCursor);
  g_zoomRectEnd = cursor;
  const platform::Point a = g_zoomRectAnchor;
  const int32_t w = std::abs(cursor.x - a.x), h = std::abs(cursor.y - a.y);
  // A band under 5 pixels in either direction changes no scale and leaves the zoom mode and anchor
  // set.
  if (w < kSmallestBand || h < kSmallestBand) return;
  const platform::Point centre{(a.x + cursor.x) / 2, (a.y + cursor.y) / 2};
  g_mousePos = centre;
  // The centre's plane point and cell are looked up before the scale changes, while the screen
  // still matches the old projection.
  ScreenToViewPlane(centre.x, centre.y, g_mouseWorldPoint);
  int32_t ix = -1, iy = 0;
  ScreenPointToCell(centre.x, centre.y, &ix, &iy);
  const int32_t viewW = g_viewWidth, viewH = g_viewHeight;
  // Whole-number quotients choose the side that limits the zoom, and the exact quotient is
  // applied. A 100 by 200 band in an 800 by 600 view compares 8 with 3 and multiplies the scale by
  // 3.
  g_view.scale *= viewW / w < viewH / h ? static_cast<double>(viewW) / w : static_cast<double>(viewH) / h;
  SetDisplayStep(1);
  g_zoomRectAnchored = 0;
  g_zoomRectMode = 0;
  g_redrawOverlays = 1;
  g_fullRepaint = 1;
  // An ix still at -1 means no cell was found under the centre, so the point on the view plane
  // becomes the rotation centre.
  if (ix != -1) SetRotationCentreAtCell(ix, iy);
  else SetRotationCentreAtMousePoint();
  g_view.zoomInPending = 1;
  RenderWorkNow(window);
  platform::ConfineCursor(nullptr);
  ShowToolWindowsAgain(window);
}
