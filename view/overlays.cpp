#include "view/overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "config/axis_mapping.h"
#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "cutting/run_state.h"
#include "nc/move_range.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "nc/transforms.h"
#include "view/info_panel.h"
#include "view/projection.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

using platform::Point;

namespace {

constexpr double DEGREE = std::numbers::pi / 180.0;
constexpr int32_t TRIPOD_LENGTH = 30;  // pixels of a unit axis
constexpr double LETTER_GAP = 6.0;     // pixels from an arrow's end to its letter

void DrawLine(platform::DeviceContext* dc, Point a, Point b) {
  const Point line[2] = {a, b};
  platform::Polyline(dc, line, 2);
}

Point At(double x, double y) { return {TruncateToScreen32(x), TruncateToScreen32(y)}; }

// The letter of an arrow, 6 pixels beyond its end along it; none for an
// arrow without direction.
void DrawAxisLetter(platform::DeviceContext* dc, Point start, Point end, char letter) {
  if (end == start) return;
  const double dx = end.x - start.x, dy = end.y - start.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double px = end.x + LETTER_GAP * dx / length, py = end.y + LETTER_GAP * dy / length;
  if (letter == 'X') {
    DrawLine(dc, At(px - 3, py - 3), At(px + 4, py + 4));
    DrawLine(dc, At(px + 3, py - 3), At(px - 4, py + 4));
  } else if (letter == 'Y') {
    const Point stem[3] = {At(px - 3, py - 3), At(px, py), At(px, py + 4)};
    platform::Polyline(dc, stem, 3);
    DrawLine(dc, At(px, py), At(px + 4, py - 4));
  } else {
    const Point zed[4] = {At(px - 3, py - 3), At(px + 3, py - 3), At(px - 3, py + 3), At(px + 4, py + 3)};
    platform::Polyline(dc, zed, 4);
  }
}

Point Project16(double x, double y, double z) {
  int16_t sx = 0, sy = 0;
  ProjectPointToScreen16(x - g_workOrigin[0], y - g_workOrigin[1], z, &sx, &sy);
  return {sx, sy};
}

// Three axes of length l from (x, y, z), projected.
void DrawAxes(platform::DeviceContext* dc, const double o[3], double l) {
  const Point origin = Project16(o[0], o[1], o[2]);
  DrawLine(dc, origin, Project16(o[0] + l, o[1], o[2]));
  DrawLine(dc, origin, Project16(o[0], o[1] + l, o[2]));
  DrawLine(dc, origin, Project16(o[0], o[1], o[2] + l));
}

// A cross from c - 2 to c + reach, end points excluded.
void DrawCross(platform::DeviceContext* dc, Point c, int32_t reach) {
  DrawLine(dc, {c.x - 2, c.y}, {c.x + reach, c.y});
  DrawLine(dc, {c.x, c.y - 2}, {c.x, c.y + reach});
}

}  // namespace

void DrawOrientationTripod(platform::DeviceContext* dc) {
  if (g_noDisplay || dc == nullptr) return;
  platform::SelectClipRegion(dc, g_viewClipRgn);
  // Anchored to the panel's frame: 40 pixels right of it and above its bottom (B).
  const Point start = {g_infoPanelRect.right + 40, g_infoPanelRect.bottom - 40};
  const double a = g_view.appliedA * DEGREE, b = g_view.appliedB * DEGREE;
  const double l = TRIPOD_LENGTH;
  const Point ends[3] = {
      {start.x - TruncateToScreen32(-l * std::cos(a)), start.y - TruncateToScreen32(l * std::sin(a) * std::cos(b))},
      {start.x - TruncateToScreen32(l * std::sin(a)), start.y - TruncateToScreen32(l * std::cos(a) * std::cos(b))},
      {start.x, start.y - TruncateToScreen32(l * std::sin(b))},
  };
  platform::SelectPen(dc, g_redPen);
  const char letters[3] = {'X', 'Y', 'Z'};
  for (int32_t i = 0; i < 3; ++i) {
    DrawLine(dc, start, ends[i]);
    DrawAxisLetter(dc, start, ends[i], letters[i]);
  }
  DrawAxesAndMarkers(dc);
}

