/*
 * Turns the records of one tool into radii, heights and slopes, then answers from them how high
 * the assembly's underside stands at a given distance from the axis. SetCurrentTool copies the
 * records, widens the copies and runs the build steps from the tip outwards, the later steps
 * starting from radii and heights the earlier ones left in the globals. SurfaceZ tests the zones
 * in the same order, and LowestEnvelopeBeyondCutting bounds its shank and arbor formulas, so a
 * change to one of those formulas has to be made in both places. The queries take no lock and rely
 * on no rebuild running meanwhile.
 */
#include "config/tool_assembly.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "config/cell_attributes.h"
#include "config/config_hooks.h"
#include "config/cursors_pens.h"
#include "config/machine_table.h"
#include "config/nc_tool_data.h"
#include "config/numeric.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "platform/canvas.h"

ToolDefinition g_currentTool;
int32_t g_currentToolKind = 0;
ToolLength g_currentToolLength;
ArborDefinition g_currentArbor;
FeedOptimizeTable g_currentFeedOptimize;
float g_currentToolShift = 0.0f;
int32_t g_currentPen = 0;
uint8_t g_penCode = 0;
AttachmentDefinition g_currentAttachment;

double g_toolTipRadius = 0.0, g_toolTipRadiusSq = 0.0;
double g_toolTipSlope = 0.0;
double g_toolOvalA = 0.0, g_toolOvalASq = 0.0;
double g_toolOvalB = 0.0;
double g_toolOvalJoinZ = 0.0;

double g_toolCornerRadius = 0.0, g_toolCornerRadiusSq = 0.0;
double g_toolCornerCentreRadius = 0.0;
double g_toolCornerCentreZ = 0.0;
double g_toolCornerOuterRadius = 0.0, g_toolCornerOuterRadiusSq = 0.0;

double g_toolCutRadius = 0.0, g_toolCutRadiusSq = 0.0;
double g_toolFluteSlope = 0.0;
double g_toolFluteOffset = 0.0;

double g_toolShankRadius = 0.0, g_toolShankRadiusSq = 0.0;
double g_toolNeckSlope = 0.0;
double g_toolTaperSlope = 0.0;
double g_toolNeckRadius = 0.0, g_toolNeckRadiusSq = 0.0;
double g_toolProtrusion = 0.0;

double g_arborLayerHeights[ARBOR_LEVELS];
double g_arborLayerRadii[ARBOR_LEVELS];
double g_arborLayerRadiusSq[ARBOR_LEVELS];
double g_toolOuterRadius = 0.0, g_toolOuterRadiusSq = 0.0;

double g_attachmentHalfWidths[MAX_ATTACHMENT_LAYERS + 1];
double g_attachmentLayerHeights[MAX_ATTACHMENT_LAYERS + 2];
double g_attachmentOuterHalfWidth = 0.0;
int32_t g_attachmentCheck = 0;

double g_toolEnvelopeMargin = 0.0;
double g_toolClearanceRadius = 0.0;
double g_toolChipRadiusSq = 0.0;
double g_radiusToolBottomRadiusSq = 0.0;
float g_toolFirstOptFeed = 50.0f;
float g_toolAirCutFeed = 0.0f;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180.0;
constexpr int32_t MAX_ARBOR_ROWS = 10;
constexpr float DEFAULT_FIRST_OPT_FEED = 50.0f;

// Row counts outside the record's arrays are held to them.
int32_t ArborRows() { return std::clamp(g_currentArbor.count, 0, MAX_ARBOR_ROWS); }
int32_t AttachmentSteps() { return std::clamp(g_currentAttachment.steps, 0, MAX_ATTACHMENT_LAYERS); }

// The attachment the machine table mounts at the start.
void TakeAttachment() {
  if (g_attachmentCount > 0) {
    const int32_t position = std::clamp(g_initialAttachment, 0, MAX_ATTACHMENTS);
    const int32_t number = g_attachmentNumbers[position];
    if (number >= 0 && number <= MAX_ATTACHMENTS) {
      g_currentAttachment = g_attachments[number];
    } else {
      g_currentAttachment.shape = 0;
    }
    if (g_currentToolLength.kind == TOOL_LENGTH_NONE) g_currentAttachment.shape = 0;
  }
  g_attachmentCheck = g_arborCheck >= 1 && g_attachmentCount > 0 && g_currentAttachment.shape != 0 &&
                              g_currentToolLength.kind != TOOL_LENGTH_NONE
                          ? 1
                          : 0;
}

