// TEMPORARY: see neighbour_seams.h.
#include "config/neighbour_seams.h"

void (*g_allocateToolArrays)() = nullptr;
bool (*g_queryWindowPlacement)(platform::WindowHandle window, MainWindowPlacement& placement) = nullptr;
int32_t (*g_countOtherTopLevelWindows)(platform::WindowHandle window) = nullptr;
