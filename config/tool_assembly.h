// The current tool: the tool in use (its records, shift, pen and the
// machine's attachment) turned into one lower envelope of the whole assembly.
// For every radial distance r from the tool axis the envelope gives the
// lowest Z of tool, holder, arbor or attachment, relative to the tool tip, as
// radial zones tested outwards by r²: tip (flat, cone or ellipse), corner
// (convex or concave torus), flute or taper side (where cutting ends), shank
// or neck, arbor levels (stepped or conical) and attachment squares. Arbor and
// attachment diameters are widened so that a grid of the work pitch cannot
// pass between them and the work.
//
// The kernel never reads a tool record: it reads the variables below. They
// are rebuilt by SetCurrentTool on the UI thread, never while a cut runs.
// Lengths in mm, f64 unless stated. The tool's diameter is
// g_currentTool.dims[0].
#pragma once

#include <cmath>
#include <cstdint>

#include "config/tool_records.h"

// ---- Copies of the tool's records (the widening changes the copies only) --

extern ToolDefinition g_currentTool;
extern int32_t g_currentToolKind;             // g_currentTool.kind
extern ToolLength g_currentToolLength;
// type 0 ARBOR, 1 ARBOR2, 2 ARBOR3; diameters are the level diameters a[],
// heights the row lengths b[], codes the ARBOR3 rows' cone flags c[].
extern ArborDefinition g_currentArbor;
extern FeedOptimizeTable g_currentFeedOptimize;
extern float g_currentToolShift;              // the tool's SHIFT
extern int32_t g_currentPen;                  // pen number 0..15
extern uint8_t g_penCode;                     // its attribute bits (PEN_CODE_TABLE)
extern AttachmentDefinition g_currentAttachment;  // shape 0: no attachment in use

// ---- Tip zone -------------------------------------------------------------

extern double g_toolTipRadius, g_toolTipRadiusSq;
// dZ/dr of the tip cone; 0 a flat bottom; -1.0 marks the OVAL ellipse.
extern double g_toolTipSlope;
extern double g_toolOvalA, g_toolOvalASq;  // OVAL radial semi-axis and its square
extern double g_toolOvalB;                 // OVAL axial semi-axis
extern double g_toolOvalJoinZ;             // height where ellipse and corner meet

// ---- Corner zone ----------------------------------------------------------

extern double g_toolCornerRadius, g_toolCornerRadiusSq;  // Rc >= 0
// Radius of the circle the corner's centre runs on; 0: centred on the axis.
extern double g_toolCornerCentreRadius;
extern double g_toolCornerCentreZ;  // that circle's height above the tip
extern double g_toolCornerOuterRadius, g_toolCornerOuterRadiusSq;
// dims[1] of g_currentTool > 0: a convex corner; <= 0: concave.

// ---- Flute zone (where cutting ends) --------------------------------------

extern double g_toolCutRadius, g_toolCutRadiusSq;  // the largest cutting radius
extern double g_toolFluteSlope;   // dZ/dr of the side line
extern double g_toolFluteOffset;  // its height at r = 0 above the tip

// ---- Shank or neck (holder between flutes and arbor) ----------------------

extern double g_toolShankRadius, g_toolShankRadiusSq;
extern double g_toolNeckSlope;   // LENGTH2 taper, or the second LENGTH3 taper
extern double g_toolTaperSlope;  // the first LENGTH3 taper
extern double g_toolNeckRadius, g_toolNeckRadiusSq;  // LENGTH3: where the first taper ends
// The protrusion; once the arbor levels are built, the top of the arbor stack.
extern double g_toolProtrusion;

// ---- Arbor levels (only with g_currentArbor loaded) -----------------------

inline constexpr int32_t ARBOR_LEVELS = 12;  // levels 0..n+1, n at most 10
extern double g_arborLayerHeights[ARBOR_LEVELS];   // [i >= 1] height of level i; [1] the protrusion
extern double g_arborLayerRadii[ARBOR_LEVELS];     // [0] the shank radius; never decreasing
extern double g_arborLayerRadiusSq[ARBOR_LEVELS];
// The outermost level (the shank without arbor): nothing lies beyond it.
extern double g_toolOuterRadius, g_toolOuterRadiusSq;

// ---- Attachment layers (only with g_attachmentCheck) ----------------------

inline constexpr int32_t MAX_ATTACHMENT_LAYERS = 5;
extern double g_attachmentHalfWidths[MAX_ATTACHMENT_LAYERS + 1];    // [k] layer k; [0] the outer arbor radius
extern double g_attachmentLayerHeights[MAX_ATTACHMENT_LAYERS + 2];  // [k] bottom of layer k; [1] the arbor top
extern double g_attachmentOuterHalfWidth;  // the last layer's
// 1 when ARBOR CHECK is at least 1, the machine has attachments, the mounted
// one has a shape and the tool has a length record.
extern int32_t g_attachmentCheck;

// ---- Clearance and checks -------------------------------------------------

extern double g_toolEnvelopeMargin;   // radial clearance of the clearance mode
extern double g_toolClearanceRadius;  // g_toolCutRadius + the margin
extern double g_toolChipRadiusSq;     // VERTICAL: radius² inside which the bottom does not cut
extern double g_radiusToolBottomRadiusSq;  // RADIUS: the recessed centre's radius²
extern float g_toolFirstOptFeed;      // feeds of the optimised NC output
extern float g_toolAirCutFeed;

// ---- Zones ----------------------------------------------------------------

// Squared distances within this fraction of a zone's squared radius count as
// on its rim: the rounding of decimal grid and tool coordinates lies far
// below it, so it cannot decide on which side of the rim a node falls.
inline constexpr double ZONE_RIM_TOLERANCE = 1e-10;

