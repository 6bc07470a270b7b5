/*
 * Drives the information panel with simulated mouse input and checks what a press does: fields
 * post a command, stop option buttons change g_stopOption, and the plus and minus buttons move the
 * tool, once at the press and then on a repeat timer. The tests aim at rectangles the panel keeps
 * in globals, so it must be laid out before they start. Sync clicks end in functions planted in
 * g_syncPlugin, which the fixture clears again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/plugins.h"
#include "config/run_state.h"
#include "nc/run_state.h"
#include "tests/app/mouse_fixture.h"
#include "view/info_panel.h"

namespace {

class PanelClicks : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    savedUnit_ = g_ncUnit;
    g_ncUnit = 1000;
    g_toolPosition[0] = g_toolPosition[1] = g_toolPosition[2] = 0.0;
  }
  void TearDown() override {
    g_ncUnit = savedUnit_;
    g_syncPlugin.get = g_syncPlugin.put = nullptr;
    g_syncMachineSupported = 0;
    MouseTest::TearDown();
  }
  // The commands one click at p posts (the press alone served).
  static std::vector<uint32_t> Click(platform::Point p) {
    PressUnserved(p);
    // The list is read before the release and before RunUntilIdle, while the commands still lie in
    // the queue; serving them first would leave nothing to find.
    std::vector<uint32_t> ids = PostedCommands();
    Up(p);
    platform::headless::RunUntilIdle();
    return ids;
  }
  static platform::Point XPlus() {
    const platform::Rect& r = g_controlPointPlusButtons[0];
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static platform::Point XMinus() {
    const platform::Rect& r = g_controlPointMinusButtons[0];
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  int32_t savedUnit_ = 1000;
};

TEST_F(PanelClicks, EachFieldTakesClicksOnItsCornersAndNotPastItsRightOrBottomEdge) {
  const struct {
    const platform::Rect* rect;
    uint32_t command;
  } fields[] = {{&g_controlPointRect, CMD_CONTROL_POINT}, {&g_dCodeRect, CMD_D_CODE},
                {&g_hCodeRect, CMD_H_CODE},               {&g_coordinateRect, CMD_WORK_COORDINATES},
                {&g_ncLineLabelRect, CMD_EDIT_NC},        {&g_workInfoRows[0], CMD_DEFINE_WORK},
                {&g_workInfoCells[0], CMD_PITCH}};
  for (const auto& f : fields) {
    const platform::Rect r = *f.rect;
    for (platform::Point p : {platform::Point{r.left, r.top}, platform::Point{r.right - 1, r.bottom - 1}})
      EXPECT_EQ(Click(p), std::vector<uint32_t>{f.command}) << f.command << " at " << p.x << "," << p.y;
    // Right and bottom lie just outside a rectangle, so this point may belong to the field
    // beneath. Another command is fine there; this field's own is not.
    const std::vector<uint32_t> below = Click({r.left, r.bottom});
    EXPECT_TRUE(below.empty() || below.front() != f.command) << f.command << " below its bottom edge";
  }
}

TEST_F(PanelClicks, StopOptionButtonsSelectTheirOptionOrGoBackToOne) {
  // Each button stands for one option: 0, 2, 3 or 4. A click sets it, or sets 1 if it was set
  // already, and posts the base command plus the new option.
  const struct {
    const platform::Rect* rect;
    int32_t before, after;
  } cases[] = {{&g_noneButtonRect, 0, 1},   {&g_noneButtonRect, 2, 0},   {&g_m01ButtonRect, 2, 1},
               {&g_m01ButtonRect, 0, 2},    {&g_singleButtonRect, 3, 1}, {&g_singleButtonRect, 1, 3},
               {&g_defineButtonRect, 4, 1}, {&g_defineButtonRect, 3, 4}};
  for (const auto& c : cases) {
    g_stopOption = c.before;
    const std::vector<uint32_t> posted = Click({c.rect->left, c.rect->top});
    EXPECT_EQ(g_stopOption, c.after);
    EXPECT_EQ(posted, std::vector<uint32_t>{CMD_STOP_OPTION_BASE + static_cast<uint32_t>(c.after)});
  }
}

TEST_F(PanelClicks, GoStopAndEscDoNothingWithoutARun) {
  for (const platform::Rect* r : {&g_goStopButtonRect, &g_escButtonRect}) {
    EXPECT_TRUE(Click({r->left + 2, r->top + 2}).empty());
    EXPECT_EQ(g_running, 0);
  }
}

TEST_F(PanelClicks, XPlusMovesByOneNcUnitSnapped) {
  // The start is off the 0.001 grid: one step ends on 10.001, not 10.0014, and the step back on
  // 10.0.
  g_toolPosition[0] = 10.0004;
  Press(XPlus());
  EXPECT_DOUBLE_EQ(g_toolPosition[0], 10.001);
  Up(XPlus());
  Press(XMinus());
  EXPECT_DOUBLE_EQ(g_toolPosition[0], 10.0);
  Up(XMinus());
}

TEST_F(PanelClicks, HoldingMovesOnceThenWaitsHalfASecondThenGrows) {
  Press(XPlus());
  EXPECT_DOUBLE_EQ(g_toolPosition[0], 0.001);
  // The press itself moved once; these 499 ms end just before the first repeat at 500.
  platform::headless::AdvanceClock(499);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], 0.001);
  std::vector<int64_t> moves;
  for (int i = 0; i < 5; ++i) {
    const double before = g_toolPosition[0];
    platform::headless::AdvanceClock(1);
    // The difference is turned into whole steps of 0.001. From the 500th millisecond on, five
    // single milliseconds bring 1, 2, 2, 3 and 3 of them.
    moves.push_back(std::llround((g_toolPosition[0] - before) * 1000.0));
  }
  EXPECT_EQ(moves, (std::vector<int64_t>{1, 2, 2, 3, 3}));
  Up(XPlus());
}

TEST_F(PanelClicks, SlidingFromPlusToMinusStopsTheMovesForGood) {
  Press(XPlus());
  MoveTo(XMinus());
  const double at = g_toolPosition[0];
  platform::headless::AdvanceClock(520);
  EXPECT_EQ(g_repeatButton, -1);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], at);
  MoveTo(XPlus());
  platform::headless::AdvanceClock(20);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], at);
  Up(XPlus());
}

TEST_F(PanelClicks, AClickOnARowsTopPixelMovesNothingAndItsReleaseStopsTheTimer) {
  // The top pixel counts for the press but not for the move: button 0 is noted and the timer
  // armed, yet the position stays.
  const platform::Point top{XPlus().x, g_controlPointPlusButtons[0].top};
  Press(top);
  EXPECT_EQ(g_toolPosition[0], 0.0);
  EXPECT_EQ(g_repeatButton, 0);
  EXPECT_EQ(g_repeatTimerOn, 1);
  Up(top);
  EXPECT_EQ(g_repeatTimerOn, 0);
  // KillTimer fails when there is no such timer, so a false answer shows that the release removed
  // the timer itself and not just its flag.
  EXPECT_FALSE(platform::KillTimer(g_mainWindow, TIMER_REPEAT_BUTTON)) << "timer 1 still armed";
}

// A sync plug-in's GET that changes the first D offset.
void ChangingGet(float* dOffsets, float*, float*, float*, float*, int32_t* changed) {
  // The plug-in's array starts with D01, which the program's table keeps at index 1.
  dOffsets[0] = 7.5f;
  *changed = 1;
}
// A plug-in entry is a plain function pointer and cannot capture, so the count is a global that
// the test zeroes first.
int32_t g_putCalls = 0;
void CountingPut(float*, float*, float*, float*, float*, int32_t* result) {
  ++g_putCalls;
  *result = 1;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(PanelClicks, GetWithChangesRewritesTheControllerTablesMemoryLinesAndPutNever) {
  g_syncPlugin.get = ChangingGet;
  g_syncPlugin.put = CountingPut;
  g_syncMachineSupported = 1;
  const std::string table = g_ctlPath;
  const std::string before = ReadText(table);
  g_putCalls = 0;
  Click({g_syncPutRect.left, g_syncPutRect.top});
  EXPECT_EQ(g_putCalls, 1);
  EXPECT_EQ(ReadText(table), before);
  EXPECT_FALSE(std::filesystem::exists(table + ".bak"));
  Click({g_syncGetRect.left, g_syncGetRect.top});
  EXPECT_EQ(g_dOffsetMemory[1], 7.5f);
  EXPECT_NE(ReadText(table).find("MEMORY D01= 7.5"), std::string::npos);
}

}  // namespace
