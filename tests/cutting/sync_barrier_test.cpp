// The lock-step barrier with threads standing in for the instances of a
// group on one 9-byte block. Each instance calls the barrier again while it
// answers "not yet", and treats a pause as its run does: it waits until the
// control byte is no longer 1, carries out the block it paused before, and
// meets the barrier again at the next one.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cutting/sync_barrier.h"
#include "platform/shared_memory.h"
#include "platform/threads.h"

namespace {

constexpr int32_t MAX_BLOCKS = 200;

struct Group {
  std::array<uint8_t, SYNC_BLOCK_BYTES> block{};
  int32_t total = 0;
  // How many instances have arrived at the barrier of block k.
  std::array<std::atomic<int32_t>, MAX_BLOCKS> arrived{};
  std::atomic<int32_t> paused{0};
  std::atomic<bool> outOfStep{false};

  SyncSeat Seat(int32_t self) { return SyncSeat{block.data(), total, self}; }
  void SetControl(uint8_t value) { std::atomic_ref<uint8_t>(block[total]).store(value); }
  uint8_t Byte(int32_t i) { return std::atomic_ref<uint8_t>(block[i]).load(); }
};

// The barrier until it decides.
int32_t Meet(const SyncSeat& seat) {
  int32_t answer = SYNC_NOT_YET;
  while (answer == SYNC_NOT_YET) answer = WaitAtSyncBarrier(seat);
  return answer;
}

// One instance's run over `blocks` blocks; its answers in order. `onGo` is
// called after each go with the block's index.
std::vector<int32_t> RunInstance(Group& group, int32_t self, int32_t blocks, int32_t takingPart,
                                 const std::function<void(int32_t, int32_t)>& onGo = {}) {
  std::vector<int32_t> answers;
  const SyncSeat seat = group.Seat(self);
  for (int32_t k = 0; k < blocks; ++k) {
    group.arrived[k].fetch_add(1);
    const int32_t answer = Meet(seat);
    answers.push_back(answer);
    if (answer == SYNC_STOP) break;
    if (answer == SYNC_GO) {
      if (group.arrived[k].load() != takingPart) group.outOfStep = true;
      if (onGo) onGo(self, k);
      continue;
    }
    group.paused.fetch_add(1);
    while (group.Byte(group.total) == SYNC_CONTROL_PAUSE) platform::SleepThreadMs(1);
  }
  return answers;
}

// Runs the instances `selves` on threads; their answers by slot.
std::vector<std::vector<int32_t>> RunGroup(Group& group, const std::vector<int32_t>& selves, int32_t blocks,
                                           const std::function<void(int32_t, int32_t)>& onGo = {}) {
  std::vector<std::vector<int32_t>> answers(SYNC_BLOCK_BYTES);
  std::vector<std::thread> threads;
  for (int32_t self : selves) {
    threads.emplace_back([&, self] {
      answers[self] = RunInstance(group, self, blocks, static_cast<int32_t>(selves.size()), onGo);
    });
  }
  for (std::thread& t : threads) t.join();
  return answers;
}

// Up to a minute: on a loaded machine the instances may take seconds to
// pause, and a partner that gave up early would let them out of step.
void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 60000 && !done(); ++i) platform::SleepThreadMs(1);
  ASSERT_TRUE(done());
}

std::vector<int32_t> Repeat(int32_t answer, int32_t count) { return std::vector<int32_t>(count, answer); }

// A partner program: once all three instances have paused, it writes `control`.
std::thread WriteControlOncePaused(Group& group, uint8_t control) {
  return std::thread([&group, control] {
    WaitFor([&] { return group.paused.load() == 3; });
    group.SetControl(control);
  });
}

// Each of the three passed every block but the one it paused before.
void ExpectGoExceptPauseAt(const std::vector<std::vector<int32_t>>& answers, int32_t blocks, int32_t paused) {
  std::vector<int32_t> expected = Repeat(SYNC_GO, blocks);
  expected[paused] = SYNC_PAUSED;
  for (int32_t self = 0; self < 3; ++self) EXPECT_EQ(answers[self], expected) << "slot " << self;
}

TEST(SyncBarrier, ASingleInstancePassesEveryBlockAtOnce) {
  Group group;
  group.total = 1;
  for (int32_t k = 0; k < 100; ++k) ASSERT_EQ(WaitAtSyncBarrier(group.Seat(0)), SYNC_GO) << "block " << k;
  EXPECT_EQ(group.Byte(0), SYNC_RUNNING);
}

