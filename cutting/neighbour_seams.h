// TEMPORARY seams of the cutting simulation to modules that do not exist
// yet, each replaced by its owner's own declaration when it arrives: the
// lock-step and map-file blocks of partner instances (plain buffers here).
#pragma once

#include <cstdint>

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
