/*
 * Answers questions about the machine and the user from /proc, os-release, system calls and the
 * environment, with a fallback where a source gives nothing. File reading is kept apart from
 * parsing: GetMemoryStatusKb and SystemVersionName load the texts, while MemoryStatusFromText and
 * PrettyNameFromOsRelease work on text alone and can be run on samples. Two atomics hold test
 * overrides, which are looked up on each call, so setting or clearing one takes effect at the next
 * query. The feature probes return a fixed answer without asking the system.
 */
#include "platform/system_info.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// 0 means no override, as a processor count is at least 1.
std::atomic<int> g_processorCountForTests{0};
// Here the "no override" mark is negative, because 0 kB is a figure a test may want to set.
std::atomic<double> g_availableMemoryKbForTests{-1.0};

// The user part of the address space when no limit is set: 128 TiB on the
// usual 64-bit systems (47 bits), 3 GiB on 32-bit ones.
constexpr uint64_t kUnlimitedAddressSpace =
    sizeof(void*) >= 8 ? (uint64_t{1} << 47) : (uint64_t{3} << 30);

// Reads to the end of the stream instead of asking for the size first, since /proc files report a
// size of 0. A file that cannot be opened gives the same empty text as an empty one.
std::string ReadWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value of a "Key:   123 kB" line, in kB; -1 when the key is missing.
double KbField(std::string_view text, std::string_view key) {
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    // The key must start the line and be followed at once by a colon, so "Cached" does not match
    // the "SwapCached:" line.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      std::string_view rest = line.substr(key.size() + 1);
      size_t digits = rest.find_first_not_of(" \t");
      if (digits == std::string_view::npos) return -1;
      uint64_t value = 0;
      auto result = std::from_chars(rest.data() + digits, rest.data() + rest.size(), value);
      // from_chars stops at the first non-digit, which leaves " kB" unread. A value without digits
      // or too large for 64 bits counts as missing.
      return result.ec == std::errc() ? static_cast<double>(value) : -1;
    }
    lineStart = lineEnd + 1;
  }
  return -1;
}

double NotBelowZero(double value) {
  return value > 0 ? value : 0;
}

uint64_t AddressSpaceLimitBytes() {
  rlimit limit{};
  // Uses the soft limit, the one in force. A limit at or above the ceiling is treated like no
  // limit.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < kUnlimitedAddressSpace) {
    return limit.rlim_cur;
  }
  return kUnlimitedAddressSpace;
}

int SystemProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only the processors this process may use, which can be fewer than are
  // online. The online count serves when the mask cannot be read.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

// Removes the shell quoting os-release allows: one pair of double or single
// quotes, and backslash escapes inside double quotes.
std::string UnquoteOsReleaseValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    return std::string(value.substr(1, value.size() - 2));
  }
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string plain;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    // A backslash right before the closing quote has nothing to escape and is kept. In "A\"B" with
    // its outer quotes, the inner quote is added without its backslash, giving A"B.
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    plain += value[i];
  }
  return plain;
}

}  // namespace

int ProcessorCount() {
  int injected = g_processorCountForTests.load();
  return injected > 0 ? injected : SystemProcessorCount();
}

void SetProcessorCountForTests(int count) {
  g_processorCountForTests.store(count > 0 ? count : 0);
}

MemoryStatusKb MemoryStatusFromText(std::string_view meminfo, std::string_view processStatus,
                                    uint64_t addressSpaceBytes) {
  MemoryStatusKb status;
  status.totalPhysical = NotBelowZero(KbField(meminfo, "MemTotal"));
  double available = KbField(meminfo, "MemAvailable");
  // Negative means the line is missing; a real 0 is kept. With MemFree 1000, Buffers 200 and
  // Cached 300 the estimate is 1500 kB, and any of these that is missing counts as 0.
  if (available < 0) {
    available = NotBelowZero(KbField(meminfo, "MemFree")) +
                NotBelowZero(KbField(meminfo, "Buffers")) + NotBelowZero(KbField(meminfo, "Cached"));
  }
  status.availablePhysical = available;
  status.totalCommit = NotBelowZero(KbField(meminfo, "CommitLimit"));
  // Linux can commit more than CommitLimit when overcommit is allowed: a limit of 8000 with 9000
  // committed gives 0, not -1000.
  status.availableCommit =
      NotBelowZero(status.totalCommit - NotBelowZero(KbField(meminfo, "Committed_AS")));
  status.totalAddressSpace = static_cast<double>(addressSpaceBytes / 1024);
  status.availableAddressSpace =
      NotBelowZero(status.totalAddressSpace - NotBelowZero(KbField(processStatus, "VmSize")));
  return status;
}

MemoryStatusKb GetMemoryStatusKb() {
  MemoryStatusKb status = MemoryStatusFromText(ReadWholeFile("/proc/meminfo"),
                                               ReadWholeFile("/proc/self/status"), AddressSpaceLimitBytes());
  const double injected = g_availableMemoryKbForTests.load();
  if (injected >= 0) status.availablePhysical = injected;
  return status;
}

void SetAvailableMemoryKbForTests(double kb) {
  g_availableMemoryKbForTests.store(kb >= 0 ? kb : -1.0);
}

std::string PrettyNameFromOsRelease(std::string_view osRelease) {
  constexpr std::string_view kKey = "PRETTY_NAME=";
  size_t lineStart = 0;
  while (lineStart < osRelease.size()) {
    size_t lineEnd = osRelease.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = osRelease.size();
    std::string_view line = osRelease.substr(lineStart, lineEnd - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // substr shortens itself on a line shorter than the key, so no length check is needed. The
    // first matching line decides, even when its value is empty.
    if (line.substr(0, kKey.size()) == kKey) return UnquoteOsReleaseValue(line.substr(kKey.size()));
    lineStart = lineEnd + 1;
  }
  return {};
}

std::string SystemVersionName() {
  // The second path is tried when the first file is unreadable or has no usable PRETTY_NAME.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::string name = PrettyNameFromOsRelease(ReadWholeFile(path));
    if (!name.empty()) return name;
  }
  utsname parts{};
  if (uname(&parts) != 0) return "Linux";
  return std::string(parts.sysname) + " " + parts.release;
}

std::string UserName() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // The strings of entry point into this buffer, so it must live until the name has been copied
  // into the result. 16384 is used when sysconf suggests no size.
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry; only a null found tells that case apart.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return found->pw_name;
  }
  // A user without a password entry (common in containers) may still be
  // named by the login environment.
  for (const char* variable : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

FeatureStatus ProbeUpdateRegistryKey(std::string_view) {
  return FeatureStatus::NotAvailable;
}

FeatureStatus ProbeVisualTheme() {
  return FeatureStatus::NotAvailable;
}

FeatureStatus ProbeDesktopComposition() {
  return FeatureStatus::NotAvailable;
}

}  // namespace platform
