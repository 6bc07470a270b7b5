// TEMPORARY: see run_seams.h.
#include "app/run_seams.h"

#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "cutting/cut_worker_pool.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "view/view_state.h"

RunSeamCalls g_runSeamCalls;

FILE* g_toolCheckFile = nullptr;
char g_toolCheckReportPath[256] = "";
FILE* g_limitReportFile = nullptr;
int32_t g_limitReportKind = 0;
int32_t g_limitReportLines = 0;
FILE* g_optNcFile = nullptr;
FILE* g_cutDataFile = nullptr;
int32_t g_optimizeDialogAnswer = 1;
int32_t g_nurbsOrder = 4;
int32_t g_nurbsControlPointCount = 0;
int32_t g_nurbsKnotCount = 0;
double g_nurbsKnots[NURBS_KNOT_CAPACITY] = {};
int32_t g_batchStep = 0;

namespace {

void Record(const char* name, int32_t a = 0, int32_t b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, "%s(%d,%d)", name, a, b);
  g_runSeamCalls.events.emplace_back(text);
}

void CloseFile(FILE** file) {
  if (*file != nullptr) std::fclose(*file);
  *file = nullptr;
}

// What every end of a run does to the run state.
void EndRunState(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  platform::KillTimer(window, runTimer);
  StopViewSpin(window, spinTimer);
  CloseNcFile();
  StopCutWorkerPool();
  WriteToolCheckLine();
  CloseFile(&g_toolCheckFile);
  CloseFile(&g_limitReportFile);
  CloseFile(&g_optNcFile);
  CloseFile(&g_cutDataFile);
  g_runMode = 0;
  g_running = g_runInterrupted = g_stopAtNextBlock = 0;
  g_runEndedByAlarm = g_optimizeOutput = g_fastMode = 0;
  g_waitingForGo = 0;
  g_watchedCellCut = 0;
  g_runAlarmState = 0;
  EndProgress();
  EnableRunMenus(window, g_mainMenu);
}

}  // namespace

void PauseRun(platform::WindowHandle window, uint32_t* runTimer) {
  ++g_runSeamCalls.pauseRun;
  Record("PauseRun");
  g_nc.radiusOffsetInterference = 0;
  g_runInterrupted = 0;
  g_stopAtNextBlock = 1;
  g_waitingForGo = 0;
  EnableRunCommandItems(window, g_mainMenu);
  platform::SetTimer(window, *runTimer, 500);
}

void ShowRunResumed(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  ++g_runSeamCalls.showRunResumed;
  Record("ShowRunResumed");
  platform::KillTimer(window, spinTimer);
  platform::KillTimer(window, runTimer);
  g_waitingForGo = 0;
}

void ResumeRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  ++g_runSeamCalls.resumeRun;
  Record("ResumeRun");
  g_interferenceState = 0;
  g_nc.radiusOffsetInterference = 0;
  ShowRunResumed(window, runTimer, spinTimer);
  g_resumeRequested = 1;
  g_watchedCellCut = 0;
  const uint32_t base = g_fastMode != 0 ? CMD_FAST_RUN_BASE : CMD_RUN_BASE;
  platform::PostMessage(window, platform::MsgCommand, base + static_cast<uint32_t>(g_runMode.load()), 0);
}

void AbortRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer) {
  ++g_runSeamCalls.abortRun;
  Record("AbortRun");
  EndRunState(window, runTimer, spinTimer);
}

void FinishRun(platform::WindowHandle window, int32_t byUser, uint32_t runTimer, uint32_t spinTimer) {
  ++g_runSeamCalls.finishRun;
  Record("FinishRun", byUser);
  if (g_runEndedByAlarm != 0 && g_nc.ncError > 0) ReportAlarm(window, g_alarmToLog, g_ncPath, 100 + g_nc.ncError);
  else if (g_runAlarmState == 4) ReportAlarm(window, g_alarmToLog, g_ncPath, g_overloadAlarm != 0 ? 7 : 6);
  EndRunState(window, runTimer, spinTimer);
}