TEST(SyncBarrier, ThreeInstancesStayInLockStepAndTheLowestSlotReleases) {
  Group group;
  group.total = 3;
  const auto answers = RunGroup(group, {0, 1, 2}, MAX_BLOCKS);
  EXPECT_FALSE(group.outOfStep);
  for (int32_t self = 0; self < 3; ++self) EXPECT_EQ(answers[self], Repeat(SYNC_GO, MAX_BLOCKS));

  // Slots 1 and 2 have arrived: only slot 0, the leader, lets the group on.
  Group waiting;
  waiting.total = 3;
  EXPECT_EQ(WaitAtSyncBarrier(waiting.Seat(1)), SYNC_NOT_YET);
  EXPECT_EQ(WaitAtSyncBarrier(waiting.Seat(2)), SYNC_NOT_YET);
  EXPECT_EQ(WaitAtSyncBarrier(waiting.Seat(2)), SYNC_NOT_YET);
  EXPECT_EQ(FindSyncLeader(waiting.Seat(2)), 0);
  EXPECT_EQ(WaitAtSyncBarrier(waiting.Seat(0)), SYNC_GO);
  EXPECT_EQ(waiting.Byte(1), SYNC_RELEASED);
  EXPECT_EQ(waiting.Byte(2), SYNC_RELEASED);
  EXPECT_EQ(WaitAtSyncBarrier(waiting.Seat(1)), SYNC_GO);
  EXPECT_EQ(waiting.Byte(1), SYNC_RUNNING);
}

TEST(SyncBarrier, ASlotNotTakingPartIsNeitherWaitedForNorReleased) {
  Group group;
  group.total = 3;
  group.block[0] = SYNC_NOT_TAKING_PART;
  EXPECT_EQ(FindSyncLeader(group.Seat(1)), 1);
  const auto answers = RunGroup(group, {1, 2}, 50);
  EXPECT_FALSE(group.outOfStep);
  EXPECT_EQ(answers[1], Repeat(SYNC_GO, 50));
  EXPECT_EQ(answers[2], Repeat(SYNC_GO, 50));
  EXPECT_EQ(group.Byte(0), SYNC_NOT_TAKING_PART);

  // Every slot out: slot 0 leads.
  Group none;
  none.total = 2;
  none.block[0] = none.block[1] = SYNC_NOT_TAKING_PART;
  EXPECT_EQ(FindSyncLeader(none.Seat(1)), 0);
  EXPECT_EQ(FindSyncLeader(SyncSeat{none.block.data(), 0, 0}), 0);
}

TEST(SyncBarrier, PauseHoldsTheWholeGroupAndGoLetsItOn) {
  Group group;
  group.total = 3;
  group.SetControl(SYNC_CONTROL_PAUSE);
  std::thread partner = WriteControlOncePaused(group, SYNC_CONTROL_GO);
  const auto answers = RunGroup(group, {0, 1, 2}, 20);
  partner.join();
  ExpectGoExceptPauseAt(answers, 20, 0);
}

TEST(SyncBarrier, StopReachesEveryInstanceOnceAllHaveArrived) {
  Group group;
  group.total = 3;
  group.SetControl(SYNC_CONTROL_STOP);
  std::vector<std::vector<int32_t>> answers(3);
  std::thread first([&] { answers[0] = RunInstance(group, 0, 5, 3); });
  std::thread second([&] { answers[1] = RunInstance(group, 1, 5, 3); });
  // Two have arrived and wait for the third.
  WaitFor([&] { return group.Byte(0) == SYNC_ARRIVED && group.Byte(1) == SYNC_ARRIVED; });
  platform::SleepThreadMs(30);
  EXPECT_EQ(group.Byte(0), SYNC_ARRIVED);
  EXPECT_EQ(group.Byte(1), SYNC_ARRIVED);
  std::thread third([&] { answers[2] = RunInstance(group, 2, 5, 3); });
  first.join();
  second.join();
  third.join();
  for (int32_t self = 0; self < 3; ++self) EXPECT_EQ(answers[self], std::vector<int32_t>{SYNC_STOP});
}

TEST(SyncBarrier, APauseAfterTheReleaseTakesEffectAtTheNextBlock) {
  Group group;
  group.total = 3;
  std::thread partner = WriteControlOncePaused(group, SYNC_CONTROL_GO);
  // The pause is written the moment the leader has released block 5.
  const auto answers = RunGroup(group, {0, 1, 2}, 10, [&](int32_t self, int32_t k) {
    if (self == 0 && k == 5) group.SetControl(SYNC_CONTROL_PAUSE);
  });
  partner.join();
  ExpectGoExceptPauseAt(answers, 10, 6);
}

