/*
 * Defines state shared with the shell; sine 0 and cosine 1 mean no rotation.
 */
#include "work/neighbour_seams.h"

int32_t g_openForMerge = 0;
int32_t g_openForSwing = 0;
int32_t g_swingAxis = 0;
double g_swingCentre[3] = {0.0, 0.0, 0.0};
double g_swingSin = 0.0;
double g_swingCos = 1.0;

char g_exportPath[256] = "";
