/*
 * Draws the current tool as a wire model over the view. BuildToolProfile lists the outline as
 * radius and height points from the tip upward and turns each point into a ring;
 * ProjectToolAtPosition puts the rings on the screen for one position; DrawTool joins neighbouring
 * rings with lines. All three share g_toolProfile, so they must run in that order after the
 * buffers are allocated, and without buffers they do nothing. DrawTool ends by storing the box
 * around the tool in g_pendingBlitRect, which RefreshToolArea uses to restore the picture there
 * before it draws the tool at its next position.
 */
#include "view/tool_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "nc/nc_state.h"
#include "view/projection.h"
#include "view/region_redraw.h"
#include "view/view_state.h"
#include "work/work_grid.h"

ToolProfile g_toolProfile;

namespace {

constexpr int32_t MAX_ARBOR_ROWS = 10;

bool BuffersReady() { return g_toolProfile.radius.size() == TOOL_PROFILE_POINTS; }

// Points added in order; a point beyond the buffers is dropped.
struct ProfileWriter {
  int32_t n = 0;
  void Add(double r, double z) {
    if (n >= TOOL_PROFILE_POINTS) return;
    g_toolProfile.radius[n] = static_cast<float>(r);
    g_toolProfile.height[n] = static_cast<float>(z);
    ++n;
  }
  double LastRadius() const { return n > 0 ? g_toolProfile.radius[n - 1] : 0.0; }
};

// trunc(span / pitch) held to lo..hi; lo when the pitch is not above 0.
int32_t StepCount(double span, double pitch, int32_t lo, int32_t hi) {
  if (!(pitch > 0.0)) return lo;
  return std::clamp(TruncateToScreen32(span / pitch), lo, hi);
}

// Rounding can push the term a hair below 0 at the end of an arc, where the root would be NaN.
double RootOrZero(double v) { return v > 0.0 ? std::sqrt(v) : 0.0; }

// AddArbor reads up to diameters[rows] and h[rows + 1], so a larger limit needs room in both
// arrays.
int32_t ArborRows() { return std::clamp(g_currentArbor.count, 0, MAX_ARBOR_ROWS); }

// The layers of the attachment drawn with the tool: only for a tool with a
// length record, on a machine with attachments, with one mounted.
int32_t DrawnAttachmentLayers() {
  if (g_currentToolLength.kind <= TOOL_LENGTH_NONE || g_attachmentCount <= 0 ||
      g_currentAttachment.shape == 0)
    return 0;
  return std::clamp(g_currentAttachment.steps, 0, TOOL_ATTACHMENT_LAYERS);
}

void AddOvalTip(ProfileWriter& w, double pitch) {
  const double tipR = g_toolTipRadius, a = g_toolOvalA, b = g_toolOvalB;
  const int32_t m = StepCount(tipR, pitch, 4, 6);
  const double s = tipR / m;
  for (int32_t i = 1; i <= m; ++i) {
    const double r = i == m ? tipR : i * s;
    // A quarter ellipse that starts at the axis and reaches height b at r = a: with a = 5, b = 2
    // and r = 3 the root is 0.8 and the height 0.4.
    w.Add(r, a > r ? b * (1.0 - RootOrZero(1.0 - r * r / (a * a))) : b);
  }
  const double half = g_currentTool.dims[0] / 2.0;
  if (!(g_currentTool.dims[2] > half)) return;
  const int32_t m2 = StepCount(half - tipR, pitch, 2, 4);
  const double s2 = (half - tipR) / m2;
  const double rc = g_toolCornerRadius, ccR = g_toolCornerCentreRadius, cz = g_toolCornerCentreZ;
  for (int32_t i = 1; i < m2; ++i) {
    const double r = tipR + i * s2;
    w.Add(r, cz - RootOrZero(rc * rc - (r - ccR) * (r - ccR)));
  }
  w.Add(g_toolCornerOuterRadius, cz);
}

void AddRadiusGroove(ProfileWriter& w) {
  const float* d = g_currentTool.dims;
  const double rc = d[1], cz = g_toolCornerCentreZ;
  // Eleven points across a rounded rim 2 * rc wide, lowest in the middle: d[0] = 20 and rc = 2 run
  // from radius 6 to 10, with height 0 at i = 5 and 0.2 * cz at i = 2.
  for (int32_t i = 0; i <= 10; ++i) {
    const double r = d[0] / 2.0 - 2.0 * rc + i * rc / 5.0;
    // Points at or inside d[2] would fall back over the recess that BuildToolProfile has already
    // added up to that radius.
    if (!(r > d[2])) continue;
    double z = cz;
    if (i != 0 && i != 10 && rc != 0.0) {
      const double u = rc - i * rc / 5.0;
      z = cz * (1.0 - RootOrZero(1.0 - u * u / (rc * rc)));
    }
    w.Add(r, z);
  }
}

// The corner zone between the tip and the flutes: a torus about the axis
// (centre circle radius 0), convex or concave about a centre circle.
void AddCorner(ProfileWriter& w, double pitch) {
  const double tipR = g_toolTipRadius, outer = g_toolCornerOuterRadius;
  if (!(outer > tipR)) return;
  const double rt = g_toolCornerRadius, ccR = g_toolCornerCentreRadius, cz = g_toolCornerCentreZ;
  const bool concave = g_currentTool.dims[1] < 0.0f;
  const int32_t m = StepCount(outer - tipR, pitch, 5, 10);
  const double s = (outer - tipR) / m;
  // The convex forms skip the point at tipR, which the tip has already added.
  for (int32_t i = concave ? 0 : 1; i <= m; ++i) {
    const double r = i == m ? outer : tipR + i * s;
    double z;
    if (ccR == 0.0) {
      z = rt > r ? cz - RootOrZero(rt * rt - r * r) : cz;
    } else if (!concave) {
      const double q = r - ccR;
      z = rt > q ? cz - RootOrZero(rt * rt - q * q) : cz;
    } else {
      // The concave arc climbs steeply at first and then levels out at cz: with rt = 5, cz = 5 and
      // ccR = 10, radius 10 gives height 0 and radius 12 gives t = 3 and height 4.
      const double t = rt - r + ccR;
      z = rt > t ? RootOrZero(rt * rt - t * t) + cz - rt : cz - rt;
    }
    w.Add(r, z);
  }
}

void AddHolder(ProfileWriter& w) {
  const int32_t kind = g_currentToolLength.kind;
  const float* v = g_currentToolLength.values;
  const double cutR = g_toolCutRadius;
  // A plain shank no wider than the cutter adds no point, so BuildToolProfile carries the last
  // radius straight up.
  if (!(g_toolShankRadius > cutR) && kind != TOOL_LENGTH_LENGTH2 && kind != TOOL_LENGTH_LENGTH3) return;
  w.Add(cutR, v[1]);
  const double half = v[5] / 2.0;
  if (kind == TOOL_LENGTH_LENGTH3) {
    w.Add(g_toolNeckRadius, v[1] + v[2]);
    // The cone's height follows from its widening: from radius 6 to 10 at slope 2 it rises 8.
    w.Add(half, v[1] + v[2] + (half - g_toolNeckRadius) * g_toolNeckSlope);
  } else if (kind == TOOL_LENGTH_LENGTH2) {
    w.Add(half, v[1] + v[2]);
  }
}

void AddArbor(ProfileWriter& w) {
  const ArborDefinition& arbor = g_currentArbor;
  const double* h = g_arborLayerHeights;
  const int32_t rows = ArborRows();
  if (arbor.type == ARBOR_TYPE_ARBOR3) {
    w.Add(arbor.diameters[0] / 2.0, h[1]);
    for (int32_t i = 0; i < rows; ++i) {
      // Code 0 keeps the old diameter up to the layer's top and then steps; another code runs
      // straight to the next diameter, as a cone. Diameters 40 and 60 give radii 20 and 30 at h[2]
      // in the first case, only 30 in the second.
      if (arbor.codes[i] == 0) w.Add(arbor.diameters[i] / 2.0, h[i + 2]);
      w.Add(arbor.diameters[i + 1] / 2.0, h[i + 2]);
    }
    return;
  }
  for (int32_t i = 0; i < rows; ++i) {
    const double a = arbor.diameters[i] / 2.0;
    if (!(a > 0.0)) continue;
    // ARBOR_TYPE_ARBOR gets both ends of each row, a cylinder; the other types here get only the
    // top, so neighbouring rows join in straight lines.
    if (arbor.type == ARBOR_TYPE_ARBOR) w.Add(a, h[i + 1]);
    w.Add(a, h[i + 2]);
  }
}

void BuildRings() {
  ToolProfile& p = g_toolProfile;
  for (int32_t k = 0; k < p.count; ++k) {
    for (int32_t j = 0; j < TOOL_RING_SAMPLES; ++j) {
      // The step of 10 degrees closes the ring only with 36 samples. The rings lie about the axis
      // and the position is added when projecting, so a move needs no rebuild.
      const double angle = j * std::numbers::pi / 18.0;
      p.ringX[k * TOOL_RING_SAMPLES + j] = static_cast<float>(p.radius[k] * std::cos(angle));
      p.ringY[k * TOOL_RING_SAMPLES + j] = static_cast<float>(p.radius[k] * std::sin(angle));
    }
  }
}

bool TopView() { return g_view.appliedB == 0.0; }

platform::Point Sample(int32_t k, int32_t j) {
  const ToolProfile& p = g_toolProfile;
  const int32_t i = k * TOOL_RING_SAMPLES + j;
  // All x values come before all y values, split by the present count: with 20 points, sample 5 of
  // ring 2 has x at 77 and y at 720 + 77 = 797. A new profile must therefore be projected before
  // it is drawn.
  return {p.screenXY[i], p.screenXY[p.count * TOOL_RING_SAMPLES + i]};
}

void DrawLine(platform::DeviceContext* dc, platform::Point a, platform::Point b) {
  const platform::Point line[2] = {a, b};
  platform::Polyline(dc, line, 2);
}

// The 36 lines joining ring k to ring k + 1.
void DrawBand(platform::DeviceContext* dc, int32_t k) {
  for (int32_t j = 0; j < TOOL_RING_SAMPLES; ++j) DrawLine(dc, Sample(k, j), Sample(k + 1, j));
}

// Ring k as a closed outline (never filled); in the top view a full circle
// about the tip centre.
void DrawRing(platform::DeviceContext* dc, int32_t k) {
  if (TopView()) {
    // Point 0 lies on the axis with radius 0, so each of its samples is the tip centre.
    const platform::Point c = Sample(0, 0);
    const int32_t r = TruncateToScreen32(g_toolProfile.radius[k] * g_view.scale);
    const platform::Point start = {c.x + r, c.y};
    platform::Arc(dc, {c.x - r, c.y - r, c.x + r, c.y + r}, start, start);
    return;
  }
  platform::Point ring[TOOL_RING_SAMPLES + 1];
  for (int32_t j = 0; j < TOOL_RING_SAMPLES; ++j) ring[j] = Sample(k, j);
  ring[TOOL_RING_SAMPLES] = ring[0];
  platform::Polyline(dc, ring, TOOL_RING_SAMPLES + 1);
}

// The pen of band k: the cutting part in the tool's colour, then the side
// and shank, then the arbor. A RADIUS tool's recessed bottom is drawn as
// side, and its shank band already in the arbor colour.
platform::Pen* BandPen(int32_t k) {
  const ToolProfile& p = g_toolProfile;
  if (g_currentToolKind == TOOL_KIND_RADIUS) {
    const int32_t bottomBands = g_currentTool.dims[3] > g_currentTool.dims[1] ? 2 : 1;
    if (k < bottomBands) return g_toolSidePen;
    if (k <= p.cuttingCount - 2) return g_currentToolPen;
    return k >= p.shankCount - 2 ? g_arborPen : g_toolSidePen;
  }
  // Band k joins points k and k + 1, hence the - 1: with cuttingCount 8 and shankCount 10, bands 0
  // to 6 take the tool's pen, 7 and 8 the side pen and 9 upward the arbor pen.
  if (k >= p.shankCount - 1) return g_arborPen;
  if (k >= p.cuttingCount - 1) return g_toolSidePen;
  return g_currentToolPen;
}

void DrawAttachment(platform::DeviceContext* dc) {
  const ToolProfile& p = g_toolProfile;
  if (p.attachmentLayers == 0) return;
  platform::SelectPen(dc, g_attachmentPen);
  for (int32_t i = 0; i < p.attachmentLayers; ++i) {
    const platform::Point* c = p.attachmentCorners[i];
    const platform::Point bottom[5] = {c[0], c[1], c[2], c[3], c[0]};
    const platform::Point top[5] = {c[4], c[5], c[6], c[7], c[4]};
    platform::Polyline(dc, bottom, 5);
    platform::Polyline(dc, top, 5);
    for (int32_t e = 0; e < 4; ++e) DrawLine(dc, c[e], c[e + 4]);
  }
}

}  // namespace

