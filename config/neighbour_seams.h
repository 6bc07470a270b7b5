// TEMPORARY seams of the controller table reader and the table change
// watcher to modules that do not exist yet. Each one is a plain pointer that
// stays null until its owner sets it (a null seam is skipped), and is
// replaced by a direct call when that owner arrives:
//   - the information panel (DrawInfoPanel).
#pragma once

#include "platform/window.h"


// DrawInfoPanel: redraws the whole information panel.
extern void (*g_drawInfoPanel)();
