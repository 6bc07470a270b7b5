/*
 * Drives a run block by block: RunBlockLoop repeats RunPass until a pass answers PassFlow::Return
 * and the window handles its messages again. A pass that starts afresh checks the partners,
 * requests a move, handles what the block carries besides motion, and hands a move with length to
 * CarryOutMove. When g_running is set, DispatchResume instead names the point inside the pass at
 * which to go on, so a yield has to leave everything it needs in globals. The functions therefore
 * share g_nc, g_moveDelta, g_stepPlan and the run mode instead of passing them, and the order of
 * the steps matters.
 */
#include "app/run_block.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "app/command_line.h"
#include "app/fast_run.h"
#include "app/main_window.h"
#include "app/partner_sync.h"
#include "app/progress.h"
#include "app/run_control.h"
#include "app/run_loop.h"
#include "app/run_seams.h"
#include "app/run_slices.h"
#include "app/run_state.h"
#include "app/run_step.h"
#include "app/run_stops.h"
#include "app/run_tool_change.h"
#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/cursors_pens.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_scan.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/alarms.h"
#include "cutting/cut_results.h"
#include "cutting/fast_sweep.h"
#include "cutting/interference_list.h"
#include "cutting/nc_output.h"
#include "cutting/sync_barrier.h"
#include "nc/move_range.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/next_motion.h"
#include "nc/nurbs_curve.h"
#include "nc/transforms.h"
#include "platform/canvas.h"
#include "view/info_panel.h"
#include "view/overlays.h"
#include "view/projection.h"
#include "view/tool_outline.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t MOTION_RAPID = 0;
constexpr int32_t MOTION_LINE = 1;
constexpr int32_t MOTION_CW = 2;
constexpr int32_t MOTION_NURBS = 132;
constexpr int32_t G_CODE_G92 = 92;

bool IsLine() { return g_nc.motionMode == MOTION_RAPID || g_nc.motionMode == MOTION_LINE; }
bool IsArc() { return g_nc.motionMode == MOTION_CW || g_nc.motionMode == 3; }
// Modes 1 to 3 cut the work; modes 4 and 5 only draw the path, so the partner checks and the
// missing-tool stop do not apply to them.
bool CuttingMode() { return g_runMode >= 1 && g_runMode <= 3; }

void DrawToolAtMachinePosition() {
  // Mode 3 shows nothing of the tool during the run; FinishRun draws it with the result.
  if (g_toolDisplay == 0 || (g_runMode != 1 && g_runMode != 2) || RunViewHidden()) return;
  RefreshToolArea(g_paintStruct.dc, g_backBufferDc, g_nc.machinePos);
  ShowRunDrawing();
}

// The shared work: show every "SYNC DISPLAY" moves what partners have cut.
void ShowSharedWork() {
  if (g_shareMode == 0 || g_syncDisplay <= 0 || (g_runMode != 1 && g_runMode != 2)) return;
  // With g_syncDisplay at 10, nine calls only count; the tenth clears the counter and redraws.
  if (++g_syncDisplayCounter < g_syncDisplay) return;
  g_syncDisplayCounter = 0;
  ProjectWorkGrid();
  RenderWorkShaded(g_workNx, g_workNy, static_cast<int64_t>(g_workCellCount), g_workLastIx, g_workLastIy);
  if (g_paintStruct.dc != nullptr)
    platform::CopyPixels(g_paintStruct.dc, g_viewRect.left, g_viewRect.top, g_viewWidth, g_viewHeight,
                         g_backBufferDc, g_viewRect.left, g_viewRect.top);
  ShowRunDrawing();
}

