// Crossings of two path elements in the XY plane: lines, arcs, the arc
// parameter rule, and the exchange of the outputs for an arc against a line.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "nc/path_intersection.h"

namespace {

// A line is motion 1 and leaves centre and radius at zero. The heights default to 0, so most cases
// stay in the plane.
PathElement Line(double x0, double y0, double x1, double y1, double z0 = 0.0, double z1 = 0.0) {
  return PathElement{1, {x0, y0, z0}, {x1, y1, z1}, {}, 0.0};
}

// An arc about (cx, cy) of radius r from the angle a0 to a1 (degrees); equal
// angles make a full circle.
PathElement Arc(int32_t motion, double cx, double cy, double r, double a0, double a1) {
  const double k = M_PI / 180.0;
  return PathElement{motion,
                     {cx + r * std::cos(a0 * k), cy + r * std::sin(a0 * k), 0.0},
                     {cx + r * std::cos(a1 * k), cy + r * std::sin(a1 * k), 0.0},
                     {cx, cy, 0.0},
                     r};
}

// The parameters t1 and t2 run from 0 at an element's start to 1 at its end, over the length of a
// line or the sweep of an arc. Count and status are separate results: a crossing beyond an
// element's end can be counted with status -1, and a count of 0 can come with status 0.
struct IntersectCase {
  const char* name;
  PathElement e1;
  PathElement e2;
  int32_t count;
  int32_t status;
  double t1;       // of the first crossing, when count > 0
  double t2;
  double x, y;     // its plane point
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of IntersectCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const IntersectCase& c, std::ostream* os) { *os << c.name; }

class NcIntersectTable : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(NcIntersectTable, CountStatusParametersAndPoint) {
  const IntersectCase& c = GetParam();
  // The last two arguments pick axes 0 and 1, X and Y, as the plane.
  const PathIntersection r = IntersectPathElements(c.e1, c.e2, 0, 1);
  EXPECT_EQ(r.count, c.count);
  EXPECT_EQ(r.status, c.status);
  // Without a crossing the first array entries mean nothing. Testing r.count as well keeps a wrong
  // count from causing further misleading failures.
  if (c.count == 0 || r.count == 0) return;
  EXPECT_NEAR(r.t1[0], c.t1, 1e-9);
  EXPECT_NEAR(r.t2[0], c.t2, 1e-9);
  EXPECT_NEAR(r.points1[0][0], c.x, 1e-9);
  EXPECT_NEAR(r.points1[0][1], c.y, 1e-9);
  EXPECT_NEAR(r.points2[0][0], c.x, 1e-9);
  EXPECT_NEAR(r.points2[0][1], c.y, 1e-9);
}

// In the touching circles, (5, 0) is the start of the first circle and is reported as 1.0, not 0;
// on the second, which starts at (15, 0), it lies half way round. In ArcsCrossOnBoth the centres
// are 6 apart with radius 5, so the circles meet at x = 3, y = 4 or -4. Only y = 4 is on both
// upper halves, at the angle acos(3/5) from each start, out of a sweep of pi.
INSTANTIATE_TEST_SUITE_P(
    Cases, NcIntersectTable,
    ::testing::Values(
        IntersectCase{"LinesCross", Line(0, 0, 10, 0), Line(5, -5, 5, 5), 1, 0, 0.5, 0.5, 5, 0},
        IntersectCase{"LinesCrossBeyondTheFirst", Line(0, 0, 10, 0), Line(20, -5, 20, 5), 1, -1, 2.0, 0.5, 20, 0},
        IntersectCase{"ParallelLines", Line(0, 0, 10, 0), Line(0, 5, 10, 5), 0, -2, 0, 0, 0, 0},
        // The full circle sweeps 2 pi; (-5, 0) is found first, half way round.
        IntersectCase{"LineThroughFullCircle", Line(-10, 0, 10, 0), Arc(3, 0, 0, 5, 0, 0), 2, 0, 0.25, 0.5, -5, 0},
        IntersectCase{"LineTangentToArc", Line(-10, 5, 10, 5), Arc(3, 0, 0, 5, 0, 0), 1, 0, 0.5, 0.25, 0, 5},
        IntersectCase{"CirclesTouchingOutside", Arc(3, 0, 0, 5, 0, 0), Arc(3, 10, 0, 5, 0, 0), 1, 0, 1.0, 0.5, 5,
                      0},
        IntersectCase{"ConcentricArcs", Arc(3, 0, 0, 5, 0, 90), Arc(2, 0, 0, 3, 90, 0), 0, -2, 0, 0, 0, 0},
        // A crossing at the arc's start has the parameter 2 pi / sweep.
        IntersectCase{"CrossingAtArcStartIsRejected", Line(5, -5, 5, 5), Arc(3, 0, 0, 5, 0, 180), 0, -1, 0, 0, 0,
                      0},
        IntersectCase{"CircleInsideCircle", Arc(3, 0, 0, 5, 0, 0), Arc(3, 1, 0, 1, 0, 0), 0, 0, 0, 0, 0, 0},
        IntersectCase{"ArcsCrossOnBoth", Arc(3, 0, 0, 5, 0, 180), Arc(2, 6, 0, 5, 180, 0), 1, 0,
                      std::acos(0.6) / M_PI, std::acos(0.6) / M_PI, 3, 4}),
    [](const ::testing::TestParamInfo<IntersectCase>& info) { return std::string(info.param.name); });

TEST(NcIntersect, ArcAgainstLineGivesTheSameCrossingsWithOutputsExchanged) {
  const PathElement line = Line(-10, 0, 10, 0);
  const PathElement arc = Arc(3, 0, 0, 5, 0, 0);
  const PathIntersection lineFirst = IntersectPathElements(line, arc, 0, 1);
  const PathIntersection arcFirst = IntersectPathElements(arc, line, 0, 1);
  ASSERT_EQ(lineFirst.count, 2);
  ASSERT_EQ(arcFirst.count, 2);
  EXPECT_EQ(arcFirst.status, lineFirst.status);
  // Both calls must also list the crossings in the same order, since entry k is compared with
  // entry k.
  for (int k = 0; k < 2; ++k) {
    EXPECT_DOUBLE_EQ(arcFirst.t1[k], lineFirst.t2[k]);
    EXPECT_DOUBLE_EQ(arcFirst.t2[k], lineFirst.t1[k]);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_DOUBLE_EQ(arcFirst.points1[k][axis], lineFirst.points2[k][axis]);
      EXPECT_DOUBLE_EQ(arcFirst.points2[k][axis], lineFirst.points1[k][axis]);
    }
  }
}