// Arbor diameters and attachment widths grown for the pitch. Only the
// copies just taken are widened (the attachment only when it was copied in
// this call), so the widening never accumulates.
void WidenForPitch(double pitch) {
  // A NaN pitch fails the first test just as 0 and negative ones do. pitch itself sizes the
  // attachment growth below; the diameters go through WidenDiameterForPitch, which reads
  // g_workPitch.
  if (!(pitch > 0.0) || (g_arborClearance != 1 && g_arborClearance != 2)) return;
  if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH2 || g_currentToolLength.kind == TOOL_LENGTH_LENGTH3) {
    g_currentToolLength.values[5] = WidenDiameterForPitch(g_currentToolLength.values[5]);
  }
  const int32_t n = ArborRows();
  const int32_t last = g_currentArbor.type == ARBOR_TYPE_ARBOR3 ? n : n - 1;
  for (int32_t i = 0; i <= last; ++i) {
    g_currentArbor.diameters[i] = WidenDiameterForPitch(g_currentArbor.diameters[i]);
  }
  if (g_attachmentCount > 0 && g_currentAttachment.shape != 0) {
    const float growth = g_arborClearance == 2 ? static_cast<float>(2.0 * g_arborClearanceValue)
                                               : static_cast<float>(2.0 * pitch);
    for (int32_t k = 0; k < AttachmentSteps(); ++k) g_currentAttachment.widths[k] += growth;
  }
}