// Step 1.2: the partners. The lock-step barrier, called again at the
// continuation while it cannot decide (the window meanwhile handles its
// messages); the map-file publication. Return when the run yields or ends.
PassFlow MeetPartners(platform::WindowHandle window) {
  if (!CuttingMode()) return PassFlow::Go;
  // An optimising run neither publishes its position nor waits in this mode.
  if (g_syncMode == 2 && g_optimizeOutput == 0) PublishPositionAndWait();
  if (g_syncMode != 1) return PassFlow::Go;
  switch (WaitAtSyncBarrier()) {
    case SYNC_NOT_YET:
      if (g_noDisplay != 0) LogPartnerWait();
      // The resume entry makes RunPass call MeetPartners again ahead of RequestMove, so no move is
      // requested before the barrier has decided.
      YieldRun(window, RESUME_SYNC_BARRIER, 0);
      return PassFlow::Return;
    case SYNC_PAUSED:
      // The pause is not taken here: the flag keeps RequestMove off its direct path, so that the
      // stop condition is tested before the next block.
      g_stopAtNextBlock = 1;
      return PassFlow::Go;
    case SYNC_STOP:
      // Set before EndRun because FinishRun reads it to tell a stopped run from one that reached
      // its end.
      g_runEndedByAlarm = 1;
      EndRun(window);
      return PassFlow::Return;
    default:
      return PassFlow::Go;
  }
}

// Step 1: the checks before the request. Return when the run yields or ends.
PassFlow CheckBeforeRequest(platform::WindowHandle window) {
  if (CuttingMode() && g_noDisplay == 0) {
    ShowSharedWork();
    // The first condition that holds decides. An optimising run is not stopped by either
    // interference, and the wait file is begun only when there is none.
    if (g_nc.radiusOffsetInterference != 0 && g_checkRadiusOffsetStop != 0) {
      if (g_optimizeOutput == 0) g_stopAtNextBlock = 1;
    } else if (g_interferenceState != 0) {
      if (g_optimizeOutput == 0) g_stopAtNextBlock = 1;
    } else if (g_optimizeOutput == 0 && g_syncMode != 1) {
      BeginWaitFileWait();
    }
  }
  return MeetPartners(window);
}

// Step 2: the request, with the read-ahead of the stop test. Return when the run pauses.
PassFlow RequestMove(platform::WindowHandle window) {
  // An optimising run skips the stop test. Another run skips it when no stop is pending and either
  // the stop option is off or a rapid is between its sub-moves; a pending g_stopAtNextBlock forces
  // the test even there.
  const bool direct = g_optimizeOutput != 0 ||
                      (g_stopAtNextBlock == 0 && (g_stopOption == 0 || g_nc.rapidSubMoveIndex > 0));
  // The block is read ahead only when a stop has to be tested. After a pause the ReadAheadBlock
  // entry goes straight to RequestNextMove, so the block is not read a second time.
  if (!direct && ReadNextNcBlock() != 0) {
    // A paused run is one with g_running at 1, so this has to be set before PauseBeforeBlock; with
    // 0 it would look idle to the keys and timers.
    g_running = 1;
    if (CheckStopCondition() == 1 && PauseBeforeBlock(window) == PassFlow::Return) return PassFlow::Return;
  }
  RequestNextMove(window);
  return PassFlow::Go;
}

// The optimised NC's words of the block: T, M and S before its first move.
void WriteBlockWords() {
  if (g_optimizeOutput == 0 || g_optNc < 1) return;
  // M00 is a real word, so a missing M code is a negative number, while a missing S or T is zero.
  if (g_nc.mCode < 0 && g_nc.spindleSpeed == 0 && g_nc.tWord == 0) return;
  // The line below goes directly into g_optNcFile, so earlier output is flushed first to keep its
  // place ahead of it.
  FlushOptimizedNc();
  char line[64] = "";
  size_t used = 0;
  // Each word is appended at used: T 3, M 6 and S 1200 give "T03M06S1200". The longest possible
  // words take 12, 11 and 12 characters, so used stays inside the 64 bytes.
  if (g_nc.tWord != 0) used += std::snprintf(line + used, sizeof line - used, "T%02d", g_nc.tWord);
  if (g_nc.mCode >= 0) used += std::snprintf(line + used, sizeof line - used, "M%02d", g_nc.mCode);
  if (g_nc.spindleSpeed != 0) used += std::snprintf(line + used, sizeof line - used, "S%d", g_nc.spindleSpeed);
  std::snprintf(line + used, sizeof line - used, "\n");
  if (g_optNcFile != nullptr) std::fputs(line, g_optNcFile);
}

