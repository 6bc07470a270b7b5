// The FAST sweep: one pass over the nodes a whole elementary move sweeps,
// lowering every node that stands above the tool's lower envelope to it and
// recording pen and NC line. No volume, cut direction or contact state is
// computed; only the holder-side and arbor contacts are detected.
#pragma once

#include <cstdint>

// The arc centre of the move being swept (the run loop copies the arc centre
// here, with the tool length offset on the tool axis when one is active).
extern double g_moveArcCentre[3];

// Sweeps the current move (g_nc's start and end positions, motion mode and
// arc fields) over the grid. Level lines and level arcs in the XY plane are
// swept with any tool; the part behind the start point is left uncut. Returns -1 when this sweep does
// not cut the move and the caller must step it instead: RADIUS and KEGAKI
// tools (their own stamps differ from the envelope), sloped lines and arcs
// outside the XY plane or changing height.
// Nothing is cut then. Returns 0 otherwise. A negative arc start radius is
// corrected in place (both radii and both direction vectors negated).
int32_t CutAlongMoveFast(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                         int32_t lastIx, int32_t lastIy, double pitch, int32_t runMode);