// Tip, corner and flute of the tool's shape.
void BuildShape() {
  const float* dims = g_currentTool.dims;
  const double d = dims[0];
  const double radius = d / 2.0;
  const bool oval = g_currentToolKind == TOOL_KIND_OVAL;
  double rc = 0.0;
  double theta = 0.0;
  double tau = 0.0;
  if (oval) {
    const double a = dims[2];
    g_toolOvalA = a;
    g_toolOvalASq = a * a;
    g_toolOvalB = dims[3];
    // An ellipse as wide as the tool leaves no room for a corner, so dims[1] is dropped and the
    // tip zone takes the full radius.
    rc = a == radius ? 0.0 : dims[1];
  } else {
    rc = std::fabs(static_cast<double>(dims[1]));
    theta = dims[4] * DEGREE;
    tau = dims[5] * DEGREE;
  }
  // The bottom line and the side line meet at radius, at an inner angle of 90 degrees + theta +
  // tau. phi is half of it, so a corner arc of radius rc touches both lines at a distance of rc /
  // tan(phi) from that point.
  const double phi = (tau + theta) / 2.0 + PI / 4.0;
  // A bottom without angles whose corner spans the radius is a ball.
  const bool ballShape = dims[4] == 0.0f && dims[5] == 0.0f && std::fabs(radius - rc) < 0.001;
  g_toolTipSlope = oval ? -1.0 : std::tan(theta);
  g_toolCornerRadius = rc;
  g_toolCornerRadiusSq = rc * rc;
  if (tau > 0.0) {
    // The side line passes through radius at height tan(theta) * radius and rises 1 / tan(tau) per
    // mm. With radius 5, theta 0 and tau 45 degrees the offset is -5, which puts the line at
    // height 0 at r = 5.
    g_toolFluteSlope = 1.0 / std::tan(tau);
    g_toolFluteOffset = (std::tan(theta) - 1.0 / std::tan(tau)) * radius;
  }

  double tip = 0.0;  // ball kinds have no tip zone
  const bool ballKind = g_currentToolKind == TOOL_KIND_BALL || g_currentToolKind == TOOL_KIND_TAPERBALL;
  if (oval) {
    tip = rc == 0.0 ? radius : SolveOvalCornerOffset(g_toolOvalA, g_toolOvalB, rc, d);
  } else if (!ballKind) {
    // Where the arc touches the bottom line. For a diameter of 10, rc 1 and no angles, phi is 45
    // degrees and the tip zone ends at 5 - 1 = 4, which is then also the radius of the corner's
    // centre.
    tip = radius - std::cos(theta) * rc / std::tan(phi);
  }

  if (!oval) {
    g_toolCornerCentreRadius = tip - std::sin(theta) * rc;
    // An exact 0 is needed: SurfaceZ and ToolSurfaceZWithoutRadius compare the centre radius with
    // 0.0 to choose the formula that works from r2 alone, and a leftover of up to 0.001 would miss
    // it.
    if (ballShape) g_toolCornerCentreRadius = tip = 0.0;
    g_toolCornerCentreZ = dims[1] < 0.0f ? dims[3] : std::cos(theta) * rc + tip * std::tan(theta);
    if (tau == 0.0) {
      g_toolFluteSlope = 0.0;
      g_toolCutRadius = radius;
      g_toolFluteOffset = g_toolCornerCentreZ;
      g_toolCornerOuterRadius = radius;
    } else {
      g_toolCornerOuterRadius = std::sin(tau) * rc / std::tan(phi) + radius;
      // The radius the side line has reached at height dims[7]. With radius 5, theta 0, tau 45
      // degrees and dims[7] = 20 it is 1 * 20 + 5 = 25.
      g_toolCutRadius = std::tan(tau) * (dims[7] - std::tan(theta) * radius) + radius;
    }
  } else {
    const double b = g_toolOvalB;
    g_toolCornerCentreRadius = radius;
    if (radius < g_toolOvalA) {
      g_toolCornerCentreRadius = radius - rc;
      // s * b is how far the join lies below the ellipse's centre, so the join's height is b - s *
      // b. The corner's centre stands above the join by the second leg of a right triangle with
      // hypotenuse rc and first leg off.
      const double s = std::sqrt(1.0 - tip * tip / g_toolOvalASq);
      const double off = tip - (radius - rc);
      g_toolOvalJoinZ = b - s * b;
      g_toolCornerCentreZ = b - s * b + std::sqrt(rc * rc - off * off);
    } else {
      g_toolOvalJoinZ = b;
      g_toolCornerCentreZ = b;
    }
    g_toolFluteSlope = 0.0;
    g_toolCutRadius = radius;
    g_toolFluteOffset = g_toolCornerCentreZ;
    g_toolCornerOuterRadius = radius;
  }
  g_toolTipRadius = tip;
}

// Squared bounds and the kind's check radii.
void BuildSquares() {
  const float* dims = g_currentTool.dims;
  g_toolTipRadiusSq = g_toolTipRadius * g_toolTipRadius;
  g_toolCutRadiusSq = g_toolCutRadius * g_toolCutRadius;
  g_toolCornerOuterRadiusSq = g_toolCornerOuterRadius * g_toolCornerOuterRadius;
  if (g_currentToolKind == TOOL_KIND_RADIUS) {
    g_radiusToolBottomRadiusSq = dims[2] * dims[2];  // single precision
    g_toolChipRadiusSq = 0.0;
  } else if (g_currentToolKind == TOOL_KIND_VERTICAL) {
    const double inner = dims[0] / 2.0 - dims[6];
    g_toolChipRadiusSq = inner * inner;
  } else {
    g_toolChipRadiusSq = 0.0;
  }
}

// The holder between the flutes and the arbor.
void BuildHolder() {
  const float* v = g_currentToolLength.values;
  const double c = g_toolCutRadius;
  g_toolProtrusion = v[0];
  g_arborLayerHeights[1] = v[0];
  g_toolShankRadius = c;
  const double h = v[5] / 2.0;
  if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH2) {
    if (h > c) {
      // The neck rises v[2] while its radius grows from c to h: c = 5, h = 15 and v[2] = 20 give a
      // slope of 2. The h > c test also keeps the divisor above 0.
      g_toolNeckSlope = v[2] / (h - c);
      g_toolShankRadius = h;
    } else {
      g_toolNeckSlope = 0.0;
    }
  } else if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH3) {
    if (h > c) {
      g_toolShankRadius = h;
      // v[3] and v[4] are angles from the axis, hence the reciprocal tangents. The first taper
      // ends after rising v[2]: with v[3] = 45 degrees, v[2] = 10 and c = 5 its end radius is 15.
      g_toolTaperSlope = 1.0 / std::tan(v[3] * DEGREE);
      g_toolNeckSlope = 1.0 / std::tan(v[4] * DEGREE);
      g_toolNeckRadius = v[2] * std::tan(v[3] * DEGREE) + c;
    } else {
      g_toolTaperSlope = g_toolNeckSlope = 0.0;
      g_toolNeckRadius = c;
    }
    g_toolNeckRadiusSq = g_toolNeckRadius * g_toolNeckRadius;
  }
  g_toolShankRadiusSq = g_toolShankRadius * g_toolShankRadius;
}

