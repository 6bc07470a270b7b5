#include "cutting/scribe_stamp.h"

#include <algorithm>

#include "config/settings.h"
#include "config/tool_assembly.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_node_marks.h"
#include "cutting/cut_results.h"
#include "cutting/run_state.h"
#include "nc/grid_frame.h"
#include "nc/nc_state.h"
#include "work/work_grid.h"

namespace {

// The layers of one scribe step and what stays the same over it.
struct Scribe {
  float* heights;
  uint8_t* attributes;
  int32_t* lineNumbers;  // null: no line-number layer
  const float* reference;  // the surface before the run
  int32_t runMode;
  double tip[2];
  float depth;
};

// The attribute byte of a scribed node: the pen (in a FAST run as the whole
// byte, else beside the direction and the outside mark); a tool of pen 0 and
// depth 0 only paints.
uint8_t ScribedAttribute(uint8_t attribute, float depth) {
  if (g_currentPen == 0 && depth == 0.0f) return static_cast<uint8_t>(attribute | PENKI_MARK);
  if (g_fastMode) return g_penCode;
  return static_cast<uint8_t>((attribute & KEEP_ON_CUT) | g_penCode);
}

// Marks node (ix, iy) down to the scribe level S unless it already lies below
// it: pen, line, volume, the watched cell, the height and its projection.
void ScribeNode(const Scribe& scribe, int32_t ix, int32_t iy) {
  const int64_t index = static_cast<int64_t>(iy) * g_workNx + ix;
  const float h = scribe.heights[index];
  const float level = scribe.reference[index] - scribe.depth;
  if (h < level) return;
  scribe.attributes[index] = ScribedAttribute(scribe.attributes[index], scribe.depth);
  if (scribe.lineNumbers != nullptr) scribe.lineNumbers[index] = CutLineNumber();
  g_workState = 2;
  g_cutDone = 1;
  double weight = g_workPitchSquared;
  if (iy == 0 || iy == g_workLastIy) weight *= 0.5;
  if (ix == 0 || ix == g_workLastIx) weight *= 0.5;
  g_cutVolume += (h - level) * weight;
  if (!g_minimized && index == g_stopCell && g_watchedCellLine != g_nc.ncLineNumber &&
      (!g_watchCellExactZ || h == g_stopCellZ)) {
    g_watchedCellCut = 1;
    g_watchedCellLine = g_nc.ncLineNumber;
  }
  scribe.heights[index] = level;
  if (scribe.runMode != 3) ReprojectCutCell(ix, iy, index, level);
}

// Row iy from column x0 to x1: the nodes inside the footprint; the first node
// outside after an inside one ends the row.
void ScribeRow(const Scribe& scribe, int32_t iy, int32_t x0, int32_t x1) {
  const double dy = scribe.tip[1] - g_cellCoord[iy];
  bool metInside = false;
  for (int32_t ix = x0; ix <= x1; ++ix) {
    const double dx = scribe.tip[0] - g_cellCoord[ix];
    if (!InsideZone(dx * dx + dy * dy, g_toolOuterRadiusSq)) {
      if (metInside) return;
      continue;
    }
    metInside = true;
    ScribeNode(scribe, ix, iy);
  }
}

}  // namespace

void ScribeAtToolPosition(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t runMode,
                          int32_t drawFlag) {
  ResetCutFlagsAndVolume();
  if (g_nc.motionMode == 0 || g_nc.feed >= g_rapidFeedrate) return;
  // The surface before the run: the other height buffer. Without the backup
  // pair there is none, and nothing is scribed.
  const float* reference = heights == g_workHeightsA ? g_workHeightsB : g_workHeightsA;
  if (!g_keepBackupLayers || reference == nullptr) return;
  if (ResetsDirtyRectangle(runMode, drawFlag)) ResetDirtyRectangle();
  double tip[3];
  ProgramToGrid(g_toolPosition, tip);
  int32_t x0, x1, y0, y1;
  if (!ComputeFootprintCellBox(tip, g_toolCutRadius, g_workPitch, g_workNx, g_workNy, 0, 0.0, 0.0, &x0, &x1, &y0,
                               &y1))
    return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  if (x1 >= g_workNx) x1 = g_workLastIx;
  if (y1 >= g_workNy) y1 = g_workLastIy;
  const Scribe scribe{heights, attributes, lineNumbers, reference, runMode, {tip[0], tip[1]},
                      g_currentTool.dims[7]};
  for (int32_t iy = y0; iy <= y1; ++iy) ScribeRow(scribe, iy, x0, x1);
}
