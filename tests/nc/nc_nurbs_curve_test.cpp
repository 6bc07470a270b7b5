// The NURBS curve: basis, rational points, span and curve lengths, against
// closed forms and the textbook de Boor evaluation.
#include <cmath>
#include <numbers>

#include "config/axis_mapping.h"
#include "tests/nc/nc_fixture.h"
#include "tests/nc/nurbs_fixture.h"

namespace {

using NcNurbsCurve = NcFixture;

const std::vector<Point3> CORNER = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
const std::vector<double> CORNER_KNOTS = {0, 0, 1, 2, 2};

// Order 2 is the control polygon, whatever the (equal) weights.
TEST_F(NcNurbsCurve, OrderTwoIsThePolylineAndEqualWeightsChangeNothing) {
  for (const std::vector<double>& weights : {std::vector<double>{}, std::vector<double>{2, 2, 2}}) {
    ASSERT_NO_FATAL_FAILURE(SetCurve(2, CORNER, weights, CORNER_KNOTS));
    EXPECT_DOUBLE_EQ(MeasureNurbsLength(), 20.0);
    ExpectNear(CurveAt(1, 0.0), {0, 0, 0});
    ExpectNear(CurveAt(1, 0.25), {2.5, 0, 0});
    ExpectNear(CurveAt(2, 1.5), {10, 5, 0});
    ExpectNear(CurveAt(2, 2.0), {10, 10, 0});
  }
}

TEST_F(NcNurbsCurve, BasisSumsToOneAndIsZeroWhereKnotsRepeat) {
  const double knots[] = {0, 0, 0, 1, 2, 2, 3, 3, 3};
  for (double t : {0.0, 0.3, 0.99}) {
    double basis[3];
    ComputeBSplineBasis(3, 6, knots, 2, t, basis);
    EXPECT_NEAR(basis[0] + basis[1] + basis[2], 1.0, 1e-12);
  }
  double basis[3];
  ComputeBSplineBasis(3, 6, knots, 2, 0.0, basis);  // the curve starts at its first point
  EXPECT_DOUBLE_EQ(basis[0], 1.0);
  EXPECT_DOUBLE_EQ(basis[1], 0.0);
  EXPECT_DOUBLE_EQ(basis[2], 0.0);
}

TEST_F(NcNurbsCurve, SingleSpanCubicIsItsBernsteinForm) {
  const std::vector<Point3> p = {{0, 0, 0}, {3, 9, 1}, {7, -4, 2}, {10, 2, -5}};
  ASSERT_NO_FATAL_FAILURE(SetCurve(4, p, {}, {0, 0, 0, 0, 1, 1, 1, 1}));
  for (double t = 0.0; t <= 1.0; t += 0.125) {
    const double b[4] = {std::pow(1 - t, 3), 3 * t * std::pow(1 - t, 2), 3 * t * t * (1 - t), t * t * t};
    Point3 want{};
    for (int a = 0; a < 3; ++a) want[a] = b[0] * p[0][a] + b[1] * p[1][a] + b[2] * p[2][a] + b[3] * p[3][a];
    SCOPED_TRACE(t);
    ExpectNear(CurveAt(3, t), want);
  }
}

TEST_F(NcNurbsCurve, RationalQuadraticQuarterStaysOnTheUnitCircle) {
  const double w = std::numbers::sqrt2 / 2.0;
  ASSERT_NO_FATAL_FAILURE(SetCurve(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1}, {0, 0, 0, 1, 1, 1}));
  for (double t = 0.0; t <= 1.0; t += 0.1) {
    const Point3 p = CurveAt(2, t);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-12) << "t " << t;
  }
  // Ten chords at equal parameter steps, the points by de Boor.
  double chords = 0.0;
  for (int m = 1; m <= 10; ++m) {
    const Point3 a = DeBoor(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1}, {0, 0, 0, 1, 1, 1}, 2, (m - 1) / 10.0);
    const Point3 b = DeBoor(3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1}, {0, 0, 0, 1, 1, 1}, 2, m / 10.0);
    chords += std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  }
  EXPECT_NEAR(MeasureNurbsLength(), chords, 1e-12);
  EXPECT_LT(MeasureNurbsLength(), std::numbers::pi / 2.0);
}

