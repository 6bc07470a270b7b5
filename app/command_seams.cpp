#include "app/command_seams.h"

int32_t g_lastStopLineNumber = 0;
int (*g_defineWorkDialog)(platform::WindowHandle owner) = nullptr;
