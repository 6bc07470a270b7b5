/*
 * Carries out one move of a run as a series of small steps. At each step the tool position is
 * computed, the kernel cuts there, and the results are checked against the tool limit, passed to
 * the optimised NC, turned into an alarm state and shown. Line and arc moves follow g_stepPlan; a
 * NURBS move goes span by span, each span with its own step count. The loops can be left and
 * entered again, so what must outlive a break is kept in globals. Go means the move is complete,
 * Return that it was interrupted or the run has ended.
 */
#include "app/run_step.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/command_line.h"
#include "app/fast_run.h"
#include "app/main_window.h"
#include "app/run_control.h"
#include "app/run_loop.h"
#include "app/run_seams.h"
#include "app/run_slices.h"
#include "app/run_state.h"
#include "app/run_stops.h"
#include "app/step_skip.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/tool_records.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_results.h"
#include "cutting/fast_sweep.h"
#include "cutting/interference_list.h"
#include "cutting/nc_output.h"
#include "cutting/tool_check_report.h"
#include "nc/nc_state.h"
#include "nc/move_range.h"
#include "nc/nurbs_curve.h"
#include "nc/transforms.h"
#include "platform/window.h"
#include "view/region_redraw.h"
#include "view/tool_outline.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t MOTION_RAPID = 0;

// The limit the steps of the current move are checked against, looked up
// once per move: none while the optimised NC is written, on a rapid, or
// where the active tool has none.
const ToolLimit* MoveToolLimit() {
  if (g_optimizeOutput != 0 || g_nc.motionMode == MOTION_RAPID) return nullptr;
  // The tool number indexes the table directly, so it is tested first; g_maxMagazine itself is
  // still a valid index.
  if (g_toolLimits == nullptr || g_activeToolNo < 0 || g_activeToolNo > g_maxMagazine) return nullptr;
  const ToolLimit* limit = &g_toolLimits[g_activeToolNo];
  return limit->type != TOOL_LIMIT_NONE ? limit : nullptr;
}

// The suffix also carries the line end of the record. Every value other than the three named
// directions gives (A), so a record is never left without one.
const char* DirectionSuffix(int32_t direction) {
  switch (direction) {
    case CUT_DIRECTION_VERTICAL: return "(V)\n";
    case CUT_DIRECTION_UP: return "(U)\n";
    case CUT_DIRECTION_DOWN: return "(D)\n";
    default: return "(A)\n";
  }
}

void WriteLimitRecord(double x) {
  // The report is opened by the first record that needs it. If opening fails, the record is
  // dropped and not counted, and the next one tries again.
  if (g_limitReportFile == nullptr) OpenToolLimitReport(g_activeToolNo);
  if (g_limitReportFile == nullptr) return;
  std::fprintf(g_limitReportFile, "%d:X%fY%fZ%f:%f%s", g_nc.ncLineNumber, g_toolPosition[0], g_toolPosition[1],
               g_toolPosition[2], x, DirectionSuffix(g_cutDirection));
  ++g_limitReportLines;
}

// The move's tool limit against a step of the given length.
void CheckToolLimits(const ToolLimit* limit, double stepLength) {
  // A step that cut nothing or has no length is passed over, which also keeps the divisions below
  // away from zero.
  if (limit == nullptr || g_cutDone == 0 || stepLength <= 0.0) return;
  g_cutAmount = g_cutVolume / stepLength;
  g_cutTorque = g_cutVolumeMoment / stepLength;
  // A direction outside 0..3 falls back to entry 0, so the index stays within the limit's values.
  const int32_t direction = g_cutDirection >= 0 && g_cutDirection <= 3 ? g_cutDirection : 0;
  const double v = limit->values[direction];
  // Written as a negation so that a NaN limit is treated like zero or a negative one: no limit for
  // this direction.
  if (!(v > 0.0)) return;
  const bool perSecond = limit->type == TOOL_LIMIT_LIMITS || limit->type == TOOL_LIMIT_LIMITS_P;
  // The amount is volume per length of travel; the per-second types multiply it by the feed per
  // second. A volume of 6 over a step of 0.5 gives 12, and at feed 300 that is 12 * 300 / 60 = 60.
  // A value equal to the limit still passes.
  const double x = perSecond ? g_cutAmount * g_nc.feed / 60.0 : g_cutAmount;
  if (!(x > v)) return;
  // These two types raise the overload alarm and keep the tool and place of the overload. The
  // other types only write a record, and the run goes on.
  if (limit->type == TOOL_LIMIT_LIMIT || limit->type == TOOL_LIMIT_LIMITS) {
    g_overloadAlarm = 1;
    g_overloadCutDirection = direction;
    g_contactToolNo = g_activeToolNo;
    for (int32_t a = 0; a < 3; ++a) g_contactPosition[a] = g_toolPosition[a];
  } else {
    WriteLimitRecord(x);
  }
}

