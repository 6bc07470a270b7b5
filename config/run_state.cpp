/*
 * Defines the run's shared globals, starting with both modes off, positions at the origin and tool
 * 1 selected.
 */
#include "config/run_state.h"

int32_t g_fastMode = 0;
int32_t g_optimizeOutput = 0;
double g_toolPosition[3] = {0.0, 0.0, 0.0};
double g_previousToolPosition[3] = {0.0, 0.0, 0.0};
int32_t g_selectedToolNo = 1;
