// The main window's handle, its mouse mode and the drawing objects made at its
// creation, which the pens and cursors module deletes with its own.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// The main window: owner of message boxes and of the shell calls that open
// files. No window until it has been created.
extern platform::WindowHandle g_mainWindow;
// The modeless tool display window (no window until it has been created).
extern platform::WindowHandle g_toolDisplayWindow;
// The view's mouse mode (6 brush, 7 spatula, 11 rotate, ...).
extern int32_t g_mouseMode;
// The main window's drawing objects: the back buffer (as large as the
// desktop), the view clip region, the information panel's font and the brush
// of the controller name's background. Deleted by DeleteGdiResources.
extern platform::DeviceContext* g_backBufferDc;
extern platform::Surface* g_backBufferBitmap;
extern platform::Region* g_viewClipRgn;
extern platform::Font* g_infoFont;
extern platform::Brush* g_controllerColorBrush;
