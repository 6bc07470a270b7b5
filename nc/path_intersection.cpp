/*
 * Finds where two path elements cross by working in the plane of two axes and treating the third
 * separately. Candidate points come from the infinite line or full circle, are turned into
 * parameters from 0 to 1 along each element, and are dropped when a parameter falls outside. For
 * arcs, the normal coordinate is interpolated only after this filtering, because it depends on the
 * parameters that remain. Results start zeroed, so a count of 0 can come with status
 * INTERSECT_FOUND, and callers have to look at both fields.
 */
#include "nc/path_intersection.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Axis numbers 0, 1 and 2 add up to 3, so axes 0 and 2 give 1.
int32_t NormalAxis(int32_t a, int32_t b) { return 3 - a - b; }

// Both ends belong to the element, so a crossing exactly on an end point counts.
bool InUnitRange(double t) { return t >= 0.0 && t <= 1.0; }

// The angle from the arc's start to x about its centre, in the arc's
// direction; a point at the start (or beyond the cosine's range) is a full turn.
double AngleFromStart(const PathElement& arc, const double x[3], int32_t a, int32_t b) {
  const double ua = arc.start[a] - arc.centre[a], ub = arc.start[b] - arc.centre[b];
  const double va = x[a] - arc.centre[a], vb = x[b] - arc.centre[b];
  double cosine = (va * ua + vb * ub) / (arc.radius * arc.radius);
  // Taking the start as a full turn lets an arc whose end equals its start sweep 2 pi instead of
  // 0.
  if (cosine >= 1.0) return kTwoPi;
  if (cosine < -1.0) cosine = -1.0;
  double angle = std::acos(cosine);
  const double c = ua * vb - ub * va;
  // The arc cosine covers only half a turn, and the cross product tells the side. From (1,0) to
  // (0,1) c is positive: counter-clockwise the angle stays 90 degrees, clockwise it becomes 270.
  if ((c > 0.0 && arc.motion == 2) || (c < 0.0 && arc.motion == 3)) angle = kTwoPi - angle;
  return angle;
}

// The arc crossing point takes the line point in the plane and its own
// normal coordinate.
void SetArcPoint(const PathElement& arc, const double linePoint[3], double t, int32_t a, int32_t b,
                 double out[3]) {
  const int32_t n = NormalAxis(a, b);
  out[a] = linePoint[a];
  out[b] = linePoint[b];
  out[n] = (1.0 - t) * arc.start[n] + t * arc.end[n];
}

// Copies the second crossing into the first slot; the caller sets the count.
void MoveSecondToFirst(PathIntersection& r) {
  r.t1[0] = r.t1[1];
  r.t2[0] = r.t2[1];
  for (int k = 0; k < 3; ++k) {
    r.points1[0][k] = r.points1[1][k];
    r.points2[0][k] = r.points2[1][k];
  }
}

// Keeps the crossings whose parameters both lie on their elements: a first
// one outside gives way to the second, a second one outside is dropped.
void KeepCrossingsOnElements(PathIntersection& r) {
  if (r.count == 0) return;
  if (!InUnitRange(r.t1[0]) || !InUnitRange(r.t2[0])) {
    if (r.count == 1) {
      r.count = 0;
      r.status = INTERSECT_OUTSIDE;
      return;
    }
    // The second crossing has to pass the same test before it may stand alone.
    MoveSecondToFirst(r);
    r.count = 1;
    if (!InUnitRange(r.t1[0]) || !InUnitRange(r.t2[0])) {
      r.count = 0;
      r.status = INTERSECT_OUTSIDE;
    }
    return;
  }
  if (r.count == 2 && (!InUnitRange(r.t1[1]) || !InUnitRange(r.t2[1]))) r.count = 1;
}

}  // namespace

