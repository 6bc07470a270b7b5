// TEMPORARY seams of the cutting simulation to modules that do not exist
// yet, each replaced by its owner's own declaration when it arrives:
//   - the optimised NC program and cut data: their files and their closing,
//   - the NURBS curves: their buffers,
//   - the lock-step and map-file blocks of partner instances (plain buffers
//     here).
// The seam functions record their calls, in order, in g_cuttingSeamCalls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/tool_records.h"
#include "platform/window.h"

// ---- Optimised NC program and cut data ------------------------------------
extern FILE* g_optNcFile;
extern char g_optNcPath[256];
extern FILE* g_cutDataFile;
extern char g_cutDataPath[256];
// Closes both outputs when open.
void CloseNcOutputs();

// ---- Partner instances ------------------------------------------------------
// The lock-step block: one state byte per instance, then the control byte
// (0 go, 1 pause, 2 stop). Points at a plain 9-byte buffer here.
constexpr int32_t SYNC_BLOCK_BYTES = 9;
extern uint8_t* g_syncBlock;
// The map-file block (only its state word is written by the run controls).
struct SyncMapFileBlock {
  uint32_t state;  // 1 before each block, 0 released by the partner, 2 run ended
  uint32_t ncLine;
  double position[3];
};
extern SyncMapFileBlock* g_syncMapFileBlock;

// What the seams above were called with, in call order: "CloseNcOutputs".
extern std::vector<std::string> g_cuttingSeamCalls;
