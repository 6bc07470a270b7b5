// The reach of the current tool: where a stamp can change anything. A stamp
// cuts only where its footprint meets the grid and its tip lies at or below
// the work's top; the footprint's radius never exceeds the widest part of the
// assembly (tool, clearance, shank, arbor levels, attachment). Outside the
// reach a stamp of the general kernel touches nothing: it leaves the heights,
// the layers and the cut results as a stamp that cuts nothing.
#pragma once

#include <cstdint>

// A box in grid coordinates (X, Y from node (0, 0), Z the tip height).
struct StampReach {
  double min[3];
  double max[3];
};

// The widest footprint radius any stamp of the current assembly can have.
double WidestStampRadius();

// The reach over an nx x ny grid of the pitch: the grid widened by the
// widest radius and two pitches (the footprint's rounding to nodes), up to
// one pitch above the work's top, without a floor.
StampReach CurrentStampReach(int32_t nx, int32_t ny, double pitch);

// True when the grid point lies in the reach.
bool InStampReach(const StampReach& reach, const double point[3]);

// The part t0..t1 (0 at a, 1 at b) of the segment from a to b (grid
// coordinates) that lies in the reach; false when no part does. A segment
// with an end that is not finite lies in the reach as a whole.
bool ClipToStampReach(const StampReach& reach, const double a[3], const double b[3], double* t0, double* t1);