void StopViewSpin(platform::WindowHandle window, uint32_t spinTimer) {
  platform::KillTimer(window, spinTimer);
  g_viewSpinning = 0;
}

void ReportAlarm(platform::WindowHandle, int32_t toLog, const char*, int32_t kind) {
  ++g_runSeamCalls.reportAlarm;
  g_runSeamCalls.lastAlarmKind = kind;
  Record("ReportAlarm", toLog, kind);
}

void ReportAlarmText(platform::WindowHandle, int32_t toLog, const char*, const char* english, const char*) {
  ++g_runSeamCalls.reportAlarm;
  g_runSeamCalls.alarmText = english;
  Record("ReportAlarmText", toLog);
}

int32_t ClassifyInterference() {
  Record("ClassifyInterference");
  if (g_pauseOnInterference == 0) return 1;
  g_interferenceState = 1;
  return 0;
}

void WriteInterferenceRecord() {
  ++g_runSeamCalls.writeInterferenceRecord;
  Record("WriteInterferenceRecord");
  g_runAlarmState = 0;
}

void WriteToolCheckLine() {
  if (g_toolCheckFile == nullptr || g_toolCutInRun == 0) return;
  ++g_runSeamCalls.writeToolCheckLine;
  std::fprintf(g_toolCheckFile, "T%02d\n", g_activeToolNo);
  g_toolCutInRun = 0;
}

void OpenToolLimitReport(int32_t tool) {
  Record("OpenToolLimitReport", tool);
  if (g_toolLimits == nullptr || tool < 0 || tool > g_maxMagazine) return;
  const int32_t type = g_toolLimits[tool].type;
  if (type != TOOL_LIMIT_LIMIT_P && type != TOOL_LIMIT_LIMITS_P) return;
  CloseFile(&g_limitReportFile);
  g_limitReportKind = type == TOOL_LIMIT_LIMIT_P ? 1 : 2;
  g_limitReportFile = std::fopen(g_limitReportKind == 1 ? "limitp.txt" : "limitsp.txt", "w");
  g_limitReportLines = 0;
}

int32_t ShowOptimizeNcDialog(platform::WindowHandle) {
  Record("ShowOptimizeNcDialog");
  return g_optimizeDialogAnswer;
}

void OpenNcOutputs() { Record("OpenNcOutputs"); }
void WriteG92Header() { Record("WriteG92Header"); }

void EmitNcOutputStep(int32_t kind, int32_t stepIndex) {
  ++g_runSeamCalls.emitNcOutputStep;
  Record("EmitNcOutputStep", kind, stepIndex);
}

void FlushOptimizedNc() { Record("FlushOptimizedNc"); }
void WriteOptimizedNcText(const char* text) { g_runSeamCalls.optimizedNc += text; }
void WriteCutDataText(const char* text) { g_runSeamCalls.cutData += text; }

int32_t WaitAtSyncBarrier() {
  Record("WaitAtSyncBarrier");
  return 0;
}

void EvaluateNurbsPoint(int32_t order, int32_t, const double* knots, int32_t, double t, double* point) {
  point[0] = g_nc.moveStart[0] + 10.0 * (t - knots[order - 1]);
  point[1] = g_nc.moveStart[1];
  point[2] = g_nc.moveStart[2];
}

double MeasureNurbsSpan(int32_t span) { return 10.0 * (g_nurbsKnots[span + 1] - g_nurbsKnots[span]); }

int32_t OpenNcThroughReaderPlugin() {
  Record("OpenNcThroughReaderPlugin");
  return 1;
}

int32_t g_wheelZoomPending = 0;
int32_t g_viewDragging = 0;

void DrawNcLineInfo() {
  ++g_runSeamCalls.drawNcLineInfo;
  Record("DrawNcLineInfo", g_currentNcLineNo);
}

void ShowCurrentPosition(int32_t) { ++g_runSeamCalls.showCurrentPosition; }
void DrawStopModeButtons(platform::DeviceContext*) { Record("DrawStopModeButtons"); }

void JumpEditorToLine(int32_t, int32_t line, uint32_t) {
  ++g_runSeamCalls.jumpEditorToLine;
  Record("JumpEditorToLine", line);
}
