// TEMPORARY: see neighbour_seams.h.
#include "config/neighbour_seams.h"

void (*g_drawInfoPanel)() = nullptr;
