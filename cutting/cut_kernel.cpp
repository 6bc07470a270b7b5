/*
 * Turns one interpolated tool position into a cut of the height grid. CutAtToolPosition sends
 * scribing and RADIUS tools to their own stamps and the rest to CutStampAtToolPosition, which
 * fills g_cutStamp from the tool, the holder and the step and then hands the box's rows to
 * CutStampRows. The bands read g_cutKernelGrid and g_cutStamp while they cut, so the grid must
 * have been stored and the stamp filled before the rows start. What was cut comes back through the
 * globals of cut_results.
 */
#include "cutting/cut_kernel.h"

#include <algorithm>
#include <cmath>

#include "config/controller_settings.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "cutting/cut_row_fast.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/radius_stamp.h"
#include "cutting/run_state.h"
#include "cutting/scribe_stamp.h"
#include "nc/grid_frame.h"
#include "nc/nc_state.h"
#include "work/screen_projection.h"
#include "work/work_grid.h"

CutKernelGrid g_cutKernelGrid;
CutStamp g_cutStamp;

namespace {

// The sweep of an axis-parallel G00/G01 step in the XY plane (exact zero
// tests), else 0.
int32_t SweepDirection(double dx, double dy, double dz) {
  if (g_nc.motionMode >= 2 || dz != 0.0 || (g_nc.planeCode != 17 && g_nc.planeCode != -17)) return 0;
  if (dx == 0.0) {
    if (dy > 0.0) return 2;
    if (dy < 0.0) return -2;
  }
  if (dy == 0.0) {
    if (dx > 0.0) return 1;
    if (dx < 0.0) return -1;
  }
  // Reached by an oblique step and also by one without any XY motion, which passes both zero tests
  // above.
  return 0;
}

// A level height of the holder as the footprint counts it: in OUTPUT mode the
// holder sits as if the tool stuck out by the needed length.
double PlacedLevelHeight(double height) {
  // Shifts all levels alike so that the first arbor level lands on the needed length: with 50
  // needed and that level at 40, a level at 60 counts as 70.
  if (g_arborCheck == 1) return g_checkNeededLength + height - g_arborLayerHeights[1];
  return height;
}

int32_t ToolHasLimitRecord() {
  return g_toolLimits != nullptr && g_activeToolNo >= 0 && g_activeToolNo <= g_maxMagazine &&
         g_toolLimits[g_activeToolNo].type != TOOL_LIMIT_NONE;
}

// The highest float at or below z.
float HeightBelow(double z) {
  const float f = static_cast<float>(z);
  // The conversion rounds to nearest and may land above z; a floor rounded up would exclude nodes
  // that the holder can still touch.
  return static_cast<double>(f) > z ? std::nextafter(f, -INFINITY) : f;
}

}  // namespace

// Searches from the outermost level inwards, attachment before arbor before tool, and takes the
// first level standing strictly below the work top. With the tip at -30 and the top at 0, a level
// at 40 stands at 10 and is passed over, while one at 25 stands at -5 and sets the radius.
double ComputeStampRadius(double tipZ, int32_t clearanceMode) {
  const double top = g_workGridMax[2];
  if (g_attachmentCheck) {
    for (int32_t k = g_currentAttachment.steps; k >= 1; --k) {
      if (tipZ + PlacedLevelHeight(g_attachmentLayerHeights[k]) < top) return g_attachmentHalfWidths[k];
    }
  }
  if (g_currentArbor.loaded && g_arborCheck >= 1) {
    for (int32_t i = g_currentArbor.count; i >= 1; --i) {
      if (tipZ + PlacedLevelHeight(g_arborLayerHeights[i]) < top) {
        // Levels count from 1 and their codes from 0, hence i - 1. A coded ARBOR3 level takes the
        // radius stored one index further on.
        const bool cone = g_currentArbor.type == ARBOR_TYPE_ARBOR3 && g_currentArbor.codes[i - 1] != 0;
        return cone ? g_arborLayerRadii[i + 1] : g_arborLayerRadii[i];
      }
    }
  }
  if (g_arborCheck == 0) return clearanceMode ? g_toolClearanceRadius : g_toolCutRadius;
  // A shank of exactly the cutting radius would leave the clearance margin out of the footprint,
  // so the grown radius replaces it.
  if (clearanceMode && g_toolShankRadius == g_toolCutRadius) return g_toolClearanceRadius;
  return g_toolShankRadius;
}

void SetCutKernelGrid(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                      int32_t lastColumn, int32_t lastRow, double cellArea) {
  g_cutKernelGrid = CutKernelGrid{heights, attributes, lineNumbers, nx, ny, lastColumn, lastRow, cellArea};
}

