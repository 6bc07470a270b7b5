// TEMPORARY seams of the cutting simulation to modules that do not exist
// yet, each replaced by its owner's own declaration when it arrives:
//   - the shell: the editor launch,
//   - the scribe (KEGAKI) and RADIUS stamps,
//   - the optimised NC program and cut data: their files and their closing,
//   - the NURBS curves: their buffers,
//   - the information panel: the NC row, the control point, the stop-mode
//     buttons; the tool's display name.
// A null function pointer means the module is not there: the call is skipped.
// The seam functions record their calls, in order, in g_cuttingSeamCalls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/tool_records.h"
#include "platform/window.h"

// The scribe stamp of KEGAKI tools (null: a KEGAKI tool scribes nothing) and
// the RADIUS tool's stamp (null: RADIUS tools go through the general stamp).
// They take the arguments of CutAtToolPosition; the RADIUS stamp also the
// sweep direction.
extern void (*g_scribeAtToolPosition)(float* heights, uint8_t* attributes, int32_t* lineNumbers,
                                      int32_t runMode, int32_t drawFlag);
extern void (*g_cutAtToolPositionRadiusMill)(float* heights, uint8_t* attributes, int32_t* lineNumbers,
                                             int32_t nx, int32_t ny, int32_t lastColumn, int32_t lastRow,
                                             double pitch, double pitchSquared, int32_t runMode,
                                             int32_t drawFlag, double dx, double dy, double dz,
                                             int32_t sweep);

// Shell: starts `program` on `file` with an argument list (never a shell).
void LaunchWithEditor(platform::WindowHandle window, const char* program, const char* file);

// ---- Optimised NC program and cut data ------------------------------------
extern FILE* g_optNcFile;
extern char g_optNcPath[256];
extern FILE* g_cutDataFile;
extern char g_cutDataPath[256];
// Closes both outputs when open.
void CloseNcOutputs();

// ---- Information panel -------------------------------------------------------
// The NC row by g_ncInfoMode.
void DrawNcLineInfo();
// The control point X, Y, Z (forced 1: all three).
void ShowCurrentPosition(int32_t forced);
// The stop-mode buttons and the run button.
void DrawStopModeButtons();
// The tool's display name: its NAME, else the English name of its kind
// ("No Tool" for an empty slot).
void GetToolKindName(const ToolDefinition& tool, char* text, size_t size);

// What the seams above were called with, in call order: "CloseNcOutputs",
// "DrawNcLineInfo", "ShowCurrentPosition", "DrawStopModeButtons",
// "LaunchWithEditor <program> <file>".
extern std::vector<std::string> g_cuttingSeamCalls;
