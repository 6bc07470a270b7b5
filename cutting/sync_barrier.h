// The lock-step barrier of partner instances (sync mode "SYNC"): a 9-byte
// shared block holding one state byte per instance of the group, then the
// group's control byte. Several processes use it without a lock: every access
// is a single-byte atomic load or store, read again on every poll. Bytes read
// from the block are values only, never indices.
#pragma once

#include <cstdint>

constexpr int32_t SYNC_BLOCK_BYTES = 9;

// Instance states.
constexpr uint8_t SYNC_RUNNING = 0;        // between two blocks
constexpr uint8_t SYNC_RELEASED = 1;       // released by the leader
constexpr uint8_t SYNC_ARRIVED = 2;        // arrived at the barrier (also: the run has ended)
constexpr uint8_t SYNC_ARRIVED_PAUSED = 3; // arrived while the group is paused
constexpr uint8_t SYNC_NOT_TAKING_PART = 9;  // written only by a partner program
// Control values.
constexpr uint8_t SYNC_CONTROL_GO = 0;
constexpr uint8_t SYNC_CONTROL_PAUSE = 1;  // written only by a partner program
constexpr uint8_t SYNC_CONTROL_STOP = 2;

// The barrier's answers.
constexpr int32_t SYNC_GO = 0;
constexpr int32_t SYNC_NOT_YET = 1;  // not decided within one wait slice: call again
constexpr int32_t SYNC_PAUSED = 3;
constexpr int32_t SYNC_STOP = 4;

// How long one call of WaitAtSyncBarrier polls at most.
constexpr uint32_t SYNC_WAIT_SLICE_MS = 20;

// The block (null while no lock-step mapping exists). The state of instance
// i is byte i (i = g_syncNo), the control byte is byte g_syncTotal.
extern uint8_t* g_syncBlock;

// An instance's place in a group: the block, the group's size N (the
// control byte is byte N) and its own slot (N at most 8, slot below N).
struct SyncSeat {
  uint8_t* block = nullptr;
  int32_t total = 0;
  int32_t self = 0;
};
// This instance's: g_syncBlock, g_syncTotal, g_syncNo.
SyncSeat OwnSyncSeat();

// Byte `index` of this instance's block: 0 for an index outside the 9 bytes
// or without a block; a write there does nothing.
uint8_t ReadSyncByte(int32_t index);
void WriteSyncByte(int32_t index, uint8_t value);
// All 9 bytes := 0 (the start of a run).
void ZeroSyncBlock();

// The lowest of the group's slots that is not SYNC_NOT_TAKING_PART, 0 when
// there is none.
int32_t FindSyncLeader(const SyncSeat& seat);
int32_t FindSyncLeader();

// The barrier before an NC block, polled for at most one wait slice: the
// first millisecond yielding the processor, then in 1 ms sleeps. SYNC_GO go on
// with the block, SYNC_PAUSED the group is paused, SYNC_STOP the group stops,
// SYNC_NOT_YET undecided: where this instance stands stays in the block, and
// the caller calls again later.
int32_t WaitAtSyncBarrier(const SyncSeat& seat);
int32_t WaitAtSyncBarrier();
