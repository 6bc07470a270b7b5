/*
 * Runs an NC program against a simulator plug-in that does the cutting. SimPluginRunCommand checks
 * the slot and the state, StartSimRun lends out the work and opens the input, RunMotion then
 * handles one motion at a time until the program ends or something fails, and EndSimRun closes the
 * input and shows the result. Motions reach the plug-in through CutWork, whole or split into short
 * lines. The state of the run is shared in g_sim, whose ok field carries the plug-in's answer, and
 * in g_nc, which holds the interpreter's position and errors.
 */
#include "app/sim_plugin_run.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/partner_sync.h"
#include "app/run_block.h"
#include "app/run_control.h"
#include "app/run_loop.h"
#include "app/run_state.h"
#include "app/run_step.h"
#include "app/run_tool_change.h"
#include "config/controller_settings.h"
#include "config/cursors_pens.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_watcher.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "cutting/alarms.h"
#include "cutting/cut_results.h"
#include "nc/grid_frame.h"
#include "nc/move_range.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/next_motion.h"
#include "nc/nurbs_curve.h"
#include "nc/plugin_tool.h"
#include "nc/reader_plugin.h"
#include "nc/transforms.h"
#include "platform/canvas.h"
#include "platform/sound.h"
#include "view/info_panel.h"
#include "view/overlays.h"
#include "view/projection.h"
#include "view/work_painter.h"
#include "work/stl_reader.h"
#include "work/work_backup.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t MOTION_LINE = 1;
constexpr int32_t MOTION_CW = 2;
constexpr int32_t MOTION_CCW = 3;
constexpr int32_t MOTION_NURBS = 132;
// A line is handed over whole when it moves more than this in X or Y (mm).
constexpr double WHOLE_LINE_XY = 0.1;

// The run's plug-in, its answer and the kinds of arcs it takes whole.
struct SimRun {
  // Points into g_simPlugins and is not owned by the run.
  const SimPluginEntries* plugin = nullptr;
  // The plug-in's answer: positive goes on, zero stops without an alarm, and a negative value
  // stops with its magnitude as the alarm kind. It starts at 1 so that a plug-in that does not
  // write it lets the run continue.
  int32_t ok = 1;
  // Nonzero means that the plug-in takes such arcs whole. They start at 1, so a plug-in without a
  // pathType entry is given whole arcs of all three kinds.
  int32_t arcs = 1, arcsOutsideXY = 1, helicalArcs = 1;
};
SimRun g_sim;

bool ViewShown() { return !RunViewHidden(); }

// ---------------------------------------------------------------- what the plug-in is handed
// Everything but the work layers, the answer and the path-kind flags goes
// to the plug-in as a copy owned by the run, made afresh before each call:
// a plug-in that writes through a pointer changes nothing of the system.

void HandWorkOver() {
  double gridMax[3] = {g_workGridMax[0], g_workGridMax[1], g_workGridMax[2]};
  double origin[3] = {g_workOrigin[0], g_workOrigin[1], g_workOrigin[2]};
  double pitch = g_workPitch;
  int32_t nx = g_workNx, ny = g_workNy;
  // A null pointer tells the plug-in that no line number layer is kept.
  int32_t* lineNumbers = g_keepLineNumberLayer != 0 ? g_workLineNumbers : nullptr;
  g_sim.plugin->getWork(gridMax, origin, &pitch, &nx, &ny, g_workHeights, g_workAttributes, lineNumbers, &g_sim.ok);
}

bool ActiveToolInTable() {
  // The upper bound is inclusive: with g_maxMagazine at 20, numbers 0 to 20 are accepted, so the
  // tool arrays need 21 entries.
  return g_toolDefinitions != nullptr && g_activeToolNo >= 0 && g_activeToolNo <= g_maxMagazine;
}

void HandToolRecordOver() {
  if (g_sim.plugin->getTool == nullptr) return;
  // Without an active tool in the table the plug-in still gets the call, with a zeroed record
  // instead of the data of an earlier tool.
  ToolDefinition tool{};
  float shift = 0.0f;
  int32_t pen = 0;
  if (ActiveToolInTable()) {
    tool = g_toolDefinitions[g_activeToolNo];
    shift = g_toolShift[g_activeToolNo];
    pen = g_toolPen[g_activeToolNo];
  }
  float* d = tool.dims;
  g_sim.plugin->getTool(&tool.kind, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &shift, &pen);
}

