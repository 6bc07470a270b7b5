// TEMPORARY: see neighbour_seams.h.
#include "config/neighbour_seams.h"

EditorPluginSettingEntries g_editorPluginSettingEntries;
