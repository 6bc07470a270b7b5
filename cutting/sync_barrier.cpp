#include "cutting/sync_barrier.h"

#include <atomic>

#include "config/settings.h"
#include "platform/clock.h"
#include "platform/threads.h"

uint8_t* g_syncBlock = nullptr;

namespace {

// Polls of the first moments only yield; later ones sleep 1 ms each.
constexpr uint64_t SYNC_YIELD_US = 200;
constexpr int32_t SYNC_POLL_AGAIN = -1;

std::atomic_ref<uint8_t> SyncByteRef(int32_t index) { return std::atomic_ref<uint8_t>(g_syncBlock[index]); }

bool InBlock(int32_t index) { return g_syncBlock != nullptr && index >= 0 && index < SYNC_BLOCK_BYTES; }

// True when every slot below g_syncTotal but this instance's holds one of
// the two values or SYNC_NOT_TAKING_PART.
bool OthersHold(uint8_t a, uint8_t b) {
  for (int32_t slot = 0; slot < g_syncTotal; ++slot) {
    if (slot == g_syncNo) continue;
    const uint8_t s = ReadSyncByte(slot);
    if (s != a && s != b && s != SYNC_NOT_TAKING_PART) return false;
  }
  return true;
}

// The leader lets the group on: every taking-part slot released, its own
// running again.
int32_t ReleaseGroup() {
  for (int32_t slot = 0; slot < g_syncTotal; ++slot) {
    if (ReadSyncByte(slot) != SYNC_NOT_TAKING_PART) WriteSyncByte(slot, SYNC_RELEASED);
  }
  WriteSyncByte(g_syncNo, SYNC_RUNNING);
  return SYNC_GO;
}

int32_t ReleaseIfLeader() { return FindSyncLeader() == g_syncNo ? ReleaseGroup() : SYNC_POLL_AGAIN; }

// One poll by this instance's state.
int32_t PollBarrier() {
  switch (ReadSyncByte(g_syncNo)) {
    case SYNC_RUNNING:
      WriteSyncByte(g_syncNo, SYNC_ARRIVED);
      return SYNC_POLL_AGAIN;
    case SYNC_RELEASED:
      WriteSyncByte(g_syncNo, SYNC_RUNNING);
      return SYNC_GO;
    case SYNC_ARRIVED: {
      if (!OthersHold(SYNC_ARRIVED, SYNC_ARRIVED_PAUSED)) return SYNC_POLL_AGAIN;
      const uint8_t control = ReadSyncByte(g_syncTotal);
      if (control == SYNC_CONTROL_PAUSE) {
        WriteSyncByte(g_syncNo, SYNC_ARRIVED_PAUSED);
        return SYNC_POLL_AGAIN;
      }
      if (control == SYNC_CONTROL_STOP) return SYNC_STOP;
      return ReleaseIfLeader();
    }
    case SYNC_ARRIVED_PAUSED:
      if (!OthersHold(SYNC_ARRIVED_PAUSED, SYNC_ARRIVED_PAUSED)) return SYNC_POLL_AGAIN;
      if (ReadSyncByte(g_syncTotal) == SYNC_CONTROL_PAUSE) return SYNC_PAUSED;
      return ReleaseIfLeader();
    default:
      return SYNC_POLL_AGAIN;
  }
}

}  // namespace

uint8_t ReadSyncByte(int32_t index) {
  return InBlock(index) ? SyncByteRef(index).load(std::memory_order_seq_cst) : 0;
}

void WriteSyncByte(int32_t index, uint8_t value) {
  if (InBlock(index)) SyncByteRef(index).store(value, std::memory_order_seq_cst);
}

void ZeroSyncBlock() {
  for (int32_t i = 0; i < SYNC_BLOCK_BYTES; ++i) WriteSyncByte(i, 0);
}

int32_t FindSyncLeader() {
  for (int32_t slot = 0; slot < g_syncTotal; ++slot) {
    if (ReadSyncByte(slot) != SYNC_NOT_TAKING_PART) return slot;
  }
  return 0;
}

int32_t WaitAtSyncBarrier() {
  const uint64_t start = platform::SteadyMicroseconds();
  while (true) {
    const int32_t answer = PollBarrier();
    if (answer != SYNC_POLL_AGAIN) return answer;
    const uint64_t waited = platform::SteadyMicroseconds() - start;
    if (waited >= SYNC_WAIT_SLICE_MS * 1000u) return SYNC_NOT_YET;
    if (waited < SYNC_YIELD_US) platform::YieldProcessor();
    else platform::SleepThreadMs(1);
  }
}
