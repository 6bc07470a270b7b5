// TEMPORARY seams of the controller table reader and the table change
// watcher to modules that do not exist yet. Each one is a plain pointer that
// stays null until its owner sets it (a null seam is skipped), and is
// replaced by a direct call when that owner arrives:
//   - the main window's title (UpdateWindowTitle),
//   - the information panel (DrawInfoPanel).
#pragma once

#include "platform/window.h"

// UpdateWindowTitle: rebuilds the main window's title.
extern void (*g_updateWindowTitle)(platform::WindowHandle window);

// DrawInfoPanel: redraws the whole information panel.
extern void (*g_drawInfoPanel)();