double ArcParameter(const PathElement& arc, const double x[3], int32_t axis1, int32_t axis2) {
  // For a non-zero radius the sweep is above 0, so the division holds. A point 45 degrees into a
  // 90 degree arc gives 0.5.
  const double sweep = AngleFromStart(arc, arc.end, axis1, axis2);
  return AngleFromStart(arc, x, axis1, axis2) / sweep;
}

PathIntersection IntersectLineLine(const double p0[3], const double p1[3], const double q0[3], const double q1[3],
                                   int32_t a, int32_t b) {
  PathIntersection r{};
  const int32_t n = NormalAxis(a, b);
  const double d1a = p1[a] - p0[a], d1b = p1[b] - p0[b];
  const double d2a = q1[a] - q0[a], d2b = q1[b] - q0[b];
  // The cross product of the two directions is 0 for parallel segments and for one without length
  // in the plane.
  const double det = d2b * d1a - d2a * d1b;
  if (det == 0.0) {
    r.status = INTERSECT_NONE;
    return r;
  }
  // For (0,0)-(10,0) against (4,-2)-(4,6), det is 80 and t is 32 / 80 = 0.4, which gives the point
  // (4,0) and s = 0.25.
  const double t = ((q0[a] - p0[a]) * d2b - (q0[b] - p0[b]) * d2a) / det;
  double* x1 = r.points1[0];
  x1[a] = p0[a] + t * d1a;
  x1[b] = p0[b] + t * d1b;
  x1[n] = p0[n] + t * (p1[n] - p0[n]);
  // Dividing by the larger component avoids a zero divisor on segments parallel to an axis.
  const double s = std::fabs(d2a) > std::fabs(d2b) ? (x1[a] - q0[a]) / d2a : (x1[b] - q0[b]) / d2b;
  for (int k = 0; k < 3; ++k) r.points2[0][k] = q0[k] + s * (q1[k] - q0[k]);
  r.count = 1;
  r.t1[0] = t;
  r.t2[0] = s;
  // The point and count 1 stay in the result even when the crossing is outside, so the count alone
  // does not prove a usable crossing.
  if (!InUnitRange(t) || !InUnitRange(s)) r.status = INTERSECT_OUTSIDE;
  return r;
}

PathIntersection IntersectLineArc(const double l0[3], const double l1[3], const PathElement& arc, int32_t a,
                                  int32_t b) {
  PathIntersection r{};
  if (arc.radius == 0.0) return r;
  const int32_t n = NormalAxis(a, b);
  const double da = l1[a] - l0[a], db = l1[b] - l0[b];
  const double length2 = da * da + db * db;
  if (length2 == 0.0) {
    r.status = INTERSECT_NONE;
    return r;
  }
  // u locates the foot of the perpendicular from the centre, and the crossings lie half a chord h
  // to either side. For the line (0,0)-(10,0), centre (5,3) and radius 5, the foot is (5,0), h is
  // 4 and t is 0.1 and 0.9.
  const double u = ((arc.centre[a] - l0[a]) * da + (arc.centre[b] - l0[b]) * db) / length2;
  const double fa = l0[a] + u * da, fb = l0[b] + u * db;
  const double distance2 = (arc.centre[a] - fa) * (arc.centre[a] - fa) + (arc.centre[b] - fb) * (arc.centre[b] - fb);
  const double r2 = arc.radius * arc.radius;
  if (distance2 > r2) return r;
  const double h = std::sqrt(r2 - distance2);
  const double length = std::sqrt(length2);
  const bool alongA = std::fabs(da) > std::fabs(db);
  // Taking the negative side first puts the crossings in order along the line.
  for (double sign : {-1.0, 1.0}) {
    const double xa = fa + sign * h * da / length, xb = fb + sign * h * db / length;
    const double t = alongA ? (xa - l0[a]) / da : (xb - l0[b]) / db;
    if (!InUnitRange(t)) continue;
    double* point = r.points1[r.count];
    point[a] = xa;
    point[b] = xb;
    point[n] = l0[n] + t * (l1[n] - l0[n]);
    r.t1[r.count++] = t;
  }
  if (r.count == 0) {
    r.status = INTERSECT_OUTSIDE;
    return r;
  }
  // A line that just touches the circle yields the same parameter twice and counts as one
  // crossing.
  if (r.count == 2 && r.t1[0] == r.t1[1]) r.count = 1;
  for (int32_t k = 0; k < r.count; ++k) r.t2[k] = ArcParameter(arc, r.points1[k], a, b);
  KeepCrossingsOnElements(r);
  for (int32_t k = 0; k < r.count; ++k) SetArcPoint(arc, r.points1[k], r.t2[k], a, b, r.points2[k]);
  return r;
}

