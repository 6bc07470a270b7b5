#include "app/command_seams.h"

int32_t g_workFromDrop = 0;
int32_t g_lastStopLineNumber = 0;
int (*g_defineWorkDialog)(platform::WindowHandle owner) = nullptr;
CommandSeamCalls g_commandSeamCalls;

void OpenNcInEditor(platform::WindowHandle) { ++g_commandSeamCalls.openNcInEditor; }

int32_t LoadReferenceModel(platform::WindowHandle, const char*, float**) {
  ++g_commandSeamCalls.loadReferenceModel;
  return 0;
}

void DrawWorkButton(int32_t pressed) {
  if (pressed == 0) ++g_commandSeamCalls.drawWorkButtonRaised;
}