// Rounds the start up and the end down to whole nodes: centre 10, radius 3 and pitch 2 give 3.5 to
// 6.5, so nodes 4 to 6. A +X step of 1 starts at the previous centre instead, 9 / 2 = 4.5, so node
// 5.
int32_t ComputeFootprintCellBox(const double centre[2], double radius, double pitch, int32_t nx, int32_t ny,
                                int32_t sweep, double dx, double dy, int32_t* x0, int32_t* x1, int32_t* y0,
                                int32_t* y1) {
  const double x = centre[0], y = centre[1];
  const double left = std::ceil((sweep == 1 ? x - dx : x - radius) / pitch);
  const double right = std::trunc((sweep == -1 ? x - dx : x + radius) / pitch);
  const double bottom = std::ceil((sweep == 2 ? y - dy : y - radius) / pitch);
  const double top = std::trunc((sweep == -2 ? y - dy : y + radius) / pitch);
  // Written as negated comparisons so that a NaN bound also returns 0 and is never converted to an
  // integer.
  if (!(left < nx) || !(right >= 0.0) || !(bottom < ny) || !(top >= 0.0)) return 0;
  // The far ends are bounded so that they convert to i32.
  constexpr double FAR = 1.0e9;
  *x0 = static_cast<int32_t>(std::max(left, -FAR));
  *x1 = static_cast<int32_t>(std::min(right, FAR));
  *y0 = static_cast<int32_t>(std::max(bottom, -FAR));
  *y1 = static_cast<int32_t>(std::min(top, FAR));
  return 1;
}

void MarkPaint3x3(int64_t index, int32_t ix, int32_t iy) {
  for (int32_t row = iy - 1; row <= iy + 1; ++row) {
    if (row < 0 || row > g_workLastIy) continue;
    for (int32_t column = ix - 1; column <= ix + 1; ++column) {
      // Without this test a column of -1 would address the last node of the row before.
      if (column < 0 || column > g_workLastIx) continue;
      g_workAttributes[index + static_cast<int64_t>(row - iy) * g_workNx + (column - ix)] |= PENKI_MARK;
    }
  }
}

void ReprojectCellInto(int32_t ix, int32_t iy, int64_t index, float z, int32_t* minX, int32_t* maxX,
                       int32_t* minY, int32_t* maxY) {
  if (g_workScreenXY == nullptr) return;
  int16_t* screenX = g_workScreenXY + index;
  // The layer holds the X of all cells first and then the Y of all cells.
  int16_t* screenY = g_workScreenXY + static_cast<int64_t>(g_workCellCount) + index;
  const int32_t step = std::max(g_displayStep, 1);
  // The last row and column belong to the lattice even off the step: with step 4 and last index 10
  // it is 0, 4, 8, 10.
  const bool onLattice = (iy == 0 || iy == g_workLastIy || iy % step == 0) && (ix % step == 0 || ix == g_workLastIx);
  if (onLattice) {
    *minX = std::min<int32_t>(*minX, *screenX);
    *maxX = std::max<int32_t>(*maxX, *screenX);
    *minY = std::min<int32_t>(*minY, *screenY);
    *maxY = std::max<int32_t>(*maxY, *screenY);
  }
  // Overwrites the stored position, so the old one has to be added to the rectangle before this
  // call.
  ProjectPointToScreen16(g_cellCoord[ix], g_cellCoord[iy], z, screenX, screenY);
  *minX = std::min<int32_t>(*minX, *screenX);
  *maxX = std::max<int32_t>(*maxX, *screenX);
  *minY = std::min<int32_t>(*minY, *screenY);
  *maxY = std::max<int32_t>(*maxY, *screenY);
}

// Grows the shared rectangle directly; the bands call ReprojectCellInto with a rectangle of their
// own instead.
void ReprojectCutCell(int32_t ix, int32_t iy, int64_t index, float z) {
  if (g_minimized) return;
  ReprojectCellInto(ix, iy, index, z, &g_dirtyMinX, &g_dirtyMaxX, &g_dirtyMinY, &g_dirtyMaxY);
}

