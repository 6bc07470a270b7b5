/*
 * Bounds circular moves by starting from a box at the given points and pushing it out to the
 * circle's extreme in each axis direction the arc passes. SweptAngles turns the start direction
 * and the sweep into an angular interval, and IsSwept tests the axis angles against it. The
 * interval can reach below zero, so the callers also test angles such as -pi, which is the same
 * direction as pi. The XY box additionally uses the end point's quadrant to decide where the tool
 * circle sticks out.
 */
#include "config/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double HALF_PI = 1.5707963267948966;
constexpr double PI = 3.141592653589793;
constexpr double THREE_HALF_PI = 4.71238898038469;
constexpr double FULL_CIRCLE_TOLERANCE = 0.01;
constexpr double ANGLE_TOLERANCE = 0.01;
constexpr double COINCIDENCE_TOLERANCE = 0.001;

bool IsFullCircle(double sweep) { return std::fabs(TWO_PI - sweep) < FULL_CIRCLE_TOLERANCE; }

// The angular interval an arc sweeps, starting at the angle of the unit
// vector (ux, uy) from the centre.
struct SweptInterval {
  double lo;
  double hi;
};

SweptInterval SweptAngles(double ux, double uy, int32_t direction, double sweep) {
  // Rounding can push ux slightly past 1, where acos gives NaN, hence the clamp. acos covers only
  // 0 to pi, so a negative uy mirrors the angle into the lower half.
  double a = std::acos(std::clamp(ux, -1.0, 1.0));
  if (uy < 0.0) a = TWO_PI - a;
  // Clockwise runs toward smaller angles, so the start is the upper bound: from pi/2 with a sweep
  // of pi the interval is -pi/2 to pi/2.
  if (direction == 2) return {a - sweep, a};
  SweptInterval interval{a, a + sweep};
  // Moves the interval one turn down, so that an arc crossing the positive first axis contains
  // angle 0: 3 pi/2 to 5 pi/2 becomes -pi/2 to pi/2.
  if (interval.hi >= TWO_PI) {
    interval.lo -= TWO_PI;
    interval.hi -= TWO_PI;
  }
  return interval;
}

// The tolerance widens both ends, so rounding cannot lose an extreme; the box may come out
// slightly too large instead.
bool IsSwept(const SweptInterval& interval, double angle) {
  return interval.hi >= angle - ANGLE_TOLERANCE && interval.lo <= angle + ANGLE_TOLERANCE;
}

}  // namespace

void ComputeArcBoundingBox(int32_t i, int32_t j, int32_t k, int32_t direction, const double start[3],
                           const double end[3], const double centre[3], double radius, double sweep,
                           double min[3], double max[3]) {
  // Along the normal axis the two ends bound the move. This comes before the full-circle return,
  // so a full helical turn keeps its travel along k.
  min[k] = std::min(start[k], end[k]);
  max[k] = std::max(start[k], end[k]);
  if (IsFullCircle(sweep)) {
    min[i] = centre[i] - radius;
    max[i] = centre[i] + radius;
    min[j] = centre[j] - radius;
    max[j] = centre[j] + radius;
    return;
  }
  min[i] = std::min(start[i], end[i]);
  max[i] = std::max(start[i], end[i]);
  min[j] = std::min(start[j], end[j]);
  max[j] = std::max(start[j], end[j]);
  double di = start[i] - centre[i];
  double dj = start[j] - centre[j];
  double length = std::sqrt(di * di + dj * dj);
  // A start on the centre has no direction to divide out, so the box of the two end points is the
  // result.
  if (length < COINCIDENCE_TOLERANCE) return;

  SweptInterval interval = SweptAngles(di / length, dj / length, direction, sweep);
  // max and min extend the box instead of replacing it, so an end point lying outside the given
  // radius stays covered.
  if (IsSwept(interval, 0.0)) max[i] = std::max(max[i], centre[i] + radius);
  if (IsSwept(interval, HALF_PI) || IsSwept(interval, -THREE_HALF_PI))
    max[j] = std::max(max[j], centre[j] + radius);
  if (IsSwept(interval, PI) || IsSwept(interval, -PI)) min[i] = std::min(min[i], centre[i] - radius);
  if (IsSwept(interval, THREE_HALF_PI) || IsSwept(interval, -HALF_PI))
    min[j] = std::min(min[j], centre[j] - radius);
}

