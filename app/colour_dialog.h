// The colour dialog: the 35 display colours picked through the colour
// chooser and the tool-top colour rule. OK stores every changed colour and
// re-creates exactly the pens, brushes and shade-brush groups made from it
// (answer 1); Cancel changes nothing (answer 0). Neither writes the settings file.
#pragma once

#include <cstdint>

#include "platform/window.h"

intptr_t ShowColourDialog(platform::WindowHandle owner);
