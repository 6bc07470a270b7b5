// TEMPORARY seams of the keyboard to shell and view modules that do not
// exist yet. Each is replaced by the owner's own declaration when that
// module arrives: the mouse handling's zoom-rectangle and light-drag flags,
// and the image commands' copy and quick image of the view.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The mouse handling: the zoom-rectangle flag (every key is ignored while it
// is set) and the light drag under way (keys past Ctrl ignored, as during
// the view drag of run_seams.h).
extern int32_t g_zoomRectMode;
extern int32_t g_lightDragging;

// The image commands' copy of the view to the clipboard and quick PNG image
// ("tmp.png" opened with the desktop's program). Null: nothing happens.
extern void (*g_copyViewToClipboard)(platform::WindowHandle window);
extern void (*g_saveQuickViewImage)(platform::WindowHandle window);