// A negative slot means that no plug-in reads the program; the range is tested before the table is
// indexed.
bool ReaderHasStartPoint() {
  return g_nc.activeReadPlugin >= 0 && g_nc.activeReadPlugin < PLUGIN_SLOTS &&
         g_readPlugins[g_nc.activeReadPlugin].startPoint != nullptr;
}

// Moves of no length are passed over; the tool position follows the others.
// Sets g_rapidMoveHasZ. False: not carried out.
bool FollowMoveWithLength() {
  if (!FollowTransformedMove(g_toolPosition)) {
    if (IsLine()) DrawToolAtMachinePosition();
    return false;
  }
  const double* d = g_moveDelta;
  // Feed lines count here too, not only rapids. A delta of (0, 0, 5) sets the flag, and IsAirMove
  // then passes the move over because Z rises.
  g_rapidMoveHasZ = IsLine() && d[0] == 0.0 && d[1] == 0.0 ? 1 : 0;
  return true;
}

// CarryOut leads on to CarryOutMove, PassOver skips to the end-of-program test, and Return leaves
// the block loop.
enum class AfterRequest { CarryOut, PassOver, Return };

// A machining run whose program needs a tool the tool table does not define
// stops there, with an alarm, rather than cut with the tool in use.
AfterRequest StopAtMissingTool(platform::WindowHandle window, int32_t tool) {
  ReportToolNotInTable(window, tool);
  g_runEndedByAlarm = 1;
  EndRun(window);
  return AfterRequest::Return;
}

// Steps 3.1-3.11 after the request.
AfterRequest HandleRequestedMove(platform::WindowHandle window) {
  if (g_nc.ncError > 0) {
    g_runEndedByAlarm = 1;
    EndRun(window);
    return AfterRequest::Return;
  }
  g_cutDirection = CUT_DIRECTION_NONE;
  // Nothing is carried out until the program has started, and the block with the start code is
  // itself passed over.
  if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) return AfterRequest::PassOver;
  if (g_nc.tNumber != 0) {
    const int32_t missing = ChangeToolForMove();
    // Path modes ignore a missing tool and go on drawing.
    if (missing != 0 && CuttingMode()) return StopAtMissingTool(window, missing);
  }
  // Decided before the end point is transformed, so a shift block gets no delta, no range check
  // and no step.
  if (PassOverShiftBlock()) return AfterRequest::PassOver;
  TransformEndPoint();
  CheckMoveRange();
  if (g_progressBar != 0 && g_nc.activeReadPlugin < 0) UpdateProgress(0);
  // Needs the end point from TransformEndPoint, and has to be filled before FollowMoveWithLength
  // and the step plan read it.
  for (int32_t a = 0; a < 3; ++a) g_moveDelta[a] = g_nc.machinePos[a] - g_nc.prevMachinePos[a];
  // Written before the length test, so that a block with only T, M or S words still reaches the
  // optimised NC.
  WriteBlockWords();
  if (!FollowMoveWithLength()) return AfterRequest::PassOver;
  // Tested again for an error set since the first test; the run then ends before the move is drawn
  // or cut.
  if (g_nc.ncError > 0) {
    g_runEndedByAlarm = 1;
    EndRun(window);
    return AfterRequest::Return;
  }
  // ChangeToolForMove runs only for a block with a tool number. This test also catches a program
  // that starts cutting with an undefined tool and no tool call.
  if (CuttingMode() && !ToolInTable(g_activeToolNo)) return StopAtMissingTool(window, g_activeToolNo);
  return AfterRequest::CarryOut;
}

}  // namespace

void ReportToolNotInTable(platform::WindowHandle window, int32_t tool) {
  const std::string english = "T" + std::to_string(tool) + " is not in the TTL-file.";
  const std::string japanese = "T" + std::to_string(tool) + "は工具設定ファイルにありません。";
  ReportAlarmText(window, g_alarmToLog, g_ncPath, english.c_str(), japanese.c_str());
  // Only reports and marks the run; ending it is left to the caller, as StopAtMissingTool does.
  g_runStoppedShort = 1;
}

