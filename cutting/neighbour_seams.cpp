// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

int32_t g_planeAxisIndex1 = 0;
int32_t g_planeAxisIndex2 = 1;
int32_t g_toolAxisIndex = 2;
void (*g_updateToolTopPen)() = nullptr;
void (*g_buildToolProfile)() = nullptr;