void SetArborLevel(int32_t i, double radius) {
  g_arborLayerRadii[i] = radius;
  g_arborLayerRadiusSq[i] = radius * radius;
}

// The arbor levels, their cumulative heights and radii.
void BuildArbor() {
  // Set before the early return, so that a tool without arbor ends at its shank. The level arrays
  // then keep their old values, which AssemblyZoneAt hides by testing loaded.
  g_toolOuterRadius = g_toolShankRadius;
  g_toolOuterRadiusSq = g_toolShankRadiusSq;
  if (!g_currentArbor.loaded) return;
  const float* a = g_currentArbor.diameters;
  const int32_t n = ArborRows();
  SetArborLevel(0, g_toolShankRadius);
  for (int32_t i = 1; i <= n; ++i) {
    g_arborLayerHeights[i + 1] = g_arborLayerHeights[i] + g_currentArbor.heights[i - 1];
    // A row narrower than the one below takes the radius below and becomes a ring without width.
    // The zone search relies on radii that never decrease.
    SetArborLevel(i, std::max(a[i - 1] / 2.0, g_arborLayerRadii[i - 1]));
    g_toolProtrusion = g_arborLayerHeights[i + 1];
  }
  int32_t outer = n;
  if (g_currentArbor.type == ARBOR_TYPE_ARBOR3) {
    outer = n + 1;
    SetArborLevel(outer, std::max(a[n] / 2.0, g_arborLayerRadii[n]));
  }
  g_toolOuterRadius = g_arborLayerRadii[outer];
  g_toolOuterRadiusSq = g_arborLayerRadiusSq[outer];
}

// The attachment's square layers stacked on the arbor.
void BuildAttachment() {
  if (!g_attachmentCheck) return;
  const int32_t steps = AttachmentSteps();
  g_attachmentHalfWidths[0] = g_toolOuterRadius;
  g_attachmentLayerHeights[1] = g_toolProtrusion;
  for (int32_t k = 1; k <= steps; ++k) {
    g_attachmentHalfWidths[k] = g_currentAttachment.widths[k - 1] / 2.0;
    g_attachmentLayerHeights[k + 1] = g_attachmentLayerHeights[k] + g_currentAttachment.heights[k - 1];
  }
  g_attachmentOuterHalfWidth = g_attachmentHalfWidths[steps];
}

// The feeds of the optimised NC output.
void TakeOptimizeFeeds() {
  if (g_currentFeedOptimize.present[0]) {
    g_toolFirstOptFeed = g_currentFeedOptimize.feeds[0][0];
    g_toolAirCutFeed = g_currentFeedOptimize.feeds[0][std::clamp(g_currentFeedOptimize.count[0], 0, 19)];
  } else {
    g_toolFirstOptFeed = DEFAULT_FIRST_OPT_FEED;
    g_toolAirCutFeed = std::max({g_machineMaximumFeedrate[0], g_machineMaximumFeedrate[1],
                                 g_machineMaximumFeedrate[2]});
  }
}

// The tool-top pen takes the colour TOOL-TOP COLOR MODE gives it
// (SPECIFIED: the tool-top colour; PEN: the current pen's colour).
void RefreshToolTopPen() {
  if (g_currentToolPen == nullptr) return;
  const platform::Color color = g_toolTopColorMode != 0 ? g_toolTopColor : g_penColors[g_currentPen];
  if (color == g_toolTopPenColor) return;
  platform::DeletePen(g_currentToolPen);
  g_currentToolPen = platform::CreatePen(platform::PenStyle::Solid, 1, color);
  g_toolTopPenColor = color;
}