// A rational cubic on a non-uniform knot vector with a double inner knot,
// at samples of every span, against de Boor.
TEST_F(NcNurbsCurve, RationalCubicAgreesWithDeBoor) {
  const std::vector<Point3> p = {{0, 0, 0}, {2, 5, 1}, {6, 6, -2}, {9, 1, 0}, {12, -3, 4}, {15, 2, 2}, {18, 0, 0}};
  const std::vector<double> w = {1.0, 0.5, 2.0, 1.5, 0.7, 3.0, 1.0};
  const std::vector<double> u = {0, 0, 0, 0, 1, 2.5, 2.5, 4, 4, 4, 4};
  ASSERT_NO_FATAL_FAILURE(SetCurve(4, p, w, u));
  for (int32_t span = 3; span < 7; ++span) {
    if (!(u[span + 1] > u[span])) continue;
    for (int m = 0; m <= 8; ++m) {
      const double t = u[span] + m * (u[span + 1] - u[span]) / 8.0;
      SCOPED_TRACE(testing::Message() << "span " << span << " t " << t);
      ExpectNear(CurveAt(span, t), DeBoor(4, p, w, u, span, t), 1e-9);
    }
  }
}

// Between repeated inner knots a span is empty; evaluated there the rational
// point would be 0 / 0. The length skips it: the two outer chords alone.
TEST_F(NcNurbsCurve, EmptySpansAreSkippedInTheLength) {
  ASSERT_NO_FATAL_FAILURE(SetCurve(2, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 15, 0}}, {}, {0, 0, 1, 1, 2, 2}));
  EXPECT_TRUE(std::isnan(MeasureNurbsSpan(2)));
  EXPECT_DOUBLE_EQ(MeasureNurbsLength(), 20.0);
}

// The evaluation for the run writes X, Y, Z to the mapped plane and tool
// axes; the span length and the raw point keep the buffers' order.
TEST_F(NcNurbsCurve, MappedEvaluationAndRawLength) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("Y-CODE = Z\nZ-CODE = Y\n"));
  ASSERT_EQ(g_planeAxisIndex1, 2);
  ASSERT_EQ(g_planeAxisIndex2, 0);
  ASSERT_EQ(g_toolAxisIndex, 1);
  ASSERT_NO_FATAL_FAILURE(SetCurve(2, {{0, 0, 0}, {10, 0, 3}, {10, 10, 3}}, {}, CORNER_KNOTS));
  double point[3] = {};
  EvaluateNurbsPoint(2, 3, g_nurbsKnots, 1, 1.0, point);
  EXPECT_EQ(point[2], 10.0);
  EXPECT_EQ(point[0], 0.0);
  EXPECT_EQ(point[1], 3.0);
  ExpectNear(CurveAt(1, 1.0), {10, 0, 3});
  EXPECT_DOUBLE_EQ(MeasureNurbsSpan(1), std::hypot(10.0, 3.0));
}

// A curve that does not describe itself within the buffers has no spans.
TEST_F(NcNurbsCurve, NoSpansWithoutAUsableCurve) {
  ASSERT_NO_FATAL_FAILURE(SetCurve(2, CORNER, {}, CORNER_KNOTS));
  int32_t first = -1, end = -1;
  ASSERT_TRUE(NurbsSpanRange(first, end));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(end, 3);
  const struct {
    int32_t order, count, knots;
  } cases[] = {{0, 3, 3}, {17, 3, 20}, {2, 3, 6}, {2, 1001, 1003}, {16, 1000, 1016}, {2, -1, 1}};
  for (const auto& c : cases) {
    g_nurbsOrder = c.order;
    g_nurbsControlPointCount = c.count;
    g_nurbsKnotCount = c.knots;
    EXPECT_FALSE(NurbsSpanRange(first, end)) << c.order << " " << c.count << " " << c.knots;
    EXPECT_EQ(end - first, 0);
    EXPECT_EQ(MeasureNurbsLength(), 0.0);
  }
  FreeNurbsBuffers();
  EXPECT_EQ(g_nurbsControlX, nullptr);
  EXPECT_EQ(MeasureNurbsLength(), 0.0);
}

}  // namespace
