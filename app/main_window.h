// The main window and the shell state that lives with it.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The main window: owner of message boxes and of the shell calls that open
// files. No window until it has been created.
extern platform::WindowHandle g_mainWindow;

// The modeless tool display window (no window until it has been created),
// and its paint mode: 1 asks its next paint to redraw the tool in use.
extern platform::WindowHandle g_toolDisplayWindow;
extern int32_t g_toolPanelPaintMode;