// The radius r of a query: known, or rooted from r² where a zone needs it.
struct KnownRadius {
  double r;
  double operator()(double) const { return r; }
};
// As a template argument it puts the square root inside the formulas that call it, so a flat tip
// or a stepped arbor level costs none.
struct RootedRadius {
  double operator()(double r2) const { return std::sqrt(r2); }
};

template <typename Radius>
double ArborSurfaceZ(double z0, double r2, Radius radius) {
  const double* h = g_arborLayerHeights;
  const double* l = g_arborLayerRadii;
  const int32_t n = ArborRows();
  const int32_t last = g_currentArbor.type == ARBOR_TYPE_ARBOR3 ? n + 1 : n;
  // The last level is not tested, because SurfaceZ has already found r2 inside
  // g_toolOuterRadiusSq. The level found has r2 outside l[i - 1] and inside l[i], so the divisions
  // below never meet a zero width.
  int32_t i = 1;
  while (i < last && !InsideZone(r2, g_arborLayerRadiusSq[i])) ++i;
  switch (g_currentArbor.type) {
    case ARBOR_TYPE_ARBOR2:
      return z0 + h[i] + (h[i + 1] - h[i]) * (radius(r2) - l[i - 1]) / (l[i] - l[i - 1]);
    case ARBOR_TYPE_ARBOR3:
      if (i == 1 || g_currentArbor.codes[i - 2] == 0) return z0 + h[i];
      // An ARBOR3 cone climbs from the height of the level below to its own, while an ARBOR2 cone
      // climbs from its own height to the next. With h going from 100 to 130 and l from 20 to 30,
      // r = 25 gives 115.
      return z0 + h[i - 1] + (h[i] - h[i - 1]) * (radius(r2) - l[i - 1]) / (l[i] - l[i - 1]);
    default:
      return z0 + h[i];
  }
}

// The lower of two heights; NaN when either is, so that a broken table
// yields no bound.
double Lower(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::min(a, b); }

// The lowest of base + slope * d over d in [d0, d1].
double LowestOnSegment(double base, double slope, double d0, double d1) {
  return Lower(base + slope * d0, base + slope * d1);
}

// The holder's neck ring beyond the cutting zone, by the shank formulas of
// SurfaceZ: linear in the radius, lowest at an end of each piece. A node
// outside the cutting zone lies at most the rim tolerance inside its radius.
double LowestHolderHeight() {
  if (!(ZoneRimSq(g_toolShankRadiusSq) > ZoneRimSq(g_toolCutRadiusSq))) return INFINITY;
  const float* v = g_currentToolLength.values;
  const double c = g_toolCutRadius, s = g_toolShankRadius;
  // A node just outside the cutting zone has r2 of at least c * c * (1 - tolerance), so its r is
  // no smaller than this. Starting the segment here keeps the bound below such a node too.
  const double inner = c * (1.0 - ZONE_RIM_TOLERANCE);
  if (g_currentToolLength.kind != TOOL_LENGTH_LENGTH3) return LowestOnSegment(v[1], g_toolNeckSlope, inner - c, s - c);
  const double neck = g_toolNeckRadius;
  double low = INFINITY;
  if (neck >= inner) low = LowestOnSegment(v[1], g_toolTaperSlope, inner - c, std::min(neck, s) - c);
  if (neck < s) {
    low = Lower(low, LowestOnSegment(v[1] + v[2], g_toolNeckSlope, std::max(neck, inner) - neck, s - neck));
  }
  return low;
}

