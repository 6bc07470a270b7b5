#include "work/neighbour_seams.h"

int32_t g_paintMarkState = 0;
int32_t g_watchedCellLine = 0;

double g_workCoordinateOrigin[3] = {0.0, 0.0, 0.0};