void HandToolLengthAndArborOver() {
  const bool known = ActiveToolInTable();
  if (g_sim.plugin->getToolLen != nullptr) {
    ToolLength length = known ? g_toolLengths[g_activeToolNo] : ToolLength{};
    float* v = length.values;
    // The last argument is values[5]; values[3] and values[4] are not handed over.
    g_sim.plugin->getToolLen(&length.kind, &v[0], &v[1], &v[2], &v[5]);
  }
  if (g_sim.plugin->getArbor != nullptr) {
    ArborDefinition arbor = known ? g_toolArbors[g_activeToolNo] : ArborDefinition{};
    g_sim.plugin->getArbor(&arbor.loaded, &arbor.type, &arbor.count, arbor.diameters, arbor.heights, arbor.codes);
  }
}

// A point of the interpreter in machine coordinates, the frame of the work
// the plug-in was handed: the grid's conversion, the grid origin added back
// and the control point's Z (the plug-in has the tool's shift from GETTOOL).
void ToMachine(const double point[3], double machine[3]) {
  // X and Y get the grid origin added, Z the tool shift instead. If ProgramToGrid gives 20, 30, 5
  // with an origin of 100, 50 and a shift of 80, the result is 120, 80, 85.
  ProgramToGrid(point, machine);
  machine[0] += g_workOrigin[0];
  machine[1] += g_workOrigin[1];
  machine[2] += g_currentToolShift;
}

// One motion to the plug-in; false when its answer ends the run.
bool CutWork(int32_t motion, const double start[3], const double end[3], const double centre[3]) {
  int32_t line = g_nc.ncExecLineNumber;
  double s[3], e[3], c[3];
  ToMachine(start, s);
  ToMachine(end, e);
  ToMachine(centre, c);
  int32_t plane = g_nc.planeCode;
  double feed = g_nc.feed;
  char text[PLUGIN_LINE_TEXT_BYTES];
  std::memcpy(text, g_nc.readPluginLineText, sizeof text);
  // The arguments point to locals that last for this call, so the plug-in must not keep the
  // pointers. The answer alone is written straight into the run's state.
  g_sim.plugin->cutWork(&line, &motion, s, e, c, &plane, &feed, text, &g_sim.ok);
  return g_sim.ok > 0;
}

// ---------------------------------------------------------------- tool changes

// The cuts so far, shown once per tool.
void ShowWorkSoFar() {
  if (!ViewShown()) return;
  // The projection comes before the shading, and the shaded work must be in the back buffer before
  // it is copied to the window.
  ProjectWorkGrid();
  RenderWorkShaded(g_workNx, g_workNy, static_cast<int64_t>(g_workCellCount), g_workLastIx, g_workLastIy);
  if (g_paintStruct.dc != nullptr)
    platform::CopyPixels(g_paintStruct.dc, g_viewRect.left, g_viewRect.top, g_viewWidth, g_viewHeight,
                         g_backBufferDc, g_viewRect.left, g_viewRect.top);
  ShowRunDrawing();
}

// Makes tool current for the plug-in: no reports, no sounds.
bool MountSimTool(int32_t tool, bool wait2) {
  if (!ToolInTable(tool)) {
    g_nc.tNumber = 0;
    return false;
  }
  // The active number is set before the plug-in is told, because the two hand-over functions read
  // the tables at g_activeToolNo.
  g_selectedToolNo = tool;
  g_activeToolNo = tool;
  SetCurrentTool(tool, 1, 0.0);
  SetCurrentTool(tool, 0, g_workPitch);
  HandToolRecordOver();
  HandToolLengthAndArborOver();
  ShowWorkSoFar();
  if (ViewShown()) {
    RepaintToolDisplayWindow(1);
    platform::SetFocus(g_mainWindow);
  }
  // RunMotion looks for a tool change whenever the T number is nonzero. Clearing it marks this one
  // as done; with wait2 it stays, so the next request comes back to it.
  if (!wait2) g_nc.tNumber = 0;
  return true;
}

// ---------------------------------------------------------------- moves

bool IsArcMotion() { return g_nc.motionMode == MOTION_CW || g_nc.motionMode == MOTION_CCW; }

