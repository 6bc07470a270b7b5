/*
 * Turns cursor moves and wheel notches into changes of the view angles, scale, rotation centre or
 * light direction, and draws the box and light line previews. A drag step measures the cursor
 * against g_mousePos, applies whole angle steps, a zoom or a pan, and then moves g_mousePos to the
 * cursor. A move too small to count leaves g_mousePos alone, so it adds to the next one. The steps
 * do not render; they set the repaint flags through MarkViewChanged. The drag globals keep the
 * last step for later use.
 */
#include "view/mouse_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "platform/clock.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/screen_projection.h"
#include "work/work_grid.h"

platform::Point g_mousePos;
uint32_t g_dragTick = 0;
int32_t g_dragAxis = 0;
int32_t g_dragStep = 0;

// fmod keeps the sign of its argument, so a negative rest gets one more turn: -30 becomes 330, and
// 725 becomes 5.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  // A tiny negative angle such as -1e-9 becomes just under 360 as a double but rounds to 360.0f,
  // which would break the half-open range.
  return result >= 360.0f ? 0.0f : result;
}

void ResetMouseViewState() {
  g_mousePos = platform::Point{};
  g_dragTick = 0;
  g_dragAxis = 0;
  g_dragStep = 0;
}

namespace {

constexpr double kStepDegrees = 2.5;
constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
constexpr double kRadiansToDegrees = 180.0 / std::numbers::pi;
constexpr int32_t kMouseModeRotate = 11;
constexpr int32_t kMouseModeZoom = 12;

// The cursor's move since the reference point, in client pixels.
struct DragMove {
  platform::Point cursor;
  int32_t dx = 0, dy = 0;
  bool horizontal = false;
};

// The common start of a drag step: the tick, the cursor and its move.
// False (nothing to do) without a work or while the move is below 3 pixels,
// which keeps the reference so that small moves add up.
bool StartDragStep(platform::WindowHandle window, DragMove& move) {
  if (g_workState == 0) return false;
  // The tick is taken before the distance test, so a move that is too small still renews it.
  g_dragTick = platform::TickCountMs();
  move.cursor = platform::ScreenToClient(window, platform::CursorPosition());
  move.dx = move.cursor.x - g_mousePos.x;
  move.dy = move.cursor.y - g_mousePos.y;
  // The distance is the sum of both axes: a move of (1, 1) gives 2 and waits, (2, 1) gives 3 and
  // counts.
  if (std::abs(move.dx) + std::abs(move.dy) < 3) return false;
  move.horizontal = std::abs(move.dx) > std::abs(move.dy);
  return true;
}

// The view centre in client pixels.
double ViewCentreX() { return (g_viewRect.left + g_viewRect.right) / 2; }
double ViewCentreY() { return (g_viewRect.top + g_viewRect.bottom) / 2; }

// Whole 2.5-degree steps of a move: 72 steps across half the view's width,
// 36 down half its height.
int32_t HorizontalSteps(int32_t dx) { return TruncateToScreen32(std::abs(dx) * 72.0 / ViewCentreX() + 0.5); }
// Adding 0.5 before truncation rounds to the nearest step. With a centre of 360, 5 pixels give 1
// step, while 4 pixels give 0.9 and so none.
int32_t VerticalSteps(int32_t dy) { return TruncateToScreen32(std::abs(dy) * 36.0 / ViewCentreY() + 0.5); }

void MarkViewChanged() {
  g_redrawOverlays = 1;
  g_fullRepaint = 1;
}

// The scale multiplied (enlarge) or divided by the factor, with its mark.
void ApplyZoom(double factor, bool enlarge) {
  if (enlarge) {
    g_view.scale *= factor;
    g_view.zoomInPending = 1;
  } else {
    g_view.scale /= factor;
    g_zoomOutPending = 1;
  }
  SetDisplayStep(1);
  MarkViewChanged();
}

void RotateStep(const DragMove& move) {
  int32_t n;
  if (move.horizontal) {
    n = HorizontalSteps(move.dx);
    g_dragStep = n;
    // Returning without moving g_mousePos lets slow drags collect until they reach a whole step.
    if (n == 0) return;
    if (move.dx < 0) n = -n;
    g_angleA = WrapDegrees(g_angleA + kStepDegrees * n);
    g_dragAxis = 1;
  } else {
    n = VerticalSteps(move.dy);
    if (n == 0) return;
    if (move.dy > 0) n = -n;
    const float before = g_angleB;
    g_angleB = static_cast<float>(std::clamp(g_angleB + kStepDegrees * n, 0.0, 90.0));
    // At the 0 or 90 degree limit nothing is redrawn, but the reference still follows the cursor,
    // so dragging back responds at once.
    if (g_angleB == before) {
      g_mousePos = move.cursor;
      return;
    }
    g_dragAxis = 2;
  }
  g_dragStep = n;
  g_panPending = 1;
  UpdateViewRotation();
  MarkViewChanged();
  g_mousePos = move.cursor;
}

void ZoomStep(const DragMove& move) {
  // The exponent is not rounded to steps: with a centre of 400, a 20 pixel move gives 1 and scales
  // by 1.1.
  const double exponent =
      move.horizontal ? 20.0 * std::abs(move.dx) / ViewCentreX() : 20.0 * std::abs(move.dy) / ViewCentreY();
  const bool enlarge = move.horizontal ? move.dx > 0 : move.dy > 0;
  ApplyZoom(std::pow(1.1, exponent), enlarge);
  // Clears the tick that StartDragStep has just set, since a zoom leaves no rotation to repeat.
  g_dragTick = 0;
  g_mousePos = move.cursor;
}

// The rotation centre moves against the cursor's move, so that the grabbed
// point follows the cursor.
void PanStep(const DragMove& move) {
  const ViewState& v = g_view;
  const double u = move.dx / v.scale, w = move.dy / v.scale;
  const double sinB = -v.minusSinB;
  // u and w act along two perpendicular unit vectors in the screen plane, so a pan never shifts
  // the centre in depth. At angle A = 0 and scale 2, dx = 10 lowers the centre's X by 5.
  g_viewCentreX += static_cast<float>(v.sinA * v.cosB * w - v.cosA * u);
  g_viewCentreY += static_cast<float>(v.cosA * v.cosB * w + v.sinA * u);
  g_viewCentreZ += static_cast<float>(sinB * w);
  g_panPending = 1;
  g_dragTick = 0;
  MarkViewChanged();
  g_mousePos = move.cursor;
}

// The vertical light step: the light turns about the horizontal axis
// across the view. False when the light cannot turn or no step was taken.
bool TiltLight(const DragMove& move, int32_t& n) {
  LightDragState& drag = g_view.lightDrag;
  const double entryElevation = drag.elevation;
  // The result q is 360 - g_angleA brought into [0, 360): 30 gives 330, and 0 gives 0.
  double q = 270.0 - g_angleA;
  if (q < 0.0) q += 360.0;
  q += 90.0;
  if (q >= 360.0) q -= 360.0;
  double d = g_lightAzimuth - q;
  if (d >= 180.0) d -= 360.0;
  const double* l = g_lightVector;
  // The light's horizontal part is split along the turning axis, which the tilt leaves unchanged,
  // and across it. The across part and l[2] span the circle of radius n0 on which the light turns.
  const double h = std::sqrt(l[0] * l[0] + l[1] * l[1]);
  const double along = h * std::cos(d * kDegreesToRadians);
  const double across = h * std::sin(d * kDegreesToRadians);
  const double n0 = std::sqrt(l[2] * l[2] + across * across);
  // The light lies on the axis itself, so turning has no effect and the division below would be by
  // zero.
  if (n0 == 0.0) return false;
  drag.referenceAzimuth = q;
  drag.horizontal = along;
  drag.radius = n0;
  // Rounding can push the ratio slightly past 1, where asin would return NaN.
  drag.elevation = std::asin(std::clamp(across / n0, -1.0, 1.0)) * kRadiansToDegrees;
  n = VerticalSteps(move.dy);
  if (n == 0) return false;
  if (move.dy > 0) n = -n;
  drag.elevation = static_cast<float>(std::clamp(drag.elevation + kStepDegrees * n, -90.0, 90.0));
  // The comparison is with the elevation stored on entry, not the one just recomputed from the
  // vector. A light held at 90 therefore takes no further step upwards.
  if (drag.elevation == entryElevation) {
    g_mousePos = move.cursor;
    return false;
  }
  return true;
}

}  // namespace

