#include "view/tool_display.h"

int32_t g_toolPanelVariant = 0;
