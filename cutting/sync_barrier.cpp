/*
 * Keeps a group of instances in step before each NC block by polling one state byte per instance.
 * WaitAtSyncBarrier repeats PollBarrier, which moves this instance's slot from running to arrived
 * and, once the others have arrived too, lets the group's leader release them all. Progress is
 * kept only in the block, so the next call takes up a wait that ended undecided.
 */
#include "cutting/sync_barrier.h"

#include <atomic>

#include "config/settings.h"
#include "platform/clock.h"
#include "platform/threads.h"

uint8_t* g_syncBlock = nullptr;

namespace {

// Polls of the first moments only yield; later ones sleep 1 ms each.
constexpr uint64_t SYNC_YIELD_US = 1000;
constexpr int32_t SYNC_POLL_AGAIN = -1;

uint8_t Read(const SyncSeat& seat, int32_t index) {
  // Without a block the own slot reads 0, which is SYNC_RUNNING, so the barrier then ends each
  // slice with SYNC_NOT_YET.
  if (seat.block == nullptr || index < 0 || index >= SYNC_BLOCK_BYTES) return 0;
  return std::atomic_ref<uint8_t>(seat.block[index]).load(std::memory_order_seq_cst);
}

void Write(const SyncSeat& seat, int32_t index, uint8_t value) {
  if (seat.block == nullptr || index < 0 || index >= SYNC_BLOCK_BYTES) return;
  std::atomic_ref<uint8_t>(seat.block[index]).store(value, std::memory_order_seq_cst);
}

// True when every slot of the group but this instance's holds one of the
// two values or SYNC_NOT_TAKING_PART.
bool OthersHold(const SyncSeat& seat, uint8_t a, uint8_t b) {
  for (int32_t slot = 0; slot < seat.total; ++slot) {
    if (slot == seat.self) continue;
    const uint8_t s = Read(seat, slot);
    if (s != a && s != b && s != SYNC_NOT_TAKING_PART) return false;
  }
  return true;
}

// The leader lets the group on: every taking-part slot released, its own
// running again.
int32_t ReleaseGroup(const SyncSeat& seat) {
  for (int32_t slot = 0; slot < seat.total; ++slot) {
    if (Read(seat, slot) != SYNC_NOT_TAKING_PART) Write(seat, slot, SYNC_RELEASED);
  }
  // Must follow the loop, which also marked the leader's own slot released; left so, its next
  // barrier would let it through at once. With slots 9, 2, 2 the leader is slot 1: the bytes
  // become 9, 0, 1, and slot 2 goes on at its next poll.
  Write(seat, seat.self, SYNC_RUNNING);
  return SYNC_GO;
}

int32_t ReleaseIfLeader(const SyncSeat& seat) {
  return FindSyncLeader(seat) == seat.self ? ReleaseGroup(seat) : SYNC_POLL_AGAIN;
}

// One poll by this instance's state.
int32_t PollBarrier(const SyncSeat& seat) {
  switch (Read(seat, seat.self)) {
    case SYNC_RUNNING:
      Write(seat, seat.self, SYNC_ARRIVED);
      return SYNC_POLL_AGAIN;
    case SYNC_RELEASED:
      Write(seat, seat.self, SYNC_RUNNING);
      return SYNC_GO;
    case SYNC_ARRIVED: {
      // Paused arrivals count too, since another instance may have seen the pause first. A slot
      // still at SYNC_RELEASED does not, so the group waits until each partner has left the last
      // barrier.
      if (!OthersHold(seat, SYNC_ARRIVED, SYNC_ARRIVED_PAUSED)) return SYNC_POLL_AGAIN;
      const uint8_t control = Read(seat, seat.total);
      if (control == SYNC_CONTROL_PAUSE) {
        Write(seat, seat.self, SYNC_ARRIVED_PAUSED);
        return SYNC_POLL_AGAIN;
      }
      // The slot stays at SYNC_ARRIVED, so the others still find the group complete and read the
      // stop themselves.
      if (control == SYNC_CONTROL_STOP) return SYNC_STOP;
      return ReleaseIfLeader(seat);
    }
    case SYNC_ARRIVED_PAUSED:
      if (!OthersHold(seat, SYNC_ARRIVED_PAUSED, SYNC_ARRIVED_PAUSED)) return SYNC_POLL_AGAIN;
      if (Read(seat, seat.total) == SYNC_CONTROL_PAUSE) return SYNC_PAUSED;
      return ReleaseIfLeader(seat);
    default:
      return SYNC_POLL_AGAIN;
  }
}

}  // namespace

SyncSeat OwnSyncSeat() { return SyncSeat{g_syncBlock, g_syncTotal, g_syncNo}; }

uint8_t ReadSyncByte(int32_t index) { return Read(OwnSyncSeat(), index); }

void WriteSyncByte(int32_t index, uint8_t value) { Write(OwnSyncSeat(), index, value); }

void ZeroSyncBlock() {
  for (int32_t i = 0; i < SYNC_BLOCK_BYTES; ++i) WriteSyncByte(i, 0);
}

int32_t FindSyncLeader(const SyncSeat& seat) {
  for (int32_t slot = 0; slot < seat.total; ++slot) {
    if (Read(seat, slot) != SYNC_NOT_TAKING_PART) return slot;
  }
  return 0;
}

int32_t FindSyncLeader() { return FindSyncLeader(OwnSyncSeat()); }

int32_t WaitAtSyncBarrier(const SyncSeat& seat) {
  const uint64_t start = platform::SteadyMicroseconds();
  while (true) {
    const int32_t answer = PollBarrier(seat);
    if (answer != SYNC_POLL_AGAIN) return answer;
    const uint64_t waited = platform::SteadyMicroseconds() - start;
    // Tested after the poll, so each call polls at least once.
    if (waited >= SYNC_WAIT_SLICE_MS * 1000u) return SYNC_NOT_YET;
    if (waited < SYNC_YIELD_US) platform::YieldProcessor();
    else platform::SleepThreadMs(1);
  }
}

int32_t WaitAtSyncBarrier() { return WaitAtSyncBarrier(OwnSyncSeat()); }