void DragViewByMouse(platform::WindowHandle window) {
  DragMove move;
  if (!StartDragStep(window, move)) return;
  if (g_mouseMode == kMouseModeRotate) {
    RotateStep(move);
  } else if (g_mouseMode == kMouseModeZoom) {
    ZoomStep(move);
  } else {
    PanStep(move);
  }
}

void DragLightDirectionByMouse(platform::WindowHandle window) {
  DragMove move;
  if (!StartDragStep(window, move)) return;
  int32_t n = 0, axis = 1;
  if (move.horizontal) {
    n = HorizontalSteps(move.dx);
    if (n == 0) return;
    if (move.dx < 0) n = -n;
    g_lightAzimuth = WrapDegrees(static_cast<float>(g_lightAzimuth + kStepDegrees * n));
  } else {
    if (!TiltLight(move, n)) return;
    axis = 2;
  }
  g_dragAxis = axis;
  g_dragStep = n;
  UpdateLightDirection(axis);
  g_mousePos = move.cursor;
  MarkViewChanged();
}

void ZoomViewByWheel(platform::WindowHandle, int16_t notches) {
  if (g_workState == 0) return;
  // Two notches give a factor of 1.21. Zero notches give 1, which keeps the scale but still
  // requests a repaint.
  ApplyZoom(std::pow(1.1, std::abs(int32_t{notches})), notches > 0);
}

