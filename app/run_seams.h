// TEMPORARY seams of the run to modules that are not there yet, each with
// the owner's own name and signature, replaced by the owner's header when it
// arrives:
//   - run control, alarms, the interference list and the tool-check and
//     limit reports of the cutting simulation (with their report state),
//   - the optimised NC and cut-data outputs with the optimisation dialog,
//   - the partner barrier and the wait M codes,
//   - the NURBS curve evaluation with its buffers,
//   - the information panel's NC row, position and stop-mode buttons,
//   - the editor jump, and the unattended step level of the command line.
// Each body records its call in g_runSeamCalls; run control and the report
// opening also do the least a run needs to end or go on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window.h"

struct RunSeamCalls {
  std::vector<std::string> events;  // one entry per call, in order, with its arguments
  int32_t finishRun = 0;
  int32_t abortRun = 0;
  int32_t pauseRun = 0;
  int32_t showRunResumed = 0;
  int32_t resumeRun = 0;
  int32_t reportAlarm = 0;
  int32_t lastAlarmKind = 0;
  int32_t writeInterferenceRecord = 0;
  int32_t writeToolCheckLine = 0;
  int32_t emitNcOutputStep = 0;
  int32_t drawNcLineInfo = 0;
  int32_t showCurrentPosition = 0;
  int32_t jumpEditorToLine = 0;
  std::string optimizedNc;          // the text the run wrote into the optimised NC
  std::string cutData;              // the text the run wrote into the cut data
  std::string alarmText;            // the English text of the last ReportAlarmText
};
extern RunSeamCalls g_runSeamCalls;

// ---- Run control (cutting) ---------------------------------------------------
void PauseRun(platform::WindowHandle window, uint32_t* runTimer);
void ShowRunResumed(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer);
void ResumeRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer);
void AbortRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer);
void FinishRun(platform::WindowHandle window, int32_t byUser, uint32_t runTimer, uint32_t spinTimer);
void StopViewSpin(platform::WindowHandle window, uint32_t spinTimer);

// ---- Alarms and the interference list (cutting) ------------------------------
void ReportAlarm(platform::WindowHandle owner, int32_t toLog, const char* ncPath, int32_t kind);
void ReportAlarmText(platform::WindowHandle owner, int32_t toLog, const char* ncPath, const char* english,
                     const char* japanese);
// 1 when the alarm stands and the run must end; 0 when the interference was recorded.
int32_t ClassifyInterference();
void WriteInterferenceRecord();

// ---- Tool-check and limit reports (cutting) ----------------------------------
extern FILE* g_toolCheckFile;
extern char g_toolCheckReportPath[256];
extern FILE* g_limitReportFile;
extern int32_t g_limitReportKind;   // 1 "limitp.txt", 2 "limitsp.txt"
extern int32_t g_limitReportLines;  // record lines written in this run
void WriteToolCheckLine();
void OpenToolLimitReport(int32_t tool);

// ---- Optimised NC and cut data -------------------------------------------------
extern FILE* g_optNcFile;
extern FILE* g_cutDataFile;
// The answer of the optimisation dialog (1 OK).
extern int32_t g_optimizeDialogAnswer;
int32_t ShowOptimizeNcDialog(platform::WindowHandle window);
void OpenNcOutputs();
void WriteG92Header();
void EmitNcOutputStep(int32_t kind, int32_t stepIndex);
void FlushOptimizedNc();
// Text into the optimised NC program and into the text cut data.
void WriteOptimizedNcText(const char* text);
void WriteCutDataText(const char* text);

// ---- Partner synchronisation ---------------------------------------------------
// 0 go on, 3 the group is paused, 4 stop.
int32_t WaitAtSyncBarrier();

// ---- NURBS curves ----------------------------------------------------------------
inline constexpr int32_t NURBS_KNOT_CAPACITY = 1010;
extern int32_t g_nurbsOrder;
extern int32_t g_nurbsControlPointCount;
extern int32_t g_nurbsKnotCount;
extern double g_nurbsKnots[NURBS_KNOT_CAPACITY];
// The curve point at t of span i into point (the seam: a line along +X from
// the move's start, 10 mm per unit of knot parameter).
void EvaluateNurbsPoint(int32_t order, int32_t count, const double* knots, int32_t span, double t, double* point);
// The length of span i (the seam: 10 mm per unit of knot parameter).
double MeasureNurbsSpan(int32_t span);

// ---- NC reader plug-ins: opens the program through the active reader (1 done).
int32_t OpenNcThroughReaderPlugin();

// ---- Mouse handlers: a wheel zoom waits to be drawn, the view is dragged.
extern int32_t g_wheelZoomPending;
extern int32_t g_viewDragging;

// ---- Information panel and editor -----------------------------------------------
void DrawNcLineInfo();
void ShowCurrentPosition(int32_t force);
void DrawStopModeButtons(platform::DeviceContext* dc);
void JumpEditorToLine(int32_t editorKind, int32_t line, uint32_t progress);

// ---- Command line: the unattended step level -------------------------------------
extern int32_t g_batchStep;
