#include "app/run_state.h"

double g_toolPosition[3] = {0.0, 0.0, 0.0};
int32_t g_selectedToolNo = 1;
int32_t g_runMode = 0;
int32_t g_running = 0;
int32_t g_stopAtNextBlock = 0;
int32_t g_fastMode = 0;
int32_t g_optimizeOutput = 0;
