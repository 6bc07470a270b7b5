// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

#include <cstring>

#include "platform/process.h"

void (*g_scribeAtToolPosition)(float*, uint8_t*, int32_t*, int32_t, int32_t) = nullptr;
void (*g_cutAtToolPositionRadiusMill)(float*, uint8_t*, int32_t*, int32_t, int32_t, int32_t, int32_t, double,
                                      double, int32_t, int32_t, double, double, double, int32_t) = nullptr;


FILE* g_optNcFile = nullptr;
char g_optNcPath[256] = "";
FILE* g_cutDataFile = nullptr;
char g_cutDataPath[256] = "";

std::vector<std::string> g_cuttingSeamCalls;

void LaunchWithEditor(platform::WindowHandle, const char* program, const char* file) {
  g_cuttingSeamCalls.push_back(std::string("LaunchWithEditor ") + program + " " + file);
  platform::StartProgram(program, {file});
}

void CloseNcOutputs() {
  g_cuttingSeamCalls.push_back("CloseNcOutputs");
  if (g_optNcFile != nullptr) fclose(g_optNcFile);
  if (g_cutDataFile != nullptr) fclose(g_cutDataFile);
  g_optNcFile = nullptr;
  g_cutDataFile = nullptr;
}

void DrawNcLineInfo() { g_cuttingSeamCalls.push_back("DrawNcLineInfo"); }
void ShowCurrentPosition(int32_t) { g_cuttingSeamCalls.push_back("ShowCurrentPosition"); }
void DrawStopModeButtons() { g_cuttingSeamCalls.push_back("DrawStopModeButtons"); }

void GetToolKindName(const ToolDefinition& tool, char* text, size_t size) {
  const char* name = "No Tool";
  if (tool.present != 0 && tool.name.has_value()) {
    name = tool.name->c_str();
  } else if (tool.present != 0) {
    switch (tool.kind) {
      case 1: name = "Ball End mill"; break;
      case 2: name = "Flat End mill"; break;
      case 3: name = "Bull End mill"; break;
      case 4: name = "Taper Ball End mill"; break;
      case 5: name = "Vertical Mill"; break;
      case 6: name = "Oval Mill"; break;
      case 9: name = "Radius Mill"; break;
      case 99: name = "Kegaki Tool"; break;
      default: name = "Other Tool"; break;
    }
  }
  snprintf(text, size, "%s", name);
}