// Decides from the plug-in's flags. An arc whose normal axis is not 2 also needs arcsOutsideXY,
// and one that moves along its normal axis is helical: an XY arc that drops 2 mm in Z goes whole
// only if helicalArcs is nonzero.
bool ArcGoesWhole() {
  if (g_sim.arcs == 0) return false;
  const int32_t normal = g_nc.planeNormalAxis;
  if (normal != 2 && g_sim.arcsOutsideXY == 0) return false;
  return g_moveDelta[normal] == 0.0 || g_sim.helicalArcs != 0;
}

// The last arc's centre: what a whole line carries in its centre argument.
double g_lastArcCentre[3];

bool HandLineOrArcOver(bool pureZ) {
  const double length = MoveLength();
  // A move this short counts as done without a call to the plug-in.
  if (length < g_halfIncrement) return true;
  const bool arc = IsArcMotion();
  // For lines, 0.2 mm in X goes whole, while 0.05 mm in X with a long Z move is split into steps.
  // Exactly 0.1 is still split.
  const bool whole = arc ? ArcGoesWhole()
                         : std::abs(g_moveDelta[0]) > WHOLE_LINE_XY || std::abs(g_moveDelta[1]) > WHOLE_LINE_XY;
  // A pure Z move is not whole by the test above, but it gets a single step and so passes through
  // the loop below once, as MOTION_LINE.
  const int32_t n = whole || pureZ ? 1 : MoveStepCount(length, false);
  PlanMoveSteps(n, length);
  // Kept for the lines that follow, which carry it as their centre argument.
  if (arc) std::memcpy(g_lastArcCentre, g_moveArcCentre, sizeof g_lastArcCentre);
  // A whole move keeps its own motion code, so a rapid line arrives as 0, whereas the steps below
  // are sent as MOTION_LINE.
  if (whole) return CutWork(g_nc.motionMode, g_nc.prevMachinePos, g_nc.machinePos, g_lastArcCentre);
  double from[3] = {g_nc.prevMachinePos[0], g_nc.prevMachinePos[1], g_nc.prevMachinePos[2]};
  for (int32_t k = 1; k <= n; ++k) {
    double to[3];
    StepPosition(k, n, to);
    if (!CutWork(MOTION_LINE, from, to, g_lastArcCentre)) return false;
    // Each step starts where the one before ended, so the chain has no gaps.
    std::memcpy(from, to, sizeof from);
  }
  return true;
}

bool HandNurbsOver() {
  int32_t firstSpan = 0, endSpan = 0;
  NurbsSpanRange(firstSpan, endSpan);
  double from[3] = {g_nc.prevMachinePos[0], g_nc.prevMachinePos[1], g_nc.prevMachinePos[2]};
  for (int32_t i = firstSpan; i < endSpan; ++i) {
    const double u0 = g_nurbsKnots[i], u1 = g_nurbsKnots[i + 1];
    // Repeated knots make spans of no length, which are skipped: knots 0, 0, 0, 1 leave one span
    // to cut. This also keeps du above zero.
    if (!(u1 > u0)) continue;
    const double spanLength = MeasureNurbsSpan(i);
    // The range is checked span by span, so spans before a failing one have already been cut.
    if (!WithinMoveRange(spanLength)) {
      g_nc.ncError = NC_ERROR_MOVE_RANGE;
      return false;
    }
    const int32_t n = MoveStepCount(spanLength, false);
    const double du = (u1 - u0) / n;
    for (int32_t j = 1; j <= n; ++j) {
      // The last step uses u1 itself, so rounding in u0 + j * du cannot miss the end of the span.
      // From 0 to 1 in four steps the values are 0.25, 0.5, 0.75 and exactly 1.
      EvaluateNurbsPoint(g_nurbsOrder, g_nurbsControlPointCount, g_nurbsKnots, i, j == n ? u1 : u0 + j * du,
                         g_nc.moveEnd);
      TransformEndPoint();
      std::memcpy(g_toolPosition, g_nc.machinePos, sizeof g_toolPosition);
      if (!CutWork(MOTION_LINE, from, g_nc.machinePos, g_lastArcCentre)) return false;
      std::memcpy(from, g_nc.machinePos, sizeof from);
    }
  }
  // Leaves the curve mode after the last span, so that RunMotion does not take the next motion for
  // the same curve.
  g_nc.motionMode = 0;
  return true;
}

