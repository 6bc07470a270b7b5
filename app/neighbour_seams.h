// TEMPORARY seams of the keyboard and the shell's commands to shell and view
// modules that do not exist yet. Each is replaced by the owner's own
// declaration when that module arrives: the settings dialogs.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The settings dialogs not built yet (resize, hand tools, start-up state,
// zoom rate) by
// template id: the dialog's answer (1 OK, 0 Cancel). Null: every such dialog
// answers Cancel; tests set it to play the user.
extern int32_t (*g_settingsDialog)(platform::WindowHandle owner, int32_t templateId);