int32_t GetArcQuadrant(const double point[2], const double centre[2]) {
  double dx = point[0] - centre[0];
  double dy = point[1] - centre[1];
  if (std::sqrt(dx * dx + dy * dy) < COINCIDENCE_TOLERANCE) return 0;
  double angle = std::atan2(dy, dx);
  // atan2 gives -pi to pi, so the lower half is moved up: (1, -1) about the origin goes from -pi/4
  // to 7 pi/4, quadrant 4. A point on a boundary belongs to the next quadrant, as (0, 1) gives 2.
  if (angle < 0.0) angle += TWO_PI;
  if (angle < HALF_PI) return 1;
  if (angle < PI) return 2;
  if (angle < THREE_HALF_PI) return 3;
  return 4;
}

void ComputeArcBoundingBoxXY(int32_t direction, const double start[2], const double end[2],
                             const double centre[2], double radius, double sweep, double offset,
                             double min[2], double max[2]) {
  double reach = radius + offset;
  if (IsFullCircle(sweep)) {
    min[0] = centre[0] - reach;
    max[0] = centre[0] + reach;
    min[1] = centre[1] - reach;
    max[1] = centre[1] + reach;
    return;
  }
  double dx = start[0] - centre[0];
  double dy = start[1] - centre[1];
  double length = std::sqrt(dx * dx + dy * dy);
  // min and max keep the caller's values here, so they must be set before the call.
  if (length < COINCIDENCE_TOLERANCE) return;
  double ux = dx / length;
  double uy = dy / length;
  for (int axis = 0; axis < 2; ++axis) {
    double u = axis == 0 ? ux : uy;
    // u can be negative, which makes inner the larger value, so both are sorted below. Start (10,
    // 0) about the origin with offset 2 gives X 8 to 12 and Y 0 to 0.
    double inner = start[axis] - offset * u;
    double outer = start[axis] + offset * u;
    min[axis] = std::min(inner, outer);
    max[axis] = std::max(inner, outer);
  }

  // The end point widens the box by the tool radius on the side facing its
  // travel: sign +1 grows the maximum, -1 the minimum, per quadrant and axis.
  static const int kEndSide[2][5][2] = {
      // counter-clockwise: quadrant 0..4, (X, Y)
      {{0, 0}, {-1, +1}, {-1, -1}, {+1, -1}, {+1, +1}},
      // clockwise
      {{0, 0}, {+1, -1}, {+1, +1}, {-1, +1}, {-1, -1}},
  };
  int32_t quadrant = GetArcQuadrant(end, centre);
  // A counter-clockwise end in quadrant 1 travels toward -X and +Y, so its entry {-1, +1} lowers
  // the X minimum and raises the Y maximum. Quadrant 0 adds nothing.
  const int* side = kEndSide[direction == 2 ? 1 : 0][quadrant];
  for (int axis = 0; axis < 2; ++axis) {
    if (side[axis] > 0) max[axis] = std::max(max[axis], end[axis] + offset);
    if (side[axis] < 0) min[axis] = std::min(min[axis], end[axis] - offset);
  }

  SweptInterval interval = SweptAngles(ux, uy, direction, sweep);
  // The test at 2 pi catches a clockwise arc starting just below the positive X axis: from 6.28
  // with sweep 1 the interval is 5.28 to 6.28 and misses 0.
  if (IsSwept(interval, 0.0) || IsSwept(interval, TWO_PI)) max[0] = centre[0] + reach;
  if (IsSwept(interval, HALF_PI) || IsSwept(interval, -THREE_HALF_PI)) max[1] = centre[1] + reach;
  if (IsSwept(interval, PI) || IsSwept(interval, -PI)) min[0] = centre[0] - reach;
  if (IsSwept(interval, THREE_HALF_PI) || IsSwept(interval, -HALF_PI)) min[1] = centre[1] - reach;
}

void AddVector3(const double a[3], const double b[3], double c[3]) {
  for (int n = 0; n < 3; ++n) c[n] = a[n] + b[n];
}

void SubtractVector3(const double a[3], const double b[3], double c[3]) {
  for (int n = 0; n < 3; ++n) c[n] = a[n] - b[n];
}

void CrossVector3(const double a[3], const double b[3], double c[3]) {
  // The results wait in locals because, when c is a, storing c[0] at once would change the a[0]
  // that y and z still need.
  double x = a[1] * b[2] - a[2] * b[1];
  double y = a[2] * b[0] - a[0] * b[2];
  double z = a[0] * b[1] - a[1] * b[0];
  c[0] = x;
  c[1] = y;
  c[2] = z;
}

double DotVector3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double LengthVector3(const double a[3]) { return std::sqrt(DotVector3(a, a)); }

double DistanceVector3(const double a[3], const double b[3]) {
  double d[3];
  SubtractVector3(a, b, d);
  return LengthVector3(d);
}
