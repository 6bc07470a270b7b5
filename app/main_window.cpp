#include "app/main_window.h"

platform::WindowHandle g_mainWindow = platform::kNoWindow;