void DrawAxesAndMarkers(platform::DeviceContext* dc) {
  if (g_noDisplay || dc == nullptr || g_workState == 0 || !g_basicAxis) return;
  const double l = TRIPOD_LENGTH / g_view.scale;
  const double machine[3] = {0.0, 0.0, 0.0};
  const double* work = g_nc.workCoordinateOrigin;
  const bool workAtMachine = work[0] == 0.0 && work[1] == 0.0 && work[2] == 0.0;
  platform::SelectPen(dc, g_greenPen);
  DrawAxes(dc, machine, l);
  if (workAtMachine) {
    platform::SelectPen(dc, g_redDotPen);
    const platform::BackgroundMode before = platform::SetBackgroundMode(dc, platform::BackgroundMode::Transparent);
    DrawAxes(dc, machine, l);
    platform::SetBackgroundMode(dc, before);
  } else {
    platform::SelectPen(dc, g_redPen);
    DrawAxes(dc, work, l);
  }
  platform::SelectPen(dc, g_redPen);
  DrawCross(dc, Project16(g_toolPosition[0] + work[0], g_toolPosition[1] + work[1], g_toolPosition[2] + work[2]), 3);
  if (g_stopCell >= 0 && static_cast<uint64_t>(g_stopCell) < g_workCellCount && g_workScreenXY != nullptr) {
    const Point cell = {g_workScreenXY[g_stopCell], g_workScreenXY[g_workCellCount + g_stopCell]};
    DrawCross(dc, cell, 2);
  }
}

namespace {

constexpr int32_t MIN_ARC_CHORDS = 3;

// A point of the move (program coordinates) on the screen: in the machine
// through the work coordinate origin, the tool tip rather than the
// programmed point in every run mode but the command-point path, then
// relative to the grid origin.
Point PathPoint(const double p[3]) {
  double m[3];
  for (int32_t i = 0; i < 3; ++i) m[i] = p[i] + g_nc.workCoordinateOrigin[i];
  if (g_runMode != 5 && g_toolAxisIndex >= 0 && g_toolAxisIndex < 3) m[g_toolAxisIndex] -= g_currentToolShift;
  return Project16(m[0], m[1], m[2]);
}

// Rapid moves: G00, and G01 at or above the rapid feedrate.
bool IsRapid() {
  return g_nc.motionMode == MOTION_RAPID || (g_nc.motionMode == MOTION_LINE && g_nc.feed >= g_rapidFeedrate);
}

// Chords of an arc: trunc(arc length / move pitch), at least 3, and 3 when
// the move pitch is not above 0.
int32_t ArcChords() {
  if (!(g_movePitch > 0.0)) return MIN_ARC_CHORDS;
  return std::max(TruncateToScreen32(g_nc.arcLength / g_movePitch), MIN_ARC_CHORDS);
}

void DrawArc(platform::DeviceContext* dc) {
  const NcState& nc = g_nc;
  const int32_t a1 = nc.planeAxis1, a2 = nc.planeAxis2, an = nc.planeNormalAxis;
  if (a1 < 0 || a1 > 2 || a2 < 0 || a2 > 2 || an < 0 || an > 2) return;
  const int32_t n = ArcChords();
  const double step = (nc.motionMode == MOTION_CW ? -nc.arcSweep : nc.arcSweep) / n;
  const double rise = (nc.moveEnd[an] - nc.moveStart[an]) / n;
  double centre[3] = {nc.arcCentre[0], nc.arcCentre[1], nc.arcCentre[2]};
  if (nc.lengthOffsetMode != 0 && g_toolAxisIndex >= 0 && g_toolAxisIndex < 3)
    centre[g_toolAxisIndex] += nc.lengthOffset;
  const double u1 = nc.arcStartDirection[a1], u2 = nc.arcStartDirection[a2];
  Point previous = PathPoint(nc.moveStart);
  for (int32_t k = 1; k <= n; ++k) {
    const double t = static_cast<double>(k) / n;
    const double r = (1.0 - t) * nc.arcStartRadius + t * nc.arcEndRadius;
    const double theta = k * step;
    double p[3];
    p[a1] = centre[a1] + r * (u1 * std::cos(theta) - u2 * std::sin(theta));
    p[a2] = centre[a2] + r * (u1 * std::sin(theta) + u2 * std::cos(theta));
    p[an] = nc.moveStart[an] + k * rise;
    const Point next = PathPoint(p);
    DrawLine(dc, previous, next);
    previous = next;
  }
}

// A small square with one diagonal at c in the construction pen.
void DrawConstructionMark(platform::DeviceContext* dc, Point c) {
  const Point mark[6] = {{c.x - 1, c.y - 1}, {c.x - 1, c.y + 1}, {c.x + 1, c.y + 1},
                         {c.x + 1, c.y - 1}, {c.x - 1, c.y - 1}, {c.x + 1, c.y + 1}};
  platform::SelectPen(dc, g_constructionPen);
  platform::Polyline(dc, mark, 6);
}

// The point of the current NURBS curve at t on span i on the screen: rotated
// and mirrored, the length offset added on the tool axis, then as a move's point.
Point NurbsPathPoint(int32_t span, double t) {
  double p[3];
  EvaluateNurbsPointRaw(span, t, p);
  TransformPoint(p);
  if (g_nc.lengthOffsetMode != 0 && g_toolAxisIndex >= 0 && g_toolAxisIndex < 3) p[g_toolAxisIndex] += g_nc.lengthOffset;
  return PathPoint(p);
}

// Steps of a drawn span: trunc(length / move pitch) + 1; one for a span
// that is not finite, beyond the bound of a move, or without a move pitch.
int32_t NurbsDrawSteps(double length) {
  if (!(g_movePitch > 0.0) || !WithinMoveRange(length)) return 1;
  const double steps = std::trunc(length / g_movePitch) + 1.0;
  return steps < INT32_MAX ? static_cast<int32_t>(steps) : INT32_MAX;
}

}  // namespace