// The squared distance from the axis below which a node lies inside a zone
// of squared radius zoneSq.
inline double ZoneRimSq(double zoneSq) { return zoneSq * (1.0 - ZONE_RIM_TOLERANCE); }

// Whether a node at squared distance r2 from the tool axis lies inside a
// zone of squared radius zoneSq. A node on the rim is only grazed by the
// zone's side and stays outside: the one test every kernel, sweep and query
// uses for every zone of the assembly.
inline bool InsideZone(double r2, double zoneSq) { return r2 < ZoneRimSq(zoneSq); }

// The part of the assembly above a node, by its squared distance from the
// axis: the cutting part, the shank or neck, an arbor level (only with an
// arbor loaded), or none of them (attachment squares, or nothing).
enum AssemblyZone { ZONE_CUTTING, ZONE_SHANK, ZONE_ARBOR, ZONE_BEYOND };
inline AssemblyZone AssemblyZoneAt(double r2) {
  if (InsideZone(r2, g_toolCutRadiusSq)) return ZONE_CUTTING;
  if (InsideZone(r2, g_toolShankRadiusSq)) return ZONE_SHANK;
  if (g_currentArbor.loaded && InsideZone(r2, g_toolOuterRadiusSq)) return ZONE_ARBOR;
  return ZONE_BEYOND;
}

// The lowest attachment layer whose square holds the node at offset (dx, dy)
// from the axis, as a height above the tip; false when no square holds it.
bool AttachmentLayerHeight(double dx, double dy, double* height);

// ---- Operations -----------------------------------------------------------

// Makes tool (a magazine number) current and rebuilds the assembly. pitch > 0
// widens holder, arbor and attachment for the work pitch (from the unwidened
// tables, so repeated calls never widen twice); 0.0 builds it unwidened. With
// refreshDisplay and TOOL DISPLAY on, the tool-top pen and the tool outline
// are brought up to date. A tool whose slot holds no tool copies only its
// ToolDefinition; a number outside the tool arrays changes nothing. The
// caller sets g_activeToolNo.
void SetCurrentTool(int32_t tool, int32_t refreshDisplay, double pitch);

// Pen pen for the tool in use (g_currentPen and g_penCode). A pen outside
// 0..15 (a negative one marks "keep the pen") leaves both as they were.
void TakePen(int32_t pen);

// No tool current: every copy and every derived value above back to its
// value at program start (a fixture calls it before each case).
void ResetCurrentTool();

// Radius where the OVAL tip ellipse (semi-axes a radial, b axial) meets the
// corner circle of radius rc of a tool of diameter d; 0.0 when none is found.
double SolveOvalCornerOffset(double a, double b, double rc, double d);

// A holder diameter widened for the work pitch by the ARBOR CLEARANCE rule.
float WidenDiameterForPitch(float d);

// Recomputes g_toolEnvelopeMargin and g_toolClearanceRadius from the run
// flags (FAST, optimising) and TOOL CLEARANCE.
void UpdateEnvelopeMargin();

// Z of the lower envelope at radial distance r (r2 = r²) for a tip at tipZ;
// cornerCentreZ is tipZ + g_toolCornerCentreZ, every zone tested in turn.
// The second form takes only r² and roots it where a zone needs r.
// Attachments are not part of them. Both only read the assembly and may run
// on any thread between SetCurrentTool calls.
float ToolSurfaceZAnyZone(double tipZ, double cornerCentreZ, double r, double r2);
float ToolSurfaceZAnyZoneFromR2(double tipZ, double cornerCentreZ, double r2);

// The envelope where the commonest tools need no radius: on a flat tip, and
// on a corner centred on the axis (a ball); false elsewhere. The same
// formulas as the zone by zone evaluation, so the same floats.
inline bool ToolSurfaceZWithoutRadius(double tipZ, double cornerCentreZ, double r2, float* z) {
  if (InsideZone(r2, g_toolTipRadiusSq)) {
    if (g_toolTipSlope != 0.0) return false;
    *z = static_cast<float>(tipZ);
    return true;
  }
  if (g_toolCornerCentreRadius != 0.0 || !InsideZone(r2, g_toolCornerOuterRadiusSq)) return false;
  *z = static_cast<float>(r2 < g_toolCornerRadiusSq ? cornerCentreZ - std::sqrt(g_toolCornerRadiusSq - r2)
                                                    : cornerCentreZ);
  return true;
}

// The envelope as ToolSurfaceZAnyZone, its common zones inline.
inline float GetToolSurfaceZ(double tipZ, double cornerCentreZ, double r, double r2) {
  float z;
  if (ToolSurfaceZWithoutRadius(tipZ, cornerCentreZ, r2, &z)) return z;
  return ToolSurfaceZAnyZone(tipZ, cornerCentreZ, r, r2);
}
inline float GetToolSurfaceZFromR2(double tipZ, double cornerCentreZ, double r2) {
  float z;
  if (ToolSurfaceZWithoutRadius(tipZ, cornerCentreZ, r2, &z)) return z;
  return ToolSurfaceZAnyZoneFromR2(tipZ, cornerCentreZ, r2);
}

// A bound below the envelope (as a height above the tip) at every node
// outside the cutting zone: the lowest the holder's neck ring and the arbor
// levels stand, a little lower for the rims' tolerance. +infinity when no
// part of the assembly reaches beyond the cutting zone; -infinity when the
// tip or corner zone does (their heights are not bounded here). Attachments
// are not part of it.
double LowestEnvelopeBeyondCutting();
