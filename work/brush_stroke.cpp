// The brush and the spatula: the penki mark painted or erased along the drag.
#include "config/main_window_objects.h"
#include "config/sounds.h"
#include "work/picked_points.h"
#include "work/stroke_steps.h"
#include "work/strokes.h"
#include "work/work_grid.h"

int32_t g_drawPathButtonDown = 0;
int32_t g_drawPath2ButtonDown = 0;

namespace {

void MarkSquare(const StrokeSquare& square, bool paint) {
  const int64_t nx = g_workNx;
  for (int32_t y = square.y0; y <= square.y1; ++y) {
    for (int32_t x = square.x0; x <= square.x1; ++x) {
      const uint64_t i = static_cast<uint64_t>(y * nx + x);
      if (paint) {
        g_workAttributes[i] |= PENKI_MARK;
        g_paintMarkState = 2;
        // WriteWorkBody in work/dmf_file.cpp stores a work of state 1 as its node 0 alone, so a
        // work with painted nodes must be in state 2 or the marks would be missing from the saved
        // file.
        g_workState = 2;
      } else {
        g_workAttributes[i] &= static_cast<uint8_t>(~PENKI_MARK);
        if (g_paintMarkState == 1) g_paintMarkState = 2;
      }
      GrowDirtyRectByNode(i);
    }
  }
}

}  // namespace

void PaintPenkiWithBrush(const StrokeCell& at, float width) {
  if (g_workState < 1 || width == 0.0f) return;
  if (at.ix < 0) {
    LiftStrokePen();
    return;
  }
  const bool spatula = g_mouseMode == MOUSE_MODE_SPATULA;
  // With g_drawPath2ButtonDown zero the spatula marks nothing: one sound plays and the cell
  // becomes the start from which a continuing stroke is stepped.
  if (spatula && g_drawPath2ButtonDown == 0) {
    PlaySoundBlock(g_soundHera1, platform::SoundMode::Async);
    g_strokeLastIx = at.ix;
    g_strokeLastIy = at.iy;
    return;
  }
  // Read before PutPickedPoint, so FinishStrokeCall is told how the list stood before this call's
  // point.
  const bool listWasFull = g_pickedPointCount >= PICKED_POINT_LIMIT;
  const bool paint = g_drawPathButtonDown != 0;
  const bool goesOn = StrokeContinues();
  const int32_t x0 = goesOn ? g_strokeLastIx : at.ix;
  const int32_t y0 = goesOn ? g_strokeLastIy : at.iy;
  double point[3];
  StrokePointAt(at.ix, at.iy, g_workHeights[static_cast<int64_t>(at.iy) * g_workNx + at.ix], point);
  PutPickedPoint(point);
  // The spatula scrapes only upwards on the screen.
  const bool scrapingDown = spatula && at.cursor.y > at.previousCursor.y;
  const int32_t halfWidth = StrokeHalfWidth(width);
  const int32_t steps = StrokeStepCount(x0, y0, at.ix, at.iy);
  bool soundStarted = false;
  BeginStrokeDrawing();
  // When the spatula moves down, no square is marked and no loop sound starts, but the point is
  // still picked and the call still finished.
  for (int32_t s = 1; s <= steps && !scrapingDown; ++s) {
    if (!soundStarted) {
      PlaySoundBlock(paint ? g_soundHake : g_soundHera2, platform::SoundMode::AsyncLoop);
      soundStarted = true;
    }
    // Reset for each step so the rectangle covers just the nodes MarkSquare touches in this step.
    ResetStrokeDirtyRect();
    MarkSquare(StrokeSquareAt(StrokeStepAt(x0, y0, at.ix, at.iy, s, steps), halfWidth), paint);
    RedrawStrokeStep();
  }
  EndStrokeDrawing();
  FinishStrokeCall(listWasFull, true, {at.ix, at.iy});
}
