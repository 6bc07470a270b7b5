#include "app/run_state.h"

double g_toolPosition[3] = {0.0, 0.0, 0.0};
int32_t g_selectedToolNo = 1;
int32_t g_runMode = 0;
int32_t g_running = 0;
int32_t g_stopAtNextBlock = 0;
int32_t g_fastMode = 0;
int32_t g_optimizeOutput = 0;
int32_t g_runInterrupted = 0;
int32_t g_waitingForGo = 0;
int32_t g_waitingForPartner = 0;
int32_t g_waitMCodeIndex = 0;
int32_t g_backgroundJob = 0;
int32_t g_ncSelected = 0;
char g_ncPath[256] = "";
char g_workPath[256] = "";
char g_basicModelTitle[256] = "";
int32_t g_activeReadPlugin = -1;
