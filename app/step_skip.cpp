#include "app/step_skip.h"

#include <algorithm>
#include <cmath>

#include "app/run_loop.h"
#include "app/run_state.h"
#include "app/run_step.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "nc/grid_frame.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "work/work_grid.h"

namespace {

bool StepsAreDrawn() { return (g_runMode == 1 || g_runMode == 2) && !RunViewHidden(); }

// A line's steps out of reach from k on: a step's stretch from the step
// before it to itself lies wholly before or wholly after the part in reach.
int32_t LastLineStepOutOfReach(const StepSkip& skip, int32_t k, int32_t n) {
  if (!skip.reachable || static_cast<double>(k - 1) / n > skip.t1) return n;
  if (static_cast<double>(k) / n >= skip.t0) return k - 1;
  const double before = std::ceil(skip.t0 * n) - 1.0;  // the last step short of t0
  return static_cast<int32_t>(std::clamp(before, static_cast<double>(k), static_cast<double>(n)));
}

// An arc's steps are tested one by one: a stamp of an arc step is centred on
// the step alone (only straight steps sweep from the step before).
int32_t LastArcStepOutOfReach(const StepSkip& skip, int32_t k, int32_t n) {
  int32_t last = k - 1;
  for (int32_t j = k; j < n; ++j) {
    double position[3], grid[3];
    StepPosition(j, n, position);
    ProgramToGrid(position, grid);
    if (InStampReach(skip.reach, grid)) break;
    last = j;
  }
  return last;
}

}  // namespace

StepSkip PlanStepSkip() {
  StepSkip skip;
  const int32_t kind = g_currentToolKind;
  skip.enabled = !StepsAreDrawn() && g_optimizeOutput == 0 && kind != TOOL_KIND_RADIUS && kind != TOOL_KIND_KEGAKI &&
                 g_nc.motionMode >= 0 && g_nc.motionMode <= 3;
  if (!skip.enabled) return skip;
  skip.reach = CurrentStampReach(g_workNx, g_workNy, g_workPitch);
  skip.line = g_nc.motionMode <= 1;
  if (skip.line) {
    double from[3], to[3];
    ProgramToGrid(g_nc.prevMachinePos, from);
    ProgramToGrid(g_nc.machinePos, to);
    skip.reachable = ClipToStampReach(skip.reach, from, to, &skip.t0, &skip.t1);
  }
  return skip;
}

int32_t SkipStepsOutOfReach(const StepSkip& skip, int32_t k, int32_t n) {
  if (!skip.enabled || k < 2 || k >= n) return k;
  const int32_t last = skip.line ? LastLineStepOutOfReach(skip, k, n) : LastArcStepOutOfReach(skip, k, n);
  if (last <= k) return k;
  StepToolPosition(last - 1, n);
  return last;
}