// The optimised NC's step: straight moves and NURBS points as step index 1,
// arc steps by their number; stepNumber is the step's number within its move.
void EmitOptimizedStep(double stepLength, int32_t stepIndex, int32_t stepNumber) {
  if (g_optimizeOutput == 0) return;
  // Both values are computed again here because CheckToolLimits gets no limit while the optimised
  // NC is written and returns before setting them. A step without length counts as 0.
  g_cutAmount = stepLength > 0.0 ? g_cutVolume / stepLength : 0.0;
  g_cutTorque = stepLength > 0.0 ? g_cutVolumeMoment / stepLength : 0.0;
  EmitNcOutputStep(g_cutDone == 0 && g_contactState == 0 ? 0 : 1, stepIndex, stepNumber);
}

void DisplayLineArcStep(int32_t k, int32_t n) {
  if (RunViewHidden()) return;
  const int32_t s = g_runAlarmState;
  // Run mode 1 shows each step that cuts or raises the alarm, but not steps through air. Run mode
  // 2 waits for the last step of the move unless an alarm comes earlier.
  const bool show = (g_runMode == 1 && (s == 1 || s == 4)) || (g_runMode == 2 && (k == n || s >= 4));
  if (show) ShowCutRegion();
}

PassFlow StepFrom(platform::WindowHandle window, int32_t first) {
  const int32_t n = g_stepPlan.count;
  // Limit and skip plan hold for the whole move, so they are looked up once per entry; a resumed
  // move looks them up again.
  const ToolLimit* limit = MoveToolLimit();
  const StepSkip skip = PlanStepSkip();
  for (int32_t k = first; k <= n; ++k) {
    // Both tests stand before step k is cut and are given k as the step to resume at, so a break
    // neither loses a step nor cuts one twice.
    if (StopCellPauses(window, RESUME_STEP_LOOP, k)) return PassFlow::Return;
    if (SliceEnds(window, RESUME_STEP_LOOP, k)) return PassFlow::Return;
    // The skip replaces the loop counter itself, so position, cut and NC output below all use the
    // step it lands on.
    k = SkipStepsOutOfReach(skip, k, n);
    StepToolPosition(k, n);
    SetCutPosition();
    CutAtStep(k);
    // Must come before UpdateRunAlarmState, which reads the overload flag set here.
    CheckToolLimits(limit, g_stepPlan.length);
    g_toolCutInRun = 1;
    EmitOptimizedStep(g_stepPlan.length, g_nc.motionMode >= 2 ? k : 1, k);
    UpdateRunAlarmState(false);
    DisplayLineArcStep(k, n);
    // Asked after the display, so that the step that ends the run can still be seen.
    if (InterferenceEndsRun(window)) return PassFlow::Return;
  }
  FinishSteppedMove();
  return PassFlow::Go;
}

void DisplayNurbsStep(bool last) {
  if (RunViewHidden() || g_runMode == 3) return;
  // In run mode 1 every step that is not a feed through air is shown; in run mode 2 only the last
  // point of the move and alarms are.
  const bool show = (g_runMode == 1 && g_runAlarmState != 2) || last || g_runAlarmState == 4;
  if (show) ShowCutRegion();
}

// A span not finite or beyond the bound of a move: the NC error of its group's line.
PassFlow EndRunAtSpanOutOfRange(platform::WindowHandle window) {
  g_nc.ncError = NC_ERROR_MOVE_RANGE;
  g_runEndedByAlarm = 1;
  EndRun(window);
  return PassFlow::Return;
}

double Distance(const double a[3], const double b[3]) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool AnyInterferenceFlag() {
  return g_arborInterfered != 0 || g_taperInterfered != 0 || g_attachmentInterfered != 0 ||
         g_overLengthInterfered != 0 || g_chipInterfered != 0;
}

void UpdateAirAlarmState(bool feed) {
  // The sound loops by itself, so it is started only when the state changes; starting it at every
  // step would restart it each time.
  if (feed && g_runAlarmState != 2) {
    PlayRunSound(g_soundAirCut, platform::SoundMode::AsyncLoop);
    g_runAlarmState = 2;
  } else if (!feed && g_runAlarmState != 0) {
    PlayRunSound(g_soundAirCut, platform::SoundMode::AsyncLoop);
    g_runAlarmState = 0;
  }
}

