// Settings read from the controller table (CTL).
#pragma once

#include <cstdint>

// Least input increments per millimetre of the controller (UNIT: 100, 1000
// or 10000); NC lengths are converted to integer units with it.
extern int32_t g_ncUnit;
