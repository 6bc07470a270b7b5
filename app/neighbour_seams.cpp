// TEMPORARY: see neighbour_seams.h.
#include "app/neighbour_seams.h"

double g_controlPointDialogValues[3] = {};
int32_t (*g_settingsDialog)(platform::WindowHandle, int32_t) = nullptr;
