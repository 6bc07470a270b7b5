// The state of a simulation run shared with the cutting and view modules.
#pragma once

#include <cstdint>

extern double g_toolPosition[3];  // the control point: tool position X, Y, Z
extern int32_t g_selectedToolNo;  // the tool selected by T, the next to be mounted
