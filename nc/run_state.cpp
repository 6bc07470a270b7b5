/*
 * Holds the run's shared state; the mode starts as idle.
 */
#include "nc/run_state.h"

std::atomic<int32_t> g_runMode{0};
int32_t g_running = 0;
int32_t g_stopAtNextBlock = 0;
char g_ncPath[PATH_BUFFER_SIZE] = "";
