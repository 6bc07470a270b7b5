// The flip: the work turned upside down, mirrored in X or in Y, its former
// top 10 mm above its former base.
#pragma once

#include <cstdint>

// The options of the reversed work ("Reverse Setting" and the command line):
// the direction of the reversed load and which marks survive the flip.
extern int32_t g_reversePressOrientation;   // 1 along X, 2 along Y
extern int32_t g_reverseKeepPenki;          // keep the penki mark
extern int32_t g_reverseKeepPenColor;       // keep the pen bits
extern int32_t g_reverseKeepCutDirection;   // keep the cut direction and bit 7

// Flips the current work: direction 1 mirrors X, 2 mirrors Y; heights become
// (base + 10 + top) - h, attributes keep what the options say, line numbers
// are cleared. The result is copied into both members of the pair (so the C
// key does not undo it). 1 done; 0 for another direction, without a work or
// without memory for the scratch layers (nothing changes).
int32_t FlipWork(int32_t direction);
