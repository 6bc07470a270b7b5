// The state of a simulation run shared with the cutting and view modules.
#pragma once

extern double g_toolPosition[3];  // the control point: tool position X, Y, Z
