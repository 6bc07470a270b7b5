// The keys with the real run: F5 runs a program to its end, C brings the
// work from before the run back, the view keys turn and render; F5 on a
// paused run switches it to showing the result and lets it go on.
#include <gtest/gtest.h>

#include <vector>

#include "app/keyboard.h"
#include "run_fixture.h"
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
