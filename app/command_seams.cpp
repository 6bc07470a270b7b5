/*
 * Storage for two values shared across modules, both starting at zero.
 */
#include "app/command_seams.h"

int32_t g_workFromDrop = 0;
int32_t g_lastStopLineNumber = 0;
