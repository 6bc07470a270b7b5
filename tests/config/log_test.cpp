#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/exit_status.h"
#include "config/log.h"
#include "current_folder.h"
#include "platform/clock.h"
#include "tests/platform/temp_folder.h"

namespace {

class ConfigLog : public testing::Test {
 protected:
  void SetUp() override {
    platform::LocalTime fixed;
    fixed.year = 2010;
    fixed.month = 3;
    fixed.day = 2;
    fixed.hour = 9;
    fixed.minute = 5;
    fixed.second = 3;
    platform::SetLocalTimeSource([fixed] { return fixed; });
    ResetExitStatus();
  }
  void TearDown() override {
    CloseLogFile();
    g_logFolder[0] = '\0';
    platform::SetLocalTimeSource({});
    ResetExitStatus();
  }
  // What the program's end prints on standard error for the exit status.
  static std::string ExitLine() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    ReportExitStatus(out);
    std::fclose(out);
    std::string line(text, size);
    std::free(text);
    return line;
  }
  void SetLogFolder(const std::string& folder) {
    std::snprintf(g_logFolder, sizeof g_logFolder, "%s", folder.c_str());
  }
  TempFolder folder_;
};

TEST_F(ConfigLog, EntriesAreTimeStampedAndAppended) {
  SetLogFolder(folder_.Join("logs"));  // missing: made on opening
  ASSERT_NE(OpenLogFile(), nullptr);
  WriteLogLine("C:\\nc\\part.nc");
  AppendLogEntry("unused", " - The NC data does not exist.");
  EndLogEntry();
  CloseLogFile();
  EXPECT_EQ(g_logFile, nullptr);
  EXPECT_EQ(g_logTime.year, 2010);
  EXPECT_EQ(g_logTime.second, 3);

  ASSERT_NE(OpenLogFile(), nullptr);
  WriteLogLine("second");
  CloseLogFile();  // ends the open entry
  EXPECT_EQ(ReadBytes(folder_.Join("logs/vornak.log")),
            "2010/03/02 09:05:03\xEF\xBC\x9A" "C:\\nc\\part.nc - The NC data does not exist.\n"
            "2010/03/02 09:05:03\xEF\xBC\x9A" "second\n");
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_CLEAN);
}

// A failure while a run's entry is open: the run's line stays first and
// whole, the failure line follows, and what is added later to no open entry
// begins its own line with its lead. Opening the open log keeps its entry.
TEST_F(ConfigLog, EntriesStayWholeAndInOrderAroundAFailure) {
  SetLogFolder(folder_.Path());
  FILE* log = OpenLogFile();
  ASSERT_NE(log, nullptr);
  WriteLogLine("/nc/p.nc");
  AppendLogEntry("/nc/p.nc", "(7) - Arbor interfered.");
  EXPECT_EQ(OpenLogFile(), log);
  LogPathMessage("out/w.dmf", "Disk Over? Write Error");
  EXPECT_EQ(g_logFile, log);  // opened by the run: left open
  AppendLogEntry("/nc/p.nc", "(9) - Arbor interfered.");
  CloseLogFile();
  LogPathMessage("next.dmf", "The Work data does not exist.");  // opens and closes the log itself
  EXPECT_EQ(g_logFile, nullptr);
  const std::string stamp = "2010/03/02 09:05:03\xEF\xBC\x9A";
  EXPECT_EQ(ReadBytes(folder_.Join("vornak.log")), stamp + "/nc/p.nc(7) - Arbor interfered.\n" + stamp +
                                                     "out/w.dmf - Disk Over? Write Error\n" + stamp +
                                                     "/nc/p.nc(9) - Arbor interfered.\n" + stamp +
                                                     "next.dmf - The Work data does not exist.\n");
  // The first failure explains the status.
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  EXPECT_EQ(ExitLine(), "vornak: out/w.dmf - Disk Over? Write Error\n");
}

// A log that cannot be opened, or whose writes fail (a full device), is a
// log not written: status 2, named with the system's reason.
TEST_F(ConfigLog, ALogNotWrittenIsNotedForTheExitStatus) {
  SetLogFolder(folder_.Join("missing/logs"));
  EXPECT_EQ(OpenLogFile(), nullptr);
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);

  ResetExitStatus();
  std::filesystem::create_symlink("/dev/full", folder_.Join("vornak.log"));
  SetLogFolder(folder_.Path());
  ASSERT_NE(OpenLogFile(), nullptr);
  WriteLogLine("/nc/p.nc");
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_CLEAN);
  CloseLogFile();
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  EXPECT_EQ(ExitLine(), "vornak: " + folder_.Join("vornak.log") + " - No space left on device\n");
}

TEST_F(ConfigLog, EmptyFolderMeansTheCurrentFolder) {
  CurrentFolderScope scope(folder_.Path());
  ASSERT_NE(OpenLogFile(), nullptr);
  WriteLogLine("x");
  CloseLogFile();
  EXPECT_EQ(ReadBytes(folder_.Join("vornak.log")), "2010/03/02 09:05:03：x\n");
}

TEST_F(ConfigLog, ClosedOrUnopenableLogIsSkipped) {
  WriteLogLine("nobody listens");  // no log open: nothing happens
  CloseLogFile();
  EXPECT_EQ(g_logFile, nullptr);

  SetLogFolder(folder_.Join("missing/logs"));  // two levels: not made
  EXPECT_EQ(OpenLogFile(), nullptr);
  EXPECT_EQ(g_logFile, nullptr);
  WriteLogLine("still nothing");
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("missing")));
}

}  // namespace
