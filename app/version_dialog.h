// The version and environment dialog of the Help menu: the program's name and
// version, the system's name, the memory figures and the number of other
// top-level windows, the changing figures refreshed once a second.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Runs the dialog; the answer is the id of the button that ended it.
intptr_t ShowVersionDialog(platform::WindowHandle owner);

// The handler of the Help menu's version command.
intptr_t VersionCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);