TEST(SyncBarrier, StopOnAPausedGroupLetsEachPassItsBlockAndStopAtTheNext) {
  Group group;
  group.total = 3;
  group.SetControl(SYNC_CONTROL_PAUSE);
  // The abort key on a paused instance.
  std::thread partner = WriteControlOncePaused(group, SYNC_CONTROL_STOP);
  const auto answers = RunGroup(group, {0, 1, 2}, 10);
  partner.join();
  // Paused before block 0, which each then carries out; block 1's barrier,
  // still met paused, lets them pass; block 2's stops them.
  for (int32_t self = 0; self < 3; ++self)
    EXPECT_EQ(answers[self], (std::vector<int32_t>{SYNC_PAUSED, SYNC_GO, SYNC_STOP})) << "slot " << self;
}

// What two processes record of the blocks they pass: (slot << 8) | block.
struct PassLog {
  std::atomic<uint32_t> count;
  uint16_t entries[2 * 64];
};

// One process's run: 64 blocks as `self` on the named block, each pass logged.
bool RunProcess(const std::string& blockName, const std::string& logName, int32_t self) {
  platform::SharedMemory block, log;
  if (platform::OpenSharedMemory(blockName, SYNC_BLOCK_BYTES, block) != platform::SharedMemoryStatus::Ok ||
      platform::OpenSharedMemory(logName, sizeof(PassLog), log) != platform::SharedMemoryStatus::Ok)
    return false;
  auto* passes = static_cast<PassLog*>(log.data);
  const SyncSeat seat{static_cast<uint8_t*>(block.data), 2, self};
  bool allGo = true;
  for (int32_t k = 0; k < 64; ++k) {
    allGo = allGo && Meet(seat) == SYNC_GO;
    passes->entries[passes->count.fetch_add(1)] = static_cast<uint16_t>((self << 8) | k);
  }
  platform::CloseSharedMemory(block);
  platform::CloseSharedMemory(log);
  return allGo;
}

TEST(SyncBarrier, TwoProcessesOnTheSharedBlockAlternateBlockByBlock) {
  const std::string blockName = "vornak-barrier-" + std::to_string(getpid());
  const std::string logName = blockName + "-log";
  platform::UnlinkSharedMemory(blockName);
  platform::UnlinkSharedMemory(logName);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(RunProcess(blockName, logName, 1) ? 0 : 1);
  EXPECT_TRUE(RunProcess(blockName, logName, 0));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  platform::SharedMemory log;
  ASSERT_EQ(platform::OpenSharedMemory(logName, sizeof(PassLog), log), platform::SharedMemoryStatus::Ok);
  const auto* passes = static_cast<const PassLog*>(log.data);
  ASSERT_EQ(passes->count.load(), 128u);
  // Both pass block k before either passes block k + 1.
  for (uint32_t i = 0; i < 128; i += 2) {
    const int a = passes->entries[i], b = passes->entries[i + 1];
    EXPECT_EQ(a & 0xff, static_cast<int>(i / 2));
    EXPECT_EQ(b & 0xff, static_cast<int>(i / 2));
    EXPECT_NE(a >> 8, b >> 8);
  }
  platform::CloseSharedMemory(log);
  platform::UnlinkSharedMemory(blockName);
  platform::UnlinkSharedMemory(logName);
}

TEST(SyncBarrier, BytesOutsideTheBlockAreNeitherReadNorWritten) {
  std::array<uint8_t, SYNC_BLOCK_BYTES + 1> guarded{};
  guarded.fill(0);
  guarded[SYNC_BLOCK_BYTES] = 0x5a;
  uint8_t* saved = g_syncBlock;
  g_syncBlock = guarded.data();
  WriteSyncByte(SYNC_BLOCK_BYTES, 7);
  WriteSyncByte(-1, 7);
  EXPECT_EQ(guarded[SYNC_BLOCK_BYTES], 0x5a);
  EXPECT_EQ(ReadSyncByte(SYNC_BLOCK_BYTES), 0);
  g_syncBlock = nullptr;
  WriteSyncByte(0, 7);
  EXPECT_EQ(ReadSyncByte(0), 0);
  g_syncBlock = saved;
}

}  // namespace
