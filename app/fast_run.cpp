/*
 * Cuts each move of a fast run either in one sweep by CutAlongMoveFast or in steps along it.
 * FastRunCommand starts or continues the run and hands over to RunCommonPart. A move enters at
 * CarryOutFastMove, which draws its path; ContinueFastMove then sorts out moves that need no
 * cutting, and ChooseFastTreatment picks the sweep or the steps. A pause answers PassFlow::Return,
 * and the move is taken up again through ContinueFastMove or ContinueFastSteps, which rely on the
 * step plan and g_resumeStep left in the globals.
 */
#include "app/fast_run.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "app/partner_sync.h"
#include "app/progress.h"
#include "app/run_control.h"
#include "app/run_loop.h"
#include "app/run_seams.h"
#include "app/run_slices.h"
#include "app/run_state.h"
#include "app/run_step.h"
#include "app/step_skip.h"
#include "config/controller_settings.h"
#include "config/cursors_pens.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/fast_sweep.h"
#include "cutting/interference_list.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "platform/clock.h"
#include "view/overlays.h"
#include "view/work_painter.h"
#include "work/work_backup.h"
#include "work/work_grid.h"

namespace {


bool StartFastRun(platform::WindowHandle window, uint32_t id) {
  g_fastMode = 1;
  BeginRunStart(window);
  UpdateEnvelopeMargin();
  g_runAlarmState = 1;
  // The run mode is the command's distance from the base; the drawing code below tells modes 2 and
  // 3 apart by it.
  g_runMode = static_cast<int32_t>(id - CMD_FAST_RUN_BASE);
  if (g_progressBar != 0 && g_nc.activeReadPlugin < 0)
    StartProgress(window, 0, 0, g_ncPath, "加工中(高速版)", "Cutting(Fast)");
  SaveWorkBackup();
  ResetNcInterpreter();
  g_sliceStart = platform::TickCountMs();
  if (g_threadNc >= 1) StartCutWorkerPool();
  if (g_shareMode != 0) g_syncDisplayCounter = 0;
  ClearSyncBlockAtRunStart();
  if (!OpenRunInput(window)) return false;
  DrawStopButtonsNow(window);
  return true;
}

bool ToolKindRefused() {
  return g_currentToolKind == TOOL_KIND_RADIUS || g_currentToolKind == TOOL_KIND_KEGAKI;
}

void RedrawMoveRegion() {
  if (g_runMode != 2 || RunViewHidden()) return;
  ShowCutRegion();
}

// Needs a plan made by PlanMoveSteps. The pause tests come before the cut and pass on k, so a
// resumed move begins with the step that was not yet cut. The last step is not tested, and moves
// of one or two steps are not divided by slices.
PassFlow FastStepFrom(platform::WindowHandle window, int32_t first) {
  const int32_t n = g_stepPlan.count;
  const bool sliceInside = g_sliceEnabled != 0 && n > 2;
  const StepSkip skip = PlanStepSkip();
  for (int32_t k = first; k <= n; ++k) {
    if (k < n) {
      if (StopCellPauses(window, RESUME_STEP_LOOP, k)) return PassFlow::Return;
      if (sliceInside && SliceEnds(window, RESUME_STEP_LOOP, k)) return PassFlow::Return;
    }
    // k may jump forward here, so the code below must use the new k, not the one tested above.
    k = SkipStepsOutOfReach(skip, k, n);
    StepToolPosition(k, n);
    SetCutPosition();
    if (g_keepAliveEnabled != 0) platform::KeepAlive();
    CutAtStep(k);
    UpdateFastAlarmState();
    // Mode 2 redraws once at the end of the move, but at once when a step raises the alarm state
    // to 4.
    if (g_runMode == 2 && !RunViewHidden() && (k == n || g_runAlarmState >= 4)) ShowCutRegion();
    if (InterferenceEndsRun(window)) return PassFlow::Return;
  }
  FinishSteppedMove();
  return PassFlow::Go;
}

PassFlow StepFastMove(platform::WindowHandle window, int32_t n, double length) {
  PlanMoveSteps(n, length);
  return FastStepFrom(window, 1);
}

PassFlow SweepFastMove(platform::WindowHandle window, double length) {
  for (int32_t a = 0; a < 3; ++a) {
    g_previousToolPosition[a] = g_nc.prevMachinePos[a];
    g_toolPosition[a] = g_nc.machinePos[a];
  }
  PlanMoveSteps(1, length);  // the arc centre with the length offset
  const int32_t answer = CutAlongMoveFast(g_workHeights, g_workAttributes, g_workLineNumbers, g_workNx, g_workNy,
                                          g_workLastIx, g_workLastIy, g_workPitch, g_runMode);
  // An answer of -1 means that the kernel did not take the move, so it is planned again and
  // stepped. The count is asked with false because ChooseFastTreatment never sends a refused tool
  // kind here.
  if (answer == -1) return StepFastMove(window, MoveStepCount(length, false), length);
  UpdateFastAlarmState();
  if (InterferenceEndsRun(window)) return PassFlow::Return;
  RedrawMoveRegion();
  FinishSteppedMove();
  return PassFlow::Go;
}

}  // namespace

