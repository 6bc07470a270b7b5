// What the brush and the hand tools share: the steps from the start cell to
// the cell under the mouse, the square footprint of a step, the dirty
// rectangle and its redraw, and the picked point of the call.
#pragma once

#include <cstdint>

struct StrokeStep {
  int32_t x;
  int32_t y;
};

// Number of steps from (x0, y0) to (ix, iy): max(1, trunc(dist + 0.5)) in f32.
int32_t StrokeStepCount(int32_t x0, int32_t y0, int32_t ix, int32_t iy);

// Step s (1 .. steps): the current cell for the last, else the f32
// interpolation + 0.1 truncated.
StrokeStep StrokeStepAt(int32_t x0, int32_t y0, int32_t ix, int32_t iy, int32_t s, int32_t steps);

// The footprint's cells around a step, clipped to the grid.
struct StrokeSquare {
  int32_t x0, x1, y0, y1;
};
// h = trunc(width * 0.5 / pitch), at most max(nx, ny) - 1.
int32_t StrokeHalfWidth(float width);
StrokeSquare StrokeSquareAt(StrokeStep step, int32_t halfWidth);

// The dirty rectangle: empty (minima 9999, maxima -9999), grown by a point.
void ResetStrokeDirtyRect();
void GrowDirtyRect(int32_t x, int32_t y);
// The projected position of node i as it is stored.
void GrowDirtyRectByNode(uint64_t index);

// The view DC for the call, the per-step redraw into the back buffer and the
// DC given back.
void BeginStrokeDrawing();
void RedrawStrokeStep();
void EndStrokeDrawing();

// The point of cell (x, y) at height z (world) in control coordinates.
void StrokePointAt(int32_t x, int32_t y, double z, double point[3]);

// Writes the point with link 1 into the free slot when the list has room.
void PutPickedPoint(const double point[3]);

// The end of a call: a list found full is emptied; otherwise, when
// `countPoint`, the point is counted and shown. The last stroke cell :=
// the last step's cell.
void FinishStrokeCall(bool listWasFull, bool countPoint, StrokeStep last);

// Outside the work: the pen is lifted after the last point.
void LiftStrokePen();

// True when the list holds points and the last one continues the stroke.
bool StrokeContinues();