// An alarm state 4 asks whether the run ends; true when it has ended.
bool InterferenceEndsRun(platform::WindowHandle window) {
  // ClassifyInterference is called in state 4 only; in the other states the run simply goes on.
  if (g_runAlarmState != 4 || ClassifyInterference() == 0) return false;
  EndRun(window);
  return true;
}

void StepPosition(int32_t k, int32_t n, double position[3]) {
  // The last step takes the programmed end itself, so that rounding in the increments cannot leave
  // the tool beside it.
  if (k == n) {
    for (int32_t a = 0; a < 3; ++a) position[a] = g_nc.machinePos[a];
    return;
  }
  const double* p = g_nc.prevMachinePos;
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2, normal = g_nc.planeNormalAxis;
  if (g_nc.motionMode <= 1) {
    position[a1] = p[a1] + k * g_stepPlan.increment[a1];
    position[a2] = p[a2] + k * g_stepPlan.increment[a2];
  } else {
    // The start direction is turned by k angle steps: from (1, 0), a turn of 90 degrees gives (0,
    // 1). The radius runs linearly from start to end, so an arc whose two radii differ still
    // closes on its end point. With radii 10 and 10.2 and n = 4, step 1 uses 10.05.
    const double theta = k * g_stepPlan.angleStep;
    const double t = static_cast<double>(k) / n;
    const double r = (1.0 - t) * g_nc.arcStartRadius + t * g_nc.arcEndRadius;
    const double u1 = g_nc.arcStartDirection[a1], u2 = g_nc.arcStartDirection[a2];
    const double c = std::cos(theta), s = std::sin(theta);
    position[a1] = g_moveArcCentre[a1] + r * (u1 * c - u2 * s);
    position[a2] = g_moveArcCentre[a2] + r * (u2 * c + u1 * s);
  }
  // The normal axis advances linearly for lines and arcs alike, which makes an arc with travel
  // along it a helix.
  position[normal] = p[normal] + k * g_stepPlan.increment[normal];
}

void StepToolPosition(int32_t k, int32_t n) {
  // The old position has to be saved before StepPosition overwrites g_toolPosition.
  for (int32_t a = 0; a < 3; ++a)
    g_previousToolPosition[a] = k == 1 ? g_nc.prevMachinePos[a] : g_toolPosition[a];
  StepPosition(k, n, g_toolPosition);
}

void SetCutPosition() {
  g_cutPosition[0] = g_toolPosition[0] - g_workOrigin[0];
  g_cutPosition[1] = g_toolPosition[1] - g_workOrigin[1];
  // Only X and Y are taken relative to the work origin; Z is passed on as it is.
  g_cutPosition[2] = g_toolPosition[2];
}

void CutAtStep(int32_t k) {
  const int32_t mode = g_runMode;
  const bool shows = mode == 1 || mode == 2;
  if (shows && !RunViewHidden()) ShowCurrentPosition(k == 1 ? 1 : 0);
  const double* inc = g_stepPlan.increment;
  CutAtToolPosition(g_workHeights, g_workAttributes, g_workLineNumbers, g_workNx, g_workNy, g_workLastIx,
                    g_workLastIy, g_workPitch, g_workPitchSquared, mode, shows ? k : 0, inc[0], inc[1], inc[2]);
}

bool StopCellPauses(platform::WindowHandle window, int32_t loop, int32_t step) {
  if (g_watchedCellCut == 0) return false;
  if (g_noDisplay != 0) {
    LogIgnoredStop("stop cell");
    // The flag is cleared here, otherwise the same hit would be met again before the next step.
    g_watchedCellCut = 0;
    return false;
  }
  g_running = 1;
  // Loop and step are recorded before PauseRun; the step has not been cut yet and is the first one
  // after the pause.
  g_resumeLoop = loop;
  g_resumeStep = step;
  uint32_t timer = TIMER_RUN;
  ReleaseViewDC(window);  // PauseRun repaints through view DCs of its own
  PauseRun(window, &timer);
  return true;
}

void UpdateRunAlarmState(bool nurbs) {
  const bool feed = nurbs || g_nc.motionMode != MOTION_RAPID;
  // Nothing was cut and nothing touched: the step went through air.
  if (g_cutDone == 0 && g_contactState <= 0) {
    UpdateAirAlarmState(feed);
    return;
  }
  // Cutting on a rapid is an alarm. While the optimised NC is written, a rapid with a contact
  // state set is not one by itself and goes on to the tests below.
  if (g_currentMoveRapid != 0 && (g_optimizeOutput == 0 || g_contactState == 0)) {
    g_runAlarmState = 4;
  } else if (AnyInterferenceFlag() || (!nurbs && g_overloadAlarm != 0)) {
    // State 4 starts no sound. A later normal cut finds a state other than 1 and starts the
    // cutting sound again.
    g_runAlarmState = 4;
  } else if (g_runAlarmState != 1) {
    PlayRunSound(g_soundCutting, platform::SoundMode::AsyncLoop);
    g_runAlarmState = 1;
  }
}

