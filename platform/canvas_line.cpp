// Lines and arcs with the selected pen.
//
// A line steps one pixel along its major axis; at step k (0 .. length - 1,
// the last point excluded) its minor offset is round(k * minor / major)
// with halves rounded up, i.e. floor((2 k minor + major) / (2 major)). Only
// the steps inside the drawable area are visited: their range is solved
// from the clip bounds in 128-bit arithmetic, so a line between far-off
// 32-bit points costs no more than its visible part.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/canvas_internal.h"

namespace platform {
namespace {

// Dash patterns in pixels, alternating on and off.
constexpr int kDotPattern[] = {3, 3};
constexpr int kDashDotPattern[] = {9, 6, 3, 6};

bool PatternOn(PenStyle style, int64_t position) {
  const int* pattern = style == PenStyle::Dot ? kDotPattern : kDashDotPattern;
  int parts = style == PenStyle::Dot ? 2 : 4;
  int total = 0;
  for (int i = 0; i < parts; ++i) total += pattern[i];
  int offset = static_cast<int>(position % total);
  for (int i = 0; i < parts; ++i) {
    if (offset < pattern[i]) return i % 2 == 0;
    offset -= pattern[i];
  }
  return false;
}

int64_t CeilDiv(__int128 a, __int128 b) {  // b > 0
  __int128 q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return static_cast<int64_t>(q);
}

inline void Plot(Surface* surface, const Rect& area, int64_t x, int64_t y, uint32_t pixel) {
  if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return;
  surface->pixels[static_cast<ptrdiff_t>(y) * surface->stride + x] = pixel;
}

}  // namespace

void DrawLineSegment(DeviceContext* dc, Point a, Point b) {
  const Pen& pen = *dc->pen;
  int64_t dx = int64_t{b.x} - a.x;
  int64_t dy = int64_t{b.y} - a.y;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
  int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  int64_t phase = dc->dashPhase;
  dc->dashPhase += major;
  if (pen.style == PenStyle::Null || major == 0) return;
  Rect area = DrawableArea(dc);
  if (RectIsEmpty(area)) return;

  bool wide = pen.width > 1;
  bool styled = !wide && pen.style != PenStyle::Solid;
  bool fillGaps = dc->backgroundMode == BackgroundMode::Opaque;
  uint32_t onPixel = ColorToPixel(pen.color);
  uint32_t gapPixel = ColorToPixel(dc->backgroundColor);

  int64_t majorStart = xMajor ? a.x : a.y;
  int64_t minorStart = xMajor ? a.y : a.x;
  int64_t majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
  int64_t minorSign = (xMajor ? dy : dx) >= 0 ? 1 : -1;
  int64_t lo = xMajor ? area.left : area.top;
  int64_t hi = xMajor ? area.right : area.bottom;
  // A wide line also covers the next pixel along the minor axis, so its
  // main pixel may lie one above (or left of) the area.
  int64_t minorLo = (xMajor ? area.top : area.left) - (wide ? 1 : 0);
  int64_t minorHi = xMajor ? area.bottom : area.right;

  // Steps whose major coordinate is inside.
  int64_t k0 = majorSign > 0 ? lo - majorStart : majorStart - (hi - 1);
  int64_t k1 = majorSign > 0 ? hi - 1 - majorStart : majorStart - lo;
  k0 = std::max<int64_t>(k0, 0);
  k1 = std::min<int64_t>(k1, major - 1);
  // Minor offsets m inside, then the steps that give them (m grows with k).
  int64_t m0 = minorSign > 0 ? minorLo - minorStart : minorStart - (minorHi - 1);
  int64_t m1 = minorSign > 0 ? minorHi - 1 - minorStart : minorStart - minorLo;
  if (minor == 0) {
    if (m0 > 0 || m1 < 0) return;
  } else {
    __int128 twoMajor = static_cast<__int128>(2) * major;
    k0 = std::max<int64_t>(k0, CeilDiv(twoMajor * m0 - major, 2 * static_cast<__int128>(minor)));
    k1 = std::min<int64_t>(k1, CeilDiv(twoMajor * (m1 + 1) - major, 2 * static_cast<__int128>(minor)) - 1);
  }
  if (k0 > k1) return;

  __int128 numerator = static_cast<__int128>(2) * k0 * minor + major;
  int64_t m = static_cast<int64_t>(numerator / (2 * major));
  int64_t error = static_cast<int64_t>(numerator % (2 * major));
  Surface* surface = dc->surface;
  for (int64_t k = k0; k <= k1; ++k) {
    int64_t u = majorStart + majorSign * k;
    int64_t v = minorStart + minorSign * m;
    int64_t x = xMajor ? u : v;
    int64_t y = xMajor ? v : u;
    if (!styled || PatternOn(pen.style, phase + k)) {
      Plot(surface, area, x, y, onPixel);
      if (wide) Plot(surface, area, xMajor ? x : x + 1, xMajor ? y + 1 : y, onPixel);
    } else if (fillGaps) {
      Plot(surface, area, x, y, gapPixel);
    }
    error += 2 * minor;
    if (error >= 2 * major) {
      error -= 2 * major;
      ++m;
    }
  }
}

void Polyline(DeviceContext* dc, const Point* points, int32_t count) {
  if (count < 1) return;
  if (!BeginCall(dc, CanvasOp::Polyline, [&](CanvasCall& call) {
    call.points.assign(points, points + count);
  })) return;
  dc->dashPhase = 0;
  for (int32_t i = 0; i + 1 < count; ++i) DrawLineSegment(dc, points[i], points[i + 1]);
}

void LineTo(DeviceContext* dc, int32_t x, int32_t y) {
  Point from = dc->position;
  Point to{x, y};
  dc->position = to;
  if (!BeginCall(dc, CanvasOp::LineTo, [&](CanvasCall& call) { call.points = {from, to}; })) return;
  DrawLineSegment(dc, from, to);
}

// The ellipse runs through the centres of the pixels of the box: centre
// ((left + right - 1) / 2, (top + bottom - 1) / 2), semi-axes
// ((width - 1) / 2, (height - 1) / 2). Where it is flatter than 45 degrees it
// is drawn one pixel per column, elsewhere one pixel per row, which keeps
// the outline one pixel thin. A pixel belongs to the arc when its direction
// from the centre lies counter-clockwise between the two rays.
void Arc(DeviceContext* dc, const Rect& box, Point start, Point end) {
  if (!BeginCall(dc, CanvasOp::Arc, [&](CanvasCall& call) {
    call.rect = box;
    call.points = {start, end};
  }) || dc->pen->style == PenStyle::Null) return;
  Rect area = DrawableArea(dc);
  Rect r{std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
         std::max(box.top, box.bottom)};
  if (RectIsEmpty(r) || RectIsEmpty(area)) return;

  // The centre may fall between pixels; halves are exact in doubles.
  double cx = (double(r.left) + r.right - 1) / 2;
  double cy = (double(r.top) + r.bottom - 1) / 2;
  double a = (double(r.right) - r.left - 1) / 2;
  double b = (double(r.bottom) - r.top - 1) / 2;
  double twoPi = 2 * std::numbers::pi;
  auto direction = [&](double x, double y) { return std::atan2(-(y - cy), x - cx); };
  double startAngle = direction(start.x - 0.5, start.y - 0.5);
  double endAngle = direction(end.x - 0.5, end.y - 0.5);
  double sweep = std::fmod(endAngle - startAngle + 2 * twoPi, twoPi);
  bool whole = sweep == 0.0;

  uint32_t pixel = ColorToPixel(dc->pen->color);
  bool wide = dc->pen->width > 1;
  Surface* surface = dc->surface;
  auto put = [&](double x, double y) {
    int64_t px = static_cast<int64_t>(std::floor(x + 0.5));
    int64_t py = static_cast<int64_t>(std::floor(y + 0.5));
    if (!whole && std::fmod(direction(double(px), double(py)) - startAngle + 2 * twoPi, twoPi) > sweep) return;
    Plot(surface, area, px, py, pixel);
    if (wide) {
      Plot(surface, area, px + 1, py, pixel);
      Plot(surface, area, px, py + 1, pixel);
      Plot(surface, area, px + 1, py + 1, pixel);
    }
  };
  double diagonal = std::sqrt(a * a + b * b);
  double columnReach = diagonal > 0 ? a * a / diagonal : 0;  // |x - cx| where the slope is 45 degrees
  double rowReach = diagonal > 0 ? b * b / diagonal : 0;
  int64_t xFrom = std::max<int64_t>(area.left - 1, static_cast<int64_t>(std::floor(cx - columnReach)));
  int64_t xTo = std::min<int64_t>(area.right, static_cast<int64_t>(std::ceil(cx + columnReach)));
  for (int64_t x = xFrom; x <= xTo; ++x) {
    double u = x - cx;
    if (std::fabs(u) > columnReach) continue;
    double h = a > 0 ? b * std::sqrt(std::max(0.0, 1 - (u / a) * (u / a))) : b;
    put(double(x), cy - h);
    put(double(x), cy + h);
  }
  int64_t yFrom = std::max<int64_t>(area.top - 1, static_cast<int64_t>(std::floor(cy - rowReach)));
  int64_t yTo = std::min<int64_t>(area.bottom, static_cast<int64_t>(std::ceil(cy + rowReach)));
  for (int64_t y = yFrom; y <= yTo; ++y) {
    double v = y - cy;
    if (std::fabs(v) > rowReach) continue;
    double w = b > 0 ? a * std::sqrt(std::max(0.0, 1 - (v / b) * (v / b))) : a;
    put(cx - w, double(y));
    put(cx + w, double(y));
  }
}

}  // namespace platform
