#include "app/command_seams.h"

#include "config/log.h"
#include "platform/message_box.h"

int32_t g_ncFromCommandLine = 0;
int32_t g_workFromDrop = 0;
int32_t g_batchStep = 0;
int32_t g_batchReportStep = 0;
int32_t g_batchPaintMode = 0;
int32_t g_batchPenRemoval = 0;
int32_t g_lastStopLineNumber = 0;
int (*g_defineWorkDialog)(platform::WindowHandle owner) = nullptr;
CommandSeamCalls g_commandSeamCalls;

// The box or log form with a placeholder message.
void ReportAlarm(platform::WindowHandle window, int32_t toLog, const char* ncPath, int32_t kind) {
  ++g_commandSeamCalls.reportAlarm;
  g_commandSeamCalls.lastAlarmToLog = toLog;
  g_commandSeamCalls.lastAlarmKind = kind;
  const std::string message = "alarm " + std::to_string(kind);
  if (toLog != 0) {
    if (g_logFile != nullptr) std::fputs(message.c_str(), g_logFile);
    return;
  }
  platform::MessageBox(window, ncPath, message, platform::BoxOk | platform::BoxTopMost);
}

void OpenNcInEditor(platform::WindowHandle) { ++g_commandSeamCalls.openNcInEditor; }
void ReadToolFromNcFile() { ++g_commandSeamCalls.readToolFromNcFile; }

int32_t LoadReferenceModel(platform::WindowHandle, const char*, float**) {
  ++g_commandSeamCalls.loadReferenceModel;
  return 0;
}

void DrawNcLineInfo() { ++g_commandSeamCalls.drawNcLineInfo; }

void DrawWorkButton(int32_t pressed) {
  if (pressed == 0) ++g_commandSeamCalls.drawWorkButtonRaised;
}
