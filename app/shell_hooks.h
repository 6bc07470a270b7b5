// Fills the hook tables of the lower layers with the shell's, the view's,
// the kernel's and the NC state's functions. Called once at start-up.
#pragma once

#include "platform/window.h"

void InstallShellHooks();

// The tool at its position in the main view and the orientation tripod.
void RedrawToolInView(platform::WindowHandle window);
