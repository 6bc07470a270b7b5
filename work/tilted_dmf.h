// The tilted load of a DMF work: the file's work turned by the swing
// (g_swingAxis X or Y, g_swingCentre, g_swingSin, g_swingCos) and laid on a
// new grid as the upper envelope of the turned work. Two passes over
// g_dmfFile: the first turns every node to size the new grid, the second,
// after AllocateWorkGrid, rasterises the turned row or column profiles.
#pragma once

#include <cstdint>

#include "work/dmf_file.h"
#include "work/work_load.h"

// First pass over g_dmfFile (opened by OpenDmfForRead). The whole file is
// checked and measured before the work is touched; then the pitch, the Z
// unit, the new nx, ny, cell count, last indices, box, bottom Z and base Z
// are set, state 2, and the file's size and a row buffer are kept for the
// second pass. Loaded: measured; Refused (*fault says why: a Z-axis swing is
// SwingAxis) or TooLarge (the new grid does not fit the memory, or a row
// buffer cannot be had) leave every work global as it was.
DmfLoadResult MeasureTiltedDmf(DmfFault* fault);

// Second pass, after AllocateWorkGrid for the measured size: every height
// starts at the bottom Z and takes the highest turned profile above it; then
// the grid max is the box max, the origin the box min. 1 read; 0 when the
// file no longer gives what the first pass read (the layers are then partly
// written). Releases what the first pass kept on every path.
int32_t ReadTiltedDmfIntoWork();

// Releases what the first pass kept (a load that ends between the passes).
void ReleaseTiltedDmfState();

// The shell's sequence for a turned DMF load of path: open, measure, the grid
// allocated, read, close, the work completed (InitializeWorkAndView), line
// numbers and attributes cleared, and marked allocated. Results as
// LoadDmfWork gives them.
DmfLoadResult LoadTiltedDmfWork(const char* path, DmfFault* fault);
