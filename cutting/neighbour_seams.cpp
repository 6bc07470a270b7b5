// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

void (*g_buildToolProfile)() = nullptr;
