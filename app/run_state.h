// The state of a simulation run, shared with the cutting, NC and view
// modules and with the unattended-run thread. A run lives on the UI thread;
// between its time slices everything it needs to continue stays here.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

// ---- Run modes and the run's main flags ------------------------------------

// 0 idle, 1 real machining, 2 skip machining, 3 machine and show result,
// 4 tool-tip path, 5 command-point path. Atomic: the unattended-run thread
// polls it to learn when a run has ended.
extern std::atomic<int32_t> g_runMode;
extern int32_t g_running;          // a run is suspended, or a block read ahead waits in g_lineBuffer
extern int32_t g_runInterrupted;   // the run yielded its time slice (0 while g_running: paused)
extern int32_t g_stopAtNextBlock;  // pause before the next block (one-shot)
extern int32_t g_fastMode;         // 1 in a FAST run (whole moves swept at once)
extern int32_t g_optimizeOutput;   // 1 while the run writes optimised NC
extern int32_t g_g92HeaderPending; // the optimising run has not yet written its G92 header
extern int32_t g_sliceEnabled;     // this run is divided into time slices
extern int32_t g_resumeRequested;  // the continuation comes from ResumeRun
extern int32_t g_runEndedByAlarm;  // the run ends for an NC error or a partner's stop
// The last run did not carry out its program: it could not start (a table or
// the NC input could not be read) or stopped at a tool not in the tool table.
extern int32_t g_runStoppedShort;
extern int32_t g_alarmToLog;       // alarms go to the log, not to message boxes
extern int32_t g_hideRapidPath;    // Shift was held at the start: the path leaves out rapid moves
extern int32_t g_overloadAlarm;    // a LIMIT or LIMITS value was exceeded in this run
extern int32_t g_overloadCutDirection;  // the CutDirection of the step that exceeded it
// 0 none, 1 cutting, 2 feed move in the air, 4 interference or alarm pending.
extern int32_t g_runAlarmState;

// Pause and partner state read by the title, the status bar and the progress display.
extern int32_t g_waitingForGo;        // paused, waiting for G or the abort key (blinks)
extern int32_t g_waitingForPartner;   // the run waits for a partner instance
extern int32_t g_waitMCodeIndex;      // the wait M code waited on
// Offset or difference workers are running. Atomic: the unattended-run thread polls it.
extern std::atomic<int32_t> g_backgroundJob;

// ---- Time slices and the point where the run left off ----------------------

extern uint32_t g_sliceStart;       // clock (ms) at the start of the current slice
// 0 none, 1 the line or arc step loop, 2 the NURBS span loop, 3 before the
// current move's drawing (path modes) or sweep (FAST).
extern int32_t g_resumeLoop;
extern int32_t g_resumeStep;        // the step or knot span to carry out first
extern int32_t g_runTimerBusy;      // a run timer message is being handled

// ---- The move being carried out --------------------------------------------

extern double g_toolPosition[3];          // the control point of the current step
// 1 while g_toolPosition is a machine position: the start point that BOX-TOP
// or CURRENT placed on a new work. The next interpreter reset expresses it
// in the work system the run starts in and clears this; 0 while it is in
// program coordinates (a run's positions, -S, a specified point).
extern int32_t g_toolPositionOnMachine;
extern double g_previousToolPosition[3];  // the control point before the current step
extern double g_cutPosition[3];           // the step as the kernel takes it: X, Y less the grid origin
extern double g_moveDelta[3];             // end minus start machine position
extern int32_t g_currentMoveRapid;        // the move counts as rapid for the interference test
extern int32_t g_rapidMoveHasZ;           // a G00/G01 along the tool axis only
extern double g_cutAmount;                // removed volume per mm of travel of the last step
extern double g_cutTorque;                // its moment per mm of travel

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

// The tools: selected by T (the next to be mounted).
extern int32_t g_selectedToolNo;

// ---- The selected program and the work -------------------------------------

// The selected NC program (g_ncSelected >= 1) and the work file path.
extern int32_t g_ncSelected;
extern char g_ncPath[256];
extern char g_workPath[256];
// The Basic Model's file title (empty: none).
extern char g_basicModelTitle[256];
// The reader plug-in that reads the current NC program (-1: a text file).
extern int32_t g_activeReadPlugin;

// Every value above back to its value at program start: no run, no program
// selected, no work file (a fixture calls it before each case).
void ResetRunState();
