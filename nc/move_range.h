// The range every move keeps. No machine travels a kilometre, so a move
// beyond that, or one that is not finite at all, comes from an absurd or
// corrupt input (a coordinate written with hundreds of digits, a work origin
// that is not a number) and would be stepped for hours. It is an NC error
// instead, reported with its line like any other.
#pragma once

// The bound in mm: each coordinate of both ends of a move (program
// coordinates after the transforms), of the work coordinate origin and of
// the work's origin lies within it of zero, and the move's path, an arc's length included, is no
// longer than it.
inline constexpr double MOVE_RANGE_MM = 1.0e6;

// Sets NC error NC_ERROR_MOVE_RANGE when the move just transformed
// (g_nc.prevMachinePos to g_nc.machinePos) or an origin it is placed by is
// not finite or leaves the range. Nothing when an error is already set.
void CheckMoveRange();

// True for a finite length no longer than the bound.
bool WithinMoveRange(double length);

// Sets NC error NC_ERROR_MOVE_RANGE when a span of the current NURBS curve
// (its control points transformed) is not finite or longer than the bound.
// Nothing when an error is already set.
void CheckNurbsSpanRange();
