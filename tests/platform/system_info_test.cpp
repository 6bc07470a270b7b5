/*
 * Checks the system queries in two ways: texts with known figures go through the parsers and are
 * compared exactly, while live values are held only to relations true on a working system. The
 * processor count and the available memory can be replaced by a test, and the replacement stays
 * until it is undone. A test that sets one therefore has to restore it before it ends, or later
 * tests would see it.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

namespace {

TEST(PlatformOsSystemInfo, ProcessorCountCanBeInjected) {
  int system = platform::ProcessorCount();
  EXPECT_GE(system, 1);
  platform::SetProcessorCountForTests(8);
  EXPECT_EQ(platform::ProcessorCount(), 8);
  // Zero is no possible count, so it serves to bring back the system's own value.
  platform::SetProcessorCountForTests(0);
  EXPECT_EQ(platform::ProcessorCount(), system);
}

TEST(PlatformOsSystemInfo, MemoryFiguresFromSystemTexts) {
  const std::string meminfo =
      "MemTotal:       16318540 kB\n"
      "MemFree:         1000000 kB\n"
      "MemAvailable:   12000000 kB\n"
      "Buffers:          200000 kB\n"
      "Cached:          3000000 kB\n"
      "CommitLimit:    24000000 kB\n"
      "Committed_AS:    9000000 kB\n";
  const std::string status = "Name:\tvornak\nVmPeak:\t  900000 kB\nVmSize:\t  800000 kB\n";
  // The address space limit is passed in bytes and comes back in kB: 4 * 2^30 / 1024 = 4194304.
  platform::MemoryStatusKb figures =
      platform::MemoryStatusFromText(meminfo, status, uint64_t{4} << 30);
  EXPECT_EQ(figures.totalPhysical, 16318540.0);
  // MemAvailable is preferred when present; free, buffers and cached together would give 4200000.
  EXPECT_EQ(figures.availablePhysical, 12000000.0);
  EXPECT_EQ(figures.totalCommit, 24000000.0);
  // Commit limit less what is committed: 24000000 - 9000000.
  EXPECT_EQ(figures.availableCommit, 15000000.0);
  EXPECT_EQ(figures.totalAddressSpace, 4194304.0);
  // The current VmSize is subtracted, not the peak of 900000.
  EXPECT_EQ(figures.availableAddressSpace, 4194304.0 - 800000.0);

  // An older kernel without MemAvailable, overcommitted memory and a process
  // beyond its limit: nothing negative comes out.
  const std::string older =
      "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\n"
      "CommitLimit: 500 kB\nCommitted_AS: 900 kB\n";
  figures = platform::MemoryStatusFromText(older, "VmSize: 9000 kB\n", 4096 * 1024);
  // Without MemAvailable the figure is free + buffers + cached: 100 + 20 + 300. The commit figure
  // would be 500 - 900 and the address space 4096 - 9000, and both stop at 0.
  EXPECT_EQ(figures.availablePhysical, 420.0);
  EXPECT_EQ(figures.availableCommit, 0.0);
  EXPECT_EQ(figures.totalAddressSpace, 4096.0);
  EXPECT_EQ(figures.availableAddressSpace, 0.0);

  // Empty texts, as from files that could not be read, give zeros.
  figures = platform::MemoryStatusFromText("", "", 0);
  EXPECT_EQ(figures.totalPhysical, 0.0);
  EXPECT_EQ(figures.availablePhysical, 0.0);

  platform::MemoryStatusKb live = platform::GetMemoryStatusKb();
  EXPECT_GT(live.totalPhysical, 0.0);
  EXPECT_GT(live.availablePhysical, 0.0);
  EXPECT_LE(live.availablePhysical, live.totalPhysical);
  EXPECT_GT(live.totalCommit, 0.0);
  EXPECT_GT(live.availableAddressSpace, 0.0);
  // Strictly less, because the running test itself already takes up address space.
  EXPECT_LT(live.availableAddressSpace, live.totalAddressSpace);

  // A test's figure replaces the available memory only, until it is restored.
  platform::SetAvailableMemoryKbForTests(1234.0);
  EXPECT_EQ(platform::GetMemoryStatusKb().availablePhysical, 1234.0);
  EXPECT_EQ(platform::GetMemoryStatusKb().totalPhysical, live.totalPhysical);
  platform::SetAvailableMemoryKbForTests(0.0);
  // Zero is a valid figure here, unlike for the processor count, so a negative value is what
  // restores the real one.
  EXPECT_EQ(platform::GetMemoryStatusKb().availablePhysical, 0.0);
  platform::SetAvailableMemoryKbForTests(-1.0);
  EXPECT_GT(platform::GetMemoryStatusKb().availablePhysical, 1234.0);
}

TEST(PlatformOsSystemInfo, VersionNameFromOsRelease) {
  struct Case {
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Fedora Linux 40'\r\nID=fedora\r\n", "Fedora Linux 40"},
      {"PRETTY_NAME=Arch\n", "Arch"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$HOME\"\n", "Say \"hi\" \\ $HOME"},
      {"NAME=Linux\n#PRETTY_NAME=\"commented\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PrettyNameFromOsRelease(c.text), c.name) << c.text;
  EXPECT_FALSE(platform::SystemVersionName().empty());
}

TEST(PlatformOsSystemInfo, UserNameIsTheProcessUser) {
  const passwd* entry = getpwuid(getuid());
  // A user id without a password entry is possible, for example in a container, and leaves nothing
  // to compare with.
  if (entry == nullptr) GTEST_SKIP() << "the process user has no password entry";
  EXPECT_EQ(platform::UserName(), entry->pw_name);
}

// The probes answer with a status even for a well-formed registry path.
TEST(PlatformOsSystemInfo, DesktopProbesAnswerNotAvailable) {
  EXPECT_EQ(platform::ProbeUpdateRegistryKey("SOFTWARE\\Microsoft\\Updates\\Windows XP"),
            platform::FeatureStatus::NotAvailable);
  EXPECT_EQ(platform::ProbeVisualTheme(), platform::FeatureStatus::NotAvailable);
  EXPECT_EQ(platform::ProbeDesktopComposition(), platform::FeatureStatus::NotAvailable);
}

}  // namespace