// The arbor levels by the formulas of ArborSurfaceZ: each level constant or
// linear across its width (t from 0 at the inner radius to 1 at the outer).
// A level no wider than the one below holds no node.
double LowestArborHeight() {
  if (!g_currentArbor.loaded) return INFINITY;
  const double* h = g_arborLayerHeights;
  const double* l = g_arborLayerRadii;
  const int32_t n = ArborRows();
  const int32_t last = g_currentArbor.type == ARBOR_TYPE_ARBOR3 ? n + 1 : n;
  double low = INFINITY;
  for (int32_t i = 1; i <= last; ++i) {
    const double width = l[i] - l[i - 1];
    if (std::isnan(width)) return NAN;
    if (width <= 0.0) continue;
    const double t0 = -ZONE_RIM_TOLERANCE * l[i - 1] / width;
    if (g_currentArbor.type == ARBOR_TYPE_ARBOR2) {
      low = Lower(low, LowestOnSegment(h[i], h[i + 1] - h[i], t0, 1.0));
    } else if (g_currentArbor.type == ARBOR_TYPE_ARBOR3 && i > 1 && g_currentArbor.codes[i - 2] != 0) {
      low = Lower(low, LowestOnSegment(h[i - 1], h[i] - h[i - 1], t0, 1.0));
    } else {
      low = Lower(low, h[i]);
    }
  }
  return low;
}

template <typename Radius>
double SurfaceZ(double z0, double zc, double r2, Radius radius) {
  if (InsideZone(r2, g_toolTipRadiusSq)) {
    if (g_toolTipSlope == 0.0) return z0;
    if (g_toolTipSlope == -1.0) {
      // The r2 test keeps the root's argument from going negative. With a = 10, b = 5 and r = 6
      // the height is 5 * (1 - 0.8) = 1.
      if (r2 < g_toolOvalASq) return z0 + g_toolOvalB * (1.0 - std::sqrt(1.0 - r2 / g_toolOvalASq));
      return z0 + g_toolOvalB;
    }
    return z0 + g_toolTipSlope * radius(r2);
  }
  if (InsideZone(r2, g_toolCornerOuterRadiusSq)) {
    const double rc = g_toolCornerRadius;
    const double rho = g_toolCornerCentreRadius;
    // On a ball the tool radius may exceed rc by almost 0.001. The root would be NaN in that
    // sliver, so nodes there take the height of the corner's centre.
    if (rho == 0.0) return r2 < g_toolCornerRadiusSq ? zc - std::sqrt(g_toolCornerRadiusSq - r2) : zc;
    const double off = radius(r2) - rho;
    if (g_currentTool.dims[1] > 0.0f) return off < rc ? zc - std::sqrt(g_toolCornerRadiusSq - off * off) : zc;
    // A concave corner follows a circle centred at radius rho + rc and height zc - rc. With rc =
    // 2, off = 0.8 gives u = 1.2 and a height of zc - 2 + 1.6; off = 2 gives zc.
    const double u = rc - off;
    return u < rc ? zc - rc + std::sqrt(g_toolCornerRadiusSq - u * u) : zc - rc;
  }
  switch (AssemblyZoneAt(r2)) {
    case ZONE_CUTTING:
      return z0 + g_toolFluteOffset + g_toolFluteSlope * radius(r2);
    case ZONE_SHANK: {
      const float* v = g_currentToolLength.values;
      if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH3) {
        if (r2 > g_toolNeckRadiusSq) return z0 + v[1] + v[2] + (radius(r2) - g_toolNeckRadius) * g_toolNeckSlope;
        return z0 + v[1] + (radius(r2) - g_toolCutRadius) * g_toolTaperSlope;
      }
      return z0 + v[1] + (radius(r2) - g_toolCutRadius) * g_toolNeckSlope;
    }
    case ZONE_ARBOR:
      return ArborSurfaceZ(z0, r2, radius);
    default:
      // Beyond the zones the side line is merely extended, so the result does not tell whether
      // anything stands there; AssemblyZoneAt does.
      return z0 + g_toolFluteOffset + g_toolFluteSlope * radius(r2);
  }
}

}  // namespace

void TakePen(int32_t pen) {
  if (pen < 0 || pen > 15) return;
  g_currentPen = pen;
  g_penCode = PEN_CODE_TABLE[pen];
}

