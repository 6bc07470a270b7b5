// The side view of one tool in the tool display: the current tool's exact
// envelope (made current with pitch 0) scaled into a rectangle, with its
// holder, arbor, shift mark, diameter, number and contact marks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/nc_tool_data.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_table.h"
#include "cutting/cut_results.h"
#include "platform/text.h"
#include "view/panel_drawing.h"
#include "view/tool_display.h"
#include "work/screen_projection.h"

namespace {

using platform::Point;

constexpr platform::Color DIAMETER_YELLOW = platform::Rgb(255, 255, 0);
constexpr platform::Color NUMBER_CYAN = platform::Rgb(0, 255, 255);
constexpr platform::Color CONTACT_RED = platform::Rgb(255, 0, 0);

// The mapping of tool points (r, z) in mm onto the rectangle.
struct SideView {
  double scale = 0.0;
  int32_t cx = 0;
  int32_t y0 = 0;
  Point At(double r, double z) const {
    return {cx + TruncateToScreen32(r * scale + 0.5), y0 - TruncateToScreen32(z * scale + 0.5)};
  }
};

// Width and height (mm) of what the variant shows.
void ShownExtent(const ToolLength& length, const ArborDefinition& arbor, double* w, double* h) {
  const bool hasLength = length.kind != TOOL_LENGTH_NONE;
  const double cut = 2.0 * g_toolCutRadius;
  const double shank = 2.0 * g_toolShankRadius;
  switch (g_toolPanelVariant) {
    case 1:
      *w = shank;
      *h = hasLength ? g_arborLayerHeights[1] : 3.0 * shank;
      return;
    case 2:
      *w = *h = cut;
      return;
    default:
      if (hasLength && arbor.loaded != 0) {
        *w = 2.0 * g_toolOuterRadius;
        *h = g_toolProtrusion;
      } else if (hasLength) {
        *w = shank;
        *h = g_arborLayerHeights[1];
      } else {
        *w = cut;
        *h = 3.0 * cut;
      }
  }
}

// The scale in pixels per mm; 0 when no side view fits (an extent of 0, or
// a rectangle of 10 pixels or less).
double FitScale(const platform::Rect& rect, double w, double h) {
  if (!(w > 0.0) || !(h > 0.0)) return 0.0;
  const double s = std::min((rect.bottom - rect.top - 10) / h, (rect.right - rect.left - 10) / w);
  return std::isfinite(s) && s > 0.0 ? s : 0.0;
}

// A point of the corner circle: (r, CZ - sqrt(Rt^2 - (r - ccR)^2)), the
// offset clamped to 0..1 of Rt (to at most 1 only for a concave outer end).
void CornerPoint(double r, bool onlyUpper, double* pr, double* pz) {
  const double rt = g_toolCornerRadius;
  double u = rt > 0.0 ? (r - g_toolCornerCentreRadius) / rt : 0.0;
  u = onlyUpper ? std::min(u, 1.0) : std::clamp(u, 0.0, 1.0);
  *pr = r;
  *pz = g_toolCornerCentreZ - rt * std::sqrt(std::max(0.0, 1.0 - u * u));
}

// A circular or elliptic arc counterclockwise on the screen; side -1 draws
// the mirror image (whose sense is reversed, so start and end swap).
void DrawArc(platform::DeviceContext* dc, const SideView& v, int32_t side, double cr, double cz, double ar,
             double az, double r0, double z0, double r1, double z1) {
  const Point a = v.At(side * (cr - ar), cz + az), b = v.At(side * (cr + ar), cz - az);
  const platform::Rect box = {std::min(a.x, b.x), a.y, std::max(a.x, b.x), b.y};
  const Point p0 = v.At(side * r0, z0), p1 = v.At(side * r1, z1);
  if (side > 0) {
    platform::Arc(dc, box, p0, p1);
  } else {
    platform::Arc(dc, box, p1, p0);
  }
}

// One half of the outline (side 1 right, -1 left): tip, corner, flute side
// and holder, as lines and arcs from the start point upwards.
void DrawHalf(platform::DeviceContext* dc, const SideView& v, int32_t side, const ToolDefinition& tool,
              const ToolLength& length, const ArborDefinition& arbor) {
  const float* d = tool.dims;
  std::vector<Point> line;
  double r = 0.0, z = 0.0;
  if (tool.kind == TOOL_KIND_RADIUS) z = d[3];
  if (tool.kind == TOOL_KIND_VERTICAL) r = g_toolTipRadius - d[6];
  const auto lineTo = [&](double nr, double nz) {
    if (line.empty()) line.push_back(v.At(side * r, z));
    r = nr;
    z = nz;
    line.push_back(v.At(side * r, z));
  };
  const auto flush = [&] {
    if (line.size() >= 2) platform::Polyline(dc, line.data(), static_cast<int32_t>(line.size()));
    line.clear();
  };
  const bool ovalR = tool.kind == TOOL_KIND_OVAL && d[2] > d[0] / 2.0f;
  if (tool.kind == TOOL_KIND_RADIUS) {
    lineTo(d[2], d[3]);
  } else if (tool.kind == TOOL_KIND_OVAL) {
    const double a = g_toolOvalA, b = g_toolOvalB;
    if (side < 0 && !ovalR) {
      DrawArc(dc, v, 1, 0.0, b, a, b, -a, b, 0.0, 0.0);  // the left half from (-a, b) to the bottom
    } else {
      DrawArc(dc, v, side, 0.0, b, a, b, 0.0, 0.0, g_toolTipRadius, g_toolOvalJoinZ);
    }
    r = g_toolTipRadius;
    z = g_toolOvalJoinZ;
    if (ovalR) {
      const double rt = g_toolCornerRadius;
      DrawArc(dc, v, side, g_toolCornerCentreRadius, g_toolCornerCentreZ, rt, rt, r, z, g_toolCornerOuterRadius,
              g_toolCornerCentreZ);
      r = g_toolCornerOuterRadius;
      z = g_toolCornerCentreZ;
    }
  } else if (g_toolTipRadius > 0.0) {
    lineTo(g_toolTipRadius, g_toolTipSlope * g_toolTipRadius);
  }
  if (tool.kind != TOOL_KIND_OVAL && g_toolCornerOuterRadius > 0.0 && g_toolCornerOuterRadius > g_toolTipRadius) {
    flush();
    const double rt = g_toolCornerRadius;
    double outR, outZ;
    if (d[1] > 0.0f) {
      CornerPoint(g_toolCornerOuterRadius, false, &outR, &outZ);
      if (tool.kind == TOOL_KIND_RADIUS) {
        DrawArc(dc, v, side, g_toolCornerCentreRadius, g_toolCornerCentreZ, rt, rt, r, z, r, z);
      } else {
        DrawArc(dc, v, side, g_toolCornerCentreRadius, g_toolCornerCentreZ, rt, rt, r, z, outR, outZ);
      }
    } else {
      double tipR, tipZ;
      CornerPoint(g_toolTipRadius, false, &tipR, &tipZ);
      CornerPoint(g_toolCornerOuterRadius, true, &outR, &outZ);
      if (tipZ != z) {
        line = {v.At(side * r, tipZ), v.At(side * r, z)};
        flush();
      }
      const double ccr = g_toolCornerCentreRadius + rt, ccz = g_toolCornerCentreZ - rt;
      DrawArc(dc, v, side, ccr, ccz, rt, rt, outR, outZ, tipR, tipZ);
    }
    r = outR;
    z = outZ;
  }
  if (g_toolCutRadius > g_toolCornerOuterRadius)
    lineTo(g_toolCutRadius, g_toolFluteSlope * g_toolCutRadius + g_toolFluteOffset);
  const float* l = length.values;
  switch (length.kind) {
    case TOOL_LENGTH_NONE: lineTo(g_toolCutRadius, 6.0 * g_toolCutRadius); break;
    case TOOL_LENGTH_LENGTH: lineTo(g_toolCutRadius, l[0]); break;
    case TOOL_LENGTH_LENGTH2:
      lineTo(g_toolCutRadius, l[1]);
      lineTo(l[5] / 2.0, l[1] + l[2]);
      lineTo(l[5] / 2.0, l[0]);
      break;
    default:
      lineTo(g_toolCutRadius, l[1]);
      lineTo(g_toolNeckRadius, l[1] + l[2]);
      lineTo(l[5] / 2.0, l[1] + l[2] + (g_toolShankRadius - g_toolNeckRadius) * g_toolNeckSlope);
      lineTo(l[5] / 2.0, l[0]);
      break;
  }
  // The top edge is drawn across (by the right half) only above an arbor.
  if (side > 0 && length.kind != TOOL_LENGTH_NONE && arbor.loaded != 0) lineTo(-r, z);
  flush();
}

void DrawArbor(platform::DeviceContext* dc, const SideView& v, const ArborDefinition& arbor) {
  platform::SelectPen(dc, g_greyPen);
  platform::SelectBrush(dc, platform::StockBrush(platform::StockBrushKind::Grey));
  const double* A = g_arborLayerRadii;  // [0] the shank, [i + 1] row i
  const double* H = g_arborLayerHeights;
  const int32_t rows = std::clamp(arbor.count, 0, ARBOR_LEVELS - 3);
  for (int32_t i = 0; i < rows; ++i) {
    double bottom = A[i + 1], top = A[i + 1];
    if (arbor.type == ARBOR_TYPE_ARBOR2) bottom = A[i];
    if (arbor.type == ARBOR_TYPE_ARBOR3 && arbor.codes[i] != 0) top = A[i + 2];
    const Point quad[4] = {v.At(-bottom, H[i + 1]), v.At(bottom, H[i + 1]), v.At(top, H[i + 2]), v.At(-top, H[i + 2])};
    platform::Polygon(dc, quad, 4);
    const bool lastFlat = i == rows - 1 && arbor.type == ARBOR_TYPE_ARBOR3 && arbor.codes[i] == 0;
    if (lastFlat && A[i + 2] > 0.0) {
      for (int32_t side : {1, -1}) {
        const Point edge[2] = {v.At(side * A[i + 1], H[i + 2]), v.At(side * A[i + 2], H[i + 2])};
        platform::Polyline(dc, edge, 2);
      }
    }
  }
}

// A mark of (2 * reach + 1) pixels: the centre and the points at +-1..reach
// on the diagonals (diagonal) or on the axes.
void DrawMark(platform::DeviceContext* dc, Point c, int32_t reach, bool diagonal, platform::Color color) {
  platform::SetPixel(dc, c.x, c.y, color);
  for (int32_t k = 1; k <= reach; ++k) {
    const Point steps[4] = {{k, k}, {k, -k}, {-k, k}, {-k, -k}};
    const Point axes[4] = {{k, 0}, {-k, 0}, {0, k}, {0, -k}};
    for (const Point& s : diagonal ? steps : axes) platform::SetPixel(dc, c.x + s.x, c.y + s.y, color);
  }
}

void DrawSideView(platform::DeviceContext* dc, const platform::Rect& rect, const SideView& v, int32_t toolNo,
                  const ToolDefinition& tool, const ToolLength& length, const ArborDefinition& arbor, float shift,
                  int32_t pen) {
  platform::Pen* previousPen = platform::SelectPen(dc, platform::StockPen(platform::StockPenKind::White));
  platform::Region* clip = platform::CreateRectRegion(rect.left, rect.top, rect.right, rect.bottom);
  platform::SelectClipRegion(dc, clip);
  DrawHalf(dc, v, 1, tool, length, arbor);
  DrawHalf(dc, v, -1, tool, length, arbor);
  if (arbor.loaded != 0) DrawArbor(dc, v, arbor);
  const platform::Color penColor = g_penColors[std::clamp(pen, 0, 15)];
  DrawMark(dc, {v.cx, v.y0 - TruncateToScreen32(shift * v.scale)}, 2, true, penColor);
  if (toolNo == g_contactToolNo) {
    // The smallest and the largest contact radius of the last cut, each at its depth.
    const double contacts[2][2] = {{g_contactMinRadius, g_contactMinRadiusDepth},
                                   {g_contactMaxRadius, g_contactMaxRadiusDepth}};
    for (const auto& c : contacts)
      DrawMark(dc, {v.cx + TruncateToScreen32(c[0] * v.scale), v.y0 - TruncateToScreen32(c[1] * v.scale)}, 1, false,
               CONTACT_RED);
  }
  platform::SelectClipRegion(dc, nullptr);
  platform::DeleteRegion(clip);
  if (previousPen != nullptr) platform::SelectPen(dc, previousPen);
}

}  // namespace