void DrawNurbsCurve(platform::Pen* pen) {
  platform::DeviceContext* dc = g_paintStruct.dc;
  int32_t first = 0, end = 0;
  if (g_noDisplay || dc == nullptr || !NurbsSpanRange(first, end)) return;
  platform::SelectPen(dc, pen);
  bool started = false;
  Point previous{};
  for (int32_t i = first; i < end; ++i) {
    const double u0 = g_nurbsKnots[i], u1 = g_nurbsKnots[i + 1];
    if (!(u1 > u0)) continue;
    const int32_t s = NurbsDrawSteps(MeasureNurbsSpan(i));
    const double du = (u1 - u0) / s;
    for (int32_t m = started ? 1 : 0; m <= s; ++m) {
      const Point next = NurbsPathPoint(i, m == 0 ? u0 : (m == s ? u1 : u0 + m * du));
      if (started) {
        DrawLine(dc, previous, next);
      } else if (g_showConstructionPoints) {
        DrawConstructionMark(dc, next);
        platform::SelectPen(dc, pen);
      }
      started = true;
      previous = next;
    }
  }
}

void DrawPathSegment(platform::Pen* solid, platform::Pen* dotted, platform::Pen* dashDot) {
  platform::DeviceContext* dc = g_paintStruct.dc;
  if (g_noDisplay || dc == nullptr) return;
  platform::SelectClipRegion(dc, g_viewClipRgn);
  platform::SetBackgroundMode(dc, platform::BackgroundMode::Transparent);
  const int32_t motion = g_nc.motionMode;
  const bool hidden = g_hideRapidPath != 0 && IsRapid();
  if (motion == MOTION_RAPID || motion == MOTION_LINE) {
    if (!hidden) {
      platform::SelectPen(dc, motion == MOTION_RAPID ? dotted : (IsRapid() ? dashDot : solid));
      DrawLine(dc, PathPoint(g_nc.moveStart), PathPoint(g_nc.moveEnd));
    }
  } else if (motion == MOTION_CW || motion == MOTION_CCW) {
    platform::SelectPen(dc, solid);
    DrawArc(dc);
  } else if (motion == MOTION_NURBS) {
    DrawNurbsCurve(solid);
  }
  const bool lineOrArc = motion >= MOTION_RAPID && motion <= MOTION_CCW;
  if (g_showConstructionPoints && lineOrArc && !hidden) DrawConstructionMark(dc, PathPoint(g_nc.moveStart));
  platform::SetBackgroundMode(dc, platform::BackgroundMode::Opaque);
}
