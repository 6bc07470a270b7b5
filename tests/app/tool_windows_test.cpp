/*
 * Drives the tool display window and the command menu window through the headless platform: mouse,
 * wheel, buttons and timers go in, and globals, pixels, sounds and recorded program starts are
 * checked. The tool window tests share a fixture that starts the program on a written tool table,
 * opens the window from the menu and puts the selection on 10. Its sleep handler logs the
 * selection at a pause and jumps the fake clock, so animations are read back as lists of steps
 * without real waiting. The command menu is tested against a main window procedure that records
 * keys, and once against the started program. Much of the state lies in globals, so it is set
 * before an action and put back where a later test could see it.
 */
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/command_menu_window.h"
#include "app/commands.h"
#include "app/mouse_state.h"
#include "app/view_timers.h"
#include "app/tool_display_window.h"
#include "config/arbor_table.h"
#include "config/tool_assembly.h"
#include "config/main_window_objects.h"
#include "config/nc_tool_data.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "tests/app/keyboard_fixture.h"
#include "view/picking.h"
#include "view/tool_display.h"

namespace {

namespace hl = platform::headless;

// A tool table with the magazine numbers 1 ... 20, 13 left empty.
std::string TwentyToolTable() {
  // The first line names an arbor table; the editor test relies on it, expecting that table to be
  // opened before the tool table.
  std::string text = "ATL arbor.atl\n";
  // Tool t gets t as its first FLAT figure, so a tool can be recognised by its size: tool 12 must
  // later show 12.0 in g_currentTool.dims[0].
  for (int t = 1; t <= 20; ++t)
    if (t != 13) text += "MAGAZINE " + std::to_string(t) + " FLAT " + std::to_string(t) + ", 30 \"F" + std::to_string(t) + "\" LENGTH 60\n";
  return text;
}

// A failed ASSERT leaves this helper but not its caller, so the calls are wrapped in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  ASSERT_TRUE(out.good());
}

uint32_t PixelAt(const platform::Surface* surface, int32_t x, int32_t y) { return platform::SurfaceRow(surface, y)[x]; }

// Copies the client area row by row into a vector of its own, so a picture taken before an action
// stays unchanged while the window is drawn again.
std::vector<uint32_t> Pixels(platform::WindowHandle window) {
  const platform::Surface* surface = platform::FrontSurface(window);
  const platform::Rect client = platform::GetClientRect(window);
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < client.bottom; ++y) out.insert(out.end(), platform::SurfaceRow(surface, y),
                                                        platform::SurfaceRow(surface, y) + client.right);
  return out;
}