bool PassOverShiftBlock() {
  // A pending header is also taken at a block without G92 when the reader plug-in supplies a start
  // point. Clearing the flag makes that happen once.
  if (g_nc.gCode == G_CODE_G92 || (g_g92HeaderPending != 0 && ReaderHasStartPoint())) {
    g_g92HeaderPending = 0;
    if (g_optimizeOutput != 0) WriteG92Header();
    return true;
  }
  if (g_nc.lengthCancelState == 1) {
    TakeOutKeptLengthOffset();
    return true;
  }
  // State 1 costs the block its move, whereas state 2 is only cleared and the move goes ahead.
  if (g_nc.lengthCancelState == 2) g_nc.lengthCancelState = 0;
  return false;
}

PathPens ToolTipPathPens() {
  const int32_t slot = g_nc.activeReadPlugin;
  const int32_t colour = g_nc.pluginRecordExtra[0];
  if (slot < 0 || slot >= PLUGIN_SLOTS) return {g_topPathPen, g_topPathDotPen, g_topPathDashDotPen};
  // The declared count is capped at the table size. With 3 colours declared, indexes 0 to 2 use
  // the module's pens and 3 falls back to the top-path pens.
  const int32_t declared = std::min(g_readPluginPathColorCounts[slot], PLUGIN_PATH_COLORS);
  if (colour < 0 || colour >= declared) return {g_topPathPen, g_topPathDotPen, g_topPathDashDotPen};
  return {g_readPluginPathPens[slot][colour], g_readPluginPathDotPens[slot][colour],
          g_readPluginPathDashDotPens[slot][colour]};
}

namespace {

// Step 7: the path display of run modes 4 and 5.
PassFlow DisplayPath(platform::WindowHandle window) {
  // The slice is tested before the drawing, so a yield leaves the segment undrawn and the resumed
  // call draws it once.
  if (SliceEnds(window, RESUME_MOVE_DISPLAY, 0)) return PassFlow::Return;
  if (!RunViewHidden()) {
    if (g_runMode == 5) {
      DrawPathSegment(g_controlPathPen, g_controlPathDotPen, g_controlPathDashDotPen);
    } else {
      const PathPens pens = ToolTipPathPens();
      DrawPathSegment(pens.solid, pens.dotted, pens.dashDot);
    }
    ShowRunDrawing();
  }
  // The NURBS mode ends with the move just drawn and does not carry over to the next one.
  if (g_nc.motionMode == MOTION_NURBS) g_nc.motionMode = 0;
  return PassFlow::Go;
}

// Step 5 for a line or arc: the tests that leave it uncut, the step plan, the steps.
PassFlow PrepareAndStepMove(platform::WindowHandle window) {
  if (g_ignoreG00 != 0 && g_nc.motionMode == MOTION_RAPID) return PassFlow::Go;
  if (IsAirMove()) {
    PassAirMove();
    return PassFlow::Go;
  }
  const double length = MoveLength();
  // A move shorter than half the increment is left uncut, so no step plan is made for it.
  if (length < g_halfIncrement) return PassFlow::Go;
  PlanMoveSteps(MoveStepCount(length, true), length);
  // Steps count from 1. The plan has to be complete by now, because a step loop that yields
  // continues from these globals.
  g_resumeStep = 1;
  return RunLineArcSteps(window);
}

// End of a pass: the end of the program ends the run.
PassFlow EndOfPass(platform::WindowHandle window) {
  if (g_nc.ncEndState < 2) return PassFlow::Go;
  EndRun(window);
  return PassFlow::Return;
}

// One pass of the block loop.
PassFlow RunPass(platform::WindowHandle window) {
  if (g_running != 0) {
    // Three of the entries finish a move already under way and then only test for the end.
    // SyncBarrier and ReadAheadBlock stopped before the request, so they make it and fall through
    // to HandleRequestedMove.
    switch (DispatchResume(window)) {
      case ResumeEntry::StepLoop:
        if (ContinueSteps(window) == PassFlow::Return) return PassFlow::Return;
        return EndOfPass(window);
      case ResumeEntry::NurbsLoop:
        if (RunNurbsSpans(window) == PassFlow::Return) return PassFlow::Return;
        return EndOfPass(window);
      case ResumeEntry::MoveDisplay:
        if (ContinueMoveAfterSlice(window) == PassFlow::Return) return PassFlow::Return;
        return EndOfPass(window);
      case ResumeEntry::SyncBarrier:
        if (MeetPartners(window) == PassFlow::Return) return PassFlow::Return;
        if (RequestMove(window) == PassFlow::Return) return PassFlow::Return;
        break;
      case ResumeEntry::ReadAheadBlock:
        RequestNextMove(window);
        break;
    }
  } else {
    if (CheckBeforeRequest(window) == PassFlow::Return) return PassFlow::Return;
    if (RequestMove(window) == PassFlow::Return) return PassFlow::Return;
  }
  switch (HandleRequestedMove(window)) {
    case AfterRequest::Return: return PassFlow::Return;
    case AfterRequest::PassOver: return EndOfPass(window);
    case AfterRequest::CarryOut: break;
  }
  if (CarryOutMove(window) == PassFlow::Return) return PassFlow::Return;
  return EndOfPass(window);
}

}  // namespace