// A slope from Z 5 to Z 3 is swept with a ball tool but stepped with another; a level line is
// swept with either. Arcs outside plane 17 need a ball tool, and an arc that also moves along the
// plane's normal is stepped.
FastTreatment ChooseFastTreatment() {
  if (ToolKindRefused()) return FastTreatment::Step;
  const bool ball = g_currentToolKind == TOOL_KIND_BALL;
  const double* from = g_nc.prevMachinePos;
  const double* to = g_nc.machinePos;
  if (g_nc.motionMode <= 1) {
    if (g_rapidMoveHasZ != 0) return FastTreatment::Step;
    if (from[2] == to[2] || ball) return FastTreatment::Sweep;
    return FastTreatment::Step;
  }
  if (std::abs(g_nc.planeCode) != 17 && !ball) return FastTreatment::Step;
  const int32_t normal = g_nc.planeNormalAxis;
  if (from[normal] != to[normal]) return FastTreatment::Step;
  return FastTreatment::Sweep;
}

void UpdateFastAlarmState() {
  if (g_cutDone == 0) {
    UpdateAirAlarmState(g_nc.motionMode != MOTION_RAPID);
  } else if (g_currentMoveRapid != 0 || AnyInterferenceFlag()) {
    g_runAlarmState = 4;
  } else if (g_runAlarmState != 1) {
    PlayRunSound(g_soundCutting, platform::SoundMode::AsyncLoop);
    g_runAlarmState = 1;
  }
}

// The path is drawn ahead of the pause tests in ContinueFastMove, so resuming there does not draw
// it twice. Mode 3 follows g_pathResult and leaves out the display update after each move.
PassFlow CarryOutFastMove(platform::WindowHandle window) {
  if (!RunViewHidden()) {
    const bool draw = g_runMode == 3 ? g_pathResult != 0 : g_showPathWhileCutting != 0;
    if (draw) DrawPathSegment(g_cutPathPen, g_cutPathDotPen, g_cutPathDashDotPen);
    if (draw && g_runMode != 3) ShowRunDrawing();
  }
  return ContinueFastMove(window);
}

PassFlow ContinueFastMove(platform::WindowHandle window) {
  if (StopCellPauses(window, RESUME_MOVE_DISPLAY, 0)) return PassFlow::Return;
  if (SliceEnds(window, RESUME_MOVE_DISPLAY, 0)) return PassFlow::Return;
  MarkRapidMove();
  // This must precede the range test, which lets only modes 0 to 3 through to the cutting below.
  // The spans begin at order - 1, so order 4 starts at 3.
  if (g_nc.motionMode == MOTION_NURBS) {
    g_resumeStep = g_nurbsOrder - 1;
    return RunNurbsSpans(window);
  }
  if (g_nc.motionMode < 0 || g_nc.motionMode > 3) return PassFlow::Go;
  if (g_ignoreG00 != 0 && g_nc.motionMode == MOTION_RAPID) return PassFlow::Go;
  if (g_runMode == 2 && !RunViewHidden()) ShowCurrentPosition(1);
  if (IsAirMove()) {
    PassAirMove();
    return PassFlow::Go;
  }
  const double length = MoveLength();
  if (length < g_halfIncrement) return PassFlow::Go;
  if (ChooseFastTreatment() == FastTreatment::Sweep) return SweepFastMove(window, length);
  // A line that g_rapidMoveHasZ marks is cut as a single step, unless the tool kind is refused;
  // then the full count applies.
  if (g_nc.motionMode <= 1 && g_rapidMoveHasZ != 0 && !ToolKindRefused()) return StepFastMove(window, 1, length);
  return StepFastMove(window, MoveStepCount(length, ToolKindRefused()), length);
}

PassFlow ContinueFastSteps(platform::WindowHandle window) { return FastStepFrom(window, g_resumeStep); }

intptr_t FastRunCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  if (g_workState == 0) return 0;
  if (g_running != 0) {
    ContinueRun(window, id, CMD_FAST_RUN_BASE);
  } else {
    // The job test comes first, so a background job keeps StartFastRun from changing the run
    // state.
    if (g_backgroundJob != 0 || !StartFastRun(window, id)) return 0;
  }
  RunCommonPart(window);
  return 0;
}
