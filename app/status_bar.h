// The main window's status bar.
#pragma once

#include <cstdint>

// The right edge of each of the ten parts (client x); the first two are fixed
// at start-up, the others are set on resize.
extern int32_t g_statusBarParts[10];
