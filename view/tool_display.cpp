#include "view/tool_display.h"

