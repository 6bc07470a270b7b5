// The keys with the real run: F5 runs a program to its end, C brings the
// work from before the run back, the view keys turn and render; F5 on a
// paused run switches it to showing the result and lets it go on. And the
// same as a new user would: choose a program and a work file, then keys.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "app/keyboard.h"
#include "run_fixture.h"
#include "tests/app/command_fixture.h"
#include "work/dmf_file.h"
#include "view/work_painter.h"

namespace {

const char* const POCKET = "%\nG90 G00 Z40.\nX10. Y10.\nZ25.\nG01 Z15.5 F500.\nX30.\nY30.\nX10.\nY10.\nG00 Z25.\nM30\n%\n";

using KeyboardWithRun = RunTest;

void PressKey(uint32_t key) {
  platform::headless::KeyDown(g_mainWindow, key);
  platform::headless::RunUntilIdle();
  platform::headless::KeyUp(g_mainWindow, key);
  platform::headless::RunUntilIdle();
}

void AdvanceUntilTheRunEnds() {
  for (uint32_t t = 0; t < 600000 && g_runMode != 0; t += 10) platform::headless::AdvanceClock(10);
}

TEST_F(KeyboardWithRun, F5RunsToTheEndCRestoresTheWorkAndTheViewKeysRender) {
  WriteProgram(POCKET);
  ASSERT_EQ(g_workState, 1u);
  const std::vector<float> before(g_workHeights, g_workHeights + g_workCellCount);
  PlaceToolAbove();
  PressKey(platform::KeyF5);
  AdvanceUntilTheRunEnds();
  ASSERT_EQ(g_runMode, 0);
  EXPECT_EQ(g_workState, 2u);
  EXPECT_NEAR(HeightAt(20, 10), 15.0, 0.5);

  PressKey('C');
  EXPECT_EQ(g_workState, 1u);
  EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + g_workCellCount), before);

  struct Turn {
    uint32_t key;
    float a, b;
  };
  for (const Turn& t : {Turn{'8', 0, 90}, Turn{'9', 270, 90}, Turn{'0', 0, 0}, Turn{'R', g_initialAngleA, g_initialAngleB}}) {
    g_renderedDisplayStep = -1;
    PressKey(t.key);
    EXPECT_EQ(g_angleA, t.a) << static_cast<char>(t.key);
    EXPECT_EQ(g_angleB, t.b) << static_cast<char>(t.key);
    EXPECT_NE(g_renderedDisplayStep, -1) << static_cast<char>(t.key) << " renders";
  }
}

TEST_F(KeyboardWithRun, F5OnAPausedRunShowsTheResultAndGoesOn) {
  WriteProgram(POCKET);
  g_stopOption = 3;
  Post(CMD_REAL_MACHINING);
  ASSERT_EQ(g_running, 1);
  ASSERT_EQ(g_runInterrupted, 0);
  ASSERT_EQ(g_runMode, 1);
  g_stopOption = 0;
  PressKey(platform::KeyF5);
  AdvanceUntilTheRunEnds();
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_running, 0);
  EXPECT_NEAR(HeightAt(30, 20), 15.0, 0.5);
}

TEST_F(KeyboardWithRun, EscAbandonsAPausedRun) {
  WriteProgram(POCKET);
  g_stopOption = 3;
  Post(CMD_REAL_MACHINING);
  ASSERT_EQ(g_running, 1);
  ASSERT_EQ(g_runInterrupted, 0);
  PressKey(platform::KeyEscape);
  EXPECT_EQ(g_running, 0);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_TRUE(AlarmCaptions().empty()) << "abandoned without a report";
}

}  // namespace

namespace {

// As a new user: a program and a work file chosen in their dialogs, then keys only.
class KeyboardAsNewUser : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/tests/app/data/pocket.nc", Path("pocket.nc"));
    // The stock: the block fitted to the program, kept as a DMF file.
    ChooseFile("pocket.nc");
    Command(CMD_SELECT_NC_FIT_WORK);
    ASSERT_NE(g_workState, 0u);
    ASSERT_NE(WriteWorkDmf(Path("stock.dmf").c_str()), 0u);
    FreeWorkGrid();
    ResetCommandState();
    platform::headless::ClearRecords();
  }
  void TearDown() override {
    g_runMode = g_running = g_runInterrupted = 0;
    CommandTest::TearDown();
  }
};

TEST_F(KeyboardAsNewUser, SelectLoadF5CAndTheViewKeys) {
  // No work yet: the program asks for one to be loaded.
  ChooseFile("pocket.nc");
  Answer(platform::AnswerNo);
  Command(CMD_SELECT_NC);
  ASSERT_EQ(g_ncSelected, 1);
  ChooseFile("stock.dmf", 3);
  Command(CMD_LOAD_WORK);
  ASSERT_NE(g_workState, 0u);
  const WorkImage before = Work();
  platform::headless::ClearRecords();

  PressKey(platform::KeyF5);
  AdvanceUntilTheRunEnds();
  ASSERT_EQ(g_runMode, 0);
  EXPECT_EQ(g_workState, 2u);
  EXPECT_FALSE(Work() == before) << "the run cut the work";
  for (const auto& box : Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;

  PressKey('C');
  EXPECT_TRUE(Work() == before) << "the work from before the run";

  for (uint32_t key : {'8', '9', '0', 'R'}) {
    const float a = g_angleA, b = g_angleB;
    g_renderedDisplayStep = -1;
    PressKey(key);
    EXPECT_NE(g_renderedDisplayStep, -1) << static_cast<char>(key) << " renders";
    if (key != 'R') {
      EXPECT_TRUE(g_angleA != a || g_angleB != b) << static_cast<char>(key) << " turns";
    }
  }
  EXPECT_EQ(g_angleA, g_initialAngleA);
  EXPECT_EQ(g_angleB, g_initialAngleB);
}

}  // namespace
