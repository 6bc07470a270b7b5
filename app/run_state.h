// The state of a simulation run, shared with the cutting, NC and view
// modules and with the unattended-run thread. A run lives on the UI thread;
// between its time slices everything it needs to continue stays here.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "cutting/run_state.h"
#include "view/view_state.h"

// ---- Run modes and the run's main flags (the mode: nc/run_state.h) --------

extern int32_t g_runInterrupted;   // the run yielded its time slice (0 while g_running: paused)
extern int32_t g_g92HeaderPending; // the optimising run has not yet written its G92 header
extern int32_t g_sliceEnabled;     // this run is divided into time slices
extern int32_t g_resumeRequested;  // the continuation comes from ResumeRun
extern int32_t g_runEndedByAlarm;  // the run ends for an NC error or a partner's stop
// The last run did not carry out its program: it could not start (a table or
// the NC input could not be read) or stopped at a tool not in the tool table.
extern int32_t g_runStoppedShort;
extern int32_t g_overloadAlarm;    // a LIMIT or LIMITS value was exceeded in this run

// Pause state read by the title (g_waitingForGo, g_waitingForPartner: cutting/run_state.h).
extern int32_t g_waitMCodeIndex;      // the wait M code waited on
// Offset or difference workers are running. Atomic: the unattended-run thread polls it.
extern std::atomic<int32_t> g_backgroundJob;

// ---- Time slices and the point where the run left off ----------------------

extern uint32_t g_sliceStart;       // clock (ms) at the start of the current slice
// 0 none, 1 the line or arc step loop, 2 the NURBS span loop, 3 before the
// current move's drawing (path modes) or sweep (FAST), 4 at the lock-step
// barrier before a move request.
extern int32_t g_resumeLoop;
extern int32_t g_resumeStep;        // the step or knot span to carry out first
extern int32_t g_runTimerBusy;      // a run timer message is being handled

// ---- The move being carried out --------------------------------------------

extern double g_cutPosition[3];           // the step as the kernel takes it: X, Y less the grid origin
extern double g_moveDelta[3];             // end minus start machine position

// The step plan of a line or arc move.
struct StepPlan {
  int32_t count = 1;          // n
  double length = 0.0;        // L / n
  double increment[3] = {};   // per step along each machine axis (X, Y, Z) of a line; the normal axis of an arc
  double angleStep = 0.0;     // per step of an arc (radians), negative for G02
};
extern StepPlan g_stepPlan;

// Moves since the shared work was last shown whole ("SYNC DISPLAY").
extern int32_t g_syncDisplayCounter;

// ---- The selected program and the work -------------------------------------

// The selected NC program (g_ncSelected >= 1; its path: nc/run_state.h) and
// the work file path.
extern int32_t g_ncSelected;
extern char g_workPath[256];
// The Basic Model's file title (empty: none).
extern char g_basicModelTitle[256];

// Every value above back to its value at program start: no run, no program
// selected, no work file (a fixture calls it before each case).
void ResetRunState();
