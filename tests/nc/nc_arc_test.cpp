/*
 * Runs arc blocks through the interpreter and compares the geometry they leave in g_nc: centre,
 * both radii, sweep and length. Each test begins with Start, which can take controller settings,
 * and then feeds program text through Block. A later block begins where the previous one ended,
 * and the motion code and centre mode carry over with it. Centres come from I/J/K offsets, from an
 * R word or, under HEIDENHAIN, from absolute coordinates. Expected sweeps are positive for G02 and
 * G03 alike.
 */
#include <cmath>

#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "tests/nc/block_fixture.h"

using NcArc = BlockFixture;

namespace {

struct ArcCase {
  const char* block;
  double centreX, centreY;
  double r1, r2;
  double sweep;
};

// The length is the mean radius times the sweep, which stays defined when the two radii differ.
// The centre has the wider tolerance because the table gives it to four decimals only.
void ExpectArc(const ArcCase& c) {
  EXPECT_NEAR(g_nc.arcCentre[0], c.centreX, 1e-4);
  EXPECT_NEAR(g_nc.arcCentre[1], c.centreY, 1e-4);
  EXPECT_NEAR(g_nc.arcStartRadius, c.r1, 1e-9);
  EXPECT_NEAR(g_nc.arcEndRadius, c.r2, 1e-9);
  EXPECT_NEAR(g_nc.arcSweep, c.sweep, 1e-9);
  EXPECT_NEAR(g_nc.arcLength, (c.r1 + c.r2) * c.sweep / 2.0, 1e-9);
}

}  // namespace

TEST_F(NcArc, ArcsByOffsetAndByRadiusInXY) {
  const double pi = PI;
  // The centre lies sqrt(15^2 - 10^2) = 11.1803 from the chord, so half = atan2(10, 11.1803) =
  // 0.7297. R15 then sweeps 1.4595 rad and R-15 the remaining 4.8237.
  const double half = std::atan2(10.0, std::sqrt(125.0));  // half the sweep of R15 on a chord of 20
  const ArcCase cases[] = {
      {"G17 G02 X20 Y0 I10 J0", 10.0, 0.0, 10.0, 10.0, pi},
      {"G17 G02 X20 Y0 R10", 10.0, 0.0, 10.0, 10.0, pi},
      {"G17 G02 X20 Y0 R-10", 10.0, 0.0, 10.0, 10.0, pi},
      {"G17 G02 X20 Y0 R15", 10.0, -11.1803, 15.0, 15.0, 2.0 * half},
      {"G17 G02 X20 Y0 R-15", 10.0, 11.1803, 15.0, 15.0, 2.0 * pi - 2.0 * half},
      {"G17 G03 X20 Y0 R15", 10.0, 11.1803, 15.0, 15.0, 2.0 * half},
      {"G17 G02 X0 Y0 I10", 10.0, 0.0, 10.0, 10.0, 2.0 * pi},
      {"G17 G02 X20 Y0 R5", 10.0, 0.0, 10.0, 10.0, pi},  // R below half the chord
      {"G17 G03 X10 Y10 I10", 10.0, 0.0, 10.0, 10.0, 1.5 * pi},
      {"G17 G02 X10 Y10 I10", 10.0, 0.0, 10.0, 10.0, 0.5 * pi},
  };
  // Start runs again for each row so that every arc leaves from (0, 0) and no centre mode or error
  // is judged from the row before.
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.block);
    ASSERT_NO_FATAL_FAILURE(Start());
    Block(c.block);
    ExpectArc(c);
    EXPECT_EQ(g_nc.ncError, 0);
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G02 X20 Y0 I10 J0");
  EXPECT_NEAR(g_nc.arcStartDirection[0], -1.0, 1e-12);
  EXPECT_NEAR(g_nc.arcEndDirection[0], 1.0, 1e-12);
  EXPECT_NEAR(g_nc.arcLength, 10.0 * pi, 1e-9);
}

TEST_F(NcArc, ArcsInTheOtherPlanes) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G18 G02 Z20 X0 K10");  // ZX: Z first
  EXPECT_NEAR(g_nc.arcCentre[2], 10.0, 1e-12);
  EXPECT_NEAR(g_nc.arcSweep, PI, 1e-12);
  Block("G19 G03 Y10 Z10 R10");  // YZ from (0, 20)
  EXPECT_NEAR(g_nc.arcStartRadius, 10.0, 1e-9);
  EXPECT_NEAR(g_nc.arcEndRadius, 10.0, 1e-9);
  EXPECT_EQ(g_nc.ncError, 0);
}

// Start and end coincide, so a radius alone cannot place the centre. The offset form with equal
// end points is different: I10 above gives a full circle.
TEST_F(NcArc, RadiusFormWithoutChordIsNoArc) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G02 X0 Y0 R10");
  EXPECT_EQ(g_nc.arcSweep, 0.0);
  EXPECT_EQ(g_nc.arcLength, 0.0);
  EXPECT_EQ(g_nc.ncError, 0);
}

