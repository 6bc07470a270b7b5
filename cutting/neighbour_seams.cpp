// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

double g_previousToolPosition[3] = {0.0, 0.0, 0.0};
int32_t g_currentMoveRapid = 0;

void (*g_scribeAtToolPosition)(float*, uint8_t*, int32_t*, int32_t, int32_t) = nullptr;
void (*g_cutAtToolPositionRadiusMill)(float*, uint8_t*, int32_t*, int32_t, int32_t, int32_t, int32_t, double,
                                      double, int32_t, int32_t, double, double, double, int32_t) = nullptr;
