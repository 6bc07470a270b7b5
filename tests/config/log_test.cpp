#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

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
  }
  void TearDown() override {
    CloseLogFile();
    g_logFolder[0] = '\0';
    platform::SetLocalTimeSource({});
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
  std::fputs(" - The NC data does not exist.\n", g_logFile);
  CloseLogFile();
  EXPECT_EQ(g_logFile, nullptr);
  EXPECT_EQ(g_logTime.year, 2010);
  EXPECT_EQ(g_logTime.second, 3);

  ASSERT_NE(OpenLogFile(), nullptr);
  WriteLogLine("second");
  CloseLogFile();
  EXPECT_EQ(ReadBytes(folder_.Join("logs/vornak.log")),
            "2010/03/02 09:05:03\xEF\xBC\x9A" "C:\\nc\\part.nc - The NC data does not exist.\n"
            "2010/03/02 09:05:03\xEF\xBC\x9A" "second");
}

TEST_F(ConfigLog, EmptyFolderMeansTheCurrentFolder) {
  CurrentFolderScope scope(folder_.Path());
  ASSERT_NE(OpenLogFile(), nullptr);
  WriteLogLine("x");
  CloseLogFile();
  EXPECT_EQ(ReadBytes(folder_.Join("vornak.log")), "2010/03/02 09:05:03：x");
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
