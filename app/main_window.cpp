#include "app/main_window.h"

platform::WindowHandle g_mainWindow = platform::kNoWindow;
platform::WindowHandle g_toolDisplayWindow = platform::kNoWindow;
int32_t g_toolPanelPaintMode = 0;
