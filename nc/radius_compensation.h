// Cutter-radius compensation: under G41 or G42 the tool centre runs at the
// signed radius offset (g_nc.radiusOffset, positive to the left of the
// direction of travel) beside the programmed contour. Each block is offset
// into g_nc.nextOffsetBlockRecord; consecutive offset elements are joined by
// corner moves on an outer corner and trimmed at their crossing on an inner
// one. The look-ahead that drives these steps is the move generation's
// (nc/next_motion.h).
#pragma once

#include <cstdint>

// Offset modes.
inline constexpr int32_t OFFSET_START_UP = 0;  // the start stays on the programmed point
inline constexpr int32_t OFFSET_CONTOUR = 1;   // both ends offset
inline constexpr int32_t OFFSET_CANCEL = 2;    // the end returns to the programmed point

// Offsets the live move into nextOffsetBlockRecord (start, end, radii of an
// arc, arc length and feed). An arc on the concave side is slowed so that the
// feed at the contour stays as programmed (unless CONCAVE-ARC FEED KEEP); an
// arc whose offset radius turns negative gives error 6 under CHECK REVERSE
// ARC YES and keeps the negative radius. A line that does not move in the
// plane keeps its plane position: the start-up block its programmed one, a
// contour block the end of the previous offset element.
void OffsetBlockByToolRadius(int32_t mode);

// Sets g_nc.outerCorner: 1 when the corner from the previous block record to
// the current one is convex on the offset side (a straight continuation or
// an exact reversal is not).
void CheckOuterCorner();

// Appends at points[count] the corner points that lead around the programmed
// corner v from p1 (end of the previous offset element) to p2 (start of the
// next) at distance r, turning clockwise (direction 2) or counter-clockwise
// (3): one point where the two tangents meet for a corner up to 90 degrees,
// else the two tangent ends; p2 last. flag is always 0.
void BuildCornerTangentMoves(int32_t direction, const double p1[3], const double p2[3], const double v[3],
                             double r, int32_t axis1, int32_t axis2, int32_t& count, double points[][3],
                             int32_t& flag);

// Joins the previous block (the one to be served) to the current one and
// leaves the previous block live: on an outer corner with its corner moves
// (a G39 arc, or tangent points) queued; otherwise trimmed at the single
// crossing of the two offset elements, or, when there is none, followed by a
// connecting feed move, and listed in "alarm.txt" when the gap is real.
void JoinOffsetCorner();

// Queues a tool-axis move to value on the normal axis with the block's motion.
void QueueToolAxisMove(double value, int32_t motion);