void AllocateToolProfileBuffers() {
  if (g_noDisplay) return;
  ToolProfile& p = g_toolProfile;
  p.radius.assign(TOOL_PROFILE_POINTS, 0.0f);
  p.height.assign(TOOL_PROFILE_POINTS, 0.0f);
  p.ringX.assign(TOOL_PROFILE_SAMPLES, 0.0f);
  p.ringY.assign(TOOL_PROFILE_SAMPLES, 0.0f);
  p.screenXY.assign(2 * TOOL_PROFILE_SAMPLES, 0);
  p.cuttingCount = p.shankCount = p.count = p.attachmentLayers = 0;
}

void FreeToolProfileBuffers() {
  if (g_noDisplay) return;
  g_toolProfile = ToolProfile{};
}

void BuildToolProfile() {
  if (g_noDisplay || !BuffersReady()) return;
  ToolProfile& p = g_toolProfile;
  const int32_t kind = g_currentToolKind;
  const float* d = g_currentTool.dims;
  const double pitch = g_workPitch;
  const double tipR = g_toolTipRadius;
  ProfileWriter w;
  // The outline starts on the axis at the tip and works upward; the counts taken on the way mark
  // where the cutting part and the shank end, so the order of these steps fixes the pens and rings
  // of DrawTool.
  w.Add(0.0, 0.0);
  if (kind == TOOL_KIND_VERTICAL) w.Add(tipR - d[6], 0.0);
  if (kind == TOOL_KIND_RADIUS) {
    // The middle of a RADIUS tool is recessed, so the axis point already written is lifted to
    // d[3].
    p.height[0] = d[3];
    w.Add(d[2], d[3]);
    if (d[3] > d[1]) w.Add(d[2], d[1]);
  } else if (kind != TOOL_KIND_OVAL && tipR > 0.0) {
    w.Add(tipR, g_toolTipSlope * tipR);
  }
  if (kind == TOOL_KIND_OVAL) {
    AddOvalTip(w, pitch);
  } else if (kind == TOOL_KIND_RADIUS) {
    AddRadiusGroove(w);
  } else {
    AddCorner(w, pitch);
  }
  if (kind != TOOL_KIND_RADIUS) {
    const double cutR = g_toolCutRadius;
    if (cutR > g_toolCornerOuterRadius) w.Add(cutR, g_toolFluteSlope * cutR + g_toolFluteOffset);
    w.Add(cutR, d[7]);
  }
  p.cuttingCount = w.n;
  AddHolder(w);
  const double shankR = w.LastRadius();
  if (g_currentArbor.loaded) {
    w.Add(shankR, g_arborLayerHeights[1]);
  } else if (g_currentToolLength.kind != TOOL_LENGTH_NONE) {
    w.Add(shankR, g_currentToolLength.values[0]);
  } else {
    // With neither arbor nor length record the shank ends at a height of six radii: radius 5 is
    // drawn up to 30.
    w.Add(shankR, 6.0 * shankR);
  }
  p.shankCount = w.n;
  if (g_currentArbor.loaded) AddArbor(w);
  p.count = w.n;
  BuildRings();
}

