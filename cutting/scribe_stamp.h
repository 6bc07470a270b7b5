// The stamp of a KEGAKI (scribing) tool: wherever its footprint passes in a
// feed move, the work is lowered to the scribe depth (the tool's dims[7])
// below the surface the work had when the run started (the other height
// buffer, the backup), and the marked nodes take the tool's pen. The tool's Z
// does not count. Runs on the calling thread only.
#pragma once

#include <cstdint>

// One scribe step at the current tool position over the given layers (the
// sizes and pitch from the work grid). Every step first resets the cut flag,
// the contact state, the interference flags, the volume and its moment, so
// that it never reports what a general stamp left; nothing is scribed at G00,
// at a feed of RAPID FEEDRATE or more, or without the backup height buffer.
// Sets g_cutDone when it marked a node; sums g_cutVolume always.
void ScribeAtToolPosition(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t runMode,
                          int32_t drawFlag);
