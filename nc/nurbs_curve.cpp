/*
 * Holds one NURBS curve in shared buffers and evaluates and measures it. The buffers must be
 * allocated and then filled with points, weights, knots, order and counts before use.
 * NurbsSpanRange checks that state and gives the spans to walk; the evaluators do not check it
 * again, so callers take their spans from it. Length is built up from spans, each span from
 * chords, and each chord end from the weighted basis functions.
 */
#include "nc/nurbs_curve.h"

#include <cmath>
#include <initializer_list>
#include <new>

#include "config/axis_mapping.h"

double* g_nurbsControlX = nullptr;
double* g_nurbsControlY = nullptr;
double* g_nurbsControlZ = nullptr;
double* g_nurbsWeights = nullptr;
double* g_nurbsKnots = nullptr;
int32_t g_nurbsBuffersAllocated = 0;

int32_t g_nurbsOrder = 4;
int32_t g_nurbsControlPointCount = 0;
int32_t g_nurbsKnotCount = 0;
char g_nurbsKnotLetter = 'K';

namespace {

constexpr int32_t SPAN_CHORDS = 10;

void ReleaseBuffers() {
  for (double** buffer : {&g_nurbsControlX, &g_nurbsControlY, &g_nurbsControlZ, &g_nurbsWeights, &g_nurbsKnots}) {
    delete[] *buffer;
    *buffer = nullptr;
  }
  g_nurbsBuffersAllocated = 0;
}

// numerator / difference, or 0 when the knot difference is 0.
double Ratio(double numerator, double difference) { return difference != 0.0 ? numerator / difference : 0.0; }

}  // namespace

// Repeated calls keep the present buffers and their contents. It is all or nothing: if one
// allocation fails, the others are released and the flag returns to 0.
bool AllocateNurbsBuffers() {
  if (g_nurbsBuffersAllocated != 0) return true;
  g_nurbsControlX = new (std::nothrow) double[NURBS_CONTROL_POINTS]();
  g_nurbsControlY = new (std::nothrow) double[NURBS_CONTROL_POINTS]();
  g_nurbsControlZ = new (std::nothrow) double[NURBS_CONTROL_POINTS]();
  g_nurbsWeights = new (std::nothrow) double[NURBS_CONTROL_POINTS]();
  g_nurbsKnots = new (std::nothrow) double[NURBS_KNOT_CAPACITY]();
  g_nurbsBuffersAllocated = 1;
  if (g_nurbsControlX == nullptr || g_nurbsControlY == nullptr || g_nurbsControlZ == nullptr ||
      g_nurbsWeights == nullptr || g_nurbsKnots == nullptr) {
    ReleaseBuffers();
    return false;
  }
  return true;
}

void FreeNurbsBuffers() {
  ReleaseBuffers();
  g_nurbsOrder = 4;
  g_nurbsControlPointCount = g_nurbsKnotCount = 0;
}

// The half-open range first..end holds the spans on which a full set of k basis functions exists.
// With order 4 and 6 points there must be 10 knots, and the spans are 3, 4 and 5. Fewer points
// than the order give false and an empty range.
bool NurbsSpanRange(int32_t& first, int32_t& end) {
  first = end = 0;
  const int32_t k = g_nurbsOrder, n = g_nurbsControlPointCount;
  const bool usable = g_nurbsBuffersAllocated != 0 && k >= 1 && k <= NURBS_MAX_ORDER && n >= 0 &&
                      n <= NURBS_CONTROL_POINTS && g_nurbsKnotCount == n + k &&
                      g_nurbsKnotCount <= NURBS_KNOT_CAPACITY;
  if (!usable || n < k) return false;
  first = k - 1;
  end = n;
  return true;
}

// Builds the basis level by level from the span, so knots from span - order + 1 to span + order
// must exist. The extra column stays 0 and serves as the right neighbour of the last function.
void ComputeBSplineBasis(int32_t order, int32_t, const double* knots, int32_t span, double t, double* basis) {
  // table[d][c]: N(span - order + 1 + c, d); level 0 is 1 on the span alone.
  double table[NURBS_MAX_ORDER][NURBS_MAX_ORDER + 1] = {};
  const int32_t base = span - order + 1;
  table[0][order - 1] = 1.0;
  const double* u = knots;
  for (int32_t d = 1; d < order; ++d) {
    for (int32_t c = 0; c < order; ++c) {
      const int32_t j = base + c;
      const double left = Ratio(t - u[j], u[j + d] - u[j]) * table[d - 1][c];
      const double right = Ratio(u[j + d + 1] - t, u[j + d + 1] - u[j + 1]) * table[d - 1][c + 1];
      table[d][c] = left + right;
    }
  }
  for (int32_t c = 0; c < order; ++c) basis[c] = table[order - 1][c];
}

// Dividing by w needs a non-zero weight sum; ReadNurbsBlocks clears a curve with a weight not
// above 0.
void EvaluateNurbsPointRaw(int32_t span, double t, double point[3]) {
  const int32_t k = g_nurbsOrder;
  double basis[NURBS_MAX_ORDER];
  ComputeBSplineBasis(k, g_nurbsControlPointCount, g_nurbsKnots, span, t, basis);
  double w = 0.0, x = 0.0, y = 0.0, z = 0.0;
  for (int32_t c = 0; c < k; ++c) {
    const int32_t j = span - k + 1 + c;
    const double nw = basis[c] * g_nurbsWeights[j];
    w += nw;
    x += nw * g_nurbsControlX[j];
    y += nw * g_nurbsControlY[j];
    z += nw * g_nurbsControlZ[j];
  }
  point[0] = x / w;
  point[1] = y / w;
  point[2] = z / w;
}

void EvaluateNurbsPoint(int32_t, int32_t, const double*, int32_t span, double t, double* point) {
  double p[3];
  EvaluateNurbsPointRaw(span, t, p);
  point[g_planeAxisIndex1] = p[0];
  point[g_planeAxisIndex2] = p[1];
  point[g_toolAxisIndex] = p[2];
}

double MeasureNurbsSpan(int32_t span) {
  const double u0 = g_nurbsKnots[span], u1 = g_nurbsKnots[span + 1];
  double previous[3];
  EvaluateNurbsPointRaw(span, u0, previous);
  double length = 0.0;
  for (int32_t m = 1; m <= SPAN_CHORDS; ++m) {
    // The last chord ends exactly on u1, free of rounding; from 0 to 2 the steps are 0.2, 0.4 up
    // to 2.
    const double t = m == SPAN_CHORDS ? u1 : u0 + m * (u1 - u0) / SPAN_CHORDS;
    double next[3];
    EvaluateNurbsPointRaw(span, t, next);
    length += std::hypot(next[0] - previous[0], next[1] - previous[1], next[2] - previous[2]);
    for (int32_t a = 0; a < 3; ++a) previous[a] = next[a];
  }
  return length;
}

double MeasureNurbsLength() {
  int32_t first = 0, end = 0;
  if (!NurbsSpanRange(first, end)) return 0.0;
  double length = 0.0;
  for (int32_t i = first; i < end; ++i) {
    // Repeated knots make spans of zero width, which add no length.
    if (g_nurbsKnots[i + 1] > g_nurbsKnots[i]) length += MeasureNurbsSpan(i);
  }
  return length;
}