void ProjectToolAtPosition(const double position[3]) {
  if (g_noDisplay || !BuffersReady()) return;
  ToolProfile& p = g_toolProfile;
  const double x = g_nc.workCoordinateOrigin[0] + position[0] - g_workOrigin[0];
  const double y = g_nc.workCoordinateOrigin[1] + position[1] - g_workOrigin[1];
  const double z = g_nc.workCoordinateOrigin[2] + position[2] - g_currentToolShift;
  const int32_t samples = p.count * TOOL_RING_SAMPLES;
  for (int32_t k = 0; k < p.count; ++k) {
    for (int32_t j = 0; j < TOOL_RING_SAMPLES; ++j) {
      const int32_t i = k * TOOL_RING_SAMPLES + j;
      ProjectPointToScreen16(x + p.ringX[i], y + p.ringY[i], z + p.height[k], &p.screenXY[i],
                             &p.screenXY[samples + i]);
    }
  }
  p.attachmentLayers = p.count > 0 ? DrawnAttachmentLayers() : 0;
  // The attachment starts where the outline ends, and each layer stands on the one before it.
  double bottom = p.count > 0 ? z + p.height[p.count - 1] : z;
  static constexpr int32_t SIGN_X[4] = {-1, 1, 1, -1};
  static constexpr int32_t SIGN_Y[4] = {-1, -1, 1, 1};
  for (int32_t i = 0; i < p.attachmentLayers; ++i) {
    const double half = g_currentAttachment.widths[i] / 2.0;
    const double top = bottom + g_currentAttachment.heights[i];
    for (int32_t c = 0; c < 4; ++c) {
      platform::Point* corner = p.attachmentCorners[i];
      ProjectPointToScreen32(x + SIGN_X[c] * half, y + SIGN_Y[c] * half, bottom, &corner[c].x, &corner[c].y);
      ProjectPointToScreen32(x + SIGN_X[c] * half, y + SIGN_Y[c] * half, top, &corner[c + 4].x,
                             &corner[c + 4].y);
    }
    bottom = top;
  }
}

