// System information: processors, memory, the system's name and the user,
// and plain "not available" answers for desktop features Linux lacks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Processors this process may run on (at least 1), or the count set by
// SetProcessorCountForTests.
int ProcessorCount();

// Replaces the processor count for tests; 0 restores the system's count.
void SetProcessorCountForTests(int count);

// Memory figures in kilobytes (bytes / 1024).
struct MemoryStatusKb {
  double totalPhysical = 0;      // MemTotal
  double availablePhysical = 0;  // MemAvailable
  double totalCommit = 0;        // CommitLimit: what may be committed at most
  double availableCommit = 0;    // CommitLimit − Committed_AS, not below 0
  double totalAddressSpace = 0;  // the address space limit of this process
  double availableAddressSpace = 0;  // that limit − VmSize, not below 0
};

// The figures of this machine now; the available physical memory is the one
// set by SetAvailableMemoryKbForTests while that holds a figure.
MemoryStatusKb GetMemoryStatusKb();

// Replaces the available physical memory GetMemoryStatusKb reports, so that
// tests can try what does not fit without using the memory; a negative
// figure restores the system's.
void SetAvailableMemoryKbForTests(double kb);

// The figures from the texts of /proc/meminfo and /proc/self/status and the
// process's address space limit in bytes. A figure the texts lack stays 0;
// MemAvailable falls back to MemFree + Buffers + Cached.
MemoryStatusKb MemoryStatusFromText(std::string_view meminfo, std::string_view processStatus,
                                    uint64_t addressSpaceBytes);

// The system's name for people, such as "Debian GNU/Linux 12 (bookworm)":
// PRETTY_NAME of os-release, else the kernel's name and release.
std::string SystemVersionName();

// PRETTY_NAME from an os-release text (quotes and escapes removed), or ""
// when it has none.
std::string PrettyNameFromOsRelease(std::string_view osRelease);

// The login name of the process's user (the password entry, else $USER or
// $LOGNAME), "" when it cannot be found.
std::string UserName();

enum class FeatureStatus {
  NotAvailable,  // the system has no such thing
  Off,
  On,
};

// The update registry keys of the desktop the program was designed for: this
// system has no registry, so every key answers NotAvailable.
FeatureStatus ProbeUpdateRegistryKey(std::string_view key);

// Whether a visual theme is active for dialogs (tab texture): not available.
FeatureStatus ProbeVisualTheme();

// Whether desktop composition is on: not available.
FeatureStatus ProbeDesktopComposition();

}  // namespace platform