void ShowCutRegion() {
  // The region is redrawn in the back buffer first, because the tool is then drawn from that
  // buffer; the result is shown last.
  RedrawWorkRegion(g_backBufferDc, g_toolDisplay);
  if (g_toolDisplay != 0) RefreshToolArea(g_paintStruct.dc, g_backBufferDc, g_toolPosition);
  ShowRunDrawing();
}

void FinishSteppedMove() {
  // Called after the loops, so a move gets one record here however many of its steps interfered.
  if (g_interferenceState != 0) WriteInterferenceRecord();
}

PassFlow RunLineArcSteps(platform::WindowHandle window) { return StepFrom(window, g_resumeStep); }

PassFlow ContinueSteps(platform::WindowHandle window) {
  // The fast mode has its own step loop, so a move must be continued in the one that matches.
  if (g_fastMode != 0) return ContinueFastSteps(window);
  return StepFrom(window, g_resumeStep);
}

PassFlow RunNurbsSpans(platform::WindowHandle window) {
  g_running = 0;
  const int32_t order = g_nurbsOrder;
  int32_t firstSpan = 0, lastSpan = 0;
  NurbsSpanRange(firstSpan, lastSpan);
  const ToolLimit* limit = g_fastMode == 0 ? MoveToolLimit() : nullptr;
  // A resume index below the first valid span, such as 0 for a fresh move, is raised to it. Breaks
  // are possible only between spans, so a span once begun is cut to its end unless the run ends.
  for (int32_t i = std::max(g_resumeStep, firstSpan); i < lastSpan; ++i) {
    if (StopCellPauses(window, RESUME_NURBS_LOOP, i)) return PassFlow::Return;
    if (SliceEnds(window, RESUME_NURBS_LOOP, i)) return PassFlow::Return;
    const double u0 = g_nurbsKnots[i], u1 = g_nurbsKnots[i + 1];
    // Repeated knots give spans of no width, which hold no points to cut.
    if (!(u1 > u0)) continue;
    const double spanLength = MeasureNurbsSpan(i);
    // Tested before the length is turned into a step count, so that a length that is not finite
    // never reaches MoveStepCount.
    if (!WithinMoveRange(spanLength)) return EndRunAtSpanOutOfRange(window);
    const int32_t n = MoveStepCount(spanLength, false);
    const double du = (u1 - u0) / n;
    for (int32_t j = 1; j <= n; ++j) {
      // Only the first point of the first span comes from the move's start. Later points continue
      // from g_toolPosition, which also holds across a break between spans.
      const bool firstPoint = j == 1 && i == firstSpan;
      for (int32_t a = 0; a < 3; ++a) g_previousToolPosition[a] = firstPoint ? g_nc.prevMachinePos[a] : g_toolPosition[a];
      // The last point uses the end knot itself instead of the sum, so that rounding leaves no gap
      // to the next span. With knots 0.25 and 0.5 and n = 5, point 2 lies at 0.35.
      const double u = j == n ? u1 : u0 + j * du;
      EvaluateNurbsPoint(order, g_nurbsControlPointCount, g_nurbsKnots, i, u, g_nc.moveEnd);
      TransformEndPoint();
      for (int32_t a = 0; a < 3; ++a) g_toolPosition[a] = g_nc.machinePos[a];
      SetCutPosition();
      if (g_keepAliveEnabled != 0) platform::KeepAlive();
      CutAtStep(j);
      const double stepLength = Distance(g_nc.prevMachinePos, g_nc.machinePos);
      CheckToolLimits(limit, stepLength);
      g_toolCutInRun = 1;
      EmitOptimizedStep(stepLength, 1, j);
      if (g_fastMode != 0) UpdateFastAlarmState();
      else UpdateRunAlarmState(true);
      DisplayNurbsStep(j == n && i == lastSpan - 1);
      if (InterferenceEndsRun(window)) return PassFlow::Return;
    }
  }
  // The motion mode is set to rapid once the curve is done; a return from inside the loop leaves
  // it unchanged.
  g_nc.motionMode = 0;
  FinishSteppedMove();
  return PassFlow::Go;
}
