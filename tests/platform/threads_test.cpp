/*
 * Starts real threads through the platform calls and checks waiting, stopping, holding, failed
 * starts and counting. An entry gets a stop flag and returns an int32_t, which WorkerExitCode can
 * poll and JoinWorker returns. Locals captured by reference must outlive the worker, so they are
 * declared before its record or the worker is joined first. Where timing matters, the tests poll
 * with a bound or leave a margin instead of expecting an exact moment.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using platform::StateWord;
using platform::WorkerThread;

// A thread left waiting past its short spin sleeps on its word, using no
// processor time, and the next store wakes it.
TEST(PlatformOsThreads, AWaiterSleepsAfterItsSpinAndWakesOnTheNextStore) {
  StateWord word;
  std::atomic<int32_t> seen{0};
  WorkerThread worker;
  auto entry = [&](const platform::StopFlag&) {
    // The waiter passes back the last value it got, so a call returns only once the word holds
    // another one. The stores 1, 2 and 3 keep the loop going; -1 ends it and 7 becomes the exit
    // code.
    int32_t value = 0;
    while ((value = platform::WaitWhileState(word, value)) > 0) seen.store(value);
    return int32_t{7};
  };
  ASSERT_EQ(platform::StartWorker(worker, entry), platform::ThreadStatus::Ok);
  // This clock counts the processor time of the worker alone, so the polling done by the test
  // thread does not enter the measurement.
  clockid_t clock;
  ASSERT_EQ(pthread_getcpuclockid(worker.thread.native_handle(), &clock), 0);
  auto cpuMs = [&clock] {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  };
  for (int32_t run = 1; run <= 3; ++run) {
    // The 20 ms let the spin run out first; measured earlier, the spin itself would count as
    // processor time.
    platform::SleepThreadMs(20);
    EXPECT_EQ(word.sleepers.load(), 1) << "the waiter sleeps after its spin";
    const double before = cpuMs();
    platform::SleepThreadMs(50);
    EXPECT_LT(cpuMs() - before, 5.0) << "a sleeping waiter uses no processor time";
    platform::StoreState(word, run);
    // Polls up to 500 times with 2 ms between, so a lost wake-up fails the check after about a
    // second instead of hanging the test.
    for (int i = 0; i < 500 && seen.load() != run; ++i) platform::SleepThreadMs(2);
    EXPECT_EQ(seen.load(), run) << "the store woke the waiter";
  }
  // Must come before the join: without a value of zero or less the worker never leaves its loop
  // and the join would not return.
  platform::StoreState(word, -1);
  EXPECT_EQ(platform::JoinWorker(worker), 7);
}

TEST(PlatformOsThreads, StopFlagEndsWorkersAndExitCodesCanBePolled) {
  constexpr int kWorkers = 4;
  platform::Counter64 progress;
  std::array<WorkerThread, kWorkers> endless;
  for (int i = 0; i < kWorkers; ++i) {
    // The loop adds before it looks at the flag, so each worker counts at least once even if the
    // stop comes before its first turn. That is why progress must reach 4 at the end. The index is
    // captured by value because the loop variable moves on.
    auto entry = [&progress, i](const platform::StopFlag& stop) {
      do {
        platform::AddToCounter(progress, 1);
        platform::YieldProcessor();
      } while (!platform::StopRaised(stop));
      return int32_t{i};
    };
    ASSERT_EQ(platform::StartWorker(endless[i], entry), platform::ThreadStatus::Ok);
  }
  // A worker that ends by itself: its exit code appears without a join.
  WorkerThread quick;
  ASSERT_EQ(platform::StartWorker(quick, [](const platform::StopFlag&) { return int32_t{0}; }),
            platform::ThreadStatus::Ok);
  while (platform::WorkerExitCode(quick) == platform::kThreadStillActive) platform::YieldProcessor();
  EXPECT_EQ(platform::WorkerExitCode(quick), 0);
  EXPECT_EQ(platform::JoinWorker(quick), 0);

  for (const WorkerThread& worker : endless) {
    EXPECT_EQ(platform::WorkerExitCode(worker), platform::kThreadStillActive);
  }
  // All flags are raised before the first join, so the workers wind down together. The exit code i
  // shows that each join returned the result of its own worker.
  for (WorkerThread& worker : endless) platform::RequestWorkerStop(worker);
  for (int i = 0; i < kWorkers; ++i) EXPECT_EQ(platform::JoinWorker(endless[i]), i);
  EXPECT_GE(platform::ReadCounter(progress), kWorkers);

  // A record still running when it goes away is stopped and joined.
  bool sawStop = false;
  {
    // The inner scope ends this record while its entry still loops. The entry writes sawStop,
    // which is declared outside and so outlives it, and the join orders that write before the
    // check below.
    WorkerThread scoped;
    ASSERT_EQ(platform::StartWorker(scoped, [&sawStop](const platform::StopFlag& stop) {
                while (!platform::StopRaised(stop)) platform::YieldProcessor();
                sawStop = true;
                return int32_t{0};
              }),
              platform::ThreadStatus::Ok);
  }
  EXPECT_TRUE(sawStop);
}

TEST(PlatformOsThreads, HeldWorkerBeginsOnlyWhenReleasedOrStopped) {
  int preparedAfterStart = 0;  // plain memory: only safe if the entry waits
  int seen = -1;
  WorkerThread held;
  ASSERT_EQ(platform::StartWorker(
                held,
                [&](const platform::StopFlag& stop) {
                  seen = platform::StopRaised(stop) ? -2 : preparedAfterStart;
                  return int32_t{5};
                },
                platform::ThreadStart::Held),
            platform::ThreadStatus::Ok);
  EXPECT_EQ(platform::WorkerExitCode(held), platform::kThreadStillActive);
  // Written after the start but before the release. An entry that began too early could read 0, so
  // 42 shows that it waited.
  preparedAfterStart = 42;
  platform::ReleaseWorker(held);
  EXPECT_EQ(platform::JoinWorker(held), 5);
  EXPECT_EQ(seen, 42);

  // Stopped while held: the entry runs, sees the flag and can leave at once.
  ASSERT_EQ(platform::StartWorker(
                held,
                [&](const platform::StopFlag& stop) {
                  seen = platform::StopRaised(stop) ? -2 : preparedAfterStart;
                  return int32_t{6};
                },
                platform::ThreadStart::Held),
            platform::ThreadStatus::Ok);
  // No release comes before this stop. preparedAfterStart still holds 42, so -2 can only come from
  // the raised flag.
  platform::RequestWorkerStop(held);
  EXPECT_EQ(platform::JoinWorker(held), 6);
  EXPECT_EQ(seen, -2);
}

TEST(PlatformOsThreads, StartFailuresAreReported) {
  auto entry = [](const platform::StopFlag&) { return int32_t{1}; };
  WorkerThread first;
  WorkerThread second;
  // The one failure is used up by the first start. The same record then starts normally, which
  // shows that a failed start leaves it reusable.
  platform::FailNextThreadStarts(1);
  EXPECT_EQ(platform::StartWorker(first, entry), platform::ThreadStatus::StartFailed);
  EXPECT_NE(platform::WorkerExitCode(first), platform::kThreadStillActive);
  EXPECT_EQ(platform::JoinWorker(first), 0);  // nothing to wait for

  // Only the given number of starts fail.
  EXPECT_EQ(platform::StartWorker(first, entry), platform::ThreadStatus::Ok);
  EXPECT_EQ(platform::StartWorker(first, entry), platform::ThreadStatus::AlreadyStarted);
  EXPECT_EQ(platform::StartWorker(second, entry), platform::ThreadStatus::Ok);
  EXPECT_EQ(platform::JoinWorker(first), 1);
  EXPECT_EQ(platform::JoinWorker(second), 1);
}

TEST(PlatformOsThreads, CounterAddsFromManyThreadsWithoutLoss) {
  constexpr int kThreads = 8;
  constexpr int kAdds = 20000;
  platform::Counter64 counter;
  platform::SetCounter(counter, int64_t{1} << 33);  // beyond 32 bits
  std::vector<std::unique_ptr<WorkerThread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    // Each record has its own allocation, so it stays in place while the vector grows and earlier
    // threads are already running.
    threads.push_back(std::make_unique<WorkerThread>());
    ASSERT_EQ(platform::StartWorker(*threads.back(),
                                    [&counter](const platform::StopFlag&) {
                                      for (int n = 0; n < kAdds; ++n) platform::AddToCounter(counter, 1);
                                      return int32_t{0};
                                    }),
              platform::ThreadStatus::Ok);
  }
  for (auto& thread : threads) platform::JoinWorker(*thread);
  // 8 threads with 20000 adds make 160000 on top of 2^33; one lost update would give less. The add
  // of -5 below returns the value after the addition.
  EXPECT_EQ(platform::ReadCounter(counter), (int64_t{1} << 33) + kThreads * kAdds);
  EXPECT_EQ(platform::AddToCounter(counter, -5), (int64_t{1} << 33) + kThreads * kAdds - 5);
}

}  // namespace
