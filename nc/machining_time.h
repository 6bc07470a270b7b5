// Machining time of an NC program with acceleration: each feed move, or each
// run of feed moves that continue almost straight at the same feed, is timed
// as a trapezoid (or triangle) speed profile with the machine table's
// accelerations; rapid moves are timed on their dominant axis with the
// machine's rapid rate. The NC data check offers the moves and sums the
// path lengths and times into the totals below (mm, seconds).
#pragma once

#include <cstdint>

// ---- Totals (reset by the data check in its statistics mode) --------------

extern double g_rapidPathLength;  // G00 moves
extern double g_feedPathLength;   // feed moves (G01, G02, G03, NURBS)
extern double g_rapidLikeLength;  // G00 moves and feed moves at RAPID FEEDRATE or more
extern double g_cuttingLength;    // feed moves below RAPID FEEDRATE
extern double g_rapidTime;        // G00 moves, tool changes, dwells of G00 blocks
extern double g_feedTime;         // feed moves, dwells of feed blocks, hole-bottom dwells
extern double g_rapidLikeTime;    // g_rapidTime and feed runs at RAPID FEEDRATE or more
extern double g_cuttingTime;      // feed runs below RAPID FEEDRATE, feed dwells, hole-bottom dwells

// ---- The pending run: the feed moves merged so far ------------------------

extern double g_runLength;             // mm, 0 = no run
extern int32_t g_runMoveCount;
extern int32_t g_runMotion;            // motion code of its last move
extern double g_runFeed;               // mm/min
extern double g_runEntryFeed;          // mm/min at which the run starts; 0 after a stop
extern double g_runStart[3];           // machine positions
extern double g_runEnd[3];
extern double g_runLastDirection[3];   // of its last move; zero for arcs and NURBS

// ---- Operations -----------------------------------------------------------

// Seconds to travel length mm from the entry to the exit speed, never
// faster than the maximum speed (mm/s), with acceleration in G (x 9800
// mm/s^2). A speed of exactly 0 counts as 10 mm/s.
double MoveTimeWithAcceleration(double length, double entrySpeed, double maxSpeed, double exitSpeed,
                                double acceleration);

// Times the pending run (feeds in mm/min) and adds it to g_feedTime and to
// g_cuttingTime or g_rapidLikeTime. A single G01 move is timed on its
// dominant axis, anything else on its length with ACCELERATION(X).
void AddMoveTime(int32_t motion, double length, double entryFeed, double runFeed, double exitFeed);

// Offers the current feed move (g_nc.prevMachinePos to g_nc.machinePos at
// g_nc.feed, motion g_nc.motionMode) of the given length and direction (end
// - start for a line, zero for arcs and NURBS) to the pending run; a move
// that does not continue the run finishes it and starts the next.
void AccumulateMachiningTime(double length, const double direction[3]);

// Finishes the pending run with exit feed 0, adds its length to the totals
// and clears it. Nothing happens without a pending run.
void FinishMachiningRun();

// Adds the length and time of the current G00 move (g_nc.prevMachinePos to
// g_nc.machinePos), timed on the axis of its largest component with that
// axis's RAPID and RAPID ACCELERATION. A move of length 0 adds nothing and
// gives false.
bool AddRapidMoveTime();

// Sets every total and the pending run to 0.
void ResetMachiningTotals();
