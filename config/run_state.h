// The part of a run's state that the settings, the tables and the current
// tool read: the run's kind and the tool position and selection.
#pragma once

#include <cstdint>

extern int32_t g_fastMode;         // 1 in a FAST run (whole moves swept at once)
extern int32_t g_optimizeOutput;   // 1 while the run writes optimised NC
extern double g_toolPosition[3];          // the control point of the current step
extern double g_previousToolPosition[3];  // the control point before the current step
// The tools: selected by T (the next to be mounted).
extern int32_t g_selectedToolNo;
