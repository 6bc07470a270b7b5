// TEMPORARY seams: state that the cursors, pens and palette read or delete
// but that belongs to modules not written yet. Each goes to its owner's
// header when that module arrives:
//   - g_mouseMode and the main window's drawing objects (shell).
#pragma once

#include <cstdint>

#include "platform/canvas.h"

// The view's mouse mode (6 brush, 7 spatula, 11 rotate, ...).
extern int32_t g_mouseMode;

// The main window's drawing objects, deleted with the shared resources at
// exit: the back buffer's context and surface, the view clip region, the
// panel font and the brush of the controller name's background.
extern platform::DeviceContext* g_backBufferDc;
extern platform::Surface* g_backBufferBitmap;
extern platform::Region* g_viewClipRgn;
extern platform::Font* g_infoFont;
extern platform::Brush* g_controllerColorBrush;
