/*
 * Checks the numeric helpers against results worked out by hand: bounding boxes of arcs, rounding
 * to integers and machine units, vector arithmetic, and the solvers for equations up to the fourth
 * degree. Most tests run a table of cases through one function and name the failing case in the
 * trace. Much of what is fixed here is behaviour at the edges, such as arcs that are almost full
 * circles, numbers too large for an integer, missing leading coefficients and nearly equal roots.
 * The order in which the solvers return their roots is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "config/controller_settings.h"
#include "config/geometry.h"
#include "config/numeric.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr int32_t I32_MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t I32_MIN = std::numeric_limits<int32_t>::min();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double Radians(double degrees) { return degrees * PI / 180.0; }

// ---------------------------------------------------------------- arc boxes

struct ArcBoxCase {
  const char* name;
  // The indices i and j are the first and second axis of the arc's plane and k is its normal.
  // Direction 2 is clockwise and 3 counterclockwise, turning from the first axis towards the
  // second. The sweep is a positive angle in radians for both.
  int32_t i, j, k, direction;
  double start[3], end[3], centre[3], radius, sweep;
  double min[3], max[3];
};

TEST(NumericArcBox, BoxesOfArcsInTheThreePlanes) {
  // About 9.848 and 1.736: the point 10 degrees off the first axis on a circle of radius 10.
  const double c10 = 10.0 * std::cos(Radians(10.0));
  const double s10 = 10.0 * std::sin(Radians(10.0));
  // Along the normal the box just spans start to end. In the plane it reaches the full radius
  // wherever the sweep passes an axis: from -10 to 10 degrees the largest X is 10, not 9.848. The
  // two nearly full circles expect the same box because the shorter one still passes each axis
  // angle. With the start practically on the centre there is no start angle, so the box is that of
  // the two end points, whatever the radius says.
  const ArcBoxCase cases[] = {
      {"quarter CCW 0 to pi/2", 0, 1, 2, 3, {10, 0, 0}, {0, 10, 5}, {0, 0, 0}, 10, PI / 2,
       {0, 0, 0}, {10, 10, 5}},
      {"quarter CW pi/2 to 0", 0, 1, 2, 2, {0, 10, 0}, {10, 0, 0}, {0, 0, 0}, 10, PI / 2,
       {0, 0, 0}, {10, 10, 0}},
      {"2 pi - 0.005 is a full circle", 0, 1, 2, 3, {10, 0, 1}, {10, 0, 1}, {0, 0, 0}, 10,
       2 * PI - 0.005, {-10, -10, 1}, {10, 10, 1}},
      {"2 pi - 0.02 is no full circle", 0, 1, 2, 3, {10, 0, 1}, {10, 0, 1}, {0, 0, 0}, 10,
       2 * PI - 0.02, {-10, -10, 1}, {10, 10, 1}},
      {"CCW across 0 rad", 0, 1, 2, 3, {c10, -s10, 0}, {c10, s10, 0}, {0, 0, 0}, 10, Radians(20),
       {c10, -s10, 0}, {10, s10, 0}},
      {"CW across 0 rad", 0, 1, 2, 2, {c10, s10, 0}, {c10, -s10, 0}, {0, 0, 0}, 10, Radians(20),
       {c10, -s10, 0}, {10, s10, 0}},
      {"CCW 350 deg sweep from 10 deg", 0, 1, 2, 3, {c10, s10, 0}, {c10, -s10, 0}, {0, 0, 0}, 10,
       Radians(340), {-10, -10, 0}, {c10, 10, 0}},
      // ZX plane: first axis Z, second X, normal Y; half circle from +Z over +X to -Z.
      {"ZX half circle CCW", 2, 0, 1, 3, {0, 3, 10}, {0, 7, -10}, {0, 0, 0}, 10, PI,
       {0, 3, -10}, {10, 7, 10}},
      // YZ plane: first axis Y, second Z, normal X; quarter from +Y down to -Z.
      {"YZ quarter CW", 1, 2, 0, 2, {5, 10, 0}, {6, 0, -10}, {5, 0, 0}, 10, PI / 2,
       {5, 0, -10}, {6, 10, 0}},
      {"start on the centre keeps the chord box", 0, 1, 2, 3, {0, 0, 0}, {4, 3, 0}, {0.0004, 0, 0},
       10, PI, {0, 0, 0}, {4, 3, 0}},
  };
  for (const ArcBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // NaN fails every EXPECT_NEAR, so an output left unwritten, or built from its old contents, is
    // caught.
    double min[3] = {NaN, NaN, NaN};
    double max[3] = {NaN, NaN, NaN};
    ComputeArcBoundingBox(c.i, c.j, c.k, c.direction, c.start, c.end, c.centre, c.radius, c.sweep,
                          min, max);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(min[axis], c.min[axis], 1e-9) << "min axis " << axis;
      EXPECT_NEAR(max[axis], c.max[axis], 1e-9) << "max axis " << axis;
    }
  }
}

TEST(NumericArcBox, QuadrantOfAPoint) {
  const double centre[2] = {1, 1};
  // A point on an axis belongs to the quadrant that begins there going counterclockwise: about (1,
  // 1), the point (2, 1) is in 1, (1, 2) in 2, (0, 1) in 3 and (1, 0) in 4. Quadrant 0 stands for
  // a point that practically coincides with the centre. The axes have no such tolerance: 0.0000001
  // below the first one is already quadrant 4.
  const struct {
    double point[2];
    int32_t quadrant;
  } cases[] = {
      {{1.0005, 1}, 0}, {{2, 1}, 1}, {{1, 2}, 2}, {{0, 1.5}, 2}, {{0, 1}, 3},
      {{1, 0}, 4},      {{2, 0.5}, 4}, {{2, 0.9999999}, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetArcQuadrant(c.point, centre), c.quadrant) << c.point[0] << ", " << c.point[1];
  }
}

// Arcs of radius 10 about the origin swept by a tool of radius 2, each within
// one quadrant (no axis angle swept). Worked by hand: the box starts as the
// tool's extent along the start radius (radius 8 to 12 at the start angle)
// and the end point adds the tool radius on the side its travel faces.
TEST(NumericArcBox, ToolSweptBoxPerEndQuadrantAndDirection) {
  const double a = 10.0 * std::cos(Radians(20.0));  // 9.3969...
  const double b = 10.0 * std::sin(Radians(20.0));  // 3.4202...
  // The factors are 12 / 10 and 8 / 10, the tool's outer and inner radius over the arc's. In the
  // first row the start alone gives X 7.518 to 11.276 and Y 2.736 to 4.104. The end (3.420, 9.397)
  // then pulls X down to 1.420 and Y up to 11.397, and leaves the other two sides alone.
  const double outA = 1.2 * a, inB = 0.8 * b;
  const struct {
    const char* name;
    int32_t direction;
    double start[2], end[2];
    double min[2], max[2];
  } cases[] = {
      {"CCW end in 1", 3, {a, b}, {b, a}, {b - 2, inB}, {outA, a + 2}},
      {"CCW end in 2", 3, {-b, a}, {-a, b}, {-a - 2, b - 2}, {-inB, outA}},
      {"CCW end in 3", 3, {-a, -b}, {-b, -a}, {-outA, -a - 2}, {-b + 2, -inB}},
      {"CCW end in 4", 3, {b, -a}, {a, -b}, {inB, -outA}, {a + 2, -b + 2}},
      {"CW end in 1", 2, {b, a}, {a, b}, {inB, b - 2}, {a + 2, outA}},
      {"CW end in 2", 2, {-a, b}, {-b, a}, {-outA, inB}, {-b + 2, a + 2}},
      {"CW end in 3", 2, {-b, -a}, {-a, -b}, {-a - 2, -outA}, {-inB, -b + 2}},
      {"CW end in 4", 2, {a, -b}, {b, -a}, {b - 2, -a - 2}, {outA, -inB}},
  };
  const double centre[2] = {0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double min[2] = {NaN, NaN}, max[2] = {NaN, NaN};
    // Each row runs between 20 and 70 degrees off an axis, hence the sweep of 50.
    ComputeArcBoundingBoxXY(c.direction, c.start, c.end, centre, 10.0, Radians(50.0), 2.0, min, max);
    EXPECT_NEAR(min[0], c.min[0], 1e-9);
    EXPECT_NEAR(min[1], c.min[1], 1e-9);
    EXPECT_NEAR(max[0], c.max[0], 1e-9);
    EXPECT_NEAR(max[1], c.max[1], 1e-9);
  }
}

TEST(NumericArcBox, ToolSweptBoxAxisAnglesFullCircleAndDegenerateStart) {
  const double centre[2] = {1, 1};
  // About 7.071, the X and Y distance of a point at 45 degrees.
  const double h = 10.0 * std::sqrt(0.5);
  // 45 to 135 degrees CCW sweeps pi/2: the top is assigned centre + radius + offset.
  double start[2] = {1 + h, 1 + h}, end[2] = {1 - h, 1 + h};
  double min[2], max[2];
  ComputeArcBoundingBoxXY(3, start, end, centre, 10.0, PI / 2, 2.0, min, max);
  EXPECT_NEAR(max[1], 13.0, 1e-12);
  EXPECT_NEAR(min[0], 1 - h - 2, 1e-12);     // end widened to the travel side
  EXPECT_NEAR(max[0], 1 + 1.2 * h, 1e-12);   // tool extent along the start radius
  // The start radius alone would give 1 + 0.8 h = 6.657; the end's 6.071 lies lower and wins.
  EXPECT_NEAR(min[1], 1 + h - 2, 1e-12);     // end widened downward (CCW, quadrant 2)

  // Within the full circle tolerance the end points no longer count: the box is the centre plus
  // and minus 10 + 2 on both axes.
  ComputeArcBoundingBoxXY(2, start, start, centre, 10.0, 2 * PI - 0.005, 2.0, min, max);
  EXPECT_DOUBLE_EQ(min[0], -11.0);
  EXPECT_DOUBLE_EQ(min[1], -11.0);
  EXPECT_DOUBLE_EQ(max[0], 13.0);
  EXPECT_DOUBLE_EQ(max[1], 13.0);

  // A start this close to the centre has no direction, and the function then leaves the box as it
  // was. This differs from ComputeArcBoundingBox, which falls back to the end points, so a caller
  // must fill the box beforehand.
  double onCentre[2] = {1.0005, 1.0};
  double keptMin[2] = {-7, -7}, keptMax[2] = {7, 7};
  ComputeArcBoundingBoxXY(3, onCentre, end, centre, 10.0, PI, 2.0, keptMin, keptMax);
  EXPECT_EQ(keptMin[0], -7);
  EXPECT_EQ(keptMax[1], 7);
}

// ----------------------------------------------------------------- rounding

TEST(NumericRounding, RoundHalfAwayFromZeroTable) {
  // Halves go away from zero on both sides: -2.5 gives -3, where floor(x + 0.5) would give -2.
  // Converting a double outside the int32_t range is undefined in C++, so values such as 3e9 must
  // be limited before the conversion, and NaN, which fits no limit, becomes 0.
  const struct {
    double x;
    int32_t expected;
  } cases[] = {
      {2.5, 3},           {-2.5, -3},          {2.4999, 2},       {-2.4999, -2},
      {0.0, 0},           {-0.0, 0},           {0.5, 1},          {-0.5, -1},
      {2147483647.4, I32_MAX}, {-2147483648.4, I32_MIN}, {3e9, I32_MAX}, {-3e9, I32_MIN},
      {1e300, I32_MAX},   {-INFINITY, I32_MIN}, {NaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAwayFromZero(c.x), c.expected) << c.x;
}

TEST(NumericRounding, ToNcUnitsTable) {
  // The unit is a global that other code reads too, so it is put back at the end. The loop uses
  // only EXPECT, which does not return early, so that line is reached after a failure as well.
  const int32_t saved = g_ncUnit;
  // The length is multiplied by the unit and then rounded as above: 1.2345 at 1000 is 1234.5 and
  // gives 1235, and 0.00005 at 10000 is 0.5 and gives 1. The limit applies to the product:
  // 2147483.7 fits easily, but 2147483700 does not.
  const struct {
    int32_t unit;
    double length;
    int32_t expected;
  } cases[] = {
      {1000, 1.2345, 1235}, {1000, 2.5, 2500},      {1000, -2.5, -2500}, {1000, 2.4999, 2500},
      {1000, 0.0024999, 2}, {1000, 0.0025, 3},      {1000, -0.0025, -3}, {1000, 0.0, 0},
      {1000, -0.0004, 0},   {1000, 0.0004, 0},      {10000, 0.00005, 1}, {100, 1.006, 101},
      {1000, 2147483.7, I32_MAX}, {1000, -2147484.0, I32_MIN}, {1000, 1e12, I32_MAX},
      {1000, NaN, 0},
  };
  for (const auto& c : cases) {
    g_ncUnit = c.unit;
    EXPECT_EQ(ToNcUnits(c.length), c.expected) << c.length << " at unit " << c.unit;
  }
  g_ncUnit = saved;
}

// ------------------------------------------------------------------ vectors

TEST(NumericVector, ArithmeticAndAliasedCross) {
  double a[3] = {1, 2, 3}, b[3] = {4, -5, 6}, c[3];
  AddVector3(a, b, c);
  EXPECT_EQ(c[0], 5);
  EXPECT_EQ(c[1], -3);
  EXPECT_EQ(c[2], 9);
  SubtractVector3(a, b, c);
  EXPECT_EQ(c[0], -3);
  EXPECT_EQ(c[1], 7);
  EXPECT_EQ(c[2], -3);
  EXPECT_EQ(DotVector3(a, b), 12);
  EXPECT_DOUBLE_EQ(LengthVector3(a), std::sqrt(14.0));
  EXPECT_DOUBLE_EQ(DistanceVector3(a, b), std::sqrt(9.0 + 49.0 + 9.0));
  // Expected (27, 6, -13). Writing the first component before reading the inputs for the second
  // would compute 3 * 4 - 27 * 6. This overwrites a, so it has to come last.
  CrossVector3(a, b, a);  // into one of its own inputs
  EXPECT_EQ(a[0], 2 * 6 - 3 * -5);
  EXPECT_EQ(a[1], 3 * 4 - 1 * 6);
  EXPECT_EQ(a[2], 1 * -5 - 2 * 4);
}

// ------------------------------------------------------------------ solvers

void ExpectRoot(const double root[2], double real, double imaginary) {
  EXPECT_NEAR(root[0], real, 1e-12);
  EXPECT_NEAR(root[1], imaginary, 1e-12);
}

TEST(NumericSolver, QuadraticAndCubicCasesInOrder) {
  // Each root is a pair of real and imaginary part.
  double q[2][2];
  // The larger real root comes first, and of a complex pair the one with the positive imaginary
  // part.
  SolveQuadratic(1, -3, 2, q);
  ExpectRoot(q[0], 2, 0);
  ExpectRoot(q[1], 1, 0);
  SolveQuadratic(1, 0, 1, q);
  ExpectRoot(q[0], 0, 1);
  ExpectRoot(q[1], 0, -1);

  double c[3][2];
  SolveCubic(1, -6, 11, -6, c);  // three real roots
  ExpectRoot(c[0], 3, 0);
  ExpectRoot(c[1], 2, 0);
  ExpectRoot(c[2], 1, 0);
  // (x - 1)(x - 1)(x + 2): the single root comes first although it is the smallest, and the double
  // root fills two places.
  SolveCubic(1, 0, -3, 2, c);  // a double root
  ExpectRoot(c[0], -2, 0);
  ExpectRoot(c[1], 1, 0);
  ExpectRoot(c[2], 1, 0);
  SolveCubic(1, 0, 0, -1, c);  // one real root and a complex pair
  ExpectRoot(c[0], 1, 0);
  ExpectRoot(c[1], -0.5, std::sqrt(3.0) / 2);
  ExpectRoot(c[2], -0.5, -std::sqrt(3.0) / 2);
  // The root 0 is given first, and the other two follow in the order of the remaining quadratic.
  SolveCubic(2, -6, 4, 0, c);  // constant term 0: x (x - 1)(x - 2)
  ExpectRoot(c[0], 0, 0);
  ExpectRoot(c[1], 2, 0);
  ExpectRoot(c[2], 1, 0);
}

TEST(NumericSolver, QuarticCaseInOrder) {
  // The resolvent root comes out a hair off 2, so the roots carry imaginary
  // parts of about 4e-8: no root is exactly real and the first set is kept.
  double r[4][2];
  // The polynomial is (x^2 - 1)(x^2 - 4).
  SolveQuartic(1, 0, -5, 0, 4, r);
  const double expected[4] = {2, 1, -1, -2};
  for (int n = 0; n < 4; ++n) {
    EXPECT_NEAR(r[n][0], expected[n], 1e-12) << n;
    EXPECT_NEAR(r[n][1], 0.0, 1e-7) << n;
  }
}

TEST(NumericSolver, LeadingZeroLeavesNaNInTheMissingPairs) {
  double q[2][2];
  SolveQuadratic(0, 2, -4, q);
  ExpectRoot(q[0], 2, 0);
  EXPECT_TRUE(std::isnan(q[1][0]) && std::isnan(q[1][1]));
  // No x is left in this equation, yet the first pair is 0 and not NaN, so a 0 there does not by
  // itself prove a root.
  SolveQuadratic(0, 0, 5, q);
  ExpectRoot(q[0], 0, 0);
  EXPECT_TRUE(std::isnan(q[1][0]));

  double c[3][2];
  SolveCubic(0, 1, -3, 2, c);
  ExpectRoot(c[0], 2, 0);
  ExpectRoot(c[1], 1, 0);
  EXPECT_TRUE(std::isnan(c[2][0]) && std::isnan(c[2][1]));

  double r[4][2];
  // The leading zeros are passed down degree by degree until 4 x - 2 = 0 remains.
  SolveQuartic(0, 0, 0, 4, -2, r);  // down to a linear equation
  ExpectRoot(r[0], 0.5, 0);
  for (int n = 1; n < 4; ++n) EXPECT_TRUE(std::isnan(r[n][0]) && std::isnan(r[n][1])) << n;
}

TEST(NumericSolver, CubicNearTheEdgeOfThreeRealRootsGivesNoNaN) {
  // Two roots a hair apart: the discriminant is barely negative.
  const struct {
    double r1, r2, r3;
  } cases[] = {{1.0, 1.0 + 1e-7, -2.0}, {50.0, 50.0 + 1e-6, -100.0}, {0.3, 0.3 + 1e-5, 0.9}};
  for (const auto& k : cases) {
    // The coefficients of (x - r1)(x - r2)(x - r3), multiplied out.
    double b = -(k.r1 + k.r2 + k.r3);
    double c = k.r1 * k.r2 + k.r1 * k.r3 + k.r2 * k.r3;
    double d = -k.r1 * k.r2 * k.r3;
    double roots[3][2];
    SolveCubic(1, b, c, d, roots);
    double expected[3] = {k.r1, k.r2, k.r3};
    double found[3];
    for (int n = 0; n < 3; ++n) {
      // Checked before sorting, because NaN breaks the ordering that std::sort relies on.
      ASSERT_FALSE(std::isnan(roots[n][0]) || std::isnan(roots[n][1])) << n;
      found[n] = roots[n][0];
    }
    std::sort(expected, expected + 3);
    std::sort(found, found + 3);
    // The tolerance is wide because, near a double root, a tiny error in a coefficient moves the
    // roots by about its square root.
    for (int n = 0; n < 3; ++n) EXPECT_NEAR(found[n], expected[n], 1e-3 * (1 + std::fabs(expected[n])));
  }
}

TEST(NumericSolver, SeededQuarticsWithFourKnownRealRoots) {
  // The fixed seed repeats the same cases on each run with one standard library; the standard does
  // not fix how the distributions turn the generator's output into numbers, so another library may
  // draw others.
  std::mt19937 random(20101);
  std::uniform_real_distribution<double> rootDistribution(-20.0, 20.0);
  std::uniform_real_distribution<double> scaleDistribution(0.5, 4.0);
  int checked = 0;
  while (checked < 200) {
    double known[4];
    for (double& x : known) x = rootDistribution(random);
    std::sort(known, known + 4);
    // Roots closer than 0.5 are drawn again, since near-equal roots would not meet the 1e-6 below.
    // The rejected draw does not count towards the 200.
    if (known[1] - known[0] < 0.5 || known[2] - known[1] < 0.5 || known[3] - known[2] < 0.5) continue;
    // Every other case has a negative leading coefficient, which must not change the roots.
    double a = scaleDistribution(random) * (checked % 2 ? -1.0 : 1.0);
    // a (x - x0)(x - x1)(x - x2)(x - x3)
    double s1 = known[0] + known[1] + known[2] + known[3];
    double s2 = known[0] * known[1] + known[0] * known[2] + known[0] * known[3] + known[1] * known[2] +
                known[1] * known[3] + known[2] * known[3];
    double s3 = known[0] * known[1] * known[2] + known[0] * known[1] * known[3] +
                known[0] * known[2] * known[3] + known[1] * known[2] * known[3];
    double s4 = known[0] * known[1] * known[2] * known[3];
    double roots[4][2];
    // The signs alternate: the roots 1, 2, 3 and 4 with a = 1 give 1, -10, 35, -50, 24.
    SolveQuartic(a, -a * s1, a * s2, -a * s3, a * s4, roots);
    double found[4];
    for (int n = 0; n < 4; ++n) {
      EXPECT_NEAR(roots[n][1], 0.0, 1e-6) << "case " << checked;
      found[n] = roots[n][0];
    }
    // Only the set of roots is compared here, not the solver's order.
    std::sort(found, found + 4);
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(found[n], known[n], 1e-6) << "case " << checked;
    ++checked;
  }
}

}  // namespace
