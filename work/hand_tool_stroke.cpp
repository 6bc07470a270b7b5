// The hand tools: welding, the grinder and the paper change the heights
// along the drag and mark the cells they changed with their pen.
#include <algorithm>

#include "config/cursors_pens.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "work/picked_points.h"
#include "work/redraw_region.h"
#include "work/screen_projection.h"
#include "work/stroke_steps.h"
#include "work/strokes.h"
#include "work/view_hooks.h"
#include "work/view_camera.h"
#include "work/work_grid.h"

namespace {

// What one call of a hand tool carries from step to step.
struct HandToolCall {
  uint32_t kind;
  float dz;
  double circleLimit;   // width² · 0.25: the welding's round footprint
  uint8_t penCode;
  bool changedCell = false;
  bool raised = false;
  double raisedTop = 0.0;
};

int32_t ToolPen(uint32_t kind) {
  if (kind == HAND_TOOL_WELDING) return g_weldingPen;
  return kind == HAND_TOOL_GRINDER ? g_grinderPen : g_paperPen;
}

uint8_t PenCode(int32_t pen) { return pen >= 0 && pen <= 15 ? PEN_CODE_TABLE[pen] : 0x00; }

bool OnDisplayRaster(int32_t x, int32_t last) {
  const int32_t step = std::max(g_displayStep, 1);
  return x % step == 0 || x == last;
}

// The new height of one footprint cell; false when the cell keeps its height.
bool NewCellHeight(HandToolCall& call, float h, float& next) {
  if (call.kind != HAND_TOOL_GRINDER) {
    next = h + call.dz;
    return true;
  }
  if (g_grinderLevel == GRINDER_LEVEL_UNSET) {  // the stroke's first cell sets the level
    next = h + call.dz;
    g_grinderLevel = next;
    return true;
  }
  if (!(h > g_grinderLevel && g_grinderLevel >= h + call.dz)) return false;
  next = g_grinderLevel;
  return true;
}

// Projects the cell again: the dirty rectangle takes the new position and,
// on the displayed lattice, the old one.
void ReprojectCell(int32_t x, int32_t y, uint64_t i) {
  if (g_workScreenXY == nullptr) return;
  if (OnDisplayRaster(x, g_workLastIx) && OnDisplayRaster(y, g_workLastIy)) GrowDirtyRectByNode(i);
  int16_t sx = 0, sy = 0;
  ProjectPointToScreen16(g_cellCoord[x], g_cellCoord[y], g_workHeights[i], &sx, &sy);
  g_workScreenXY[i] = sx;
  g_workScreenXY[g_workCellCount + i] = sy;
  GrowDirtyRect(sx, sy);
}

void ApplyToCell(HandToolCall& call, int32_t x, int32_t y, StrokeStep centre) {
  if (call.kind == HAND_TOOL_WELDING) {
    const double dx = x - centre.x, dy = y - centre.y;
    if ((dx * dx + dy * dy) * g_workPitchSquared > call.circleLimit) return;
  }
  const uint64_t i = static_cast<uint64_t>(static_cast<int64_t>(y) * g_workNx + x);
  float next = 0.0f;
  if (NewCellHeight(call, g_workHeights[i], next)) {
    g_workHeights[i] = next;
    g_workAttributes[i] = call.penCode;
    if (g_keepLineNumberLayer != 0 && g_workLineNumbers != nullptr) g_workLineNumbers[i] = 0;
    call.changedCell = true;
    if (call.dz > 0.0f) {
      call.raisedTop = call.raised ? std::max(call.raisedTop, static_cast<double>(next)) : next;
      call.raised = true;
    }
  }
  ReprojectCell(x, y, i);
}

// Column by column, each column upwards.
void ApplyFootprint(HandToolCall& call, StrokeStep centre, int32_t halfWidth) {
  const StrokeSquare square = StrokeSquareAt(centre, halfWidth);
  for (int32_t x = square.x0; x <= square.x1; ++x) {
    for (int32_t y = square.y0; y <= square.y1; ++y) ApplyToCell(call, x, y, centre);
  }
}

// The grinder with a level skips a step whose cell lies at or below the
// level or more than the depth above it.
bool GrinderSkipsStep(const HandToolCall& call, float hs) {
  if (call.kind != HAND_TOOL_GRINDER || g_grinderLevel == GRINDER_LEVEL_UNSET) return false;
  return g_grinderLevel >= hs || hs + call.dz > g_grinderLevel;
}

void PlayStepSound(const HandToolCall& call, bool firstCarriedOut) {
  if (call.kind == HAND_TOOL_WELDING) PlaySoundBlock(g_soundWelding, platform::SoundMode::Async);
  if (call.kind == HAND_TOOL_PAPER) PlaySoundBlock(g_soundPaper, platform::SoundMode::Async);
  if (call.kind == HAND_TOOL_GRINDER && firstCarriedOut) {
    PlaySoundBlock(g_soundGrinder2, platform::SoundMode::AsyncLoop);
    SetCursorTo(g_cursor242);
  }
}

void PutStepPoint(const HandToolCall& call, StrokeStep step, float hs) {
  const bool level = call.kind == HAND_TOOL_GRINDER && g_grinderLevel != GRINDER_LEVEL_UNSET;
  double point[3];
  StrokePointAt(step.x, step.y, level ? g_grinderLevel : static_cast<double>(call.dz) + hs, point);
  PutPickedPoint(point);
}

// One step; false when the grinder skipped it.
bool CarryOutStep(HandToolCall& call, StrokeStep step, int32_t halfWidth, bool firstCarriedOut) {
  const float hs = g_workHeights[static_cast<int64_t>(step.y) * g_workNx + step.x];
  if (GrinderSkipsStep(call, hs)) return false;
  PlayStepSound(call, firstCarriedOut);
  PutStepPoint(call, step, hs);
  g_workState = 2;
  ResetStrokeDirtyRect();
  ApplyFootprint(call, step, halfWidth);
  if (call.kind == HAND_TOOL_WELDING) g_runAlarmState = 4;  // the welded region in the highlight colour
  RedrawStrokeStep();
  g_runAlarmState = 0;
  return true;
}

}  // namespace

