// Threads: worker threads with a cooperative stop flag and an exit code that
// can be polled, the state-word handshake of worker pools (a waiting side
// spins briefly, then sleeps on the word and uses no processor time), a
// processor yield and pause and an atomic 64-bit counter.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace platform {

// The exit code of a worker that has not finished yet. Entries never return
// it themselves.
constexpr int32_t kThreadStillActive = 259;

// ---- State word --------------------------------------------------------
// One word per worker, written by the controlling thread and by the worker.
// A store publishes everything the storing thread wrote before it (release);
// a load or a wait that sees the value sees those writes (acquire). A wait
// first spins on the word, a short while with a pause instruction and then
// yielding the processor, up to kStateSpinMicroseconds in all, so that work
// handed over at once costs no sleep and wake-up, and then sleeps; a store
// wakes only when a thread sleeps on the word.

constexpr int32_t kStateSpinMicroseconds = 100;

struct alignas(64) StateWord {  // a cache line of its own: waiters spin on it
  std::atomic<int32_t> value{0};
  mutable std::atomic<int32_t> sleepers{0};  // threads asleep on value, or about to be
};

// Stores `state` and wakes every thread sleeping on the word.
void StoreState(StateWord& word, int32_t state);

int32_t LoadState(const StateWord& word);

// Sleeps until the word holds a value other than `state`; returns it.
int32_t WaitWhileState(const StateWord& word, int32_t state);

// ---- Stop flag ---------------------------------------------------------

struct StopFlag {
  std::atomic<bool> raised{false};
};

void RaiseStop(StopFlag& flag);
bool StopRaised(const StopFlag& flag);

// ---- Worker threads ----------------------------------------------------

// The body of a worker: it should return soon after `stop` is raised. Its
// result is the worker's exit code.
using ThreadEntry = std::function<int32_t(const StopFlag& stop)>;

enum class ThreadStart {
  Running,  // the entry begins at once
  Held,     // the entry begins after ReleaseWorker
};

enum class ThreadStatus {
  Ok,
  StartFailed,     // the system could not create the thread
  AlreadyStarted,  // the worker record holds a thread that was not joined
};

// One worker. Not copyable or movable: the running thread refers to it. A
// worker still running when its record goes away is stopped and joined; a
// pool worker sleeping on its state word must first be told to leave.
struct WorkerThread {
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();

  std::thread thread;
  StopFlag stop;
  std::atomic<bool> released{false};
  std::atomic<int32_t> exitCode{0};  // 0 before the first start
};

// Starts `entry` on a new thread. On failure the record stays unstarted.
ThreadStatus StartWorker(WorkerThread& worker, ThreadEntry entry,
                         ThreadStart start = ThreadStart::Running);

// Lets a held worker begin its entry.
void ReleaseWorker(WorkerThread& worker);

// Raises the worker's stop flag (and releases it when held, so that it can
// see the flag and end).
void RequestWorkerStop(WorkerThread& worker);

// The entry's result once it has returned, kThreadStillActive while the
// worker is held or running, 0 for a record never started.
int32_t WorkerExitCode(const WorkerThread& worker);

// Waits for the thread to end and returns its exit code; an unstarted or
// already joined record returns its last exit code at once. The record can
// then be started again.
int32_t JoinWorker(WorkerThread& worker);

// Gives the rest of the processor's time slice to another thread.
void YieldProcessor();

// Tells the processor that the caller spins on a memory word (the pause
// instruction; a yield where there is none).
void PauseProcessor();

// A counter that rises with time, for timing a few microseconds of work on
// any thread where a clock read would cost too much: the processor's
// time-stamp counter on x86, else nanoseconds of the steady clock. Its unit
// stays the same within the process.
int64_t ReadCycleCounter();

// Sleeps the calling thread for `ms` milliseconds of real time, whatever
// clock is in use: for threads other than the UI thread, which must never
// move a virtual clock (SleepMs of clock.h is the UI thread's).
void SleepThreadMs(uint32_t ms);

// Test hook: the next `count` starts fail as if the system had refused them.
void FailNextThreadStarts(int count);

// ---- Counter -----------------------------------------------------------

// A 64-bit counter that several threads may advance at once.
struct Counter64 {
  std::atomic<int64_t> value{0};
};

// Adds `amount` and returns the new value.
int64_t AddToCounter(Counter64& counter, int64_t amount);
int64_t ReadCounter(const Counter64& counter);
void SetCounter(Counter64& counter, int64_t value);

}  // namespace platform