// Integer division rounds to a whole pixel: {655, 109, 719, 183} gives (687, 146), well inside the
// edges that the hit test leaves out.
platform::Point Centre(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A missing item counts as unmarked: the && stops before item.flags, which GetMenuItem would not
// have filled.
bool MenuMarked(uint32_t id) {
  platform::MenuItem item;
  return platform::GetMenuItem(g_mainMenu, platform::ById(id), &item) && (item.flags & platform::MenuChecked) != 0;
}

// The started program with the tool display window open on a table of 20
// tools; every pause of the window is recorded with the selection it shows.
class ToolWindowTest : public StartedProgramTest {
 protected:
  // The table is written before Start, since the program takes it up while starting;
  // g_highestMagazine == 20 proves that it was read. Selection 10 shows tools 5 to 15, so clicks
  // and short turns stay clear of the wrap at 20 unless a test moves the selection first.
  void SetUp() override {
    StartedProgramTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(WriteText(Path("atc.ttl"), TwentyToolTable()));
    ASSERT_NO_FATAL_FAILURE(Start());
    hl::ChooseMenuItem(g_mainWindow, CMD_TOOL_DISPLAY_DIALOG);
    hl::RunUntilIdle();
    ASSERT_TRUE(platform::IsWindow(g_toolDisplayWindow));
    ASSERT_EQ(g_highestMagazine, 20);
    g_selectedToolNo = 10;
    g_soundOn = 1;
    // Called for a pause: it notes the selection, the length and the number of frames presented so
    // far, then moves the clock on by the same time. The lambda holds this, so it must be replaced
    // before the fixture is gone.
    platform::SetSleepHandler([this](uint32_t ms) {
      pauses_.push_back({g_selectedToolNo, ms});
      shownAtPause_.push_back(hl::PresentCount(g_toolDisplayWindow));
      hl::JumpClock(ms);
    });
  }
  // The sleep handler is replaced first by one without this. The globals changed by the tests are
  // reset before the base fixture closes down.
  void TearDown() override {
    platform::SetSleepHandler([](uint32_t ms) { hl::JumpClock(ms); });
    g_ncToolLengthDefined = 0;
    g_running = 0;
    g_wheelZoomPending = g_viewDragging = 0;
    ResetToolDisplayWindowState();
    StartedProgramTest::TearDown();
  }

  // Sends the button down and no button up, so an arrow clicked this way stays held and goes on
  // repeating until Release or a move off it.
  void Click(platform::Point p) {
    hl::Mouse(g_toolDisplayWindow, platform::MsgLButtonDown, p, platform::MouseLeft);
    hl::RunUntilIdle();
  }
  void Release(platform::Point p) {
    hl::Mouse(g_toolDisplayWindow, platform::MsgLButtonUp, p);
    hl::RunUntilIdle();
  }
  // The point lies in the window and is the same for all wheel turns; the tests vary only the
  // delta, where 120 is one notch.
  void WheelBy(int delta) {
    hl::Wheel(g_toolDisplayWindow, delta, {200, 40});
    hl::RunUntilIdle();
  }
  void Press(int id) {
    hl::Click(g_toolDisplayWindow, id);
    hl::RunUntilIdle();
  }
  std::vector<int32_t> PausedSelections() const {
    std::vector<int32_t> out;
    for (const auto& p : pauses_) out.push_back(p.first);
    return out;
  }

  // Selection and pause length in milliseconds, in the order of the pauses. Tests with several
  // animations clear it in between.
  std::vector<std::pair<int32_t, uint32_t>> pauses_;
  // Present count at the same pauses; a rising count shows that a new frame reached the window
  // before the wait.
  std::vector<int> shownAtPause_;
};

TEST(ToolWindowLayout, RectanglesForAClientRectangle) {
  // Pockets 0 to 4 run leftwards along the upper row in steps of 66: 655 - 4 * 66 = 391. Pocket 5
  // stands alone at the turn, 655 - 5 * 66 = 325, centred on the middle height 94. Pockets 6 to 10
  // run back to the right along the lower row, so 6 lies under 4 and 10 under 0. The arrows fit
  // between the rows, 82 to 107 within 79 to 109.
  LayoutToolDisplay({0, 0, 724, 188});
  // w = 724/11 + 1 = 66; rows end at 94 - 15 = 79 and start at 94 + 15 = 109; h = 74.
  EXPECT_EQ(g_toolShapeRect, (platform::Rect{5, 5, 120, 183}));
  EXPECT_EQ(g_magazinePocketRects[0], (platform::Rect{655, 5, 719, 79}));
  EXPECT_EQ(g_magazinePocketRects[4], (platform::Rect{391, 5, 455, 79}));
  EXPECT_EQ(g_magazinePocketRects[10], (platform::Rect{655, 109, 719, 183}));
  EXPECT_EQ(g_magazinePocketRects[6], (platform::Rect{391, 109, 455, 183}));
  EXPECT_EQ(g_magazinePocketRects[5], (platform::Rect{325, 57, 389, 131}));
  EXPECT_EQ(g_backArrowRect, (platform::Rect{395, 82, 451, 107}));
  EXPECT_EQ(g_forwardArrowRect, (platform::Rect{461, 82, 517, 107}));
}

// Pocket i shows the selection - 5 + i, brought back into 1 to g_highestMagazine. With 2 selected
// pocket 0 is -3 + 20 = 17; with 19 selected pocket 7 is 21 - 20 = 1. Number 13 keeps its pocket
// although other tests leave it without a tool.
TEST(ToolWindowLayout, PocketsWrapOverTheHighestMagazine) {
  const int32_t highest = g_highestMagazine;
  const int32_t selected = g_selectedToolNo;
  g_highestMagazine = 20;
  struct Case {
    int32_t selected;
    std::vector<int32_t> pockets;
  };
  for (const Case& c : {Case{10, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                        Case{2, {17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7}},
                        Case{19, {14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4}}}) {
    g_selectedToolNo = c.selected;
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < MAGAZINE_POCKETS; ++i) shown.push_back(PocketTool(i));
    EXPECT_EQ(shown, c.pockets) << c.selected;
  }
  // This test has no fixture to reset the globals, so it puts back what it found.
  g_highestMagazine = highest;
  g_selectedToolNo = selected;
}

TEST_F(ToolWindowTest, PocketClicksStepAnimatedAndVisibly) {
  // Pocket 8 shows 10 - 5 + 8 = 13, three steps ahead. The selection is changed before the pause,
  // so the log begins with 11 and ends with 13.
  Click(Centre(g_magazinePocketRects[8]));
  EXPECT_EQ(PausedSelections(), (std::vector<int32_t>{11, 12, 13}));
  for (const auto& p : pauses_) EXPECT_EQ(p.second, 100u);
  // Without a frame presented between two pauses the steps would run unseen and the counts would
  // be equal.
  for (size_t i = 1; i < shownAtPause_.size(); ++i) EXPECT_GT(shownAtPause_[i], shownAtPause_[i - 1]);
  EXPECT_EQ(g_nc.tNumber, 13);
  pauses_.clear();
  // The selection is now 13, so pocket 0 shows 8 and the steps go backwards, five of them.
  Click(Centre(g_magazinePocketRects[0]));
  EXPECT_EQ(PausedSelections(), (std::vector<int32_t>{12, 11, 10, 9, 8}));
  EXPECT_EQ(g_nc.tNumber, 8);
}

TEST_F(ToolWindowTest, EdgesAndGapsBetweenColumnsDoNothing) {
  const platform::Rect& p3 = g_magazinePocketRects[3];
  const platform::Rect& p2 = g_magazinePocketRects[2];
  // The hit test leaves out the edges themselves. With the sizes of the layout test pocket 3 spans
  // 457 to 521 and pocket 2 spans 523 to 587, so the third point is (587 + 457) / 2 + 1 = 523. The
  // last point is the left edge of pocket 5 at half its height.
  for (platform::Point p : {platform::Point{p3.left, 20}, platform::Point{p3.right, 20},
                            platform::Point{(p2.right + p3.left) / 2 + 1, 20},
                            platform::Point{g_magazinePocketRects[5].left, Centre(g_magazinePocketRects[5]).y}}) {
    Click(p);
    EXPECT_EQ(g_selectedToolNo, 10) << p.x << "," << p.y;
  }
  EXPECT_TRUE(pauses_.empty());
}

TEST_F(ToolWindowTest, ThePictureCyclesTheVariant) {
  // Three clicks starting from variant 0 go through 1 and 2 and back to 0.
  for (int32_t expected : {1, 2, 0}) {
    Click(Centre(g_toolShapeRect));
    EXPECT_EQ(g_toolPanelVariant, expected);
  }
}

TEST_F(ToolWindowTest, TheProgramsOwnToolLocksBrowsingButNotChange) {
  // With this flag set the pocket, picture, arrow, wheel, first and editor inputs below must all
  // be without effect, while the change button still reads a table.
  g_ncToolLengthDefined = 1;
  Click(Centre(g_magazinePocketRects[8]));
  Click(Centre(g_toolShapeRect));
  Click(Centre(g_forwardArrowRect));
  WheelBy(120);
  Press(ID_TOOL_FIRST);
  Press(ID_TOOL_EDITOR);
  EXPECT_EQ(g_selectedToolNo, 10);
  EXPECT_EQ(g_toolPanelVariant, 0);
  EXPECT_TRUE(hl::ProgramStarts().empty());
  ASSERT_NO_FATAL_FAILURE(WriteText(Path("other.ttl"), "MAGAZINE 1 FLAT 10, 30\nMAGAZINE 30 FLAT 4, 20\n"));
  // The answer is queued before the press, because Press runs the messages until idle and the file
  // choice happens within it.
  hl::ScriptFileChoice({.cancel = false, .name = Path("other.ttl")});
  Press(ID_TOOL_CHANGE);
  EXPECT_EQ(g_highestMagazine, 30);
}

// The click steps at once, the first repeat comes after a longer delay of about 100 ms, and the
// following ones come 50 ms apart.
TEST_F(ToolWindowTest, AHeldArrowRepeatsAfterAPause) {
  const uint32_t start = hl::Now();
  std::vector<std::pair<int32_t, uint32_t>> steps;
  Click(Centre(g_forwardArrowRect));
  steps.push_back({g_selectedToolNo, hl::Now() - start});
  // 300 ms in slices of 10 ms: a change is stamped with the end of the slice in which it was seen.
  // That leaves room for the first repeat and several at 50 ms, so four entries can be demanded.
  for (int i = 0; i < 30; ++i) {
    hl::AdvanceClock(10);
    if (g_selectedToolNo != steps.back().first) steps.push_back({g_selectedToolNo, hl::Now() - start});
  }
  ASSERT_GE(steps.size(), 4u);
  // Elapsed time 0 shows that an arrow step makes no animation pause, since the sleep handler
  // would have moved the clock.
  EXPECT_EQ(steps[0], (std::pair<int32_t, uint32_t>{11, 0}));
  EXPECT_EQ(steps[1].first, 12);
  EXPECT_GE(steps[1].second, 100u);
  EXPECT_LE(steps[1].second, 120u);
  for (size_t i = 2; i < steps.size(); ++i) EXPECT_EQ(steps[i].second - steps[i - 1].second, 50u);
  // A paint while it is held draws nothing; leaving it ends the repetition.
  const platform::Surface* surface = platform::FrontSurface(g_toolDisplayWindow);
  ASSERT_NE(surface, nullptr);
  const uint32_t sunkenCorner = PixelAt(surface, g_forwardArrowRect.left, g_forwardArrowRect.top);
  g_toolPanelPaintMode = 0;
  platform::InvalidateRect(g_toolDisplayWindow, nullptr, false);
  platform::UpdateWindow(g_toolDisplayWindow);
  EXPECT_EQ(PixelAt(surface, g_forwardArrowRect.left, g_forwardArrowRect.top), sunkenCorner)
      << "a whole repaint would draw the arrow raised";
  // x equal to right still counts as on the arrow, unlike the pockets, whose edges take no click.
  hl::Mouse(g_toolDisplayWindow, platform::MsgMouseMove, {g_forwardArrowRect.right, g_forwardArrowRect.top},
            platform::MouseLeft);
  hl::RunUntilIdle();
  // KillTimer answers whether the timer was there, but also removes it. It is therefore set again
  // below, so that the next move has a running repetition to end.
  EXPECT_TRUE(platform::KillTimer(g_toolDisplayWindow, TIMER_TOOL_REPEAT)) << "on the edge it is still held";
  platform::SetTimer(g_toolDisplayWindow, TIMER_TOOL_REPEAT, 50);
  hl::Mouse(g_toolDisplayWindow, platform::MsgMouseMove, {g_forwardArrowRect.right + 1, g_forwardArrowRect.top},
            platform::MouseLeft);
  hl::RunUntilIdle();
  const int32_t stopped = g_selectedToolNo;
  // Ten repeats would fit into 500 ms, so an unchanged selection means the timer has gone.
  hl::AdvanceClock(500);
  EXPECT_EQ(g_selectedToolNo, stopped);
  EXPECT_FALSE(platform::KillTimer(g_toolDisplayWindow, TIMER_TOOL_REPEAT));
  EXPECT_NE(PixelAt(surface, g_forwardArrowRect.left, g_forwardArrowRect.top), sunkenCorner);
}

TEST_F(ToolWindowTest, AMoveOverTheWindowTakesTheFocusUnlessTheViewIsBusy) {
  platform::SetForegroundWindow(g_mainWindow);
  hl::RunUntilIdle();
  ASSERT_EQ(platform::GetForegroundWindow(), g_mainWindow);
  // The flags are tried one at a time, so either alone must keep the focus on the main window. It
  // is put back there before each move, and the flag is cleared so that it does not hide the
  // other.
  for (int32_t* busy : {&g_viewDragging, &g_wheelZoomPending}) {
    platform::SetFocus(g_mainWindow);
    *busy = 1;
    hl::Mouse(g_toolDisplayWindow, platform::MsgMouseMove, {200, 40});
    hl::RunUntilIdle();
    EXPECT_EQ(platform::GetFocus(), g_mainWindow);
    *busy = 0;
  }
  hl::Mouse(g_toolDisplayWindow, platform::MsgMouseMove, {200, 40});
  hl::RunUntilIdle();
  EXPECT_EQ(platform::GetFocus(), g_toolDisplayWindow);
}

TEST_F(ToolWindowTest, ButtonUpEndsTheRepetitionAndRaisesTheArrow) {
  const platform::Point p = Centre(g_backArrowRect);
  Click(p);
  EXPECT_EQ(g_selectedToolNo, 9);
  const platform::Surface* surface = platform::FrontSurface(g_toolDisplayWindow);
  ASSERT_NE(surface, nullptr);
  const uint32_t sunkenCorner = PixelAt(surface, g_backArrowRect.left, g_backArrowRect.top);
  Release(p);
  // Long enough for the first repeat and several more, had the release not stopped them; the
  // selection stays at the single step from 10 to 9.
  hl::AdvanceClock(500);
  EXPECT_EQ(g_selectedToolNo, 9);
  EXPECT_NE(PixelAt(surface, g_backArrowRect.left, g_backArrowRect.top), sunkenCorner);
}

TEST_F(ToolWindowTest, WheelSteps) {
  struct Case {
    int32_t from;
    int delta;
    int32_t to;
  };
  // A notch of 120 is one step and -360 three, while 60 and -60 still make a whole step. Passing
  // an end lands on the other end without carrying the rest: 2 - 5 = -3 gives 20, not 17, and 19 +
  // 2 = 21 gives 1. A delta of 0 changes neither the selection nor g_nc.tNumber, which keeps the 0
  // set beforehand.
  for (const Case& c : {Case{10, -360, 7}, Case{10, 60, 11}, Case{10, -60, 9}, Case{2, -600, 20}, Case{19, 240, 1},
                        Case{10, 0, 10}}) {
    g_selectedToolNo = c.from;
    g_nc.tNumber = 0;
    WheelBy(c.delta);
    EXPECT_EQ(g_selectedToolNo, c.to) << c.from << " " << c.delta;
    EXPECT_EQ(g_nc.tNumber, c.delta == 0 ? 0 : c.to) << c.from << " " << c.delta;
  }
  g_selectedToolNo = 10;
  for (int32_t* busy : {&g_wheelZoomPending, &g_viewDragging}) {
    *busy = 1;
    WheelBy(120);
    EXPECT_EQ(g_selectedToolNo, 10);
    *busy = 0;
  }
}

TEST_F(ToolWindowTest, FirstTurnsTheShorterWay) {
  struct Case {
    int32_t from;
    std::vector<int32_t> steps;
  };
  // From 15 it is 6 steps forward over 20 against 14 back; from 10 it is 9 back against 11
  // forward. From 11 both ways take 10 steps and forward is chosen. From 1 there is nothing to
  // turn.
  for (const Case& c : {Case{15, {16, 17, 18, 19, 20, 1}}, Case{10, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
                        Case{11, {12, 13, 14, 15, 16, 17, 18, 19, 20, 1}}, Case{1, {}}}) {
    g_selectedToolNo = c.from;
    g_nc.tNumber = 0;
    pauses_.clear();
    Press(ID_TOOL_FIRST);
    std::vector<int32_t> seen = PausedSelections();
    // The last step has no pause after it, unlike a pocket click, so the log from 15 ends at 20
    // and the final 1 is added from the selection itself.
    if (!c.steps.empty()) seen.push_back(g_selectedToolNo);
    EXPECT_EQ(seen, c.steps) << c.from;
    for (const auto& p : pauses_) EXPECT_EQ(p.second, 50u);
    EXPECT_EQ(g_nc.tNumber, c.steps.empty() ? 0 : 1);
  }
}

TEST_F(ToolWindowTest, MakingActiveIsRefusedDuringARunForTheActiveToolAndAnEmptyNumber) {
  const platform::Point current = Centre(g_magazinePocketRects[READY_POCKET]);
  struct Case {
    int32_t selected;
    int32_t running;
  };
  g_activeToolNo = 1;
  // One reason for refusal per case: a run in progress, the tool that is already active, and
  // number 13, which the table leaves empty. The active tool must stay 1 and no sound may be
  // played.
  for (const Case& c : {Case{10, 1}, Case{1, 0}, Case{13, 0}}) {
    g_selectedToolNo = c.selected;
    g_running = c.running;
    hl::ClearRecords();
    Click(current);
    EXPECT_EQ(g_activeToolNo, 1) << c.selected;
    EXPECT_TRUE(hl::SoundRecords().empty()) << c.selected;
  }
}

TEST_F(ToolWindowTest, MakingActiveSetsTheToolPlaysTheSoundAndRedrawsTheView) {
  // The sounds are loaded here so that the tool change has one to play; the check on the sound
  // records depends on it.
  LoadSounds();
  ASSERT_NE(g_soundToolChange, nullptr);
  g_activeToolNo = 1;
  g_selectedToolNo = 12;
  g_workState = 1;
  g_toolDisplay = 1;
  hl::ClearRecords();
  // The main window's pixels cleared: the tool and the tripod drawn again show.
  platform::DeviceContext* dc = platform::GetWindowDC(g_mainWindow);
  platform::FillRect(dc, platform::GetClientRect(g_mainWindow), platform::StockBrush(platform::StockBrushKind::Black));
  platform::ReleaseWindowDC(g_mainWindow, dc);
  // Taken after the black fill, so any visible drawing by the click makes the two pictures differ.
  const std::vector<uint32_t> before = Pixels(g_mainWindow);
  Click(Centre(g_magazinePocketRects[READY_POCKET]));
  EXPECT_EQ(g_activeToolNo, 12);
  EXPECT_FLOAT_EQ(g_currentTool.dims[0], 12.0f) << "the tool in use for the kernel";
  const auto sounds = hl::SoundRecords();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].mode, platform::SoundMode::Sync);
  EXPECT_NE(Pixels(g_mainWindow), before);
  // The fixture's own TearDown does not reset this flag, so the test does.
  g_workState = 0;
}