// The radii differ by 10.01 - 9.99 = 0.02, which passes under the default settings and is refused
// at a tolerance of 0.01.
TEST_F(NcArc, RadiiDifferenceAgainstTheTolerance) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G02 X20 Y0 I10.01 J0");
  EXPECT_NEAR(g_nc.arcCentre[0], 10.01, 1e-12);
  EXPECT_NEAR(g_nc.arcStartRadius, 10.01, 1e-12);
  EXPECT_NEAR(g_nc.arcEndRadius, 9.99, 1e-12);
  EXPECT_EQ(g_nc.ncError, 0);
  ASSERT_NO_FATAL_FAILURE(Start("R-TOLERANCE = 0.01\n"));
  Block("G02 X20 Y0 I10.01 J0");
  EXPECT_EQ(g_nc.ncError, NC_ERROR_ARC_RADII);
  EXPECT_NEAR(g_nc.arcSweep, PI, 1e-3);  // the geometry is complete
  Block("G01 X30");  // errors never stop the scan
  EXPECT_EQ(g_nc.moveEnd[0], 30.0);
}

TEST_F(NcArc, ReversedPlaneJudgesG02CounterClockwise) {
  ASSERT_NO_FATAL_FAILURE(Start("X-CODE = -X\n"));
  // On the machine from (0, 0) to (10, 10) about (10, 0): clockwise that is
  // a quarter turn, counter-clockwise three quarters.
  Block("G17 G02 X-10 Y10 I-10");
  EXPECT_EQ(g_nc.planeCode, -17);
  EXPECT_NEAR(g_nc.arcCentre[0], 10.0, 1e-12);
  EXPECT_NEAR(g_nc.arcSweep, 1.5 * PI, 1e-12);
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G17 G02 X10 Y10 I10");
  EXPECT_NEAR(g_nc.arcSweep, 0.5 * PI, 1e-12);
}

TEST_F(NcArc, RadiusAndCentreModeCarryOver) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G02 X20 Y0 R10");
  Block("X0 Y0");  // R form without an R word: the previous start radius
  EXPECT_EQ(g_nc.arcCentreMode, 2);
  EXPECT_NEAR(g_nc.arcCentre[0], 10.0, 1e-9);
  EXPECT_NEAR(g_nc.arcSweep, PI, 1e-9);
  ResetNcInterpreter();  // the centre mode outlives the run
  EXPECT_EQ(g_nc.arcCentreMode, 2);
}

TEST_F(NcArc, HeidenhainAbsoluteCentre) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = HEIDENHAIN\n"));
  Block("I50 J50");
  EXPECT_EQ(g_nc.arcCentre[0], 50.0);
  EXPECT_EQ(g_nc.arcCentre[1], 50.0);
  EXPECT_EQ(g_nc.arcLength, 0.0);
  Block("G02 X100 Y0");
  EXPECT_EQ(g_nc.arcCentre[0], 50.0);
  EXPECT_EQ(g_nc.arcCentre[1], 50.0);
  EXPECT_NEAR(g_nc.arcStartRadius, std::sqrt(5000.0), 1e-9);
  // About (50, 50) the start lies at 225 degrees and the end at -45, so clockwise is 270 degrees.
  EXPECT_NEAR(g_nc.arcSweep, 1.5 * PI, 1e-9);  // clockwise the long way, over the top
  Block("G91 I10 J0 G02 X-50 Y50");  // incremental: from the start point (100, 0)
  EXPECT_EQ(g_nc.arcCentre[0], 110.0);
  EXPECT_EQ(g_nc.arcCentre[1], 0.0);
}

TEST_F(NcArc, OffsetFormWithoutOffsets) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G02 X20 Y0 I10");
  Block("X0");  // moves in the plane without I/J/K: refused
  EXPECT_EQ(g_nc.ncError, NC_ERROR_ARC_RADII);
  EXPECT_EQ(g_nc.arcSweep, 0.0);
  // Cleared by hand so that the check below sees only what the F200 block does.
  g_nc.ncError = 0;
  Block("F200");  // no move in the plane: no arc, never a full circle
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_EQ(g_nc.arcSweep, 0.0);
  EXPECT_EQ(g_nc.arcLength, 0.0);
}

// Scaling by 2 about X 1 takes the end to 1 + (10 - 1) * 2 = 19. The offset I5 is a distance, so
// the centre stays out of it: 5 * 2 = 10.
TEST_F(NcArc, ScaledOffsetsWithoutTheCentre) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_nc.scalingOn = 1;
  g_nc.scaleCommon = 1;
  g_nc.scaleFactor = 2.0;
  g_nc.scalingCentre[0] = 1.0;
  g_scaleEffect[0] = g_scaleEffect[1] = 1;
  Block("G02 X10 Y0 I5");
  EXPECT_EQ(g_nc.arcOffsetIJK[0], 10.0);
  EXPECT_EQ(g_nc.moveEnd[0], 19.0);
}
