/*
 * Checks the texts the program shows about its state: the window title, the status bar's parts,
 * and the progress display in both its forms. The tests set the program's global flags by hand,
 * call an update function and read the text back from the headless window. Progress follows a
 * fixed order: StartProgress sets the total and caption, AddProgress or StepProgress counts,
 * UpdateProgress shows the count, and EndProgress clears the display. In a normal window that
 * display is the status bar; in a minimised one it is the title.
 */
#include <cstring>
#include <thread>

#include "app/keyboard.h"
#include "config/controller_settings.h"
#include "cutting/interference_list.h"
#include "nc/nc_state.h"
#include "config/machine_table.h"
#include "platform/status_bar.h"
#include "tests/app/app_fixture.h"
#include "view/view_state.h"

namespace {

// Builds a bare frame window with a status bar and a progress bar instead of starting the program.
// Two aliases below give it two suite names.
class TitleStatusFixture : public AppFolderTest {
 protected:
  // The order matters: the headless platform comes before any window, and the status bar has its
  // parts before the progress bar is placed in the rectangle of part 0.
  void SetUp() override {
    AppFolderTest::SetUp();
    platform::headless::Install();
    window_ = platform::CreateFrameWindow({}, platform::DefaultWindowProc);
    platform::CreateStatusBar(window_);
    platform::SetStatusBarParts(window_, StatusBarPartEdges(800));
    platform::CreateProgressBar(window_, platform::StatusBarPartRect(window_, 0));
    g_mainWindow = window_;
    std::strcpy(g_machineName, "OGUMA");
    // The title shows only the bare names of these three tables, as "(atc,hanuc,oguma)".
    std::strcpy(g_ttlPath, "/t/atc.ttl");
    std::strcpy(g_ctlPath, "/t/hanuc.ctl");
    std::strcpy(g_mtlPath, "/t/oguma.mtl");
    g_ncSelected = 0;
    g_ncPath[0] = g_workPath[0] = '\0';
    g_basicModelTitle[0] = '\0';
    g_progressName[0] = '\0';
    g_syncMode = 0;
  }
  // Flags such as g_running and g_minimized are not reset here; a test that sets them must put
  // them back.
  void TearDown() override {
    g_ncSelected = 0;
    g_ncPath[0] = g_workPath[0] = '\0';
    g_displayStep = 1;
    g_nc.radiusOffsetInterference = 0;
    AppFolderTest::TearDown();
  }
  std::string Part(int part) const { return platform::GetStatusBarText(window_, part); }
  platform::WindowHandle window_{};
};

using TitleStatus = TitleStatusFixture;
using Progress = TitleStatusFixture;

TEST_F(TitleStatus, TitleTable) {
  struct Case {
    int32_t english, ncSelected;
    const char* nc;
    const char* work;
    int32_t running, partner, go, runMode;
    const char* progressTitle;
    const char* expected;
  };
  // The fourth and fifth rows differ only in the go flag: with it the title names the awaited M
  // code, without it only the progress caption follows the machine. The last row is not running,
  // so file and table names stay and the caption is added behind them.
  const Case cases[] = {
      {0, 0, "", "", 0, 0, 0, 0, "", "OGUMA - NCデータ未選択(atc,hanuc,oguma)"},
      {1, 0, "", "", 0, 0, 0, 0, "", "OGUMA - Not Selected(atc,hanuc,oguma)"},
      {1, 1, "/n/part.nc", "/w/block.dmf", 0, 0, 0, 0, "", "OGUMA - part.nc/block.dmf(atc,hanuc,oguma)"},
      {1, 1, "/n/part.nc", "", 1, 1, 1, 1, "Cutting", "OGUMA - M57 - Cutting"},
      {1, 1, "/n/part.nc", "", 1, 1, 0, 1, "Cutting", "OGUMA - Cutting"},
      {1, 1, "/n/part.nc", "", 0, 0, 0, 2, "Cutting", "OGUMA - part.nc(atc,hanuc,oguma) - Cutting"},
  };
  // The title names the wait M code itself, not its place in the list.
  g_waitMCodeCount = 8;
  g_waitMCodes[7] = 57;
  for (const Case& c : cases) {
    g_languageEnglish = c.english;
    g_ncSelected = c.ncSelected;
    std::strcpy(g_ncPath, c.nc);
    std::strcpy(g_workPath, c.work);
    g_running = c.running;
    g_waitingForPartner = c.partner;
    g_waitingForGo = c.go;
    // Index 7 is the last of the 8 entries; its value 57 gives "M57".
    g_waitMCodeIndex = 7;
    g_runMode = c.runMode;
    g_progress.titleText = c.progressTitle;
    UpdateWindowTitle(window_);
    EXPECT_EQ(platform::GetWindowText(window_), c.expected);
  }
  g_progress.titleText.clear();
  g_running = g_waitingForPartner = g_waitingForGo = g_runMode = 0;
  g_waitMCodeCount = 0;

  // Unchanged while minimised during a run, and while waiting for a partner in a sync mode.
  platform::SetWindowText(window_, "kept");
  g_minimized = 1;
  g_runMode = 1;
  UpdateWindowTitle(window_);
  EXPECT_EQ(platform::GetWindowText(window_), "kept");
  g_minimized = 0;
  g_runMode = 0;
  // The table above waited for a partner with g_syncMode at 0 and its title did change, so it
  // takes both flags to hold the title.
  g_waitingForPartner = 1;
  g_syncMode = 1;
  UpdateWindowTitle(window_);
  EXPECT_EQ(platform::GetWindowText(window_), "kept");
  g_waitingForPartner = 0;
  g_syncMode = 0;

  // A long title is cut at 255 bytes on a character boundary.
  std::string longName = "/n/" + std::string(300, 'x') + ".nc";
  std::strcpy(g_machineName, "加工機");
  g_ncSelected = 1;
  std::snprintf(g_ncPath, sizeof g_ncPath, "%s", longName.c_str());
  const std::string title = BuildWindowTitle();
  // The name alone is over 300 bytes, so the title has to be cut; the machine name in front must
  // survive whole.
  EXPECT_LE(title.size(), WINDOW_TITLE_LIMIT);
  EXPECT_EQ(title.rfind("加工機", 0), 0u);
}

TEST_F(TitleStatus, StatusTexts) {
  // Known text in the parts makes an update that writes nothing distinguishable from one that
  // writes an empty text.
  for (int part = 2; part <= 9; ++part) platform::SetStatusBarText(window_, part, "old", true);
  g_workState = 0;
  UpdateStatusBar();
  EXPECT_EQ(Part(9), "old") << "no work: untouched";

  g_workState = 1;
  g_languageEnglish = 1;
  // The text gives the step less one: 3 shows "SKIP:2", and 1, further down, shows that nothing is
  // skipped.
  g_displayStep = 3;
  g_colorMode = 0;
  g_differenceDisplay = 2;
  UpdateStatusBar();
  EXPECT_EQ(Part(9), "SKIP:2");
  EXPECT_EQ(Part(8), "Pen Color");
  EXPECT_EQ(Part(7), "Basic:NONE +");
  EXPECT_EQ(Part(2), "");

  g_running = 1;
  g_runInterrupted = 0;
  g_waitingForGo = 1;
  UpdateStatusBar();
  EXPECT_EQ(Part(2), "STOP G or ESC");
  // The offset interference takes precedence: the run still waits for go, yet the alarm replaces
  // "STOP".
  g_nc.radiusOffsetInterference = 1;
  UpdateStatusBar();
  EXPECT_EQ(Part(2), "OFFSET ALARM G or ESC");
  g_nc.radiusOffsetInterference = 0;

  g_languageEnglish = 0;
  g_displayStep = 1;
  g_colorMode = 1;
  g_differenceDisplay = 0;
  g_waitingForGo = 0;
  g_interferenceState = 1;
  UpdateStatusBar();
  EXPECT_EQ(Part(2), "干渉");
  EXPECT_EQ(Part(9), "間引無");
  EXPECT_EQ(Part(8), "色分:切削方向別");
  EXPECT_EQ(Part(7), "基準:NONE");
  g_interferenceState = 0;
  g_running = 0;
  g_workState = 0;
}

TEST_F(TitleStatus, PartEdgesFollowTheWidth) {
  // The first two edges are fixed at 140 and 190, and the rest of the width, d = width - 190, is
  // split into eight. Edge k after 190 is 190 + d * k / 8: for 990, d is 800 and the step 100. For
  // 180, d is -10, so k = 1 gives 190 - 1 = 189 and k = 4 gives 190 - 5 = 185. The final -1 lets
  // the last part run to the window's right edge.
  EXPECT_EQ(StatusBarPartEdges(990), (std::vector<int>{140, 190, 290, 390, 490, 590, 690, 790, 890, -1}));
  // A narrow window: d is negative and the edges truncate toward zero.
  EXPECT_EQ(StatusBarPartEdges(180), (std::vector<int>{140, 190, 189, 188, 187, 185, 184, 183, 182, -1}));
}

TEST_F(Progress, NormalDisplayInTheStatusBar) {
  g_languageEnglish = 1;
  StartProgress(window_, 1, 2000, nullptr, "加工中", "Cutting");
  EXPECT_TRUE(platform::GetProgressBar(window_).shown);
  EXPECT_EQ(platform::GetProgressBar(window_).maximum, 1001);
  EXPECT_EQ(g_progress.titleText, "Cutting");
  UpdateProgress(0);
  EXPECT_EQ(Part(1), "  0.0%");
  // 1001 of 2000 is 50.05 %, shown as 50.1; the bar counts in per mille and stands at 501.
  AddProgress(1001);
  UpdateProgress(0);
  EXPECT_EQ(Part(1), " 50.1%");
  EXPECT_EQ(platform::GetProgressBar(window_).position, 501);
  EndProgress();
  EXPECT_FALSE(platform::GetProgressBar(window_).shown);
  EXPECT_EQ(Part(1), "");
  EXPECT_FALSE(platform::StatusBarPartHasBorder(window_, 1));
}

TEST_F(Progress, AnEmptyTotalShowsTheOperationComplete) {
  // A total of 0 must not lead to a division by zero; it counts as finished.
  StartProgress(window_, 1, 0, nullptr, "加工中", "Cutting");
  UpdateProgress(1);
  EXPECT_EQ(Part(1), "100.0%");
  // No total is given and the named file does not exist, so the 10 counted below have nothing to
  // be measured against.
  StartProgress(window_, 0, 0, Path("missing.nc").c_str(), "加工中", "Cutting");
  AddProgress(10);
  UpdateProgress(1);
  EXPECT_EQ(Part(1), "100.0%");
}

TEST_F(Progress, MinimisedTitleRefreshesAboutEvery700Ms) {
  g_minimized = 1;
  g_languageEnglish = 1;
  // One per mille per call, a call every 10 ms.
  StartProgress(window_, 1, 10000, nullptr, "加工中", "Cutting");
  std::vector<uint32_t> refreshes;
  std::string last = platform::GetWindowText(window_);
  // 580 calls of 10 ms make 5.8 s and reach 58 %, room for about eight refreshes at 700 ms.
  for (int call = 0; call < 580; ++call) {
    platform::headless::JumpClock(10);
    AddProgress(10);
    UpdateProgress(0);
    const std::string now = platform::GetWindowText(window_);
    if (now != last) refreshes.push_back(platform::headless::Now());
    last = now;
  }
  ASSERT_GE(refreshes.size(), 7u);
  // Starts at the interval between the third and fourth refresh; the two before it are not held to
  // the limits.
  for (size_t i = 3; i < refreshes.size(); ++i) {
    EXPECT_GE(refreshes[i] - refreshes[i - 1], 650u);
    EXPECT_LE(refreshes[i] - refreshes[i - 1], 750u);
  }
  EXPECT_EQ(last.rfind("Cutting:", 0), 0u);

  // A jump of more than 20 % refreshes at once, whatever the interval.
  AddProgress(2010);
  // 2010 of 10000 is 20.1 %, just over the limit, and the clock has not moved since the loop.
  UpdateProgress(0);
  EXPECT_NE(platform::GetWindowText(window_), last);

  // A paused run marks the title.
  g_running = 1;
  g_runInterrupted = 0;
  // A second jump over 20 % forces the refresh that shows the mark; the count reaches 9820 and
  // stays below the total.
  AddProgress(2010);
  UpdateProgress(0);
  EXPECT_NE(platform::GetWindowText(window_).find("-STOP!"), std::string::npos);
  g_running = 0;
  // EndProgress does nothing while minimised.
  EndProgress();
  // The caption surviving proves that EndProgress left the state alone, so g_minimized may be
  // reset only after that call.
  EXPECT_EQ(g_progress.titleText, "Cutting");
  g_minimized = 0;
}

TEST_F(Progress, MinimisedCaptionIsCutOnACharacterBoundary) {
  g_minimized = 1;
  // g_progressName takes the place of "Cutting". Each character has 3 bytes, so 18 bytes keep six
  // of the seven.
  std::strcpy(g_progressName, "進捗進捗進捗進");  // 21 bytes: the caption keeps 18
  StartProgress(window_, 1, 10, nullptr, "加工中", "Cutting");
  UpdateProgress(0);
  EXPECT_EQ(platform::GetWindowText(window_), "進捗進捗進捗:  0.0%");  // the first display is not cut
  AddProgress(5);
  UpdateProgress(1);
  const std::string title = platform::GetWindowText(window_);
  // Later displays are cut as a whole: 18 bytes of caption and 6 of ": 50.0" make 24, and the
  // percent sign is lost.
  EXPECT_EQ(title, "進捗進捗進捗: 50.0");
  g_minimized = 0;
  g_progressName[0] = '\0';
}

TEST_F(Progress, EightThreadsCountExactly) {
  StartProgress(window_, 1, 800000, nullptr, "加工中", "Cutting");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      // Eight threads of 100000 steps must give exactly 800000; a single increment lost between
      // threads would fail the test. All are joined before the count is read, and only the test's
      // own thread updates the display.
      for (int i = 0; i < 100000; ++i) StepProgress();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(GetProgress(), 800000u);
  UpdateProgress(0);
  EXPECT_EQ(Part(1), "100.0%");
}

}  // namespace