TEST_F(ToolWindowTest, EditorOpensTheArborTableFirst) {
  // The editor button opens two files here because an arbor table is loaded; this state is the
  // condition for the first of the two starts.
  ASSERT_EQ(g_atlStatus, 1);
  std::snprintf(g_ttlEditor, sizeof g_ttlEditor, "%s", "tabedit");
  Press(ID_TOOL_EDITOR);
  const auto starts = hl::ProgramStarts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].program, "tabedit");
  EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{g_atlPath}));
  EXPECT_EQ(starts[1].program, "tabedit");
  EXPECT_EQ(starts[1].arguments, (std::vector<std::string>{g_ttlPath}));
}

TEST_F(ToolWindowTest, ChangeReadsAnotherTableOrNothingWhenCancelled) {
  // Copied into a string, because a successful change writes over g_ttlPath.
  const std::string path = g_ttlPath;
  const std::string title = platform::GetWindowText(g_mainWindow);
  hl::ScriptFileChoice({.cancel = true, .name = ""});
  Press(ID_TOOL_CHANGE);
  EXPECT_EQ(std::string(g_ttlPath), path);
  EXPECT_EQ(g_highestMagazine, 20);
  // Two tools but numbers up to 30: g_highestMagazine is the largest number, not the count.
  ASSERT_NO_FATAL_FAILURE(WriteText(Path("other.ttl"), "MAGAZINE 1 FLAT 10, 30\nMAGAZINE 30 FLAT 4, 20\n"));
  hl::ScriptFileChoice({.cancel = false, .name = Path("other.ttl")});
  Press(ID_TOOL_CHANGE);
  EXPECT_EQ(g_highestMagazine, 30);
  EXPECT_NE(platform::GetWindowText(g_mainWindow), title);
  EXPECT_NE(platform::GetWindowText(g_mainWindow).find("other"), std::string::npos);
}

