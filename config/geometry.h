// Geometry routines: the bounding boxes of circular moves, the quadrant of a
// point about an arc centre, and three-component vector arithmetic.
// Points and vectors are three doubles (X, Y, Z); the planar routines use the
// first two. Axis indices are 0 X, 1 Y, 2 Z. All routines are stateless and
// may be called from any thread.
#pragma once

#include <cstdint>

// Box of an arc in the plane of the axes i and j with the normal axis k.
// direction 2 is clockwise, any other value counter-clockwise; sweep in
// radians (a sweep within 0.01 of 2 pi is a full circle).
void ComputeArcBoundingBox(int32_t i, int32_t j, int32_t k, int32_t direction, const double start[3],
                           const double end[3], const double centre[3], double radius, double sweep,
                           double min[3], double max[3]);

// 0 when the point lies closer than 0.001 to the centre, else 1 to 4 by its
// angle about the centre: 1 below pi/2, 2 below pi, 3 below 3 pi/2, 4 above.
int32_t GetArcQuadrant(const double point[2], const double centre[2]);

// XY box of an arc swept by a circle of radius offset (the tool). The box
// starts at the tool circle's extent along the start radius, widens at the end
// on the side facing the travel, and takes the full radius + offset at each
// swept axis angle. Nothing is written when the start lies on the centre.
void ComputeArcBoundingBoxXY(int32_t direction, const double start[2], const double end[2],
                             const double centre[2], double radius, double sweep, double offset,
                             double min[2], double max[2]);

// to = from; inline, as the move generation copies points on every move.
inline void CopyPoint(const double from[3], double to[3]) {
  for (int32_t axis = 0; axis < 3; ++axis) to[axis] = from[axis];
}

// c = a + b, c = a - b, c = a x b (c may be a or b).
void AddVector3(const double a[3], const double b[3], double c[3]);
void SubtractVector3(const double a[3], const double b[3], double c[3]);
void CrossVector3(const double a[3], const double b[3], double c[3]);

double DotVector3(const double a[3], const double b[3]);
double LengthVector3(const double a[3]);
double DistanceVector3(const double a[3], const double b[3]);
