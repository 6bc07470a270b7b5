/*
 * Reads an STL file step by step and draws each triangle at once with the projection in force, so
 * no triangle is stored.
 */
#include "view/stl_wireframe.h"

#include <cmath>

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "platform/canvas.h"
#include "view/projection.h"
#include "view/work_painter.h"
#include "work/stl_reader.h"
#include "work/work_grid.h"

namespace {

void DrawTriangle(platform::DeviceContext* dc, const double t[9]) {
  platform::Point points[4];
  for (int v = 0; v < 3; ++v) {
    // One NaN or infinite coordinate drops the whole triangle; nothing of it is drawn yet, since
    // the polyline waits until all three corners are projected.
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(t[3 * v + i])) return;
    int16_t x = 0, y = 0;
    ProjectPointToScreen16(t[3 * v] - g_workOrigin[0], t[3 * v + 1] - g_workOrigin[1], t[3 * v + 2], &x, &y);
    points[v] = {x, y};
  }
  points[3] = points[0];
  platform::Polyline(dc, points, 4);
}

}  // namespace

void DrawStlWireframe(StlKind kind, const char* path) {
  platform::DeviceContext* dc = g_paintStruct.dc;
  if (g_noDisplay || dc == nullptr) return;
  StlReader reader;
  if (!OpenStlReader(reader, kind, path)) return;
  // Without a red pen the triangles take the DC's present pen, and nothing is put back at the end.
  platform::Pen* previous = g_redPen != nullptr ? platform::SelectPen(dc, g_redPen) : nullptr;
  for (StlStep step; ReadStlStep(reader, step), step.kind != StlStepKind::End;) {
    if (step.kind == StlStepKind::Triangle) DrawTriangle(dc, step.triangle);
    KeepStlReadAlive();
  }
  CloseStlReader(reader);
  if (previous != nullptr) platform::SelectPen(dc, previous);
}