double SolveOvalCornerOffset(double a, double b, double rc, double d) {
  // h is the radius of the corner's centre. The corner circle touches the ellipse where (x - h)^2
  // * (a^4 - k * x^2) = (b * rc * x)^2; multiplied out and divided by -k this is the quartic
  // below. For a = b, k would be 0 and the division impossible, but the equation then shrinks to
  // the quadratic.
  const double h = d / 2.0 - rc;
  double roots[4][2];
  int32_t count = 0;
  if (a != b) {
    const double a2 = a * a;
    const double a4 = a2 * a2;
    const double k = a2 - b * b;
    SolveQuartic(1.0, -2.0 * h, h * h - (a4 - b * b * rc * rc) / k, 2.0 * a4 * h / k, -a4 * h * h / k, roots);
    count = 4;
  } else {
    const double ba = b / a;
    const double ra = rc / a;
    SolveQuadratic(ba * ba * ra * ra - 1.0, 2.0 * h, -h * h, roots);
    count = 2;
  }
  for (int32_t i = 0; i < count; ++i) {
    const double x = roots[i][0];
    // Squaring also lets in a mirrored solution with x below h. For a = b = 20, rc = 2 and d = 20,
    // h is 8 and the roots are about 7.27 and 8.89; the second lies between 8 and 10 and is taken.
    if (x > h && x < d / 2.0) return x;
  }
  return 0.0;
}

float WidenDiameterForPitch(float d) {
  if (g_arborClearance == 2) return static_cast<float>(d + 2.0 * g_arborClearanceValue);
  // The two legs are the radius plus a whole pitch outwards and half a pitch sideways. d = 20 and
  // a pitch of 1 give 2 * sqrt(0.25 + 121), about 22.02.
  const double p = g_workPitch;
  const double half = d / 2.0 + p;
  return static_cast<float>(2.0 * std::sqrt(p * p / 4.0 + half * half));
}

void UpdateEnvelopeMargin() {
  const double c = g_toolCutRadius;
  const double p = g_workPitch;
  double margin = 0.0;  // none in a FAST run
  // Optimised output takes the pitch margin even with TOOL CLEARANCE at 2, as this branch is tried
  // first. A cutting radius of 5 and a pitch of 1 give sqrt(0.25 + 36) - 5, about 1.02.
  if (!g_fastMode && (g_optimizeOutput || g_toolClearance == 1)) {
    margin = std::sqrt(p * p / 4.0 + (p + c) * (p + c)) - c;
  } else if (!g_fastMode && g_toolClearance == 2) {
    margin = g_toolClearanceValue;
  }
  g_toolEnvelopeMargin = margin;
  g_toolClearanceRadius = margin + c;
}

void ResetCurrentTool() {
  g_currentTool = ToolDefinition{};
  g_currentToolKind = 0;
  g_currentToolLength = ToolLength{};
  g_currentArbor = ArborDefinition{};
  g_currentFeedOptimize = FeedOptimizeTable{};
  g_currentToolShift = 0.0f;
  g_currentPen = 0;
  g_penCode = 0;
  g_currentAttachment = AttachmentDefinition{};
  // A new derived double has to join this list, or its value survives the reset into the next
  // case.
  for (double* value : {&g_toolTipRadius, &g_toolTipRadiusSq, &g_toolTipSlope, &g_toolOvalA, &g_toolOvalASq,
                        &g_toolOvalB, &g_toolOvalJoinZ, &g_toolCornerRadius, &g_toolCornerRadiusSq,
                        &g_toolCornerCentreRadius, &g_toolCornerCentreZ, &g_toolCornerOuterRadius,
                        &g_toolCornerOuterRadiusSq, &g_toolCutRadius, &g_toolCutRadiusSq, &g_toolFluteSlope,
                        &g_toolFluteOffset, &g_toolShankRadius, &g_toolShankRadiusSq, &g_toolNeckSlope,
                        &g_toolTaperSlope, &g_toolNeckRadius, &g_toolNeckRadiusSq, &g_toolProtrusion,
                        &g_toolOuterRadius, &g_toolOuterRadiusSq, &g_attachmentOuterHalfWidth,
                        &g_toolEnvelopeMargin, &g_toolClearanceRadius, &g_toolChipRadiusSq,
                        &g_radiusToolBottomRadiusSq})
    *value = 0.0;
  std::fill(std::begin(g_arborLayerHeights), std::end(g_arborLayerHeights), 0.0);
  std::fill(std::begin(g_arborLayerRadii), std::end(g_arborLayerRadii), 0.0);
  std::fill(std::begin(g_arborLayerRadiusSq), std::end(g_arborLayerRadiusSq), 0.0);
  std::fill(std::begin(g_attachmentHalfWidths), std::end(g_attachmentHalfWidths), 0.0);
  std::fill(std::begin(g_attachmentLayerHeights), std::end(g_attachmentLayerHeights), 0.0);
  g_attachmentCheck = 0;
  g_toolFirstOptFeed = DEFAULT_FIRST_OPT_FEED;
  g_toolAirCutFeed = 0.0f;
}