TEST_F(ToolWindowTest, TheCloseBoxClearsTheMarkAndTheMenuOpensItAgainDocked) {
  ASSERT_TRUE(MenuMarked(CMD_TOOL_DISPLAY_DIALOG));
  hl::PressCloseBox(g_toolDisplayWindow);
  hl::RunUntilIdle();
  EXPECT_FALSE(platform::IsWindow(g_toolDisplayWindow));
  EXPECT_EQ(g_toolDialogShown, 0);
  EXPECT_FALSE(MenuMarked(CMD_TOOL_DISPLAY_DIALOG));
  hl::ChooseMenuItem(g_mainWindow, CMD_TOOL_DISPLAY_DIALOG);
  hl::RunUntilIdle();
  ASSERT_TRUE(platform::IsWindow(g_toolDisplayWindow));
  EXPECT_TRUE(platform::IsWindowVisible(g_toolDisplayWindow));
  const platform::Rect outer = platform::GetWindowRect(g_mainWindow);
  const platform::Rect tool = platform::GetWindowRect(g_toolDisplayWindow);
  // The reopened window stands left of the space for the command menu, measured from the right
  // edge of the main window less the frame.
  EXPECT_EQ(tool.left, outer.right - g_toolDisplaySize.width - g_commandMenuSize.width - g_dockFrame);
  EXPECT_EQ(platform::GetWindowText(g_toolDisplayWindow).empty(), false);
}

