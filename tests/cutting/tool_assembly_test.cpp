/*
 * Checks how a tool's table records turn into the radii, heights and slopes of its envelope, the
 * height of the tool's surface above its tip at a given distance from the axis. The tests write
 * records into numbered slots, and SetCurrentTool then copies a slot into the current-tool globals
 * and derives the geometry that GetToolSurfaceZ and Rise read, so a changed record counts after
 * the next such call. Fixed tools are compared with values worked out by hand. Random assemblies
 * from seeded generators are then held to general rules: the envelope does not fall outwards, its
 * fast and general forms agree bit for bit, and its lower bound holds.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tool_fixture.h"
#include "view/tool_outline.h"

namespace {

using ToolAssemblyShape = ToolTest;
using ToolAssemblyWidening = ToolTest;
using ToolAssemblyState = ToolTest;

// The diameter, at the height of the tip, of a cone that leans tDegrees from the axis and touches
// a ball of radius r. The touching side is r / cos t from the axis at the ball's centre and r *
// tan t less at the tip, which gives r * (1 - sin t) / cos t. For r = 3 and 10 degrees the result
// is about 5.035.
double TaperBallDiameter(double r, double tDegrees) {
  const double t = tDegrees * PI / 180.0;
  return 2.0 * r * (1.0 - std::sin(t)) / std::cos(t);
}

// ---- Shapes -----------------------------------------------------------------

TEST_F(ToolAssemblyShape, CommonShapesGiveTheirZones) {
  const double tb = TaperBallDiameter(3.0, 10.0);
  const double tau = 10.0 * PI / 180.0;
  const double theta = 30.0 * PI / 180.0;
  // Where the 30 degree cone of the tip passes smoothly into the corner of radius 1: 5 - 0.866 /
  // tan(60 degrees) = 4.5. The corner's centre then lies sin(30) further in, at radius 4.0, and
  // about 3.464 above the tip.
  const double coneTip = 5.0 - std::cos(theta) * 1.0 / std::tan(theta / 2.0 + PI / 4.0);
  // One tool with its dimensions in the order of the table record, then the expected end of the
  // tip zone, the corner's centre, the corner's outer end and the cutting radius.
  struct Case {
    const char* name;
    int32_t kind;
    std::initializer_list<float> dims;
    double tip, centreRadius, centreZ, outer, cut;
  };
  // The tapered ball's values start from the diameter rounded to float, as the record stores it.
  // Its ball ends at 2.517 + 0.437 = 2.954, which is 3 * cos(10 degrees), and its cone reaches
  // 2.517 + 20 * tan(10 degrees) = 6.044 at the top of the flutes.
  const Case cases[] = {
      {"BALL D10", TOOL_KIND_BALL, {10, 5, 0, 5, 0, 0, 0, 20}, 0, 0, 5, 5, 5},
      {"FLAT D10", TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20}, 5, 5, 0, 5, 5},
      {"BULL D10 R2", TOOL_KIND_BULL, {10, 2, 3, 2, 0, 0, 0, 20}, 3, 3, 2, 5, 5},
      {"TAPERBALL R3 10deg", TOOL_KIND_TAPERBALL, {static_cast<float>(tb), 3, 0, 0, 0, 10, 0, 20}, 0, 0, 3,
       static_cast<float>(tb) / 2.0 + std::sin(tau) * 3.0 / std::tan(tau / 2.0 + PI / 4.0),
       static_cast<float>(tb) / 2.0 + std::tan(tau) * 20.0},
      {"RADIUS D10 R2", TOOL_KIND_RADIUS, {10, 2, 1, 1, 0, 0, 0, 2}, 3, 3, 2, 5, 5},
      {"CUTTER cone tip 30deg", TOOL_KIND_CUTTER, {10, 1, 0, 0, 30, 0, 0, 20}, coneTip,
       coneTip - std::sin(theta), std::cos(theta) + coneTip * std::tan(theta), 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineTool(1, c.kind, c.dims);
    SetCurrentTool(1, 0, 0.0);
    EXPECT_NEAR(g_toolTipRadius, c.tip, 1e-6);
    EXPECT_NEAR(g_toolCornerCentreRadius, c.centreRadius, 1e-6);
    EXPECT_NEAR(g_toolCornerCentreZ, c.centreZ, 1e-6);
    EXPECT_NEAR(g_toolCornerOuterRadius, c.outer, 1e-6);
    EXPECT_NEAR(g_toolCutRadius, c.cut, 1e-5);
    // The two envelope forms agree everywhere.
    for (double r = 0.0; r < c.cut + 2.0; r += 0.37) {
      // Compared exactly, not within a tolerance: callers may hold either the radius or its square
      // and must get the same height. The radii run up to 2 beyond the cutting radius, so the
      // region outside the cutter is covered too.
      EXPECT_EQ(GetToolSurfaceZ(1.5, 1.5 + g_toolCornerCentreZ, r, r * r),
                GetToolSurfaceZFromR2(1.5, 1.5 + g_toolCornerCentreZ, r * r))
          << "r = " << r;
    }
  }
}

TEST_F(ToolAssemblyShape, EnvelopeSamples) {
  const double tip = 10.0;
  // Gives heights above the tip although the tip stands at 10. The corner's height is read from
  // the global at each call, so the same lambda serves the three tools defined in turn.
  auto z = [&](double r) { return GetToolSurfaceZ(tip, tip + g_toolCornerCentreZ, r, r * r) - tip; };

  DefineTool(1, TOOL_KIND_BALL, {10, 5, 0, 5, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.0);
  // 5 - sqrt(25 - 9) = 1.
  EXPECT_FLOAT_EQ(z(3.0), 1.0f) << "ball D10 at r = 3";
  EXPECT_NEAR(z(0.0), 0.0, 1e-6);
  EXPECT_NEAR(z(5.0), 5.0, 1e-6);
  EXPECT_NEAR(z(7.0), 5.0, 1e-6) << "beyond r = 5 the vertical side";

  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_toolTipRadius, 5.0);
  // The rim itself, r = 5.0, still belongs to the flat bottom.
  for (double r : {0.0, 2.5, 4.999, 5.0}) EXPECT_EQ(z(r), 0.0) << "flat at r = " << r;

  DefineTool(1, TOOL_KIND_BULL, {10, 2, 3, 2, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.0);
  // The corner's centre is at radius 3 and height 2, so at r = 4 the surface is 2 - sqrt(4 - 1) =
  // 0.268 up.
  EXPECT_NEAR(z(4.0), 2.0 - std::sqrt(3.0), 2e-6) << "bull D10 R2 at r = 4";
  EXPECT_NEAR(z(2.0), 0.0, 1e-6);
}

TEST_F(ToolAssemblyShape, ConcaveCutterFollowsItsCorner) {
  // CUTTER D10 with corner -2 whose centre stands 3 above the tip.
  DefineTool(1, TOOL_KIND_CUTTER, {10, -2, 0, 3, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.0);
  const double rc = 2.0;
  const double zc = 3.0;
  EXPECT_NEAR(g_toolCornerCentreZ, zc, 1e-9);
  EXPECT_NEAR(g_toolCornerCentreRadius, 3.0, 1e-9);
  // Starts just outside radius 3, where the surface steps from the flat bottom at 0 up to 1. From
  // there it follows a circle of radius 2 around radius 5 and height 1: at r = 4, u is 1 and the
  // height is 1 + sqrt(3) = 2.732.
  for (double r = 3.05; r <= 5.0; r += 0.1) {
    const double u = rc - (r - g_toolCornerCentreRadius);
    EXPECT_NEAR(Rise(r), zc - rc + std::sqrt(rc * rc - u * u), 1e-5) << "r = " << r;
  }
  EXPECT_NEAR(Rise(2.0), 0.0, 1e-9) << "flat inside the corner";
}

// Slopes of the ellipse and of the corner circle where they meet.
void ExpectOvalJoinTangent(double a, double b) {
  // Needs a current oval tool with a corner, as it reads the join from the globals. For a = b = 6,
  // a corner of 2 and the join at 4.5, both slopes come to 1.134.
  const double t = g_toolTipRadius;
  const double rho = g_toolCornerCentreRadius;
  const double rc = g_toolCornerRadius;
  const double ellipseSlope = b * t / (a * a * std::sqrt(1.0 - t * t / (a * a)));
  const double circleSlope = (t - rho) / std::sqrt(rc * rc - (t - rho) * (t - rho));
  EXPECT_NEAR(ellipseSlope, circleSlope, 1e-6);
  EXPECT_NEAR(Rise(t - 1e-7), Rise(t + 1e-7), 1e-5) << "no step where the zones meet";
}

TEST_F(ToolAssemblyShape, OvalBottoms) {
  // a == R: the corner radius is ignored, the ellipse forms the bottom.
  DefineTool(1, TOOL_KIND_OVAL, {10, 2, 5, 4, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_toolCornerRadius, 0.0);
  EXPECT_EQ(g_toolTipSlope, -1.0);
  EXPECT_EQ(g_toolTipRadius, 5.0);
  EXPECT_EQ(g_toolCornerCentreZ, 4.0);
  for (double r : {0.0, 2.0, 4.0, 5.0}) {
    // The lower half of an ellipse with half axes 5 and 4: at r = 4 the height is 4 * (1 - 0.6) =
    // 1.6.
    EXPECT_NEAR(Rise(r), 4.0 * (1.0 - std::sqrt(1.0 - r * r / 25.0)), 1e-6) << "r = " << r;
  }

  // a == b: the quadratic; the circle of radius 6 meets the corner of radius
  // 2 centred at radius 3 where the line through both centres leaves it.
  DefineTool(1, TOOL_KIND_OVAL, {10, 2, 6, 6, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.0);
  // The corner's centre is 6 - 2 = 4 away from the centre of the large circle and 3 off the axis,
  // so the line through both leaves the large circle at 3 * 6 / 4 = 4.5.
  EXPECT_NEAR(g_toolTipRadius, 4.5, 1e-9);
  EXPECT_NEAR(SolveOvalCornerOffset(6, 6, 2, 10), 4.5, 1e-9);
  ExpectOvalJoinTangent(6, 6);

  // a != b: the quartic.
  DefineTool(1, TOOL_KIND_OVAL, {10, 2, 6, 4, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.0);
  // The quartic has no short closed value to compare with, so the root is bracketed between the
  // corner's centre at 3 and the outer radius 5, and then checked by the slopes at the join.
  EXPECT_GT(g_toolTipRadius, 3.0);
  EXPECT_LT(g_toolTipRadius, 5.0);
  ExpectOvalJoinTangent(6, 4);
  // At the outer radius the corner circle stands upright, level with its centre.
  EXPECT_NEAR(Rise(5.0), g_toolCornerCentreZ, 1e-6);

  // No root between h and d/2.
  EXPECT_EQ(SolveOvalCornerOffset(6, 6, 0.0, 10), 0.0);
}

// The neck widens from radius 5 at height 30 to the shank's radius 10 at height 40, a slope of 2.
// The arbor's rows stack on the length 50: 50 + 10 = 60, then 60 + 20 = 80, which is also the
// protrusion. Diameters are halved to give the level radii 15, 20 and 30.
TEST_F(ToolAssemblyShape, HolderAndArborLevels) {
  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH2, {50, 30, 10, 0, 0, 20});
  SetArbor(1, ARBOR_TYPE_ARBOR3, {30, 40, 60}, {10, 20}, {0, 1});
  SetCurrentTool(1, 0, 0.0);
  EXPECT_DOUBLE_EQ(g_toolShankRadius, 10.0);
  EXPECT_DOUBLE_EQ(g_toolNeckSlope, 2.0);
  EXPECT_NEAR(Rise(7.5), 35.0, 1e-6) << "half way up the neck";
  const double heights[] = {0, 50, 60, 80};
  const double radii[] = {10, 15, 20, 30};
  // Starts at 1 for the heights, while the radii are checked from level 0, the shank.
  for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(g_arborLayerHeights[i], heights[i]) << i;
  for (int i = 0; i <= 3; ++i) EXPECT_DOUBLE_EQ(g_arborLayerRadii[i], radii[i]) << i;
  EXPECT_DOUBLE_EQ(g_toolOuterRadius, 30.0);
  EXPECT_DOUBLE_EQ(g_toolProtrusion, 80.0);
  EXPECT_NEAR(Rise(12.0), 50.0, 1e-6) << "level 1";
  EXPECT_NEAR(Rise(18.0), 60.0, 1e-6) << "row 1 flag 0: a step";
  EXPECT_NEAR(Rise(25.0), 70.0, 1e-6) << "row 2 flag 1: a cone from 60 to 80";

  SetArbor(1, ARBOR_TYPE_ARBOR2, {30, 40}, {10, 20});
  SetCurrentTool(1, 0, 0.0);
  EXPECT_DOUBLE_EQ(g_toolOuterRadius, 20.0);
  // The cone runs from the shank's radius 10 at height 50 to radius 15 at height 60, so 12.5 is
  // half way.
  EXPECT_NEAR(Rise(12.5), 55.0, 1e-6) << "ARBOR2: a cone from the level below";

  // LENGTH3: two tapers.
  SetLength(1, TOOL_LENGTH_LENGTH3, {50, 30, 5, 45, 45, 30});
  // Both tapers lean 45 degrees: the first climbs 5 from radius 5 at height 30 to radius 10 at 35,
  // and the second goes on to the shank's radius 15. So radius 7 is at 32 and radius 12 at 37.
  SetCurrentTool(1, 0, 0.0);
  EXPECT_NEAR(g_toolNeckRadius, 10.0, 1e-9);
  EXPECT_NEAR(Rise(7.0), 32.0, 1e-6);
  EXPECT_NEAR(Rise(12.0), 37.0, 1e-6);
}

// ---- Widening -------------------------------------------------------------

TEST_F(ToolAssemblyWidening, PitchZeroWidensNothingAndRepeatsWidenOnce) {
  // The work pitch stays 0.5 while the first call passes 0.0, so it is the pitch handed to
  // SetCurrentTool that decides whether anything widens.
  g_workPitch = 0.5;
  g_arborClearance = 1;
  DefineTool(1, TOOL_KIND_BALL, {10, 5, 0, 5, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH2, {50, 30, 10, 0, 0, 20});
  SetArbor(1, ARBOR_TYPE_ARBOR, {30, 40}, {10, 20});
  MountAttachment({100}, {30});
  SetCurrentTool(1, 1, 0.0);
  EXPECT_EQ(g_currentArbor.diameters[0], 30.0f);
  EXPECT_EQ(g_currentToolLength.values[5], 20.0f);
  EXPECT_EQ(g_currentAttachment.widths[0], 100.0f);

  // The radius grows by the pitch and is then combined with half the pitch squared, 0.0625, under
  // the root. A diameter of 30 becomes 2 * sqrt(15.5 * 15.5 + 0.0625) = 31.004.
  auto widened = [](double d) { return static_cast<float>(2.0 * std::sqrt(0.0625 + (d / 2 + 0.5) * (d / 2 + 0.5))); };
  // Three equal calls must give equal widths: each starts from the table's records again, so the
  // widening does not add up from call to call.
  for (int call = 0; call < 3; ++call) {
    SetCurrentTool(1, 0, 0.5);
    EXPECT_EQ(g_currentArbor.diameters[0], widened(30));
    EXPECT_EQ(g_currentArbor.diameters[1], widened(40));
    EXPECT_EQ(g_currentArbor.diameters[2], 0.0f) << "ARBOR widens a[0..n-1] only";
    EXPECT_EQ(g_currentToolLength.values[5], widened(20));
    EXPECT_EQ(g_currentAttachment.widths[0], 101.0f) << "attachments grow by twice the pitch";
  }
  EXPECT_EQ(g_toolArbors[1].diameters[0], 30.0f) << "the table stays as read";
  EXPECT_EQ(g_attachments[4].widths[0], 100.0f);
}

// In this mode the pitch has no part in the amount: 2 * 1.25 = 2.5 is added to the arbor, shank
// and attachment alike.
TEST_F(ToolAssemblyWidening, ModeTwoAddsTwiceTheValue) {
  g_workPitch = 0.5;
  g_arborClearance = 2;
  g_arborClearanceValue = 1.25;
  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH3, {50, 30, 5, 45, 45, 30});
  SetArbor(1, ARBOR_TYPE_ARBOR3, {30, 40, 60}, {10, 20}, {0, 1});
  MountAttachment({100, 120}, {30, 10});
  SetCurrentTool(1, 0, 0.5);
  EXPECT_EQ(g_currentArbor.diameters[0], 32.5f);
  EXPECT_EQ(g_currentArbor.diameters[1], 42.5f);
  EXPECT_EQ(g_currentArbor.diameters[2], 62.5f) << "ARBOR3 widens a[0..n]";
  EXPECT_EQ(g_currentToolLength.values[5], 32.5f);
  EXPECT_EQ(g_currentAttachment.widths[0], 102.5f);
  EXPECT_EQ(g_currentAttachment.widths[1], 122.5f);
  EXPECT_EQ(WidenDiameterForPitch(8.0f), 10.5f);

  g_arborClearance = 0;  // NO: nothing widens
  SetCurrentTool(1, 0, 0.5);
  EXPECT_EQ(g_currentArbor.diameters[2], 60.0f);
}

// ---- State ------------------------------------------------------------------

TEST_F(ToolAssemblyState, EmptySlotKeepsTheAssemblyAndPen) {
  // Makes a complete tool current first, so that there is a pen, a shift and a geometry for the
  // empty slot to leave in place.
  DefineTool(1, TOOL_KIND_BALL, {10, 5, 0, 5, 0, 0, 0, 20});
  g_toolPen[1] = 9;
  g_toolShift[1] = 2.5f;
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_currentPen, 9);
  EXPECT_EQ(g_penCode, 0x42);
  g_toolDefinitions[2].present = 0;
  g_toolDefinitions[2].dims[0] = 3.0f;
  g_toolPen[2] = 4;
  g_toolShift[2] = 7.0f;
  SetCurrentTool(2, 0, 0.0);
  // The raw definition is replaced even for an empty slot, so g_currentTool then describes slot 2
  // while the pen, the shift and the derived radii are still those of tool 1.
  EXPECT_EQ(g_currentTool.present, 0);
  EXPECT_EQ(g_currentTool.dims[0], 3.0f) << "the definition is copied";
  EXPECT_EQ(g_currentPen, 9);
  EXPECT_EQ(g_currentToolShift, 2.5f);
  EXPECT_EQ(g_toolCutRadius, 5.0);
  EXPECT_EQ(g_toolCornerCentreZ, 5.0);

  // Numbers outside the arrays change nothing.
  SetCurrentTool(-1, 0, 0.0);
  // The numbers next to either end of the range. The definition copied from slot 2 must survive as
  // well.
  SetCurrentTool(g_maxMagazine + 1, 0, 0.0);
  EXPECT_EQ(g_currentTool.dims[0], 3.0f);
}

TEST_F(ToolAssemblyState, PenOfToolZero) {
  struct Case {
    int32_t tool;
    int32_t pen;
    int32_t expectedPen;
  };
  // Pen 15 first; a negative pen of tool 0 and any pen outside 0..15 keep it.
  const Case cases[] = {{3, 15, 15}, {0, -1, 15}, {0, 16, 15}, {3, 99, 15}, {0, 7, 7}};
  // The pen carries over from one case to the next, so their order is part of the test: 15 has to
  // be set before the cases that keep it. The last case shows that tool 0 does change the pen when
  // its number is in range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool * 1000 + c.pen);
    DefineTool(c.tool, TOOL_KIND_FLAT, {6, 0, 0, 0, 0, 0, 0, 10});
    g_toolPen[c.tool] = c.pen;
    SetCurrentTool(c.tool, 0, 0.0);
    EXPECT_EQ(g_currentPen, c.expectedPen);
    EXPECT_EQ(g_penCode, PEN_CODE_TABLE[c.expectedPen]);
  }
}

TEST_F(ToolAssemblyState, AttachmentNeedsALengthRecordAndArborCheck) {
  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  SetLength(1, TOOL_LENGTH_LENGTH, {50});
  SetArbor(1, ARBOR_TYPE_ARBOR, {40}, {60});
  MountAttachment({100, 150}, {30, 20});
  g_arborCheck = 1;
  SetCurrentTool(1, 0, 0.0);
  ASSERT_EQ(g_attachmentCheck, 1);
  // Level 0 is the top of the arbor, 40 / 2 = 20 wide on each side. The first layer begins at the
  // length plus the arbor, 50 + 60 = 110, and the second one 30 higher at 140.
  EXPECT_DOUBLE_EQ(g_attachmentHalfWidths[0], 20.0);
  EXPECT_DOUBLE_EQ(g_attachmentHalfWidths[2], 75.0);
  EXPECT_DOUBLE_EQ(g_attachmentLayerHeights[1], 110.0);
  EXPECT_DOUBLE_EQ(g_attachmentLayerHeights[2], 140.0);
  EXPECT_DOUBLE_EQ(g_attachmentOuterHalfWidth, 75.0);

  g_arborCheck = 0;  // NO
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_attachmentCheck, 0);

  g_arborCheck = 1;
  SetLength(1, TOOL_LENGTH_NONE, {});
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_attachmentCheck, 0);
  EXPECT_EQ(g_currentAttachment.shape, 0) << "no attachment without a length record";
}

TEST_F(ToolAssemblyState, MarginFollowsTheRunFlags) {
  g_workPitch = 0.5;
  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  SetCurrentTool(1, 0, 0.5);
  // The growth of a radius of 5 at pitch 0.5: sqrt(5.5 * 5.5 + 0.0625) - 5 = 0.5057.
  const double grown = std::sqrt(0.0625 + 5.5 * 5.5) - 5.0;
  struct Case {
    int32_t fast, optimize, clearance;
    double margin;
  };
  // Fast mode wins over the other flags and gives no margin. Otherwise optimised output brings in
  // the pitch's growth even with clearance 0, and clearance 2 takes the fixed value.
  const Case cases[] = {{0, 0, 0, 0.0}, {0, 0, 1, grown}, {0, 1, 0, grown}, {0, 0, 2, 0.3}, {1, 1, 1, 0.0}};
  g_toolClearanceValue = 0.3;
  for (const Case& c : cases) {
    g_fastMode = c.fast;
    g_optimizeOutput = c.optimize;
    g_toolClearance = c.clearance;
    // Changing the flags does not need a new SetCurrentTool; this call alone brings the margin and
    // the clearance radius up to date.
    UpdateEnvelopeMargin();
    EXPECT_NEAR(g_toolEnvelopeMargin, c.margin, 1e-12) << c.fast << c.optimize << c.clearance;
    EXPECT_DOUBLE_EQ(g_toolClearanceRadius, 5.0 + g_toolEnvelopeMargin);
  }
}

TEST_F(ToolAssemblyState, ChipRadiiFeedsAndToolLengthFlag) {
  DefineTool(1, TOOL_KIND_VERTICAL, {10, 0, 0, 0, 0, 0, 1.5f, 20});
  SetCurrentTool(1, 0, 0.0);
  // The chip radius is the cutting radius less the seventh dimension: 5 - 1.5 = 3.5.
  EXPECT_DOUBLE_EQ(g_toolChipRadiusSq, 3.5 * 3.5);
  DefineTool(2, TOOL_KIND_RADIUS, {10, 2, 1.1f, 1, 0, 0, 0, 2});
  SetCurrentTool(2, 0, 0.0);
  EXPECT_EQ(g_toolChipRadiusSq, 0.0);
  // The product is formed in float before it is widened. Squaring 1.1 in double gives a slightly
  // different number, which this exact comparison would reject.
  EXPECT_EQ(g_radiusToolBottomRadiusSq, static_cast<double>(1.1f * 1.1f));

  // Feeds of the optimised output.
  g_machineMaximumFeedrate[1] = 12000.0f;
  // Without a feed record for the tool, the first feed is 50 and the air-cut feed is the machine's
  // maximum.
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_toolFirstOptFeed, 50.0f);
  EXPECT_EQ(g_toolAirCutFeed, 12000.0f);
  g_toolFeedOptimize[1].present[0] = 1;
  // The air-cut feed stands right behind the counted feeds: with a count of 2 it is entry 2, and
  // the first feed is entry 0.
  g_toolFeedOptimize[1].count[0] = 2;
  g_toolFeedOptimize[1].feeds[0][0] = 800.0f;
  g_toolFeedOptimize[1].feeds[0][2] = 300.0f;
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_toolFirstOptFeed, 800.0f);
  EXPECT_EQ(g_toolAirCutFeed, 300.0f);

  // A tool of the table clears the NC program's length; tool 0 keeps it.
  g_ncToolLengthDefined = 1;
  DefineTool(0, TOOL_KIND_FLAT, {6, 0, 0, 0, 0, 0, 0, 10});
  SetCurrentTool(0, 0, 0.0);
  EXPECT_EQ(g_ncToolLengthDefined, 1);
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_ncToolLengthDefined, 0);
}

TEST_F(ToolAssemblyState, DisplayIsRefreshedOnlyWhenAsked) {
  AllocateToolProfileBuffers();
  g_toolTopColorMode = 0;  // PEN
  g_penColors[1] = platform::Rgb(10, 20, 30);
  g_penColors[6] = platform::Rgb(200, 0, 0);
  g_toolTopPenColor = g_penColors[1];
  // Gives the refresh an existing pen to replace. The test deletes whichever pen is current at the
  // end.
  g_currentToolPen = platform::CreatePen(platform::PenStyle::Solid, 1, g_toolTopPenColor);
  DefineTool(1, TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 20});
  g_toolPen[1] = 6;
  // A refresh needs both the second argument and the tool display. These calls try one without the
  // other, then both together.
  SetCurrentTool(1, 1, 0.0);
  EXPECT_EQ(g_toolTopPenColor, g_penColors[1]) << "TOOL DISPLAY off";
  g_toolDisplay = 1;
  SetCurrentTool(1, 0, 0.0);
  EXPECT_EQ(g_toolTopPenColor, g_penColors[1]) << "no refresh asked";
  EXPECT_EQ(g_toolProfile.count, 0) << "no outline built";
  SetCurrentTool(1, 1, 0.0);
  EXPECT_EQ(g_toolTopPenColor, g_penColors[6]);
  ASSERT_NE(g_currentToolPen, nullptr);
  EXPECT_GT(g_toolProfile.count, 0) << "outline built";
  g_toolTopColorMode = 1;  // SPECIFIED
  g_toolTopColor = platform::Rgb(1, 2, 3);
  // The specified colour now takes the place of the tool's pen colour, although the tool still has
  // pen 6.
  SetCurrentTool(1, 1, 0.0);
  EXPECT_EQ(g_toolTopPenColor, platform::Rgb(1, 2, 3));
  platform::DeletePen(g_currentToolPen);
  g_currentToolPen = nullptr;
  FreeToolProfileBuffers();
}

// ---- The envelope never decreases outwards ----------------------------------

float Uniform(std::mt19937& rng, double lo, double hi) {
  // Drawn in double and narrowed, because the tables hold floats.
  return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng));
}

// Writes into slot 1 a random tool of the given kind as the tool table reader
// stores it.

void RandomShape(std::mt19937& rng, int32_t kind, ToolDefinition& tool) {
  auto u = [&](double lo, double hi) { return Uniform(rng, lo, hi); };
  const float d = u(2, 30);
  // At least half the diameter, so that the flutes reach the top of a full ball.
  const float f = u(d / 2, 4 * d);
  float* dims = tool.dims;
  // The slot is used again in each trial, so dimensions of the previous kind must not remain.
  std::fill(dims, dims + 8, 0.0f);
  tool.present = 1;
  tool.kind = kind;
  dims[0] = d;
  dims[7] = f;
  switch (kind) {
    case TOOL_KIND_BALL:
      dims[1] = dims[3] = d / 2;
      break;
    case TOOL_KIND_BULL: {
      const float r = u(0.05 * d, 0.45 * d);
      dims[1] = dims[3] = r;
      // The corner's centre must agree with the other two dimensions: for a diameter of 10 and a
      // corner of 2 it is 3.
      dims[2] = d / 2 - r;
      break;
    }
    case TOOL_KIND_TAPERBALL: {
      const float r = u(1, 10);
      const float t = u(1, 30);
      // The diameter follows from ball and angle, so the one drawn above is overwritten. An
      // independent diameter would leave a step or a kink between ball and cone.
      dims[0] = static_cast<float>(TaperBallDiameter(r, t));
      dims[1] = r;
      dims[5] = t;
      break;
    }
    case TOOL_KIND_VERTICAL:
      dims[6] = u(0.1, d / 2);
      break;
    case TOOL_KIND_OVAL: {
      const float a = u(d / 2, d);
      // One time in five the half axis equals the tool's radius, a case a continuous draw would
      // hardly ever hit, so that the bottom without a corner is tried too. The corner radius is
      // also zero half of the time.
      dims[2] = std::bernoulli_distribution(0.2)(rng) ? d / 2 : a;
      dims[3] = u(0.3 * d, d);
      dims[1] = std::bernoulli_distribution(0.5)(rng) ? u(0.05 * d, 0.45 * d) : 0.0f;
      break;
    }
    case TOOL_KIND_RADIUS: {
      const float r = u(0.05 * d, 0.45 * d);
      dims[1] = r;
      dims[2] = d / 2 - 2 * r;
      dims[3] = u(0, r);
      dims[7] = r;
      break;
    }
    case TOOL_KIND_CUTTER: {
      const float r = u(0, 0.3 * d);
      if (std::bernoulli_distribution(0.3)(rng)) {  // concave corner above the tip
        dims[1] = -r;
        // The centre stands at least the corner radius above the tip, so the foot of the concave
        // arc does not come out below it.
        dims[3] = u(r, d);
      } else {
        dims[1] = r;
        dims[4] = std::bernoulli_distribution(0.6)(rng) ? u(1, 40) : 0.0f;
        dims[5] = std::bernoulli_distribution(0.6)(rng) ? u(1, 30) : 0.0f;
      }
      break;
    }
    default:  // FLAT, KEGAKI
      break;
  }
}

// Random assemblies: shapes of every kind with random holders.
class ToolAssemblyProperty : public ToolTest {
 protected:
  // A random length record (neck above the flutes), arbor (above the neck) and
  // attachment, and a random ARBOR CHECK, for the current random shape; the
  // kind of length record it chose.
  static int32_t RandomHolder(std::mt19937& rng, int32_t kind, double pitch) {
    auto u = [&](double lo, double hi) { return Uniform(rng, lo, hi); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Needs the bare shape to be current already, since the holder is placed from the radius and
    // envelope derived for it.
    const double cut = g_toolCutRadius;
    // The higher of the cutting zone's top and the flute length, so that the neck starts above
    // both.
    const double fluteTop = std::max(Rise(cut), static_cast<double>(g_toolDefinitions[1].dims[7]));
    const int32_t lengthKind = kind == TOOL_KIND_KEGAKI ? TOOL_LENGTH_NONE : pick(4);
    if (lengthKind == TOOL_LENGTH_NONE) return lengthKind;
    const float neck = static_cast<float>(fluteTop + u(0, 20));
    // May be up to 4 narrower than the cutter, so shanks thinner than the flutes are tried as
    // well.
    const float shankDiameter = static_cast<float>(2 * cut + u(-4, 40));
    // The total length is left at 0 for the moment: it depends on the shank radius, which the next
    // call derives.
    SetLength(1, lengthKind, {0, neck, u(0, 30), u(5, 85), u(5, 85), shankDiameter});
    SetCurrentTool(1, 0, pitch);
    // The holder's top: its envelope just inside the rim (the rim itself is
    // beyond every zone).
    g_toolLengths[1].values[0] = static_cast<float>(Rise(g_toolShankRadius * (1.0 - 1e-9)) + u(0, 30));
    // Gives -1 to 2, where -1 leaves the tool without an arbor.
    const int32_t type = pick(4) - 1;
    if (type >= 0) {
      const int32_t rows = 1 + pick(10);
      ArborDefinition& arbor = g_toolArbors[1];
      arbor = ArborDefinition{1, type, rows, {}, {}, {}};
      // One diameter more than there are rows, since ARBOR3 uses that extra one. With 10 rows this
      // fills all 11 entries, which is where the second condition stops it.
      for (int32_t i = 0; i <= rows && i < 11; ++i) arbor.diameters[i] = u(0, 200);
      for (int32_t i = 0; i < rows; ++i) {
        arbor.heights[i] = u(0, 50);
        arbor.codes[i] = pick(2);
      }
    }
    if (pick(2)) MountAttachment({u(50, 300), u(50, 300)}, {u(0, 50), u(0, 50)});
    g_arborCheck = pick(5);
    return lengthKind;
  }

  // A random shape with a random holder, made current.
  static int32_t RandomAssembly(std::mt19937& rng, int32_t kind) {
    auto u = [&](double lo, double hi) { return Uniform(rng, lo, hi); };
    RandomShape(rng, kind, g_toolDefinitions[1]);
    // Clears the previous trial's holder, so that the first SetCurrentTool sees the bare shape
    // that RandomHolder measures.
    g_toolLengths[1] = ToolLength{};
    g_toolArbors[1] = ArborDefinition{};
    g_attachmentCount = 0;
    g_workPitch = std::bernoulli_distribution(0.5)(rng) ? u(0.01, 1.0) : 0.0;
    const double pitch = g_workPitch;
    g_arborClearance = std::uniform_int_distribution<int>(0, 2)(rng);
    g_arborClearanceValue = u(0, 2);
    SetCurrentTool(1, 0, pitch);
    const int32_t lengthKind = RandomHolder(rng, kind, pitch);
    // Needed again, because the records written by RandomHolder take effect when the tool is made
    // current.
    SetCurrentTool(1, 0, pitch);
    return lengthKind;
  }
};

// The tests pick from this list by trial % 9, so that divisor must follow the number of entries.
const int32_t ALL_KINDS[] = {TOOL_KIND_CUTTER,   TOOL_KIND_BALL, TOOL_KIND_FLAT,   TOOL_KIND_BULL,  TOOL_KIND_TAPERBALL,
                             TOOL_KIND_VERTICAL, TOOL_KIND_OVAL, TOOL_KIND_RADIUS, TOOL_KIND_KEGAKI};

TEST_F(ToolAssemblyProperty, EnvelopeNeverDecreasesOutwards) {
  // The fixed seed makes a failing trial repeatable. Adding or removing a draw anywhere in the
  // generators changes all the trials after it.
  std::mt19937 rng(20261218);
  for (int trial = 0; trial < 3000; ++trial) {
    const int32_t kind = ALL_KINDS[trial % 9];
    const int32_t lengthKind = RandomAssembly(rng, kind);
    const double outer = g_toolOuterRadius;
    ASSERT_TRUE(std::isfinite(outer));
    double previous = Rise(0.0);
    ASSERT_TRUE(std::isfinite(previous)) << "trial " << trial;
    for (int k = 1; k < 2000; ++k) {  // up to the outer rim, which lies beyond every zone
      const double r = outer * k / 2000.0;
      const double z = Rise(r);
      // Allows for float rounding, which grows with the height: at 99 above the tip a fall of up
      // to 0.01 passes.
      ASSERT_GE(z, previous - 1e-4 * (1.0 + std::fabs(previous)))
          << "trial " << trial << " kind " << kind << " length " << lengthKind << " arbor "
          << (g_currentArbor.loaded ? g_currentArbor.type : -1) << " at r = " << r;
      previous = z;
    }
  }
}

// The inline envelope (its flat-tip and centred-corner forms) gives the
// zone by zone evaluation's floats bit for bit, also a hair either side of
// every zone's rim and for tips far from zero.
TEST_F(ToolAssemblyProperty, InlineEnvelopeMatchesTheZoneByZoneOne) {
  std::mt19937 rng(20261220);
  for (int trial = 0; trial < 900; ++trial) {
    const int32_t kind = ALL_KINDS[trial % 9];
    RandomAssembly(rng, kind);
    std::vector<double> radii;
    // Runs 5 percent past the outer rim, so radii beyond the whole assembly are compared too.
    for (int k = 0; k <= 400; ++k) radii.push_back(g_toolOuterRadius * 1.05 * k / 400.0);
    for (const double rim : {g_toolTipRadius, g_toolCornerOuterRadius, g_toolCornerRadius, g_toolCutRadius})
      for (const double f : {1.0 - 1e-9, 1.0 - 5.1e-11, 1.0 - 4.9e-11, 1.0, 1.0 + 1e-9}) radii.push_back(rim * f);
    // The factors above include a pair on either side of 1 - 5e-11, whose square is about 1 -
    // 1e-10, so both the radius and the squared form are tried very close to a rim.
    for (const double r : radii) {
      for (const double tipZ : {0.0, -250.0, 1000.0}) {
        const double cornerZ = tipZ + g_toolCornerCentreZ;
        const float any = ToolSurfaceZAnyZone(tipZ, cornerZ, r, r * r);
        const float inlined = GetToolSurfaceZ(tipZ, cornerZ, r, r * r);
        const float fromR2 = GetToolSurfaceZFromR2(tipZ, cornerZ, r * r);
        // Compares the bytes because == would take 0.0 and -0.0 as equal and two identical NaNs as
        // different.
        ASSERT_EQ(std::memcmp(&any, &inlined, sizeof any), 0) << "trial " << trial << " kind " << kind << " r " << r;
        const float anyFromR2 = ToolSurfaceZAnyZoneFromR2(tipZ, cornerZ, r * r);
        ASSERT_EQ(std::memcmp(&anyFromR2, &fromR2, sizeof any), 0)
            << "trial " << trial << " kind " << kind << " r " << r;
      }
    }
  }
}

// The bound below the envelope beyond the cutting zone holds at every radius
// there, down to the rims' tolerance, for tips far from zero too, and lies
// no lower than it needs to: within a little of the lowest sample.
TEST_F(ToolAssemblyProperty, LowestEnvelopeBeyondCuttingBoundsItFromBelow) {
  std::mt19937 rng(20261219);
  int32_t bounded = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const int32_t kind = ALL_KINDS[trial % 9];
    const int32_t lengthKind = RandomAssembly(rng, kind);
    const double floor = LowestEnvelopeBeyondCutting();
    // An assembly without a finite bound has nothing to sample. The count of the others is checked
    // at the end, so the test cannot pass by skipping nearly everything.
    if (!std::isfinite(floor)) continue;
    ++bounded;
    // Squared distances from the cutting zone's rim, which lies outside it,
    // to just inside the outer rim.
    const double cutRim = ZoneRimSq(g_toolCutRadiusSq);
    const double outerRim = ZoneRimSq(g_toolOuterRadiusSq);
    double lowest = INFINITY;
    for (int k = 0; k < 2000; ++k) {
      // Evenly spaced in the squared radius, starting exactly on the cutting zone's rim and
      // stopping one step short of the outer one.
      const double r2 = cutRim + (outerRim - cutRim) * k / 2000.0;
      for (const double tipZ : {0.0, -250.0, 1000.0}) {
        const double cornerZ = tipZ + g_toolCornerCentreZ;
        const double z = GetToolSurfaceZFromR2(tipZ, cornerZ, r2);
        // The envelope comes back as a float, so the bound is rounded the same way. Unrounded, it
        // could lie a hair above an equal height, most of all with the tip at 1000.
        ASSERT_GE(z, static_cast<float>(tipZ + floor))
            << "trial " << trial << " kind " << kind << " length " << lengthKind << " arbor "
            << (g_currentArbor.loaded ? g_currentArbor.type : -1) << " at r = " << std::sqrt(r2) << ", tip " << tipZ;
        // With the tip at 0 the sample is a height above the tip, the same measure as the bound.
        if (tipZ == 0.0) lowest = std::min(lowest, z);
      }
    }
    // Keeps the bound from being uselessly low: for a bound of 49 the lowest sample may lie at
    // most 0.05 above it.
    EXPECT_LE(lowest - floor, 1e-3 * (1.0 + std::fabs(floor))) << "trial " << trial << " kind " << kind;
  }
  EXPECT_GT(bounded, 1000);
}

}  // namespace