TEST(NcIntersect, NormalCoordinateFollowsEachElement) {
  // The crossing is half way along both lines, so the heights are 5 of 10 and 10 of 20. The two
  // points agree in the plane but not in Z.
  const PathIntersection lines = IntersectPathElements(Line(0, 0, 10, 0, 0, 10), Line(5, -5, 5, 5, 0, 20), 0, 1);
  ASSERT_EQ(lines.count, 1);
  EXPECT_DOUBLE_EQ(lines.points1[0][2], 5.0);
  EXPECT_DOUBLE_EQ(lines.points2[0][2], 10.0);

  PathElement helix = Arc(3, 0, 0, 5, 0, 180);
  // Lowering only the end turns the half circle into a helix that falls 4 over its sweep; the
  // crossing at the top, half way, is therefore at -2.
  helix.end[2] = -4.0;
  // The line would also meet the full circle at (0, -5), but that point is off the upper half,
  // which leaves one crossing.
  const PathIntersection onHelix = IntersectPathElements(Line(0, -10, 0, 10, 2, 2), helix, 0, 1);
  ASSERT_EQ(onHelix.count, 1);
  EXPECT_NEAR(onHelix.points1[0][1], 5.0, 1e-9);
  EXPECT_DOUBLE_EQ(onHelix.points1[0][2], 2.0);
  EXPECT_NEAR(onHelix.points2[0][2], -2.0, 1e-9);
}

TEST(NcIntersect, ZeroLengthLineOrZeroRadius) {
  EXPECT_EQ(IntersectPathElements(Line(1, 1, 1, 1), Arc(3, 0, 0, 5, 0, 0), 0, 1).status, INTERSECT_NONE);
  // The line runs through the centre of the zero-radius circle, yet no crossing is counted while
  // the status still says found. A caller has to look at the count too.
  const PathIntersection r = IntersectPathElements(Line(-10, 0, 10, 0), Arc(3, 0, 0, 0, 0, 0), 0, 1);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.status, INTERSECT_FOUND);
}

}  // namespace
