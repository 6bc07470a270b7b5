// The main window and the shell state that lives with it.
#pragma once

#include "platform/window.h"

// The main window: owner of message boxes and of the shell calls that open
// files. No window until it has been created.
extern platform::WindowHandle g_mainWindow;