// One request of the motion loop; false when the loop ends.
bool RunMotion(platform::WindowHandle window) {
  NextNcMotion();
  if (g_nc.ncError > 0) return false;
  // Nothing is cut until the program has started, but true keeps the loop reading.
  if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) return true;
  if (g_nc.tNumber != 0) {
    // DecideToolChange mounts the tool through the callback; a nonzero result is the number of a
    // tool that is not in the table and ends the run.
    const int32_t missing = DecideToolChange(MountSimTool);
    if (missing != 0) {
      ReportToolNotInTable(window, missing);
      return false;
    }
  }
  if (PassOverShiftBlock()) return true;
  TransformEndPoint();
  CheckMoveRange();
  if (g_keepAliveEnabled != 0) platform::KeepAlive();
  // The deltas are set before the move is handed over because ArcGoesWhole and HandLineOrArcOver
  // decide by them.
  for (int32_t a = 0; a < 3; ++a) g_moveDelta[a] = g_nc.machinePos[a] - g_nc.prevMachinePos[a];
  const bool pureZ = g_nc.motionMode <= MOTION_LINE && g_moveDelta[0] == 0.0 && g_moveDelta[1] == 0.0;
  if (!FollowTransformedMove(g_toolPosition)) return true;
  if (g_nc.ncError > 0) return false;
  if (ViewShown() && g_pathResult != 0) DrawPathSegment(g_cutPathPen, g_cutPathDotPen, g_cutPathDashDotPen);
  if (g_nc.motionMode == MOTION_NURBS) return HandNurbsOver();
  // The curve code 132 lies above this range, so it had to be tested first. Other codes outside 0
  // to 3 are passed over without cutting.
  if (g_nc.motionMode < 0 || g_nc.motionMode > MOTION_CCW) return true;
  return HandLineOrArcOver(pureZ);
}

// ---------------------------------------------------------------- start and end

// A cancel before the NC program is opened: the backup taken stays.
intptr_t CancelRun() {
  // Mode 0 lets a run command start again, since SimPluginRunCommand turns down any other mode.
  g_runMode = 0;
  RestoreModeCursor();
  return 0;
}

bool OpenSimInput(platform::WindowHandle window) {
  if (g_nc.activeReadPlugin >= 0) {
    OpenNcThroughReaderPlugin();
    return true;
  }
  if (OpenNcFile(g_ncPath)) return true;
  ReportAlarmText(window, g_alarmToLog, g_ncPath, "The NC data does not exist.", "NCデータが存在しません。");
  g_runStoppedShort = 1;
  return false;
}

// Start steps 3 to 10; false when the run is cancelled or its input cannot
// be opened (END is called once the plug-in has the work).
bool StartSimRun(platform::WindowHandle window) {
  const SimPluginEntries& p = *g_sim.plugin;
  g_sim.ok = 1;
  if (p.parameter != nullptr) {
    // A zero here cancels before the backup is made and before the plug-in has seen the work.
    p.parameter(&g_sim.ok);
    if (g_sim.ok == 0) return false;
  }
  g_sim.arcs = g_sim.arcsOutsideXY = g_sim.helicalArcs = 1;
  if (p.pathType != nullptr) p.pathType(&g_sim.arcs, &g_sim.arcsOutsideXY, &g_sim.helicalArcs);
  StopViewSpin(window, TIMER_VIEW_SPIN);
  // The backup has to come before HandWorkOver, which lends the height and attribute layers
  // themselves for writing.
  SaveWorkBackup();
  SetCursorTo(g_waitCursor);
  HandWorkOver();
  if (g_sim.ok == 0) return false;
  if (p.start != nullptr) p.start(&g_sim.ok);
  if (g_sim.ok != 0) {
    HandToolRecordOver();
    if (ActiveToolInTable()) CompleteToolDimensions(g_toolDefinitions[g_activeToolNo]);
    HandToolLengthAndArborOver();
    ResetNcInterpreter();
    if (g_shareMode != 0) g_syncDisplayCounter = 0;
    ClearSyncBlockAtRunStart();
    if (OpenSimInput(window)) return true;
  }
  // Reached when the start entry answers 0 or the input cannot be opened. The plug-in already
  // holds the work by now, so it is told that the run is over.
  if (p.end != nullptr) p.end();
  return false;
}

bool AnyHeightChanged() {
  const size_t count = g_workCellCount;
  for (size_t i = 1; i < count; ++i) {
    if (g_workHeights[i] != g_workHeights[0]) return true;
  }
  return false;
}