TEST_F(ToolWindowTest, ButtonTextsByLanguageTheCaptionInBoth) {
  // The program folder's English text file chose English at the start.
  ASSERT_EQ(g_languageEnglish, 1);
  EXPECT_EQ(platform::GetControlText(g_toolDisplayWindow, ID_TOOL_FIRST), "1-st");
  EXPECT_EQ(platform::GetControlText(g_toolDisplayWindow, ID_TOOL_EDITOR), "Editor");
  EXPECT_EQ(platform::GetControlText(g_toolDisplayWindow, ID_TOOL_CHANGE), "Change");
  EXPECT_EQ(ToolDisplayTemplate().caption, "工具表示");
  // The Japanese texts are read from a second dialog created after the switch, with its template
  // fetched again.
  g_languageEnglish = 0;
  const platform::WindowHandle japanese =
      platform::CreateDialog(ToolDisplayTemplate(), g_mainWindow, ToolDisplayDialogProc, 0);
  EXPECT_EQ(platform::GetControlText(japanese, ID_TOOL_FIRST), "先頭");
  EXPECT_EQ(platform::GetControlText(japanese, ID_TOOL_EDITOR), "編集");
  EXPECT_EQ(platform::GetControlText(japanese, ID_TOOL_CHANGE), "変更");
  platform::DestroyWindow(japanese);
}

