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
