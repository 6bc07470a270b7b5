// The simulator plug-in run: the system interprets the NC program itself and
// hands every motion, whole or as G01 chords of the move pitch, to the
// plug-in's cut entry, which removes the material from the work layers lent
// to it. The run goes from its start to its end inside the one command, in
// run mode 3, with the wait cursor: not sliced, not paused, no reports.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The handler of the Machining items 32901..32903 (slot = id - 32901), which
// F8, F9 and the unattended run's simulator step send as well.
intptr_t SimPluginRunCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);
