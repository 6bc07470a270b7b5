// TEMPORARY: see neighbour_seams.h.
#include "config/neighbour_seams.h"

void (*g_allocateToolArrays)() = nullptr;
EditorPluginSettingEntries g_editorPluginSettingEntries;
bool (*g_queryWindowPlacement)(uintptr_t window, MainWindowPlacement& placement) = nullptr;
int32_t (*g_countOtherTopLevelWindows)(uintptr_t window) = nullptr;
