// TEMPORARY seams of the cutting simulation to modules that do not exist
// yet, each replaced by its owner's own declaration when it arrives:
//   - the scribe (KEGAKI) and RADIUS stamps.
// A null function pointer means the module is not there: the call is skipped.
#pragma once

#include <cstdint>

// The scribe stamp of KEGAKI tools (null: a KEGAKI tool scribes nothing) and
// the RADIUS tool's stamp (null: RADIUS tools go through the general stamp).
// They take the arguments of CutAtToolPosition; the RADIUS stamp also the
// sweep direction.
extern void (*g_scribeAtToolPosition)(float* heights, uint8_t* attributes, int32_t* lineNumbers,
                                      int32_t runMode, int32_t drawFlag);
extern void (*g_cutAtToolPositionRadiusMill)(float* heights, uint8_t* attributes, int32_t* lineNumbers,
                                             int32_t nx, int32_t ny, int32_t lastColumn, int32_t lastRow,
                                             double pitch, double pitchSquared, int32_t runMode,
                                             int32_t drawFlag, double dx, double dy, double dz,
                                             int32_t sweep);
