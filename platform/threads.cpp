#include "platform/threads.h"

#include <chrono>
#include <system_error>

namespace platform {
namespace {

std::atomic<int> g_failingStarts{0};

// Consumes one failure of the test hook when any is pending.
bool TakeInjectedFailure() {
  int pending = g_failingStarts.load();
  while (pending > 0) {
    if (g_failingStarts.compare_exchange_weak(pending, pending - 1)) return true;
  }
  return false;
}

void WorkerMain(WorkerThread& worker, const ThreadEntry& entry) {
  while (!worker.released.load(std::memory_order_acquire)) {
    worker.released.wait(false, std::memory_order_acquire);
  }
  worker.exitCode.store(entry(worker.stop), std::memory_order_release);
}

// Waits until the word holds a value for which `wanted` is true and returns
// it: spins with a pause for kStatePauseRounds reads, then yields the
// processor between reads (another thread that waits for a processor, such
// as a preempted band, runs first) until kStateSpinMicroseconds have passed,
// then sleeps. The sleeper count is raised before the value is read again,
// and a store reads the count after its value (both sequentially
// consistent): either the sleeper sees the new value or the store sees the
// sleeper and wakes it.
template <typename Wanted>
int32_t WaitForState(const StateWord& word, Wanted wanted) {
  constexpr uint32_t kStatePauseRounds = 256;
  const auto spinEnd = std::chrono::steady_clock::now() + std::chrono::microseconds(kStateSpinMicroseconds);
  for (uint32_t round = 0;; ++round) {
    const int32_t current = word.value.load(std::memory_order_acquire);
    if (wanted(current)) return current;
    if (round < kStatePauseRounds) {
      PauseProcessor();
    } else if (std::chrono::steady_clock::now() < spinEnd) {
      YieldProcessor();
    } else {
      break;
    }
  }
  word.sleepers.fetch_add(1, std::memory_order_seq_cst);
  int32_t current = word.value.load(std::memory_order_seq_cst);
  while (!wanted(current)) {
    word.value.wait(current, std::memory_order_acquire);
    current = word.value.load(std::memory_order_acquire);
  }
  word.sleepers.fetch_sub(1, std::memory_order_relaxed);
  return current;
}

}  // namespace

void StoreState(StateWord& word, int32_t state) {
  word.value.store(state, std::memory_order_seq_cst);
  if (word.sleepers.load(std::memory_order_seq_cst) != 0) word.value.notify_all();
}

int32_t LoadState(const StateWord& word) {
  return word.value.load(std::memory_order_acquire);
}

int32_t WaitWhileState(const StateWord& word, int32_t state) {
  return WaitForState(word, [state](int32_t value) { return value != state; });
}

void RaiseStop(StopFlag& flag) {
  flag.raised.store(true, std::memory_order_release);
}

bool StopRaised(const StopFlag& flag) {
  return flag.raised.load(std::memory_order_acquire);
}

WorkerThread::~WorkerThread() {
  if (thread.joinable()) {
    RequestWorkerStop(*this);
    thread.join();
  }
}

ThreadStatus StartWorker(WorkerThread& worker, ThreadEntry entry, ThreadStart start) {
  if (worker.thread.joinable()) return ThreadStatus::AlreadyStarted;
  if (TakeInjectedFailure()) return ThreadStatus::StartFailed;
  worker.stop.raised.store(false);
  worker.released.store(start == ThreadStart::Running);
  const int32_t previousExitCode = worker.exitCode.exchange(kThreadStillActive);
  try {
    worker.thread = std::thread(
        [&worker, body = std::move(entry)] { WorkerMain(worker, body); });
  } catch (const std::system_error&) {
    worker.exitCode.store(previousExitCode);
    return ThreadStatus::StartFailed;
  }
  return ThreadStatus::Ok;
}

void ReleaseWorker(WorkerThread& worker) {
  worker.released.store(true, std::memory_order_release);
  worker.released.notify_all();
}

void RequestWorkerStop(WorkerThread& worker) {
  RaiseStop(worker.stop);
  ReleaseWorker(worker);
}

int32_t WorkerExitCode(const WorkerThread& worker) {
  return worker.exitCode.load(std::memory_order_acquire);
}

int32_t JoinWorker(WorkerThread& worker) {
  if (worker.thread.joinable()) worker.thread.join();
  return WorkerExitCode(worker);
}

void YieldProcessor() {
  std::this_thread::yield();
}

void PauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("yield");
#else
  std::this_thread::yield();
#endif
}

int64_t ReadCycleCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return static_cast<int64_t>(__builtin_ia32_rdtsc());
#else
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

void SleepThreadMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FailNextThreadStarts(int count) {
  g_failingStarts.store(count > 0 ? count : 0);
}

int64_t AddToCounter(Counter64& counter, int64_t amount) {
  return counter.value.fetch_add(amount) + amount;
}

int64_t ReadCounter(const Counter64& counter) {
  return counter.value.load();
}

void SetCounter(Counter64& counter, int64_t value) {
  counter.value.store(value);
}

}  // namespace platform