// The alarms a plug-in may answer with (-ok): those with a message.
bool IsReportedAlarmKind(int64_t kind) {
  return (kind >= ALARM_G00_DAMAGE && kind <= ALARM_ATTACHMENT) ||
         (kind > ALARM_NC_ERROR_BASE && kind <= ALARM_MOVE_RANGE);
}

void EndSimRun(platform::WindowHandle window) {
  if (g_sim.plugin->end != nullptr) g_sim.plugin->end();
  CloseNcInput();
  if (g_workHeights != nullptr && AnyHeightChanged()) g_workState = 2;
  if (ViewShown()) {
    DrawStopModeButtons();
    DrawNcLineInfo();
  }
  // An answer of 0 counts as clean: the plug-in stopped the run but named no alarm.
  const bool clean = g_sim.ok >= 0 && g_nc.ncError == 0;
  if (clean) {
    g_contactToolNo = -1;
    RepaintToolDisplayWindow(ViewShown() ? 1 : 0);
  } else {
    // Records the tool and the place where the run failed. The position is copied before
    // PutToolBackToStart is called.
    g_contactToolNo = g_activeToolNo;
    std::memcpy(g_contactPosition, g_toolPosition, sizeof g_contactPosition);
    g_contactMinRadius = g_contactMinRadiusDepth = g_contactMaxRadius = g_contactMaxRadiusDepth = 0.0;
    PutToolBackToStart();
  }
  ReleaseViewDC(window);  // the end draws through view DCs of its own
  if (ViewShown()) DrawToolAtEnd(window, !clean);
  g_runMode = 0;
  // A program that never started is reported as an error here, after clean was settled, so the
  // tool is drawn as after a clean end.
  if (g_nc.ncStarted == 0) g_nc.ncError = NC_ERROR_NO_START_CODE;
  if (g_nc.ncError > 0) {
    g_runAlarmState = 0;
    RepaintToolDisplayWindow(ViewShown() ? 1 : 0);
    if (g_soundOn != 0) platform::PlayErrorSound();
    ReportAlarm(window, g_alarmToLog, g_ncPath, ALARM_NC_ERROR_BASE + g_nc.ncError);
  }
  g_ncInfoMode = NC_INFO_CURRENT_LINE;
  TakeCurrentLine();
  if (ViewShown()) {
    DrawNcLineInfo();
    RepaintWholeWork(window);
  }
  RestoreModeCursor();
}

}  // namespace

intptr_t SimPluginRunCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  // The subtraction is unsigned: an id below the base wraps round to a huge slot, which the bound
  // check on the next line turns away together with ids that are too high.
  const uint32_t slot = id - CMD_SIM_PLUGIN_BASE;
  if (slot >= PLUGIN_SLOTS || g_workState == 0 || g_runMode != 0 || g_backgroundJob != 0) return 0;
  const SimPluginEntries& plugin = g_simPlugins[slot];
  // These two entries are required and later called without a null test; the other entries are
  // optional and tested at each call.
  if (plugin.getWork == nullptr || plugin.cutWork == nullptr) return 0;
  // Starts from the defaults, so no answer or arc flag of an earlier run is carried over.
  g_sim = SimRun{};
  g_sim.plugin = &plugin;
  ChooseAlarmOutput();
  g_batchStep = 0;
  g_runMode = 3;
  // A run that machines needs its tool, controller and machine tables.
  if (ReportUnreadTable(window, g_alarmToLog)) {
    g_runStoppedShort = 1;
    return CancelRun();
  }
  g_runStoppedShort = 0;
  // Lines cut before the first arc of this run then carry a zero centre, not one left by the
  // previous run.
  std::memset(g_lastArcCentre, 0, sizeof g_lastArcCentre);
  if (!StartSimRun(window)) return CancelRun();
  if (ViewShown()) {
    platform::SetForegroundWindow(window);
    platform::SetFocus(window);
    AcquireViewDC(window);
  }
  // The body is empty because RunMotion does the work. The loop stops when ncEndState reaches 2 or
  // a motion returns false.
  while (g_nc.ncEndState < 2 && RunMotion(window)) {
  }
  if (g_sim.ok < 0) {
    // An answer of -5 becomes kind 5. Widening to 64 bits first keeps the negation from
    // overflowing at the smallest 32-bit value.
    const int64_t kind = -static_cast<int64_t>(g_sim.ok);
    if (IsReportedAlarmKind(kind)) ReportAlarm(window, g_alarmToLog, g_ncPath, static_cast<int32_t>(kind));
  }
  EndSimRun(window);
  return 0;
}