// ---- the command menu

// A main window that records each key it gets with the marker as it was.
std::vector<std::pair<uint32_t, int32_t>> g_keysReceived;
// Notes the marker as it stands when the key arrives and then clears it, so a marker from one key
// cannot be mistaken for one set for the next.
intptr_t RecordingMainProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::MsgKeyDown) {
    g_keysReceived.push_back({static_cast<uint32_t>(wparam), g_skipNextCellPick});
    g_skipNextCellPick = 0;
    return 0;
  }
  return platform::DefaultWindowProc(window, message, wparam, lparam);
}

class CommandMenuWindowTest : public AppFolderTest {
 protected:
  // Only a bare main window and the menu are made, not the program. g_mainWindow has to be set
  // before the menu exists, as it is the menu's owner and the window in which the keys are
  // recorded.
  void SetUp() override {
    AppFolderTest::SetUp();
    hl::Install();
    g_keysReceived.clear();
    g_skipNextCellPick = 0;
    g_mainWindow = platform::CreateFrameWindow({}, RecordingMainProc);
    platform::ShowWindow(g_mainWindow, platform::ShowCommand::Normal);
    menu_ = platform::CreateDialog(CommandMenuTemplate(), g_mainWindow, CommandMenuDialogProc, 0);
  }
  void TearDown() override {
    g_skipNextCellPick = 0;
    AppFolderTest::TearDown();
  }
  platform::WindowHandle menu_ = platform::kNoWindow;
};