PathIntersection IntersectArcArc(const PathElement& arc1, const PathElement& arc2, int32_t a, int32_t b) {
  PathIntersection r{};
  if (arc1.radius == 0.0 || arc2.radius == 0.0) return r;
  const double* o1 = arc1.centre;
  const double* o2 = arc2.centre;
  const double d = std::hypot(o2[a] - o1[a], o2[b] - o1[b]);
  if (d == 0.0 || d > arc1.radius + arc2.radius) {
    r.status = INTERSECT_NONE;
    return r;
  }
  const double r1 = arc1.radius, r2 = arc2.radius;
  // m is the signed distance from the first centre to the common chord. Radii 5 and 5 with centres
  // 8 apart give m = 4 and h = 3.
  const double m = (r1 * r1 - r2 * r2 + d * d) * 0.5 / d;
  // Here one circle lies inside the other without touching it, so there is no chord.
  if (m * m > r1 * r1) return r;
  const double ma = (o2[a] * m + o1[a] * (d - m)) / d, mb = (o2[b] * m + o1[b] * (d - m)) / d;
  const double h = std::sqrt(r1 * r1 - m * m);
  const double pa = -(o2[b] - o1[b]) / d, pb = (o2[a] - o1[a]) / d;
  for (int32_t k = 0; k < 2; ++k) {
    const double sign = k == 0 ? -1.0 : 1.0;
    r.points1[k][a] = ma + sign * h * pa;
    r.points1[k][b] = mb + sign * h * pb;
    r.t1[k] = ArcParameter(arc1, r.points1[k], a, b);
  }
  r.count = r.t1[0] == r.t1[1] ? 1 : 2;
  if (!InUnitRange(r.t1[0])) {
    MoveSecondToFirst(r);
    r.count = 1;
    if (!InUnitRange(r.t1[0])) {
      r.count = 0;
      r.status = INTERSECT_OUTSIDE;
      return r;
    }
  }
  // The second arc's parameters are worked out only now, because the step above may have moved the
  // second point into the first slot.
  for (int32_t k = 0; k < r.count; ++k) r.t2[k] = ArcParameter(arc2, r.points1[k], a, b);
  KeepCrossingsOnElements(r);
  const int32_t n = NormalAxis(a, b);
  for (int32_t k = 0; k < r.count; ++k) {
    r.points1[k][n] = (1.0 - r.t1[k]) * arc1.start[n] + r.t1[k] * arc1.end[n];
    SetArcPoint(arc2, r.points1[k], r.t2[k], a, b, r.points2[k]);
  }
  return r;
}

PathIntersection IntersectPathElements(const PathElement& e1, const PathElement& e2, int32_t axis1, int32_t axis2) {
  const bool line1 = e1.motion < 2, line2 = e2.motion < 2;
  if (line1 && line2) return IntersectLineLine(e1.start, e1.end, e2.start, e2.end, axis1, axis2);
  if (line1) return IntersectLineArc(e1.start, e1.end, e2, axis1, axis2);
  if (line2) {
    PathIntersection r = IntersectLineArc(e2.start, e2.end, e1, axis1, axis2);
    // The exchange makes t1 and points1 belong to e1 again, as callers expect.
    std::swap(r.t1, r.t2);
    std::swap(r.points1, r.points2);
    return r;
  }
  return IntersectArcArc(e1, e2, axis1, axis2);
}
