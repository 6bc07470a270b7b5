// The status bar, key state, capture, the cursor and dropped files.
#include "platform/process.h"
#include "platform/status_bar.h"
#include "tests/platform/ui_fixture.h"

namespace {

using namespace platform;
using uitest::HeadlessUi;
using uitest::Messages;

using PlatformUiStatusBar = HeadlessUi;

// Covers the bar's whole life on one window: the height reads 0 until CreateStatusBar succeeds,
// and a second creation on the same window is refused. Parts are set as a list of right edges, so
// each part begins where the one before it ends.
TEST_F(PlatformUiStatusBar, PartsTextsAndTheProgressBar) {
  WindowHandle w = MakeWindow();
  EXPECT_EQ(StatusBarHeight(w), 0);
  ASSERT_TRUE(CreateStatusBar(w));
  EXPECT_FALSE(CreateStatusBar(w));
  int width = RectWidth(GetClientRect(w));
  std::vector<int> edges = {140, 190};
  // Edges 2 to 9 split the space right of 190 into eighths. Multiplying before dividing keeps
  // rounding from adding up: i = 2 gives 190 plus one eighth of the rest, and i = 9 gives exactly
  // width.
  for (int i = 2; i < 10; ++i) edges.push_back(190 + (i - 1) * (width - 190) / 8);
  edges.back() = 5000;  // the last part reaches the window's edge whatever its value
  SetStatusBarParts(w, edges);
  EXPECT_EQ(StatusBarPartCount(w), 10);
  Rect part0 = StatusBarPartRect(w, 0);
  EXPECT_EQ(part0.left, 0);
  EXPECT_EQ(part0.right, 140);
  EXPECT_EQ(RectHeight(part0), StatusBarHeight(w));
  EXPECT_GT(StatusBarHeight(w), 0);
  EXPECT_EQ(StatusBarPartRect(w, 1).left, 140);
  EXPECT_EQ(StatusBarPartRect(w, 9).right, width);
  // Ten parts have indexes 0 to 9, so 10 is already out of range and yields an empty rectangle.
  // Text set on part 12 below is dropped in the same way and reads back as empty.
  EXPECT_TRUE(RectIsEmpty(StatusBarPartRect(w, 10)));

  SetStatusBarText(w, 9, "粗さ:2", true);
  SetStatusBarText(w, 0, "", false);
  EXPECT_EQ(GetStatusBarText(w, 9), "粗さ:2");
  EXPECT_TRUE(StatusBarPartHasBorder(w, 9));
  EXPECT_FALSE(StatusBarPartHasBorder(w, 0));
  SetStatusBarText(w, 12, "lost", true);
  EXPECT_EQ(GetStatusBarText(w, 12), "");

  EXPECT_FALSE(GetProgressBar(w).exists);
  ASSERT_TRUE(CreateProgressBar(w, part0));
  // The state is a snapshot, which is why it is fetched again after the range, position and
  // visibility change. A new bar exists but stays hidden until ShowProgressBar.
  ProgressBarState bar = GetProgressBar(w);
  EXPECT_TRUE(bar.exists);
  EXPECT_FALSE(bar.shown);
  SetProgressRange(w, 0, 1001);
  SetProgressPosition(w, 500);
  ShowProgressBar(w, true);
  bar = GetProgressBar(w);
  EXPECT_TRUE(bar.shown);
  EXPECT_EQ(bar.maximum, 1001);
  EXPECT_EQ(bar.position, 500);
  // A position above the range is clamped to the maximum, so 5000 becomes 1001.
  SetProgressPosition(w, 5000);
  EXPECT_EQ(GetProgressBar(w).position, 1001);
}

using PlatformUiInput = HeadlessUi;

TEST_F(PlatformUiInput, KeysAreHeldUntilReleasedAndReachTheWindowInOrder) {
  WindowHandle w = MakeWindow();
  headless::KeyDown(w, KeyControl);
  headless::KeyDown(w, KeyControl);  // auto-repeat
  EXPECT_TRUE(IsKeyHeld(KeyControl));
  EXPECT_FALSE(IsKeyHeld(KeyShift));
  headless::TypeChar(w, U'@');
  headless::KeyUp(w, KeyControl);
  // Key state follows the simulated key at once, while the messages are only looked for after
  // RunUntilIdle has delivered them.
  EXPECT_FALSE(IsKeyHeld(KeyControl));
  headless::RunUntilIdle();
  std::vector<uitest::Received> downs = Messages(MsgKeyDown);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].lparam & KeyFlagRepeat, 0);
  EXPECT_NE(downs[1].lparam & KeyFlagRepeat, 0);
  EXPECT_EQ(Messages(MsgChar).at(0).wparam, U'@');
  EXPECT_EQ(Messages(MsgKeyUp).size(), 1u);

  EXPECT_EQ(KeyCharacter('Q'), U'Q');
  EXPECT_EQ(KeyCharacter('7'), U'7');
  EXPECT_EQ(KeyCharacter(KeyOemAt), U'@');
  EXPECT_EQ(KeyCharacter(KeyOemMinus), U'-');
  // Zero means that the key gives no character here, which covers the keypad's KeyAdd as well as
  // function keys.
  EXPECT_EQ(KeyCharacter(KeyAdd), 0u);
  EXPECT_EQ(KeyCharacter(KeyF1), 0u);
}

