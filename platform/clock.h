// Clocks: a monotonic millisecond tick and the local time, both replaceable
// by tests (and by the headless backend's virtual clock).
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the
// system tick of the desktop the program was designed for.
uint32_t TickCountMs();

// The system's monotonic clock in microseconds. Never replaced by tests or
// the virtual clock: for waits on other processes, which run in real time.
uint64_t SteadyMicroseconds();

// later − earlier as a signed count, correct across one wrap of the tick.
// A negative result means the clock went back.
inline int32_t TickDifference(uint32_t later, uint32_t earlier) {
  return static_cast<int32_t>(later - earlier);
}

struct LocalTime {
  int year = 0;     // e.g. 2010
  int month = 0;    // 1..12
  int day = 0;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59
  int millisecond = 0;
  int weekday = 0;  // 0 Sunday .. 6 Saturday
};

LocalTime CurrentLocalTime();

// Waits `ms` milliseconds on the current clock: the calling thread sleeps,
// or, while a sleep handler is set (a virtual clock), the handler is told to
// let that time pass.
void SleepMs(uint32_t ms);

// An empty function restores the system clock.
void SetTickSource(std::function<uint32_t()> source);
void SetSleepHandler(std::function<void(uint32_t ms)> handler);
void SetLocalTimeSource(std::function<LocalTime()> source);

}  // namespace platform