void DrawTool(platform::DeviceContext* dc) {
  const ToolProfile& p = g_toolProfile;
  if (g_noDisplay || dc == nullptr || !BuffersReady() || p.count == 0) return;
  platform::SelectClipRegion(dc, g_viewClipRgn);
  // A VERTICAL tool's band 0 is the flat middle out to tipR - d[6], which is left out.
  const int32_t firstBand = g_currentToolKind == TOOL_KIND_VERTICAL ? 1 : 0;
  for (int32_t k = firstBand; k <= p.count - 2; ++k) {
    platform::SelectPen(dc, BandPen(k));
    DrawBand(dc, k);
  }
  platform::SelectPen(dc, g_toolSidePen);
  if (!TopView() && p.cuttingCount >= 1) DrawRing(dc, p.cuttingCount - 1);
  if (g_currentArbor.loaded) {
    platform::SelectPen(dc, g_arborPen);
    for (int32_t k = std::max(p.shankCount - 1, 0); k < p.count; ++k) DrawRing(dc, k);
  }
  DrawAttachment(dc);
  platform::SelectClipRegion(dc, nullptr);
  platform::SelectPen(dc, g_nullPen != nullptr ? g_nullPen : platform::StockPen(platform::StockPenKind::Null));
  // The box this leaves in g_pendingBlitRect tells the next RefreshToolArea where to wipe out the
  // tool just drawn.
  ProjectToolProfile();
}

