// The curvature radii at a picked node and the radius through three picks.
#include <algorithm>
#include <cmath>

#include "config/work_box.h"
#include "view/picking.h"
#include "work/work_grid.h"

namespace {

constexpr double kFlatRadius = 10000.0;
constexpr double kCollinearRadius = 100000.0;

// The stencil centre along one axis: the node moved one node inwards at the
// grid's edges.
int32_t StencilCentre(int32_t index, int32_t count) { return std::clamp(index, 1, count - 2); }

// The signed radius of the circle through the surface points one pitch
// before (height b relative to the centre) and after (a) the centre.
double RadiusFromNeighbours(float a, float b) {
  if (a + b == 0.0f) return kFlatRadius;
  const double p = g_workPitch;
  const float q = static_cast<float>(((double{a} * a + double{b} * b) + 2.0 * p * p) * 0.5 / (a + b));
  const float w = static_cast<float>(((2.0 * b * q - double{b} * b) - p * p) * 0.5 / p);
  const float r = std::sqrt(w * w + q * q);
  const double rounded = std::trunc(double{r} * 10.0 + 0.5) / 10.0;
  return q < 0.0f ? -rounded : rounded;
}

float HeightAt(int32_t ix, int32_t iy) { return g_workHeights[int64_t{iy} * g_workNx + ix]; }

void Subtract(const double a[3], const double b[3], double out[3]) {
  for (int32_t k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void ComputeCurvatureRadii(int32_t ix, int32_t iy, double* radiusX, double* radiusY) {
  // A grid of 2 nodes along an axis has no three points along it: flat.
  const bool alongX = g_workNx >= 3, alongY = g_workNy >= 3;
  const int32_t i = alongX ? StencilCentre(ix, g_workNx) : ix;
  const int32_t j = alongY ? StencilCentre(iy, g_workNy) : iy;
  const float z0 = HeightAt(i, j);
  *radiusX = alongX ? RadiusFromNeighbours(HeightAt(i + 1, j) - z0, HeightAt(i - 1, j) - z0) : kFlatRadius;
  *radiusY = alongY ? RadiusFromNeighbours(HeightAt(i, j + 1) - z0, HeightAt(i, j - 1) - z0) : kFlatRadius;
}

double ComputeRadiusThroughThreePoints(const float a[3], const float b[3], const double c[3]) {
  const double pa[3] = {a[0], a[1], a[2]}, pb[3] = {b[0], b[1], b[2]};
  double d1[3], d2[3], n[3], u1[3], u2[3], m1[3], m2[3];
  Subtract(pb, pa, d1);
  Subtract(c, pb, d2);
  for (int32_t k = 0; k < 3; ++k) {
    m1[k] = (pa[k] + pb[k]) / 2.0;
    m2[k] = (pb[k] + c[k]) / 2.0;
  }
  Cross(d1, d2, n);
  Cross(d1, n, u1);
  Cross(d2, n, u2);
  // m2 + t u2 = m1 + k u1 in the first coordinate plane XY, YZ, ZX where
  // the two bisectors are not parallel.
  static const int32_t PLANES[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (const auto& plane : PLANES) {
    const int32_t p = plane[0], q = plane[1];
    const double det = u1[p] * u2[q] - u2[p] * u1[q];
    if (std::fabs(det) <= 0.001) continue;
    const double t = (u1[p] * (m1[q] - m2[q]) - u1[q] * (m1[p] - m2[p])) / det;
    double r2 = 0.0;
    for (int32_t k = 0; k < 3; ++k) {
      const double d = m2[k] + t * u2[k] - c[k];
      r2 += d * d;
    }
    return std::sqrt(r2);
  }
  return kCollinearRadius;
}
