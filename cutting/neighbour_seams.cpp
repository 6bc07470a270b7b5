// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"


void (*g_scribeAtToolPosition)(float*, uint8_t*, int32_t*, int32_t, int32_t) = nullptr;
void (*g_cutAtToolPositionRadiusMill)(float*, uint8_t*, int32_t*, int32_t, int32_t, int32_t, int32_t, double,
                                      double, int32_t, int32_t, double, double, double, int32_t) = nullptr;