void RunBlockLoop(platform::WindowHandle window) {
  // The body is empty because the pass in the condition does all the work.
  while (RunPass(window) == PassFlow::Go) {
  }
}

void ShowRunDrawing() { platform::FlushFrontSurface(g_mainWindow, g_clientRect); }

void RequestNextMove(platform::WindowHandle) {
  NextNcMotion();
  if (g_runMode != 1 && g_runMode != 2) return;
  g_currentNcLineNo = g_nc.ncLineNumber;
  g_ncInfoMode = 2;
  CopyLineWithoutFeed(g_currentNcText, sizeof g_currentNcText);
  DrawNcLineInfo();
}

PassFlow CarryOutMove(platform::WindowHandle window) {
  // FAST is decided first, so it also takes over modes 4 and 5.
  if (g_fastMode != 0) return CarryOutFastMove(window);
  if (g_runMode == 4 || g_runMode == 5) return DisplayPath(window);
  if (!RunViewHidden()) {
    // Mode 3 has its own switch for the path and leaves the screen alone while it runs.
    const bool draw = (g_runMode == 3) ? g_pathResult != 0 : g_showPathWhileCutting != 0;
    if (draw) DrawPathSegment(g_cutPathPen, g_cutPathDotPen, g_cutPathDashDotPen);
    if (draw && g_runMode != 3) ShowRunDrawing();
    if (g_runMode != 3 && g_paintStruct.dc != nullptr) platform::SelectPen(g_paintStruct.dc, g_nullPen);
  }
  MarkRapidMove();
  if (g_nc.motionMode == MOTION_NURBS) {
    // A NURBS curve has its first span at the knot index one below its order, so order 4 starts at
    // 3.
    g_resumeStep = g_nurbsOrder - 1;
    return RunNurbsSpans(window);
  }
  if (g_nc.motionMode < 0 || g_nc.motionMode > 3) return PassFlow::Go;
  return PrepareAndStepMove(window);
}

PassFlow ContinueMoveAfterSlice(platform::WindowHandle window) {
  if (g_fastMode != 0) return ContinueFastMove(window);
  return CarryOutMove(window);
}

void MarkRapidMove() {
  // A feed move counts as rapid once it reaches g_rapidFeedrate: with a limit of 5000, a line at
  // F5000 is marked and one at F4999 is not. With interference checking off nothing is marked.
  g_currentMoveRapid =
      g_interferenceCheck >= 1 && (g_nc.motionMode == MOTION_RAPID || g_nc.feed >= g_rapidFeedrate) ? 1 : 0;
}

double MoveLength() {
  const double* d = g_moveDelta;
  if (IsLine()) return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // An arc may also travel along the plane's normal: an arc length of 30 with a normal delta of 40
  // gives 50.
  const double normal = d[g_nc.planeNormalAxis];
  return std::sqrt(g_nc.arcLength * g_nc.arcLength + normal * normal);
}