namespace {

platform::Point Project(double x, double y, double z) {
  int16_t sx = 0, sy = 0;
  ProjectPointToScreen16(x, y, z, &sx, &sy);
  return {sx, sy};
}

}  // namespace

void DrawWorkBoundaryBox(platform::DeviceContext* dc) {
  if (g_noDisplay || g_workState == 0) return;
  // X and Y are measured from the grid origin, as the projection expects, while the two heights
  // are passed as they stand.
  const double x = g_workLastIx * g_workPitch, y = g_workLastIy * g_workPitch;
  const double corners[4][2] = {{0.0, 0.0}, {x, 0.0}, {x, y}, {0.0, y}};
  platform::Point bottom[5], top[5];
  // The fifth point repeats the first through i % 4, which closes each outline.
  for (int32_t i = 0; i < 5; ++i) {
    const double* c = corners[i % 4];
    bottom[i] = Project(c[0], c[1], g_workBottomZ);
    top[i] = Project(c[0], c[1], g_workGridMax[2]);
  }
  platform::SelectPen(dc, g_redWidePen);
  platform::Polyline(dc, bottom, 5);
  platform::Polyline(dc, top, 5);
  for (int32_t i = 0; i < 4; ++i) {
    platform::MoveTo(dc, bottom[i].x, bottom[i].y);
    platform::LineTo(dc, top[i].x, top[i].y);
  }
}

void DrawLightDirection(platform::DeviceContext* dc, int32_t highlight) {
  if (g_noDisplay || g_workState == 0) return;
  // Half the view's height in work units: 600 pixels at scale 2 give 150, so the line runs from 50
  // to 150 times the light vector.
  const double h = 0.5 * (g_viewRect.bottom - g_viewRect.top) / g_view.scale;
  const double* l = g_lightVector;
  const double centre[3] = {g_viewCentreX, g_viewCentreY, g_viewCentreZ};
  const auto along = [&](double length) {
    return Project(centre[0] + l[0] * length, centre[1] + l[1] * length, centre[2] + l[2] * length);
  };
  const platform::Point p1 = along(h / 3.0), p2 = along(h);
  // An opaque background would fill the gaps of the dotted pen; the earlier mode is put back at
  // the end.
  const platform::BackgroundMode before = platform::SetBackgroundMode(dc, platform::BackgroundMode::Transparent);
  platform::SelectPen(dc, highlight != 0 ? g_redWidePen : g_redDotPen);
  platform::MoveTo(dc, p1.x, p1.y);
  platform::LineTo(dc, p2.x, p2.y);
  platform::SetBackgroundMode(dc, before);
}
