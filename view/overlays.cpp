#include "view/overlays.h"

#include <cmath>

#include "app/command_line.h"
#include "app/run_state.h"
#include "config/cursors_pens.h"
#include "config/drawing_seams.h"
#include "config/settings.h"
#include "view/info_panel.h"
#include "view/projection.h"
#include "view/view_seams.h"
#include "view/view_state.h"
#include "work/neighbour_seams.h"
#include "work/work_grid.h"

using platform::Point;

namespace {

constexpr double DEGREE = 3.14159265358979323846 / 180.0;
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
  const Point start = {g_infoPanelRect.right + 40, g_viewRect.bottom - 40};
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
  const double* work = g_workCoordinateOrigin;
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