TEST_F(CommandMenuWindowTest, EachButtonSendsItsKeyAtOnceMarkedButCAndB) {
  const std::vector<std::pair<int, char>> table = {
      {165, 'R'}, {184, 'F'}, {223, 'Z'}, {218, 'W'}, {222, 'S'}, {175, '1'}, {176, '2'},
      {177, '3'}, {178, '4'}, {217, '5'}, {214, '6'}, {215, '7'}, {216, '8'}, {219, '9'},
      {224, '0'}, {182, 'U'}, {183, 'D'}, {185, 'P'}, {221, 'C'}, {220, 'B'}};
  // SendMessage returns after the click was handled, and no messages are run afterwards, so the
  // key must have been sent directly rather than queued. C and B arrive with the marker 0, the
  // other keys with 1.
  for (const auto& [id, key] : table) {
    g_keysReceived.clear();
    EXPECT_EQ(platform::SendMessage(menu_, platform::MsgCommand, platform::PackWords(id, platform::CommandClicked), 0),
              1);
    ASSERT_EQ(g_keysReceived.size(), 1u) << id;
    EXPECT_EQ(g_keysReceived[0].first, static_cast<uint32_t>(key)) << id;
    EXPECT_EQ(g_keysReceived[0].second, (key == 'C' || key == 'B') ? 0 : 1) << id;
  }
}

