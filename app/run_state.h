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
