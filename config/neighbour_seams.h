// TEMPORARY seams of the controller table reader and the table change
// watcher to modules that do not exist yet. Each one is a plain pointer that
// stays null until its owner sets it (a null seam is skipped), and is
// replaced by a direct call when that owner arrives:
//   - the view's redraw of the tool and the orientation tripod, and the
//     information panel (DrawInfoPanel).
#pragma once

#include "platform/window.h"

// The view's redraw of the tool at the control point and of the orientation
// tripod (AcquireViewDC, RefreshToolArea, DrawOrientationTripod, ReleaseViewDC).
extern void (*g_redrawToolAndTripod)(platform::WindowHandle window);

// DrawInfoPanel: redraws the whole information panel.
extern void (*g_drawInfoPanel)();
