// Crossings of two path elements (straight segments or circular arcs) in the
// plane of two axes, as cutter compensation trims consecutive offset
// elements. Each crossing is reported by its parameter on both elements (0 at
// the element's start, 1 at its end) and its point on each; the normal
// coordinate of each point is interpolated along its own element.
#pragma once

#include <cstdint>

// A straight segment (motion 0 or 1) or an arc (2 clockwise, 3 counter-
// clockwise) about centre with radius (the start radius).
struct PathElement {
  int32_t motion;
  double start[3];
  double end[3];
  double centre[3];
  double radius;
};

// Status of an intersection.
inline constexpr int32_t INTERSECT_FOUND = 0;      // found, or nothing to report
inline constexpr int32_t INTERSECT_OUTSIDE = -1;   // the crossing lies outside an element
inline constexpr int32_t INTERSECT_NONE = -2;      // parallel, zero length, concentric or too distant

// Up to two crossings, in the order found.
struct PathIntersection {
  int32_t count;
  int32_t status;
  double t1[2];
  double t2[2];
  double points1[2][3];
  double points2[2][3];
};

// Dispatches by the two motion codes; an arc against a line is the line
// against the arc with the outputs exchanged.
PathIntersection IntersectPathElements(const PathElement& e1, const PathElement& e2, int32_t axis1, int32_t axis2);

// Segment P0-P1 against segment Q0-Q1: count 1 unless parallel (status -2);
// status -1 when the crossing lies outside either segment.
PathIntersection IntersectLineLine(const double p0[3], const double p1[3], const double q0[3], const double q1[3],
                                   int32_t axis1, int32_t axis2);

// Segment against arc: t1/points1 on the line, t2/points2 on the arc.
PathIntersection IntersectLineArc(const double l0[3], const double l1[3], const PathElement& arc, int32_t axis1,
                                  int32_t axis2);

// Arc against arc.
PathIntersection IntersectArcArc(const PathElement& arc1, const PathElement& arc2, int32_t axis1, int32_t axis2);

// Parameter of point x on arc: the angle from the arc's start in its
// direction over its sweep. A point at the start gets 2 pi / sweep; an arc
// whose end equals its start sweeps a full circle.
double ArcParameter(const PathElement& arc, const double x[3], int32_t axis1, int32_t axis2);
