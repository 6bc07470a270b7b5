// TEMPORARY: see neighbour_seams.h.
#include "config/neighbour_seams.h"

void (*g_redrawToolAndTripod)(platform::WindowHandle window) = nullptr;
void (*g_drawInfoPanel)() = nullptr;