void ApplyHandToolStroke(const StrokeCell& at, uint32_t kind, float dz, float width) {
  if (g_workState < 1 || dz == 0.0f) return;
  if (kind < HAND_TOOL_WELDING || kind > HAND_TOOL_PAPER) return;
  if (at.ix < 0) {
    LiftStrokePen();
    return;
  }
  if (g_pickedPointCount > 0 && at.ix == g_strokeLastIx && at.iy == g_strokeLastIy) return;
  const bool listWasFull = g_pickedPointCount >= PICKED_POINT_LIMIT;
  const bool goesOn = kind == HAND_TOOL_GRINDER && StrokeContinues();
  const int32_t x0 = goesOn ? g_strokeLastIx : at.ix;
  const int32_t y0 = goesOn ? g_strokeLastIy : at.iy;
  HandToolCall call{kind, dz, static_cast<double>(width) * width * 0.25, PenCode(ToolPen(kind))};
  const int32_t halfWidth = StrokeHalfWidth(width);
  const int32_t steps = StrokeStepCount(x0, y0, at.ix, at.iy);
  g_runAlarmState = 0;
  bool carriedOut = false;
  BeginStrokeDrawing();
  for (int32_t s = 1; s <= steps; ++s) {
    if (CarryOutStep(call, StrokeStepAt(x0, y0, at.ix, at.iy, s, steps), halfWidth, !carriedOut)) carriedOut = true;
  }
  EndStrokeDrawing();
  g_runAlarmState = 0;
  if (call.changedCell) CallHook(g_workViewHooks.enablePaintAll);
  if (call.raised && call.raisedTop > g_workGridMax[2]) {
    g_workGridMax[2] = call.raisedTop;
    CallHook(g_workViewHooks.showWorkExtents);
  }
  FinishStrokeCall(listWasFull, carriedOut, {at.ix, at.iy});
}
