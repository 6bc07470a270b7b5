// The NURBS curve of the last G06.2 or G132 block group: its buffers
// (control points per machine axis, weights, knots), its order and counts,
// and its evaluation: the B-spline basis (Cox-de Boor), a rational point at a
// parameter, the length of one knot span (ten chords) and of the whole curve.
// Knot span i (order - 1 <= i < control-point count) is [knot i, knot i + 1];
// an empty span (knot i + 1 not above knot i) is skipped everywhere.
#pragma once

#include <cstdint>

inline constexpr int32_t NURBS_CONTROL_POINTS = 1000;
inline constexpr int32_t NURBS_KNOT_CAPACITY = 1010;
inline constexpr int32_t NURBS_MAX_ORDER = 16;

// Heap buffers of NURBS_CONTROL_POINTS (points, weights) and
// NURBS_KNOT_CAPACITY (knots) entries while g_nurbsBuffersAllocated is 1,
// null otherwise.
extern double* g_nurbsControlX;
extern double* g_nurbsControlY;
extern double* g_nurbsControlZ;
extern double* g_nurbsWeights;
extern double* g_nurbsKnots;
extern int32_t g_nurbsBuffersAllocated;

extern int32_t g_nurbsOrder;              // k: degree k - 1, default 4
extern int32_t g_nurbsControlPointCount;  // n
extern int32_t g_nurbsKnotCount;          // n + k
extern char g_nurbsKnotLetter;            // 'K' for G06.2, 'Q' for G132

// Allocates the five buffers unless they exist; false when memory is short.
bool AllocateNurbsBuffers();
// Frees the buffers and clears the curve (no points, no knots, order 4).
void FreeNurbsBuffers();

// The curve's spans first .. end - 1; false (and no span) when the buffers
// are gone or the order and counts do not describe a curve within them.
bool NurbsSpanRange(int32_t& first, int32_t& end);

// The k non-zero basis functions N(i - k + 1) .. N(i) of order k at t on
// span i into basis[0 .. k - 1]; k lies in 1..NURBS_MAX_ORDER.
void ComputeBSplineBasis(int32_t order, int32_t count, const double* knots, int32_t span, double t,
                         double* basis);
// The curve point at t on span i: its X component into point[g_planeAxisIndex1],
// Y into point[g_planeAxisIndex2], Z into point[g_toolAxisIndex].
void EvaluateNurbsPoint(int32_t order, int32_t count, const double* knots, int32_t span, double t,
                        double* point);
// The rational point at t on span i in the buffers' own X, Y, Z order.
void EvaluateNurbsPointRaw(int32_t span, double t, double point[3]);
// The length of span i: ten three-dimensional chords.
double MeasureNurbsSpan(int32_t span);
// The sum of the non-empty spans' lengths; 0 without a curve.
double MeasureNurbsLength();
