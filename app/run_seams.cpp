// TEMPORARY: see run_seams.h.
#include "app/run_seams.h"

RunSeamCalls g_runSeamCalls;

int32_t g_wheelZoomPending = 0;
int32_t g_viewDragging = 0;
