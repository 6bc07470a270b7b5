/*
 * Storage for the pending redraw.
 */
#include "work/redraw_region.h"

// Minima above maxima mean empty.
int32_t g_dirtyMinX = 999999, g_dirtyMaxX = -999999;
int32_t g_dirtyMinY = 999999, g_dirtyMaxY = -999999;

int32_t g_runAlarmState = 0;
