// The FAST sweep: one pass over the nodes a whole elementary move sweeps,
// lowering every node that stands above the tool's lower envelope to it and
// recording pen and NC line. No volume, cut direction or contact state is
// computed; only the holder-side and arbor contacts are detected.
#pragma once

#include <cstdint>

#include "nc/nc_state.h"

// When set, the sweeps take their reference paths (the arc's angular range
// by acos, the nodes below the pre-reject height passed one by one, a ball
// section's rows scanned whole and node by node) instead of the faster ones, which give the same results: set by the tests that
// compare the two.
extern bool g_fastSweepReferencePaths;

// Sweeps the current move (g_nc's start and end positions, motion mode and
// arc fields) over the grid. Level lines and level arcs in the XY plane are
// swept with any tool, the part behind the start point left uncut; sloped
// lines and arcs in the ZX and YZ planes with a BALL tool (the ball alone,
// both end balls of those arcs cut). Returns -1, with nothing cut, when the
// caller must step the move instead: RADIUS and KEGAKI tools (their own
// stamps differ from the envelope), sloped lines and ZX/YZ arcs with any
// other tool, XY arcs changing height, ZX/YZ arcs passing an extreme point
// of their circle along the plane's horizontal axis or, when above their
// centre, with a ball no smaller than the arc. Returns 0 otherwise. A
// negative arc start radius is corrected in place (both radii and both
// direction vectors negated).
int32_t CutAlongMoveFast(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                         int32_t lastIx, int32_t lastIy, double pitch, int32_t runMode);