void ProjectToolProfile() {
  const ToolProfile& p = g_toolProfile;
  if (!BuffersReady() || p.count == 0) return;
  platform::Rect box = {9999, 9999, -9999, -9999};
  const auto widen = [&box](int32_t x, int32_t y) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  };
  if (TopView()) {
    const platform::Point c = Sample(0, 0);
    int32_t reach = TruncateToScreen32(p.radius[p.count - 1] * g_view.scale);
    if (p.attachmentLayers > 0) {
      const double half = g_currentAttachment.widths[p.attachmentLayers - 1] / 2.0;
      reach = std::max(reach, TruncateToScreen32(g_view.scale * half + 1.0));
    }
    box = {c.x - reach, c.y - reach, c.x + reach, c.y + reach};
  } else {
    for (int32_t i = 0; i < p.count * TOOL_RING_SAMPLES; ++i) {
      widen(p.screenXY[i], p.screenXY[p.count * TOOL_RING_SAMPLES + i]);
    }
    for (int32_t i = 0; i < p.attachmentLayers; ++i) {
      for (const platform::Point& c : p.attachmentCorners[i]) widen(c.x, c.y);
    }
  }
  // Replaces the earlier box instead of widening it, so RefreshToolArea must copy the old area
  // back before DrawTool runs.
  g_pendingBlitRect = box;
}

void RefreshToolArea(platform::DeviceContext* dc, const platform::DeviceContext* backDc,
                     const double position[3]) {
  if (g_noDisplay || g_currentTool.present == 0) return;
  // Projecting leaves g_pendingBlitRect alone, so the next line still finds the old tool's box,
  // with whatever RedrawWorkRegion has added to it.
  ProjectToolAtPosition(position);
  platform::Rect old = g_pendingBlitRect;
  old.bottom += 2;
  const platform::Rect r = platform::IntersectRects(old, g_viewRect);
  if (!platform::RectIsEmpty(r) && dc != nullptr && backDc != nullptr) {
    // Both edges belong to the area, so left 10 and right 14 make 5 columns.
    platform::CopyPixels(dc, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, backDc, r.left,
                         r.top);
  }
  DrawTool(dc);
}
