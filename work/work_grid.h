// The work grid: the simulated stock as a regular XY grid of heights.
#pragma once

extern double g_workPitch;         // grid pitch in X and Y (mm); 0.0 until set
extern double g_workPitchSetting;  // the pitch for the next work definition (mm)
extern double g_workBoxMin[3];     // lower corner of the work block to define
extern double g_workBoxMax[3];     // upper corner