int32_t MoveStepCount(double length, bool kegakiRule) {
  constexpr double MAX_STEPS = std::numeric_limits<int32_t>::max();
  auto saturated = [&](double value) {
    // Written as a negated comparison so that a NaN saturates as well; converting a value out of
    // range to int32_t would be undefined.
    if (!(value < MAX_STEPS)) return std::numeric_limits<int32_t>::max();
    return std::max(1, static_cast<int32_t>(std::ceil(value)));
  };
  // Length 10.2 at pitch 0.5 is 20.4, hence 21 steps. A KEGAKI tool of diameter 0.5 raises that to
  // 41, which keeps a step within half the diameter.
  int32_t n = g_movePitch > 0.0 ? saturated(length / g_movePitch) : 1;
  const double diameter = g_currentTool.dims[0];
  if (kegakiRule && g_currentToolKind == TOOL_KIND_KEGAKI && diameter > 0.0)
    n = std::max(n, saturated(2.0 * length / diameter));
  return n;
}

void PlanMoveSteps(int32_t n, double length) {
  g_stepPlan.count = n;
  // n has to be at least 1, which MoveStepCount guarantees. A delta of (10, 0, -5) in 5 steps
  // gives increments of (2, 0, -1).
  g_stepPlan.length = length / n;
  for (int32_t a = 0; a < 3; ++a) g_stepPlan.increment[a] = g_moveDelta[a] / n;
  // Cleared first, so a line does not inherit the angle of an earlier arc.
  g_stepPlan.angleStep = 0.0;
  if (!IsArc()) return;
  g_stepPlan.angleStep = g_nc.arcSweep / n;
  if (g_nc.motionMode == MOTION_CW) g_stepPlan.angleStep = -g_stepPlan.angleStep;
  for (int32_t a = 0; a < 3; ++a) g_moveArcCentre[a] = g_nc.arcCentre[a];
  if (g_nc.lengthOffsetMode != 0 && g_toolAxisIndex >= 0 && g_toolAxisIndex < 3)
    g_moveArcCentre[g_toolAxisIndex] += g_nc.lengthOffset;
}

bool IsAirMove() {
  // Tested before the tool kind, so a move straight up is air for a KEGAKI tool too, even from
  // inside the work.
  if (g_rapidMoveHasZ != 0 && g_moveDelta[2] > 0.0) return true;
  if (g_currentToolKind == TOOL_KIND_KEGAKI) return false;
  // Along a line or an XY arc the height runs evenly from one end to the other, so testing both
  // ends is enough. An arc in another plane may dip between them.
  const bool xyArc = IsArc() && std::abs(g_nc.planeCode) == 17;
  if (!IsLine() && !xyArc) return false;
  const int32_t axis = g_toolAxisIndex >= 0 && g_toolAxisIndex < 3 ? g_toolAxisIndex : 2;
  const double lift = g_nc.workCoordinateOrigin[axis] - g_currentToolShift;
  const double top = g_workGridMax[2];
  // Both ends have to be strictly above: with origin 50 and shift 20 the lift is 30, so Z 5 stands
  // at 35 and clears a top of 34 but not one of 35.
  return g_nc.prevMachinePos[2] + lift > top && g_nc.machinePos[2] + lift > top;
}

void PassAirMove() {
  if (!RunViewHidden() && g_runMode != 3) ShowCurrentPosition(1);
  if (g_optimizeOutput != 0) EmitNcOutputStep(0, 1, 1);
  g_cutDone = 0;
  // Feed moves lead to state 2 and rapids to 0. The sound starts only on leaving state 1, so a
  // series of air moves does not restart it.
  if (g_nc.motionMode != MOTION_RAPID && g_runAlarmState != 2) {
    if (g_runAlarmState == 1) PlayRunSound(g_soundAirCut, platform::SoundMode::AsyncLoop);
    g_runAlarmState = 2;
  } else if (g_nc.motionMode == MOTION_RAPID && g_runAlarmState != 0) {
    if (g_runAlarmState == 1) PlayRunSound(g_soundAirCut, platform::SoundMode::AsyncLoop);
    g_runAlarmState = 0;
  }
  DrawToolAtMachinePosition();
}
