/*
 * Serves the tick, the local time and sleeping from the system, unless a replacement function is
 * set for that service. The three replacements are shared globals behind one mutex. A call copies
 * its function under the lock and runs the copy after the lock is released, so a replacement may
 * itself use these functions or setters without deadlock. For the same reason, a call already
 * under way can still finish on a function that has just been replaced.
 */
#include "platform/clock.h"
#include "platform/threads.h"

#include <ctime>
#include <mutex>

namespace platform {
namespace {

std::mutex g_sourceMutex;
std::function<uint32_t()> g_tickSource;
std::function<LocalTime()> g_localTimeSource;
std::function<void(uint32_t)> g_sleepHandler;

uint32_t SystemTickCountMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  // The cast keeps the low 32 bits, so the tick returns to 0 after 4294967296 ms, about 49.7 days;
  // compare ticks with TickDifference, not with a plain less-than.
  return static_cast<uint32_t>(ms);
}

LocalTime SystemLocalTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  // localtime_r fills the caller's own struct, so threads do not overwrite each other's result as
  // they could with localtime.
  localtime_r(&ts.tv_sec, &parts);
  LocalTime t;
  // tm counts years from 1900 and months from 0, so 110 and 0 become 2010 and 1.
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  t.weekday = parts.tm_wday;
  return t;
}

}  // namespace

uint64_t SteadyMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

uint32_t TickCountMs() {
  std::function<uint32_t()> source;
  {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    source = g_tickSource;
  }
  return source ? source() : SystemTickCountMs();
}

LocalTime CurrentLocalTime() {
  std::function<LocalTime()> source;
  {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    source = g_localTimeSource;
  }
  return source ? source() : SystemLocalTime();
}

void SleepMs(uint32_t ms) {
  std::function<void(uint32_t)> handler;
  {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    handler = g_sleepHandler;
  }
  if (handler) {
    handler(ms);
  } else {
    SleepThreadMs(ms);
  }
}

void SetSleepHandler(std::function<void(uint32_t ms)> handler) {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  g_sleepHandler = std::move(handler);
}

void SetTickSource(std::function<uint32_t()> source) {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  g_tickSource = std::move(source);
}

void SetLocalTimeSource(std::function<LocalTime()> source) {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  g_localTimeSource = std::move(source);
}

}  // namespace platform