TEST_F(CommandMenuWindowTest, ButtonsInTheTablesOrderWithALineBeforeTheLastTwo) {
  const platform::DialogTemplate t = CommandMenuTemplate();
  EXPECT_EQ(t.area, (platform::Rect{0, 0, 32, 244}));
  std::vector<int> ids;
  // Stays -1 if the template has no line, and the check against the eighteenth control then fails.
  int lineTop = -1;
  for (const platform::ControlTemplate& c : t.controls) {
    if (c.kind == platform::ControlKind::Line) lineTop = c.area.top;
    if (c.kind == platform::ControlKind::PushButton) ids.push_back(c.id);
    EXPECT_LE(c.area.bottom, t.area.bottom);
  }
  ASSERT_EQ(ids.size(), 20u);
  EXPECT_EQ(ids.front(), 165);
  EXPECT_EQ(ids.back(), 220);
  EXPECT_EQ(t.controls[1].area.top - t.controls[0].area.top, 12);
  // Indexes 17 and 18 are the controls on either side of the line, so two buttons remain below it.
  EXPECT_GT(lineTop, t.controls[17].area.bottom);
  EXPECT_LT(lineTop, t.controls[18].area.top);
}

TEST_F(CommandMenuWindowTest, EnterMovesAndCaptionMovesGiveTheFocusBack) {
  // AnswerOk is what Enter sends as a command. The focus is put on the menu anew for each message,
  // and none of the three may send a key to the main window.
  for (uint32_t message : {platform::MsgCommand, platform::MsgMove, platform::MsgNcMouseMove}) {
    platform::SetFocus(menu_);
    ASSERT_EQ(platform::GetFocus(), menu_);
    const uintptr_t wparam = message == platform::MsgCommand ? platform::PackWords(platform::AnswerOk, 0) : 0;
    platform::SendMessage(menu_, message, wparam, 0);
    EXPECT_EQ(platform::GetFocus(), g_mainWindow) << message;
  }
  EXPECT_TRUE(g_keysReceived.empty());
}

TEST_F(CommandMenuWindowTest, JapaneseLabelsWithoutTheTextFile) {
  EXPECT_EQ(platform::GetWindowText(menu_), "メニュー");
  EXPECT_EQ(platform::GetControlText(menu_, 165), "初期(&R)");
  EXPECT_EQ(platform::GetControlText(menu_, 223), "ｽﾞｰﾑ(&Z)");
  EXPECT_EQ(platform::GetControlText(menu_, 220), "保存(&B)");
}

using CommandMenuWindowLabels = StartedProgramTest;

TEST_F(CommandMenuWindowLabels, EnglishLabelsWithTheTextFile) {
  // The text file must be in place before Start, where the language is chosen.
  CopyData("vornak.mes");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(g_languageEnglish, 1);
  EXPECT_EQ(platform::GetWindowText(g_commandMenuWindow), "Menu");
  EXPECT_EQ(platform::GetControlText(g_commandMenuWindow, 165), "Init(&R)");
  EXPECT_EQ(platform::GetControlText(g_commandMenuWindow, 220), "Save(&B)");
}

using CommandMenuWindowKeys = KeyboardTest;

TEST_F(CommandMenuWindowKeys, SZoomsOutWithoutCentringOnTheCellUnderTheMouse) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_expandRate = 2.0;
  // 60 and 30 pixels off the middle of the view, so centring on the cell under the mouse would
  // visibly move the centre.
  const platform::Point overWork = {g_viewRect.left + g_viewWidth / 2 + 60, g_viewRect.top + g_viewHeight / 2 + 30};
  hl::Mouse(g_mainWindow, platform::MsgMouseMove, overWork);
  hl::RunUntilIdle();
  const double centreX = g_viewCentreX;
  const double centreY = g_viewCentreY;
  const double scale = g_view.scale;
  platform::ShowWindow(g_commandMenuWindow, platform::ShowCommand::ShowNoActivate);
  // 222 is the S button. It marks its key to skip the cell pick, so the scale is halved by the
  // rate 2.0 while the centre stays exactly as it was.
  EXPECT_EQ(platform::SendMessage(g_commandMenuWindow, platform::MsgCommand, platform::PackWords(222, 0), 0), 1);
  EXPECT_DOUBLE_EQ(g_view.scale, scale / 2.0) << "done when the click returns";
  EXPECT_EQ(g_viewCentreX, centreX);
  EXPECT_EQ(g_viewCentreY, centreY);
  // The marker was used up by this one key; left at 1 it would also keep the key from the keyboard
  // below from centring.
  EXPECT_EQ(g_skipNextCellPick, 0);
  // The same key from the keyboard centres on the cell under the mouse.
  Key('S');
  EXPECT_TRUE(g_viewCentreX != centreX || g_viewCentreY != centreY);
}

}  // namespace
