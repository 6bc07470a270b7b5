// TEMPORARY seams of the cutting simulation to modules that do not exist
// yet, each replaced by its owner's own declaration when it arrives:
//   - the shell: the editor launch,
//   - the optimised NC program and cut data: their files and their closing,
//   - the NURBS curves: their buffers.
// The seam functions record their calls, in order, in g_cuttingSeamCalls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/tool_records.h"
#include "platform/window.h"

// Shell: starts `program` on `file` with an argument list (never a shell).
void LaunchWithEditor(platform::WindowHandle window, const char* program, const char* file);

// ---- Optimised NC program and cut data ------------------------------------
extern FILE* g_optNcFile;
extern char g_optNcPath[256];
extern FILE* g_cutDataFile;
extern char g_cutDataPath[256];
// Closes both outputs when open.
void CloseNcOutputs();

// What the seams above were called with, in call order: "CloseNcOutputs",
// "LaunchWithEditor <program> <file>".
extern std::vector<std::string> g_cuttingSeamCalls;
