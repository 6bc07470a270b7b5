// Program start-up and shut-down: the steps before the main window exists,
// the message loop, and the releases after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


// When set, every start-up and shut-down step appends its name here, in order.
extern std::vector<std::string>* g_startupTrace;
void TraceStartupStep(const char* step);

// The wheel support: 0 none, 1 an old wheel driver's roll message, 2 the
// system's wheel messages; and the wheel scroll lines.
extern int32_t g_wheelMode;
extern uint32_t g_wheelRollMessage;
extern uint32_t g_wheelScrollLines;
// The window class name "VORNAK7000".
extern char g_windowClassName[11];

// Installs the window-system backend once the command line is known (the
// display may be off); false ends the start with an error.
using InstallBackend = bool (*)();

enum class StartResult { Started, NoWindow, NoBackend };
// Start-up steps 1-17: Started when the main window exists and is shown.
StartResult StartProgram(int argc, char** argv, InstallBackend installBackend);
// Step 18: the message loop with accelerator table 109; the quit message's code.
int RunProgramLoop();
// The releases after the loop, in order (joins a batch thread still joinable first).
void ShutDownProgram();
// The whole program: start, loop, releases; the exit code: the unattended
// run's exit status when it ended the program (FinishUnattendedRun), else the
// quit message's code (0 when the main window cannot be created, 2 when no
// backend can be installed).
int WinMain(int argc, char** argv, InstallBackend installBackend);
