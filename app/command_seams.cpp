#include "app/command_seams.h"

int32_t g_lastStopLineNumber = 0;
