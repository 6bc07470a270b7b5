// NURBS tests: a curve written straight into the buffers, and the textbook
// de Boor evaluation of a rational B-spline (in homogeneous coordinates) to
// check the system's Cox-de Boor evaluation against.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "nc/nurbs_curve.h"

using Point3 = std::array<double, 3>;

// Order k, control points, weights (empty: all 1) and knots into the buffers.
inline void SetCurve(int32_t order, const std::vector<Point3>& points, const std::vector<double>& weights,
                     const std::vector<double>& knots) {
  ASSERT_TRUE(AllocateNurbsBuffers());
  g_nurbsOrder = order;
  g_nurbsControlPointCount = static_cast<int32_t>(points.size());
  g_nurbsKnotCount = static_cast<int32_t>(knots.size());
  for (size_t i = 0; i < points.size(); ++i) {
    g_nurbsControlX[i] = points[i][0];
    g_nurbsControlY[i] = points[i][1];
    g_nurbsControlZ[i] = points[i][2];
    g_nurbsWeights[i] = weights.empty() ? 1.0 : weights[i];
  }
  for (size_t i = 0; i < knots.size(); ++i) g_nurbsKnots[i] = knots[i];
}

// de Boor's algorithm on span i at t: the affine combinations of the
// weighted points (w x, w y, w z, w), then the division by w.
inline Point3 DeBoor(int32_t order, const std::vector<Point3>& points, const std::vector<double>& weights,
                     const std::vector<double>& knots, int32_t span, double t) {
  const int32_t p = order - 1;
  std::vector<std::array<double, 4>> d(static_cast<size_t>(order));
  for (int32_t j = 0; j <= p; ++j) {
    const size_t c = static_cast<size_t>(j + span - p);
    const double w = weights.empty() ? 1.0 : weights[c];
    d[j] = {w * points[c][0], w * points[c][1], w * points[c][2], w};
  }
  for (int32_t r = 1; r <= p; ++r) {
    for (int32_t j = p; j >= r; --j) {
      const double left = knots[j + span - p], right = knots[j + 1 + span - r];
      const double alpha = (t - left) / (right - left);
      for (int32_t a = 0; a < 4; ++a) d[j][a] = (1.0 - alpha) * d[j - 1][a] + alpha * d[j][a];
    }
  }
  return {d[p][0] / d[p][3], d[p][1] / d[p][3], d[p][2] / d[p][3]};
}

// The curve's point at t on span i in the buffers' X, Y, Z order.
inline Point3 CurveAt(int32_t span, double t) {
  Point3 p{};
  EvaluateNurbsPointRaw(span, t, p.data());
  return p;
}

inline void ExpectNear(const Point3& got, const Point3& want, double tolerance = 1e-9) {
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[a], want[a], tolerance) << "axis " << a;
}
