// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

#include <cstring>

#include "platform/process.h"


FILE* g_optNcFile = nullptr;
char g_optNcPath[256] = "";
FILE* g_cutDataFile = nullptr;
char g_cutDataPath[256] = "";

std::vector<std::string> g_cuttingSeamCalls;

// The call is recorded before the launch, so it is listed whatever the launch does; the window is
// ignored.
void LaunchWithEditor(platform::WindowHandle, const char* program, const char* file) {
  g_cuttingSeamCalls.push_back(std::string("LaunchWithEditor ") + program + " " + file);
  platform::StartProgram(program, {file});
}

void CloseNcOutputs() {
  g_cuttingSeamCalls.push_back("CloseNcOutputs");
  if (g_optNcFile != nullptr) fclose(g_optNcFile);
  if (g_cutDataFile != nullptr) fclose(g_cutDataFile);
  // Cleared so that a repeated call closes nothing twice, though it is still recorded.
  g_optNcFile = nullptr;
  g_cutDataFile = nullptr;
}
