// The commands of the Machining, Setting files, Display and Option menus
// that change a setting, choose a setting table, switch a display element or
// open a settings dialog: each changes the setting, moves the menu marks and
// redraws what the change affects. UI thread only.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Registers the handlers of the toggles, choices and table commands.
void RegisterSettingsCommandHandlers();
// Registers the handlers of the settings dialog commands.
void RegisterSettingsDialogHandlers();

// After the pitch dialog answered: a pitch taken (answer 1) applies at once
// while there is no work; with a work, noteRedefinition tells the user that
// it waits for the next one. The panel's pitch cell is redrawn either way.
void FinishPitchDialog(platform::WindowHandle window, int32_t answer, bool noteRedefinition);
