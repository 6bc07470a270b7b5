// The lock-step barrier: blocks per second that 2, 4 and 8 threads, standing
// in for the instances of a group, pass in lock step on one 9-byte block; and
// the processor time an instance uses per second while it waits for a partner
// that does not come, beside the plain zero-sleep spin (poll, yield, poll
// again) in the same run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "cutting/sync_barrier.h"
#include "platform/clock.h"
#include "platform/threads.h"

namespace {

constexpr int32_t kBlocks = 2000;
constexpr uint64_t kWaitUs = 1000000;

int32_t Meet(const SyncSeat& seat) {
  int32_t answer = SYNC_NOT_YET;
  while (answer == SYNC_NOT_YET) answer = WaitAtSyncBarrier(seat);
  return answer;
}

void BM_LockStepBlocks(benchmark::State& state) {
  const int32_t instances = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    std::array<uint8_t, SYNC_BLOCK_BYTES> block{};
    std::vector<std::thread> threads;
    for (int32_t self = 0; self < instances; ++self) {
      threads.emplace_back([&, self] {
        const SyncSeat seat{block.data(), instances, self};
        for (int32_t k = 0; k < kBlocks; ++k) Meet(seat);
      });
    }
    for (std::thread& t : threads) t.join();
  }
  state.counters["blocks/s"] =
      benchmark::Counter(static_cast<double>(kBlocks) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LockStepBlocks)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Processor seconds per second of waiting: this instance has arrived, its
// partner never does.
template <typename Wait>
void MeasureWaiting(benchmark::State& state, Wait wait) {
  double cpu = 0.0, wall = 0.0;
  for (auto _ : state) {
    std::array<uint8_t, SYNC_BLOCK_BYTES> block{};
    const SyncSeat seat{block.data(), 2, 0};
    const double cpuStart = ThreadCpuSeconds();
    const uint64_t start = platform::SteadyMicroseconds();
    while (platform::SteadyMicroseconds() - start < kWaitUs) wait(seat);
    cpu += ThreadCpuSeconds() - cpuStart;
    wall += static_cast<double>(platform::SteadyMicroseconds() - start) * 1e-6;
  }
  state.counters["cpu s per s waiting"] = cpu / wall;
}

void BM_WaitingInstance(benchmark::State& state) {
  MeasureWaiting(state, [](const SyncSeat& seat) { benchmark::DoNotOptimize(WaitAtSyncBarrier(seat)); });
}
BENCHMARK(BM_WaitingInstance)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wait as first specified: poll the own byte, yield, poll again, with no
// bound and no sleep.
void BM_WaitingInstanceZeroSleepSpin(benchmark::State& state) {
  MeasureWaiting(state, [](const SyncSeat& seat) {
    benchmark::DoNotOptimize(std::atomic_ref<uint8_t>(seat.block[seat.self]).load());
    platform::YieldProcessor();
  });
}
BENCHMARK(BM_WaitingInstanceZeroSleepSpin)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
