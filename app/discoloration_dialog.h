// The dialog of the three nested Z bands in which the work is painted in the
// colours CHANGE1..CHANGE3: bands go on only in the order 1, 2, 3 and off
// only in the order 3, 2, 1. OK stores the flags, the band count and the six
// levels (answer 1); Cancel changes nothing (answer 0).
#pragma once

#include <cstdint>

#include "platform/window.h"

intptr_t ShowDiscolorationDialog(platform::WindowHandle owner);
