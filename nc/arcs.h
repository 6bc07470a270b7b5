// Arc geometry of a G02/G03 block in the two axes of the current plane
// (g_nc.planeAxis1, planeAxis2): the centre from I/J/K offsets, from the
// radius R, from the HEIDENHAIN absolute centre or from a reader record, and
// the arc fields of the live move (nc/nc_move.h). Start and end radius that
// differ by R-TOLERANCE or more give NC error 1; the fields are complete
// all the same.
#pragma once

#include <cstdint>

// The arc-centre word of machine axis (I, J or K by default) whose value text
// starts at index: arcOffsetIJK[axis], negated for a reversed axis and scaled
// (without the centre) while scaling is on. Advances index.
void ReadArcCentreWord(int32_t axis, int32_t& index, const char* line);

// HEIDENHAIN, after the scan of a block that carried I, J or K: those words
// become the absolute centre (plus the start point in G91), kept for the
// following arcs.
void TakeHeidenhainArcCentre();

// The centre and arc fields of the G02/G03 block just scanned, in its form
// (R, I/J/K, HEIDENHAIN centre).
void ComputeBlockArc();

// The arc fields from arcCentre, with direction 2 (clockwise) or 3, for a
// reader record.
void ComputeArcAboutCentre(int32_t direction);

// The arc fields from arcCentre, with direction 2 or 3, for a corner arc of
// cutter compensation: its radii are equal by construction and not checked.
void ComputeCornerArc(int32_t direction);

// The plane distance from centre to x, and the unit vector towards x in
// direction (left as it was when x is the centre).
double DirectionFromCentre(const double centre[3], const double x[3], double direction[3]);
