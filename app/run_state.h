// The state of a simulation run shared with the cutting and view modules.
#pragma once

#include <cstdint>

extern double g_toolPosition[3];  // the control point: tool position X, Y, Z
extern int32_t g_selectedToolNo;  // the tool selected by T, the next to be mounted
// 0 idle, 1 real machining, 2 skip machining, 3 machine and show result,
// 4 tool-tip path, 5 command-point path.
extern int32_t g_runMode;
extern int32_t g_running;         // a run is pending continuation, or the next NC line is held in g_lineBuffer
extern int32_t g_stopAtNextBlock;  // pause before the next block (one-shot)
extern int32_t g_fastMode;        // 1 in a FAST run (whole moves swept at once)
extern int32_t g_optimizeOutput;  // 1 while the run writes optimised NC

// Pause and partner state read by the title, the status bar and the progress display.
extern int32_t g_runInterrupted;      // the run yielded its time slice (0 while g_running: paused)
extern int32_t g_waitingForGo;        // paused, waiting for G or the abort key
extern int32_t g_waitingForPartner;   // the run waits for a partner instance
extern int32_t g_waitMCodeIndex;      // the M code waited on
extern int32_t g_backgroundJob;       // offset or difference workers are running

// The selected NC program (g_ncSelected >= 1) and the work file path.
extern int32_t g_ncSelected;
extern char g_ncPath[256];
extern char g_workPath[256];
// The Basic Model's file title (empty: none).
extern char g_basicModelTitle[256];
// The reader plug-in that reads the current NC program (-1: a text file).
extern int32_t g_activeReadPlugin;
