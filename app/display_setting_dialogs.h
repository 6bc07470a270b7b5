// The dialogs of the Option and Display menus that set what other parts read
// later: how the window reacts to resizing and moving, the zoom step rate,
// the hand-tool sizes, and what the next start restores and which colour
// groups the settings file keeps. Each edits working copies and stores them
// on OK (the answer 1); Cancel answers 0 and changes nothing. None acts on the
// window or the work by itself.
#pragma once

#include <cstdint>

#include "platform/window.h"

// g_fitOnResize, g_movePanelsOnResize, g_movePanelsOnMove.
intptr_t ShowResizeSettingsDialog(platform::WindowHandle owner);

// g_expandRate; a rate of 0 or below is refused and the dialog stays open.
intptr_t ShowExpandRateDialog(platform::WindowHandle owner);

// The eight hand-tool sizes (welding, grinder, paper, brush, spatula).
intptr_t ShowHandToolParametersDialog(platform::WindowHandle owner);

// g_saveDisplay, g_commandMenuShown, g_toolDialogShown and the four colour
// groups' save flags; no window is shown or hidden now, SaveIniSettings
// writes them at the program's end.
intptr_t ShowInitialConditionDialog(platform::WindowHandle owner);
