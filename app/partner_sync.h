// Partner synchronisation of a run: the shared block of the sync mode (made
// at start-up, released after the message loop), the position mailbox of sync
// mode "MAPFILE", the wait files of the controller table's wait M codes, what
// a run's end tells the partners, and the partner checks of a paused run.
// The lock-step barrier itself is cutting/sync_barrier.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window.h"

// The mailbox of sync mode "MAPFILE", little-endian, at the start of a
// 120-byte shared block (the rest is not written).
struct SyncMapFileBlock {
  uint32_t state;      // MAP_FILE_* below
  uint32_t ncLine;     // NC line number of the last move
  double position[3];  // the tool's control point X, Y, Z
};
static_assert(offsetof(SyncMapFileBlock, ncLine) == 4 && offsetof(SyncMapFileBlock, position) == 8);
constexpr size_t SYNC_MAP_FILE_BYTES = 120;
constexpr uint32_t MAP_FILE_RELEASED = 0;   // written by the partner
constexpr uint32_t MAP_FILE_PUBLISHED = 1;  // the instance waits
constexpr uint32_t MAP_FILE_RUN_ENDED = 2;

// The mailbox (null while no map-file mapping exists).
extern SyncMapFileBlock* g_syncMapFileBlock;

// Start-up: in sync mode "SYNC" the 9-byte block named "SHARE NAME" is
// created or opened and zeroed, in "MAPFILE" the 120-byte block is created or
// opened and left as found. When it cannot be made, sync mode 0 for the rest
// of the program and one line in the log.
void OpenSyncMapping();
// After the message loop: the block unmapped (never removed: a later
// instance of the group must find it).
void CloseSyncMapping();

// The start of a run: in sync mode "SYNC" all 9 bytes := 0.
void ClearSyncBlockAtRunStart();
// What the end of a run tells the partners: in "SYNC" this instance's state
// and the control byte := 2 (the group stops at its next barrier); in
// "MAPFILE", unless the run optimises, the mailbox state := 2.
void TellPartnersRunEnded();

// Before a move request (run modes 1-3, not optimising): the wait M code of
// the last move: its file made anew and the run set to wait for a partner.
void BeginWaitFileWait();
// The same in "MAPFILE": the line and position published, then the state 1.
void PublishPositionAndWait();

// True while the pause before a block is one a partner ends, not a person:
// a mailbox or wait file wait, or the lock-step group paused.
bool PartnerPausePending();
// The run timer's period while paused before a block.
uint32_t PauseTimerPeriodMs();

// The paused run timer's partner checks: a released mailbox, a deleted wait
// file, or in "SYNC" a control byte no longer 1 continue the run.
void CheckPartnersWhilePaused(platform::WindowHandle window);
