// Read-only queries of the work grid against the current tool: how low the
// tool tip may go at a point or along a move without the assembly (tool,
// holder, arbor and attachment, as far as ARBOR CHECK counts them) touching
// the work, and whether the work stands above a height inside a rectangle.
// They change nothing and run on the UI thread between cutting calls.
#pragma once

#include <cstdint>

// The result of a clearance query that found nothing in reach.
inline constexpr float NO_CLEARANCE_Z = -9999999.0f;

// point: grid X, grid Y and a start height (grid frame). The lowest tip
// height, not below the start height, at which no cell within reach of the
// footprint rises above the assembly's lower envelope (grown by the envelope
// margin). A footprint off the grid gives the start height.
float ComputeLowestClearZ(const double point[3]);

// start, end in program coordinates. A tip height in the grid frame that
// clears the work along the move. A move with equal grid X or equal grid Y is
// sampled every move pitch (NO_CLEARANCE_Z when no cell is in reach); any
// other move gives the highest cell of its box grown by the footprint, or,
// when that box misses the grid, the higher of the two points' tip heights.
float ComputeMaxClearZAlongMove(const double start[3], const double end[3]);

