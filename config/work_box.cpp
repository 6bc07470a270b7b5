/*
 * Gives the shared work-block state its values at program start.
 */
#include "config/work_box.h"

double g_workPitch = 0.0;
double g_workPitchSetting = 1.0;
double g_workBoxMin[3] = {0.0, 0.0, 0.0};
double g_workBoxMax[3] = {100.0, 100.0, 30.0};
uint32_t g_workGridAllocated = 0;