// Sets cursor 243 only for moves with Ctrl down. The move still goes on to RecordingProc and the
// default processing, and the test expects 243 to survive that.
intptr_t CursorSettingProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MsgMouseMove && (wparam & MouseControl)) SetCursor(243);
  return uitest::RecordingProc(window, message, wparam, lparam);
}

TEST_F(PlatformUiInput, CaptureClassCursorConfinementAndDrops) {
  WindowHandle main = MakeWindow(CursorSettingProc);
  WindowHandle other = MakeWindow();
  SetClassCursor(main, 247);
  headless::Mouse(main, MsgMouseMove, Point{5, 5});
  headless::RunUntilIdle();
  EXPECT_EQ(CurrentCursor(), 247);  // the class cursor on a move
  headless::Mouse(main, MsgMouseMove, Point{6, 5}, MouseControl);
  headless::RunUntilIdle();
  EXPECT_EQ(CurrentCursor(), 243);  // the handler's own cursor wins

  // With capture set, a button release aimed at the other window must arrive at main. Its lparam
  // is then in main's client coordinates, so the two points are compared on the screen.
  SetCapture(main);
  Point onOther{40, 30};
  Point screen = ClientToScreen(other, onOther);
  uitest::Inbox().clear();
  headless::Mouse(other, MsgLButtonUp, onOther);
  headless::RunUntilIdle();
  ASSERT_EQ(Messages(MsgLButtonUp).size(), 1u);
  EXPECT_EQ(Messages(MsgLButtonUp)[0].window, main);
  Point got = UnpackPoint(Messages(MsgLButtonUp)[0].lparam);
  EXPECT_EQ(ClientToScreen(main, got).x, screen.x);
  EXPECT_EQ(ClientToScreen(main, got).y, screen.y);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), kNoWindow);

  Rect area{200, 200, 300, 260};
  EXPECT_TRUE(ConfineCursor(&area));
  SetCursorPosition(Point{10, 500});
  // The right and bottom edges are exclusive: (10, 500) is pulled to x = 200, the left edge, and
  // to y = 259, one less than the bottom of 260.
  EXPECT_EQ(CursorPosition().x, 200);
  EXPECT_EQ(CursorPosition().y, 259);
  EXPECT_TRUE(ConfineCursor(nullptr));
  headless::SetCursorConfinable(false);
  EXPECT_FALSE(ConfineCursor(&area));  // the program clamps for itself then

  uitest::Inbox().clear();
  headless::DropFiles(main, {"/data/a.NC", "/data/b.TTL"}, Point{50, 60});
  headless::RunUntilIdle();
  ASSERT_EQ(Messages(MsgDropFiles).size(), 1u);
  // The message carries only a handle in wparam. The paths and the point have to be read before
  // FinishDrop, after which the handle yields an empty list.
  uintptr_t drop = Messages(MsgDropFiles)[0].wparam;
  EXPECT_EQ(DroppedFiles(drop), (std::vector<std::string>{"/data/a.NC", "/data/b.TTL"}));
  EXPECT_EQ(DropPoint(drop).y, 60);
  FinishDrop(drop);
  EXPECT_TRUE(DroppedFiles(drop).empty());
}

TEST_F(PlatformUiInput, DocumentsToOpenAreRecordedInsteadOfStarted) {
  EXPECT_EQ(OpenWithDefaultProgram("/tmp/report.txt"), ProcessStatus::Ok);
  std::vector<ProgramStart> starts = headless::ProgramStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{"/tmp/report.txt"}));
  headless::ClearRecords();
  EXPECT_TRUE(headless::ProgramStarts().empty());
}

}  // namespace