void SetCurrentTool(int32_t tool, int32_t refreshDisplay, double pitch) {
  if (g_toolDefinitions == nullptr || tool < 0 || tool > g_maxMagazine) return;
  g_currentTool = g_toolDefinitions[tool];
  g_currentToolKind = g_currentTool.kind;
  // An empty slot stops here, so the lengths, arbor and derived values of the previous tool stay
  // in force.
  if (g_currentTool.present == 0) return;

  g_currentToolLength = g_toolLengths[tool];
  g_currentArbor = g_toolArbors[tool];
  g_currentFeedOptimize = g_toolFeedOptimize[tool];
  g_currentToolShift = g_toolShift[tool];
  TakePen(g_toolPen[tool]);
  // The order matters. TakeAttachment looks at the length record; widening has to reach the copies
  // before they become radii; BuildShape yields the cutting radius for the margin and the holder,
  // BuildHolder the shank radius and first height for the arbor, and BuildArbor the outer radius
  // and top for the attachment.
  TakeAttachment();
  WidenForPitch(pitch);
  BuildShape();
  UpdateEnvelopeMargin();
  BuildSquares();
  BuildHolder();
  BuildArbor();
  BuildAttachment();
  TakeOptimizeFeeds();
  if (g_toolDisplay && refreshDisplay) {
    RefreshToolTopPen();
    CallHook(g_configHooks.buildToolProfile);
  }
  if (tool > 0) g_ncToolLengthDefined = 0;
}

bool AttachmentLayerHeight(double dx, double dy, double* height) {
  const double dx2 = dx * dx, dy2 = dy * dy;
  const double outerSq = g_attachmentOuterHalfWidth * g_attachmentOuterHalfWidth;
  if (!InsideZone(dx2, outerSq) || !InsideZone(dy2, outerSq)) return false;
  // Layers are squares, so the two offsets are tested separately. With half widths 30 and 50, the
  // offset (40, 10) misses layer 1, since 1600 exceeds 900, and takes the height of layer 2.
  for (int32_t k = 1; k <= AttachmentSteps(); ++k) {
    const double halfSq = g_attachmentHalfWidths[k] * g_attachmentHalfWidths[k];
    if (InsideZone(dx2, halfSq) && InsideZone(dy2, halfSq)) {
      *height = g_attachmentLayerHeights[k];
      return true;
    }
  }
  return false;
}

float ToolSurfaceZAnyZone(double tipZ, double cornerCentreZ, double r, double r2) {
  return static_cast<float>(SurfaceZ(tipZ, cornerCentreZ, r2, KnownRadius{r}));
}

float ToolSurfaceZAnyZoneFromR2(double tipZ, double cornerCentreZ, double r2) {
  return static_cast<float>(SurfaceZ(tipZ, cornerCentreZ, r2, RootedRadius{}));
}

double LowestEnvelopeBeyondCutting() {
  const double cutRim = ZoneRimSq(g_toolCutRadiusSq);
  if (ZoneRimSq(g_toolTipRadiusSq) > cutRim || ZoneRimSq(g_toolCornerOuterRadiusSq) > cutRim) return -INFINITY;
  // Room for the roundings of the formulas' sums.
  constexpr double ROUNDING = 1e-6;
  const double low = Lower(LowestHolderHeight(), LowestArborHeight()) - ROUNDING;
  // A NaN from a broken table becomes -infinity, the bound that promises nothing. The +infinity of
  // an assembly that ends at the cutting zone passes through the subtraction unchanged.
  return std::isnan(low) ? -INFINITY : low;
}