void DrawToolShape(platform::DeviceContext* dc, const platform::Rect& rect, int32_t toolNo,
                   const ToolDefinition& tool, const ToolLength& length, const ArborDefinition& arbor, float shift,
                   int32_t pen) {
  if (tool.present == 0 || g_noDisplay != 0 || dc == nullptr) return;
  double w = 0.0, h = 0.0;
  ShownExtent(length, arbor, &w, &h);
  SideView view;
  view.scale = FitScale(rect, w, h);
  view.cx = static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2);
  view.y0 = rect.bottom - 5;
  // Without a scale the side view is left out; the numbers are still shown.
  if (view.scale > 0.0) DrawSideView(dc, rect, view, toolNo, tool, length, arbor, shift, pen);
  const float diameter = tool.kind == TOOL_KIND_TAPERBALL ? tool.dims[1] : tool.dims[0];
  DrawPanelText(dc, {rect.left, rect.top, rect.right, rect.top + 15}, platform::FormatC("%5.2f", diameter).c_str(),
                platform::TextAlign::Center, DIAMETER_YELLOW);
  if (g_ncToolLengthDefined != 0) return;
  DrawPanelText(dc, {rect.right - 21, rect.bottom - 14, rect.right, rect.bottom},
                platform::FormatC("%02d", toolNo).c_str(), platform::TextAlign::Right, NUMBER_CYAN);
}
