// Closing "alarm.txt" at the end of a run or data check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "config/controller_settings.h"
#include "nc/alarm_list.h"
#include "nc/nc_state.h"
#include "platform/process.h"
#include "tests/platform/temp_folder.h"

namespace {

// Checks what CloseAlarmList leaves behind: the file pointer nulled, the interference flag
// cleared, and a program started on the list only in OPEN mode with a display. A recorder
// installed in SetUp collects program starts instead of the test watching for a real one. The
// inputs are process-wide globals, so TearDown puts them back for the next test.
struct AlarmListCase {
  int32_t listMode;  // CHECK RADIUS OFFSET: 0 none, 1 LIST, 2 OPEN
  int32_t noDisplay;
  bool opened;
};

class NcAlarmListTest : public ::testing::TestWithParam<AlarmListCase> {
 protected:
  void SetUp() override {
    platform::SetProgramStartRecorder([this](const platform::ProgramStart& s) { starts_.push_back(s); });
  }
  void TearDown() override {
    // The recorder holds this fixture's address, so it is removed before the fixture is destroyed.
    platform::SetProgramStartRecorder({});
    g_checkRadiusOffsetList = 0;
    g_noDisplay = 0;
    g_nc = NcState{};
  }
  std::vector<platform::ProgramStart> starts_;
};

TEST_P(NcAlarmListTest, ClosesTheListAndOpensItOnlyUnderOpenWithADisplay) {
  TempFolder folder;
  g_alarmFile = std::fopen(folder.Join("alarm.txt").c_str(), "w");
  ASSERT_NE(g_alarmFile, nullptr);
  g_checkRadiusOffsetList = GetParam().listMode;
  g_noDisplay = GetParam().noDisplay;
  g_nc.radiusOffsetInterference = 1;

  CloseAlarmList();

  EXPECT_EQ(g_alarmFile, nullptr);
  EXPECT_EQ(g_nc.radiusOffsetInterference, 0);
  // ASSERT, because starts_[0] below would read an empty vector if no start was recorded.
  ASSERT_EQ(starts_.size(), GetParam().opened ? 1u : 0u);
  if (GetParam().opened) {
    EXPECT_EQ(starts_[0].arguments.back(), "alarm.txt");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, NcAlarmListTest,
                         ::testing::Values(AlarmListCase{1, 0, false}, AlarmListCase{2, 0, true},
                                           AlarmListCase{2, 1, false}));

// Relies on g_alarmFile being null on entry: even mode 2 must then start nothing.
TEST(NcAlarmListClosed, WithoutAListOnlyTheFlagIsCleared) {
  std::vector<platform::ProgramStart> starts;
  platform::SetProgramStartRecorder([&](const platform::ProgramStart& s) { starts.push_back(s); });
  g_checkRadiusOffsetList = 2;
  g_nc.radiusOffsetInterference = 1;
  CloseAlarmList();
  EXPECT_EQ(g_nc.radiusOffsetInterference, 0);
  EXPECT_TRUE(starts.empty());
  platform::SetProgramStartRecorder({});
  g_checkRadiusOffsetList = 0;
}

}  // namespace
