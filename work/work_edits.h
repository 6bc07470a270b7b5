// The edits of the whole work in one pass on the UI thread: the Z shift of
// the Z-Axis offset, the XYZ-Cut (a Z range, optionally after a crop to an XY
// rectangle), the rotations and mirrors and the move. The shell takes the
// backup first; with the backup pair the edits read it and write the current
// layers, without it they work on the current layers in place. Each returns
// 1 when it was carried out, 0 when it changed nothing (no work, a rectangle
// of fewer than 2 x 2 nodes, an unknown mode, no memory for the copies).
#pragma once

#include <cstdint>

// ---- Settings of the edits' dialogs (and the unattended run) ------------------

extern float g_xyzCutZValue;            // "Z-Cut VALUE": the upper Z of the kept range
extern float g_xyzCutZMin;              // "Z-Min VALUE": the lower Z, the new base Z
extern int32_t g_xyzCutToBottom;        // "Cut-Part to Bottom"
extern int32_t g_xyzCutBottomToMinimum; // "Bottom-Part to Minimum"
extern int32_t g_rotateMirrorMode;      // 1 90°, 2 180°, 3 -90°, 4 X mirror, 5 Y mirror
extern int32_t g_moveMode;              // 1 shift by g_moveShift, else minimum corner to g_moveTarget
extern double g_moveShift[3];
extern double g_moveTarget[3];
extern int32_t g_mergePriority;        // +1 the higher surface wins a merge, -1 the lower

// Every height += g_offsetValue (f32), attributes and line numbers cleared;
// a negative shift lowers the top, the base and the bottom to the heights.
int32_t ShiftWorkZ();
// The same for the nodes whose current attribute carries the penki mark.
int32_t ShiftPaintedCellsZ();

// Clamps every height to the Z range; the top, base and bottom follow.
int32_t CutWorkByZRange();

// Keeps the nodes of the rectangle (x0, y0) .. (x1, y1) (world coordinates,
// corners taken to the nearest node inside the grid), then applies the Z
// range unless it would change nothing.
int32_t CropWork(double x0, double y0, double x1, double y1);

// Rotates or mirrors the grid by g_rotateMirrorMode about the world Z axis.
// The grid maxima follow the old nx, ny: after modes 1 and 3 the caller
// exchanges nx and ny and sets the maxima again.
int32_t RotateOrMirrorWork();

// Moves the work by g_moveMode; attributes and line numbers stay.
int32_t MoveWork();

// Back to the settings' initial values (tests).
void ResetWorkEditSettings();
