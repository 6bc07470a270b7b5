// TEMPORARY: see neighbour_seams.h.
#include "config/neighbour_seams.h"

EditorPluginSettingEntries g_editorPluginSettingEntries;
void (*g_selectPlaneAxes)() = nullptr;
void (*g_updateWindowTitle)(platform::WindowHandle window) = nullptr;
void (*g_redrawToolAndTripod)(platform::WindowHandle window) = nullptr;
void (*g_drawInfoPanel)() = nullptr;
bool (*g_syncPluginLoaded)() = nullptr;
void (*g_playToolChangeSound)() = nullptr;
void (*g_playWorkSetSound)() = nullptr;
