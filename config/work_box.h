// The work's pitch and the block the next work definition makes: read by the
// settings, the tables and the current tool, written by the work grid.
#pragma once

#include <cstdint>

extern double g_workPitch;         // grid pitch in X and Y (mm); 0.0 until set
extern double g_workPitchSetting;  // the pitch for the next work definition (mm)
extern double g_workBoxMin[3];     // lower corner of the work block to define
extern double g_workBoxMax[3];     // upper corner
extern uint32_t g_workGridAllocated;   // 1 while the buffers exist and may be reused
