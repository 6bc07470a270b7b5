// TEMPORARY seams of the keyboard and the shell's commands to shell and view
// modules that do not exist yet. Each is replaced by the owner's own
// declaration when that module arrives: the mouse handling's zoom-rectangle
// and light-drag flags, and the settings dialogs.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The mouse handling: the zoom-rectangle flag (every key is ignored while it
// is set) and the light drag under way (keys past Ctrl ignored, as during
// the view drag of run_seams.h).
extern int32_t g_zoomRectMode;
extern int32_t g_lightDragging;

// The settings dialogs not built yet (resize, hand tools, start-up state,
// zoom rate) by
// template id: the dialog's answer (1 OK, 0 Cancel). Null: every such dialog
// answers Cancel; tests set it to play the user.
extern int32_t (*g_settingsDialog)(platform::WindowHandle owner, int32_t templateId);
