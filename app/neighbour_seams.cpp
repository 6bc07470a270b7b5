// TEMPORARY: see neighbour_seams.h.
#include "app/neighbour_seams.h"

int32_t (*g_settingsDialog)(platform::WindowHandle, int32_t) = nullptr;