void CutAtToolPosition(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                       int32_t lastColumn, int32_t lastRow, double pitch, double pitchSquared, int32_t runMode,
                       int32_t drawFlag, double dx, double dy, double dz) {
  const int32_t sweep = SweepDirection(dx, dy, dz);
  if (g_currentToolKind == TOOL_KIND_KEGAKI) {
    // A scribing tool's G00 step scribes nothing, and reports nothing cut.
    if (g_nc.motionMode >= 1) {
      ScribeAtToolPosition(heights, attributes, lineNumbers, runMode, drawFlag);
    } else {
      // Contact radii, cut direction and dirty rectangle keep their values from the stamp before.
      ResetCutFlagsAndVolume();
    }
    return;
  }
  if (g_currentToolKind == TOOL_KIND_RADIUS) {
    CutAtToolPositionRadiusMill(heights, attributes, lineNumbers, nx, ny, lastColumn, lastRow, pitch, pitchSquared,
                                runMode, drawFlag, dx, dy, dz, sweep);
    return;
  }
  CutStampAtToolPosition(nx, ny, lastColumn, lastRow, pitch, runMode, drawFlag, dx, dy, sweep, 0);
}

void CutStampAtToolPosition(int32_t nx, int32_t ny, int32_t lastColumn, int32_t lastRow, double pitch,
                            int32_t runMode, int32_t drawFlag, double dx, double dy, int32_t sweep,
                            int32_t radiusMill) {
  ResetCutResults(ResetsDirtyRectangle(runMode, drawFlag));
  CutStamp& stamp = g_cutStamp;
  ProgramToGrid(g_toolPosition, stamp.tip);
  const double tipZ = stamp.tip[2];
  stamp.cornerCentreZ = tipZ + g_toolCornerCentreZ;
  if (g_heightCheck > 0) stamp.fluteTopZ = static_cast<float>(g_currentTool.dims[7] + tipZ);
  // The results are already reset, so this return and the one for a box off the grid both report
  // nothing cut.
  if (tipZ > g_workGridMax[2]) return;

  stamp.clearanceMode = g_optimizeOutput || (g_nc.motionMode == 0 && !g_fastMode && g_toolClearance != 0);
  const double radius = ComputeStampRadius(tipZ, stamp.clearanceMode);
  int32_t x0, x1, y0, y1;
  // The RADIUS ring still cuts behind the previous centre (its rear passes
  // over nodes there as it moves on): its box is never shortened.
  const int32_t boxSweep = radiusMill ? 0 : sweep;
  if (!ComputeFootprintCellBox(stamp.tip, radius, pitch, nx, ny, boxSweep, dx, dy, &x0, &x1, &y0, &y1)) return;
  stamp.firstColumn = std::max(x0, 0);
  stamp.lastColumn = x1 >= nx ? lastColumn : x1;
  y0 = std::max(y0, 0);
  if (y1 >= ny) y1 = lastRow;
  const double centre = std::trunc(stamp.tip[0] / pitch);
  // Clamped before the conversion so that a distant tip still fits the integer. With tip X 10.6
  // and pitch 2 the left half runs from column 5 and the right half from 6, so no column is
  // visited twice. A tip far to the left gives -2: no left half, and the right half starts at 0.
  const int32_t unclamped = static_cast<int32_t>(std::clamp(centre, -2.0, static_cast<double>(nx)));
  stamp.centreColumn = std::min(unclamped, lastColumn);
  stamp.rightStartColumn = std::max(unclamped + 1, 0);
  stamp.leftHalf = stamp.centreColumn >= 0;
  stamp.rightHalf = unclamped + 1 <= lastColumn;
  stamp.sweep = sweep;
  stamp.runMode = runMode;
  stamp.moveX = g_toolPosition[0] - g_previousToolPosition[0];
  stamp.moveY = g_toolPosition[1] - g_previousToolPosition[1];
  stamp.vertical = stamp.moveX == 0.0 && stamp.moveY == 0.0;
  stamp.sumVolume = g_optimizeOutput || ToolHasLimitRecord();
  // The bands add the moment inside the volume branch, so it needs sumVolume as well.
  stamp.sumMoment = stamp.sumVolume && g_vValue == 1;
  stamp.radiusMill = radiusMill;
  stamp.stepX = std::fabs(dx);
  stamp.stepY = std::fabs(dy);
  stamp.fastRows = StampTakesFastRows();
  if (stamp.fastRows && g_arborCheck != 0) stamp.holderFloorZ = HeightBelow(tipZ + LowestEnvelopeBeyondCutting());

  // The disc is measured in nodes: tip X 10 and radius 3 on pitch 2 become 5 and 1.5.
  CutStampRows(y0, y1, StampDisc{stamp.tip[0] / pitch, stamp.tip[1] / pitch, radius / pitch});
  // The reset cleared g_cutDone, so only a stamp that cut a node changes the work state.
  if (g_cutDone) g_workState = 2;
}
