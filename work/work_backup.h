// The C-key backup of the work and the thinning of the grid. The backup is
// the second pair of height and attribute buffers with a record of the
// work's scalar state beside it; the C key exchanges work and backup, so a
// second C returns to where the first started.
#pragma once

#include <cstdint>

struct WorkBackup {
  double gridMax[3] = {};                // g_workGridMax
  double origin[3] = {};                 // g_workOrigin
  int32_t nx = 0;                        // g_workNx
  int32_t paintMarkState = 0;            // g_paintMarkState
  double pitch = 0.0;                    // g_workPitch
  int32_t ny = 0;                        // g_workNy
  uint32_t workState = 0;                // g_workState
  double workCoordinateOrigin[3] = {};   // g_nc.workCoordinateOrigin
  double toolPosition[3] = {};           // g_toolPosition
  int32_t toolPositionOnMachine = 0;     // g_toolPositionOnMachine
};

extern WorkBackup g_workBackup;
// 1 while the backup belongs to the B buffers as they are: 0 before the
// first backup and once the B pair has been reallocated or no longer holds it.
extern int32_t g_workBackupValid;

// Takes the backup: the record, and the current layers copied into the other
// pair. Only with the backup pair (DATA_LEVEL 1 or 2).
void SaveWorkBackup();

// Exchanges the work and its backup: every field of the record, the derived
// geometry at once, the bottom Z := the new base Z, and the layers (in share
// mode their contents, so the mappings always hold the current work; else the
// current pointers). A changed grid size resets the display step, keeps the
// view on the same world point and releases the Basic Model. The line numbers
// are cleared. Does nothing without the backup pair or a valid backup.
void SwapWorkBackup();

// Thins the current layers in place by g_thinCount: every k-th node in X and
// Y (and the edge node with the edge adds, at least 2 nodes per axis), pitch
// times k, the derived geometry and grid maximum recomputed. Top Z, base Z,
// the box and the state stay.
void ThinWork();
