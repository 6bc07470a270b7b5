/*
 * Defines the start point flag; it begins at 0, program coordinates.
 */
#include "work/start_point.h"

int32_t g_toolPositionOnMachine = 0;
