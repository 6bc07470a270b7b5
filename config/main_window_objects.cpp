/*
 * Defines the main window's shared handles and drawing objects, all empty at first; the mouse mode
 * starts as 11, rotate.
 */
#include "config/main_window_objects.h"

platform::WindowHandle g_mainWindow = platform::kNoWindow;
platform::WindowHandle g_toolDisplayWindow = platform::kNoWindow;
int32_t g_mouseMode = 11;
platform::DeviceContext* g_backBufferDc = nullptr;
platform::Surface* g_backBufferBitmap = nullptr;
platform::Region* g_viewClipRgn = nullptr;
platform::Font* g_infoFont = nullptr;
platform::Brush* g_controllerColorBrush = nullptr;
