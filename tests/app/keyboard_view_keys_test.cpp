// The view keys (angles, zoom, detail), the backup keys and the difference display.
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "app/view_keys.h"
#include "config/settings.h"
#include "tests/app/keyboard_fixture.h"
#include "work/work_backup.h"

namespace {

using KeyboardViewKeys = KeyboardTest;

// Most tests here lay a synthetic work of 300 x 200 cells at pitch 1 in the view, press a key
// through the fixture and compare the view, tool or work globals. Whether a key rendered is seen
// from g_renderedDisplayStep: ForgetLastRender sets it to -1, and a full render overwrites it. It
// must be forgotten again before each key that is judged. g_fullRepaint tells separately whether
// the next paint is to render anew. Settings that the fixture's TearDown doesn't reset are put
// back at the end of the test.
TEST_F(KeyboardViewKeys, DLowersTheViewFromTopToSideAndUGoesBack) {
  // An ASSERT inside MakeWork only leaves that helper, so the wrapper is needed to end the test
  // when no work could be made.
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_angleB = 0.0f;
  // The angle moves in steps of 10 on the odd fives, with a half step at each end: 0 to 5, then 15
  // and so on to 85, then 90. U takes the same stops in reverse.
  const std::vector<float> down = {5, 15, 25, 35, 45, 55, 65, 75, 85, 90};
  for (float expected : down) {
    Key('D');
    EXPECT_EQ(g_angleB, expected);
  }
  ForgetLastRender();
  Key('D');
  EXPECT_EQ(g_angleB, 90.0f);
  EXPECT_FALSE(Rendered()) << "at 90 D does nothing";
  EXPECT_EQ(g_fullRepaint, 0);

  const std::vector<float> up = {85, 75, 65, 55, 45, 35, 25, 15, 5, 0};
  for (float expected : up) {
    Key('U');
    EXPECT_EQ(g_angleB, expected);
  }
  ForgetLastRender();
  Key('U');
  EXPECT_EQ(g_angleB, 0.0f);
  EXPECT_FALSE(Rendered());
}

TEST_F(KeyboardViewKeys, AzimuthKeysFromMainRowAndNumberPad) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  struct Case {
    uint32_t key;
    float before, after;
  };
  // 1 to 4 and 7 go to a fixed angle whatever it was before. 5 and 6 turn by 15 degrees and wrap
  // at 360: 10 - 15 gives 355, and 350 + 15 gives 5.
  for (const Case& c : {Case{'1', 0, 225}, Case{'2', 0, 135}, Case{'3', 0, 45}, Case{platform::KeyNumpad0 + 4, 0, 315},
                        Case{'5', 10, 355}, Case{'6', 350, 5}, Case{platform::KeyNumpad0 + 7, 270, 90}}) {
    g_angleA = c.before;
    ForgetLastRender();
    Key(c.key);
    EXPECT_EQ(g_angleA, c.after) << c.key;
    EXPECT_TRUE(Rendered()) << c.key;
  }
  for (auto [key, a, b] : {std::tuple{uint32_t{'8'}, 0.0f, 90.0f}, std::tuple{uint32_t{'9'}, 270.0f, 90.0f},
                           std::tuple{uint32_t{platform::KeyNumpad0}, 0.0f, 0.0f}}) {
    // 45 is not a target of any of these keys, so both angles must really have been written.
    g_angleA = g_angleB = 45.0f;
    Key(key);
    EXPECT_EQ(g_angleA, a);
    EXPECT_EQ(g_angleB, b);
  }
}

TEST_F(KeyboardViewKeys, KeyFourAtItsTargetDoesNothingButWithCtrlRecentresAndFits) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_angleA = 315.0f;
  // Centre and scale get values that a recentring would surely replace, so finding them unchanged
  // proves that the key did nothing.
  g_viewCentreX = 3.0;
  g_view.scale = 0.01;
  ForgetLastRender();
  Key('4');
  EXPECT_FALSE(Rendered());
  EXPECT_EQ(g_viewCentreX, 3.0);
  EXPECT_EQ(g_view.scale, 0.01);
  EXPECT_EQ(g_fullRepaint, 0);

  // Ctrl is not released in this test; the fixture's TearDown lifts any modifier still held.
  Hold(platform::KeyControl);
  ASSERT_EQ(g_ctrlHeld, 1);
  Key('4');
  EXPECT_TRUE(Rendered());
  // The middle of the work: 300 cells x pitch 1 / 2 = 150.
  EXPECT_EQ(g_viewCentreX, g_workNx * g_workPitch / 2);
  EXPECT_GT(g_view.scale, 1.0) << "fitted to the window";
  EXPECT_EQ(g_angleA, 315.0f);
}

TEST_F(KeyboardViewKeys, FAndRCentreOnTheWorkAndFitAndRTurnsToTheInitialAngles) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  const double fitted = g_view.scale;
  for (uint32_t key : {'F', 'R'}) {
    g_angleA = 10.0f;
    g_angleB = 20.0f;
    g_viewCentreX = 3.0;
    g_view.scale = 0.01;
    ForgetLastRender();
    Key(key);
    EXPECT_EQ(g_viewCentreX, g_workNx * g_workPitch / 2) << static_cast<char>(key);
    // The fitted scale was taken at MakeWork's angles of 315 and 45 but is expected again from 10
    // and 20, so the fit must not depend on the view angles.
    EXPECT_NEAR(g_view.scale, fitted, fitted * 1e-9) << static_cast<char>(key);
    EXPECT_TRUE(Rendered());
  }
  // R is the last key of the loop, so these are its angles; what F does to them is not checked.
  EXPECT_EQ(g_angleA, g_initialAngleA);
  EXPECT_EQ(g_angleB, g_initialAngleB);
}

// Unlike key 4 at its target, 0 renders even when both angles are already there, but centre and
// scale must stay.
TEST_F(KeyboardViewKeys, ZeroInTheTopViewRendersAgainWithoutMovingTheView) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_angleA = g_angleB = 0.0f;
  // The angles were written directly, so the rotation derived from them has to be brought up to
  // date.
  UpdateViewRotation();
  g_viewCentreX = 7.0;
  const double scale = g_view.scale;
  ForgetLastRender();
  Key('0');
  EXPECT_TRUE(Rendered());
  EXPECT_EQ(g_viewCentreX, 7.0);
  EXPECT_EQ(g_view.scale, scale);
}

TEST_F(KeyboardViewKeys, ZoomKeysScaleByTheRate) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_expandRate = 5.0;
  const double scale = g_view.scale;
  // S divides the scale by the rate and each W multiplies by it, so one S and two W go from s to s
  // / 5, s and 5s.
  Key('S');
  EXPECT_DOUBLE_EQ(g_view.scale, scale / 5.0);
  Key('W');
  Key('W');
  EXPECT_DOUBLE_EQ(g_view.scale, scale * 5.0);
}

TEST(KeyboardZoomMargins, StrictlyInsideTheShrunkView) {
  // 803 x 402 at rate 5: margins trunc(80.3) = 80 and trunc(40.2) = 40.
  const platform::Rect view = {140, 15, 943, 417};
  struct Case {
    platform::Point p;
    bool inside;
  };
  // The points lie on each limit and one dot inside it. Across, 140 + 80 = 220 and 943 - 80 = 863
  // are outside while 221 and 862 are inside; down, 15 + 40 = 55 and 417 - 40 = 377 are outside
  // while 56 and 376 are inside.
  for (const Case& c : {Case{{541, 216}, true}, Case{{220, 216}, false}, Case{{221, 216}, true},
                        Case{{863, 216}, false}, Case{{862, 216}, true}, Case{{541, 55}, false},
                        Case{{541, 56}, true}, Case{{541, 377}, false}, Case{{541, 376}, true}}) {
    EXPECT_EQ(InsideZoomInMargins(view, c.p, 5.0), c.inside) << c.p.x << "," << c.p.y;
  }
}

// Without a work these keys must end like a key with no meaning, with no repaint asked for and the
// arrow cursor set. The perspective key is pressed both without and with a work, to show that the
// work makes the difference.
TEST_F(KeyboardViewKeys, ViewKeysThatNeedAWorkFallThroughWithout) {
  for (uint32_t key : {'F', 'W', 'S', 'M', 'I'}) {
    Key(key);
    EXPECT_EQ(g_fullRepaint, 0) << static_cast<char>(key);
    EXPECT_EQ(platform::CurrentCursor(), g_arrowCursor);
  }
  const int32_t perspective = g_perspective;
  Key(platform::KeyOemAt);
  EXPECT_EQ(g_perspective, perspective);
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  Key(platform::KeyOemAt);
  EXPECT_NE(g_perspective, perspective);
}

TEST_F(KeyboardViewKeys, PRendersOnceInDetailAndPutsTheDisplayBack) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_view.scale = 0.2;
  g_optimizeDrawing = 1;
  g_optimizeDots = 3.0f;
  ProjectWorkGrid();
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "Shift+P" : "P");
    g_meshMode = 1;
    SetDisplayStep(1);
    ProjectWorkGrid();
    const int32_t normalStep = g_displayStep;
    const int32_t visible[4] = {g_visibleCells, g_visibleCellsLastColumn, g_visibleCellsFirstRow,
                                g_visibleCellsLastRow};
    // Finds the step that plain P should render with, by working it out at one dot and then
    // putting the three-dot setting and its step back before the key is pressed.
    g_optimizeDots = 1.0f;
    SetDisplayStep(1);
    const int32_t oneDotStep = g_displayStep;
    g_optimizeDots = 3.0f;
    SetDisplayStep(1);
    // The three steps must differ, or the checks below could not tell the detailed render from the
    // normal one, or P from Shift+P.
    ASSERT_GT(normalStep, oneDotStep);
    ASSERT_GT(oneDotStep, 1);

    if (shift) Hold(platform::KeyShift);
    ForgetLastRender();
    Key('P');
    if (shift) Release(platform::KeyShift);
    // Shift+P draws every cell, plain P uses the one-dot step. Both leave the mesh out of this
    // render although g_meshMode is 1 before and after.
    EXPECT_EQ(g_renderedDisplayStep, shift ? 1 : oneDotStep);
    EXPECT_EQ(g_renderedMeshMode, 0);
    EXPECT_EQ(g_meshMode, 1);
    EXPECT_EQ(g_displayStep, normalStep);
    EXPECT_EQ(g_optimizeDots, 3.0f);
    // The visible ranges must match those projected at the normal step, or later painting would
    // work with the ranges of the detailed render.
    EXPECT_EQ(g_visibleCells, visible[0]);
    EXPECT_EQ(g_visibleCellsLastColumn, visible[1]);
    EXPECT_EQ(g_visibleCellsFirstRow, visible[2]);
    EXPECT_EQ(g_visibleCellsLastRow, visible[3]);
  }
  g_meshMode = 0;
}

TEST_F(KeyboardViewKeys, TSwitchesTheToolDisplay) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_toolDisplay = 0;
  Key('T');
  EXPECT_EQ(g_toolDisplay, 1);
  Key('T');
  EXPECT_EQ(g_toolDisplay, 0);
}

TEST_F(KeyboardViewKeys, ISwapsTheShownToolWithTheEndOfRunPositionAndKeepsTheRepaintFlag) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  g_toolDisplay = 1;
  const double shown[3] = {1, 2, 3}, atStop[3] = {4, 5, 6};
  std::copy_n(shown, 3, g_toolPosition);
  std::copy_n(atStop, 3, g_stopToolPosition);
  ForgetLastRender();
  Key('I');
  EXPECT_EQ(g_toolPosition[0], 4.0);
  EXPECT_EQ(g_stopToolPosition[2], 3.0);
  // The flag was left set by the key, yet no full render took place; the two are independent here.
  EXPECT_EQ(g_fullRepaint, 1);
  EXPECT_FALSE(Rendered()) << "only the panel, the tool and the tripod";

  g_contactToolNo = -1;
  Key('J');
  EXPECT_EQ(g_fullRepaint, 0) << "no contact record";
  g_contactToolNo = 1;
  g_contactPosition[0] = 9.0;
  Key('J');
  EXPECT_EQ(g_toolPosition[0], 9.0);
  EXPECT_EQ(g_contactPosition[0], 4.0);
  g_contactToolNo = -1;
  g_toolDisplay = 0;
}

TEST_F(KeyboardViewKeys, BTakesABackupDuringARunButNotDuringAJob) {
  ASSERT_NO_FATAL_FAILURE(MakeWork(1));
  g_workBackupValid = 0;
  g_backgroundJob = 1;
  Key('B');
  EXPECT_EQ(g_workBackupValid, 0);
  g_backgroundJob = 0;
  // The flags of a run that is cutting, not paused, which is when a backup must still be possible.
  g_runMode = g_running = 1;
  g_runInterrupted = 1;
  Key('B');
  EXPECT_EQ(g_workBackupValid, 1);
  EXPECT_EQ(g_fullRepaint, 1) << "the next paint renders anew";
  g_runMode = g_running = g_runInterrupted = 0;
}

TEST_F(KeyboardViewKeys, CIsRefusedDuringARunAndAJob) {
  ASSERT_NO_FATAL_FAILURE(MakeWork(1));
  Key('B');
  const float first = g_workHeights[0];
  // One changed height is enough to tell a refused C from a restore, since the backup holds the
  // old value.
  g_workHeights[0] = first - 1.0f;
  for (auto [runMode, job] : {std::pair{1, 0}, std::pair{0, 1}}) {
    g_runMode = runMode;
    g_backgroundJob = job;
    Key('C');
    EXPECT_EQ(g_workHeights[0], first - 1.0f) << runMode << job;
    EXPECT_EQ(g_fullRepaint, 0);
  }
  g_runMode = g_backgroundJob = 0;
  Key('C');
  EXPECT_EQ(g_workHeights[0], first);
}

TEST_F(KeyboardViewKeys, CAfterThinningRestoresTheSizePitchAndEveryDerivedValue) {
  ASSERT_NO_FATAL_FAILURE(MakeWork(1));
  g_autoMovePitch = 1;
  // The move pitch follows the work pitch by this factor: 1.5 at pitch 3, and 0.5 once C has
  // brought pitch 1 back.
  g_movePitchFactor = 0.5;
  Key('B');
  g_thinCount = 3;
  g_thinXEdgeAdd = g_thinYEdgeAdd = 0;
  ThinWork();
  // Keeping one cell in three gives 300 / 3 = 100 columns and a pitch of 1 x 3 = 3.
  ASSERT_EQ(g_workNx, 100);
  ASSERT_EQ(g_workPitch, 3.0);
  // Set by hand to fit the thinned work, so that C has wrong values to correct.
  g_workPitchSetting = 3.0;
  g_movePitch = 1.5;
  ForgetLastRender();
  Key('C');
  EXPECT_EQ(g_workNx, 300);
  EXPECT_EQ(g_workNy, 200);
  EXPECT_EQ(g_workLastIx, 299);
  EXPECT_EQ(g_workLastIy, 199);
  EXPECT_EQ(g_workCellCount, 60000u);
  EXPECT_EQ(g_workPitch, 1.0);
  EXPECT_EQ(g_workPitchSquared, 1.0);
  EXPECT_EQ(g_workPitchSetting, 1.0);
  EXPECT_EQ(g_movePitch, 0.5);
  // The coordinate table depends on the pitch, so entries still spaced 3 apart would misplace the
  // restored cells.
  for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(g_cellCoord[i], i * 1.0) << i;
  EXPECT_TRUE(Rendered());
  EXPECT_EQ(g_renderedDisplayStep, g_displayStep);
  g_autoMovePitch = 0;
}

TEST_F(KeyboardViewKeys, CtrlCCopiesOnlyInFrontWithAWork) {
  ASSERT_NO_FATAL_FAILURE(MakeWork(1));
  Hold(platform::KeyControl);
  platform::SetForegroundWindow(g_mainWindow);
  platform::headless::ClearRecords();
  Key('C');
  EXPECT_EQ(platform::headless::Clipboard().size.width, g_viewWidth);
  EXPECT_EQ(platform::headless::Clipboard().size.height, g_viewHeight);
  EXPECT_EQ(g_fullRepaint, 0);
  // With the display off, Ctrl+C no longer copies the view even though the window is in front and
  // Ctrl is held.
  g_noDisplay = 1;
  g_workBackupValid = 0;
  platform::headless::ClearRecords();
  Key('C');
  EXPECT_TRUE(platform::headless::Clipboard().pixels.empty()) << "no display: plain C";
  g_noDisplay = 0;
}

TEST_F(KeyboardViewKeys, DifferenceKeysAlwaysOnToggleTheirStateAndTemporaryDrawsOnce) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  Key('L');
  EXPECT_EQ(g_differenceDisplay, 0) << "no Basic Model named";
  g_basicModelSet = 1;
  g_basicModelPath[0] = '\0';
  Key('L');
  EXPECT_EQ(g_differenceDisplay, 0) << "a path of no model kind does not load";
  EXPECT_EQ(g_basicModelHeights, nullptr) << "and leaves no model";
  // A model buffer allocated directly stands in for a loaded model; TearDown frees it.
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);

  g_differenceDisplayAlways = 1;
  struct Step {
    uint32_t key;
    int32_t state;
  };
  // Pressing the key of the state that is shown returns to 0, while another key switches straight
  // over, as from 1 to 2. The main-row and number-pad keys count as the same key: KeyAdd ends what
  // KeyOemPlus began.
  for (const Step& s : {Step{'L', 1}, Step{'L', 0}, Step{'L', 1}, Step{platform::KeyOemPlus, 2},
                        Step{platform::KeyAdd, 0}, Step{platform::KeySubtract, 3}, Step{platform::KeyOemMinus, 0}}) {
    ForgetLastRender();
    Key(s.key);
    EXPECT_EQ(g_differenceDisplay, s.state) << s.key;
    EXPECT_TRUE(Rendered()) << s.key;
  }
  g_differenceDisplayAlways = 0;
  // In the temporary form a repeated key does not toggle: the second minus stays at 3, and L then
  // goes to 1.
  for (const Step& s : {Step{platform::KeyOemMinus, 3}, Step{platform::KeyOemMinus, 3}, Step{'L', 1}}) {
    ForgetLastRender();
    Key(s.key);
    EXPECT_EQ(g_differenceDisplay, s.state);
    EXPECT_FALSE(Rendered()) << "drawn over the view only";
  }
}

TEST_F(KeyboardViewKeys, AnyOtherKeyTakesTheFocusAndRestoresTheCursor) {
  // Focus is taken away and the overlay flag set first, so that the key has something to change.
  platform::SetFocus(platform::kNoWindow);
  g_redrawOverlays = 1;
  Key('Q');
  EXPECT_EQ(platform::GetFocus(), g_mainWindow);
  EXPECT_EQ(g_redrawOverlays, 0);
  EXPECT_EQ(g_fullRepaint, 0);
  EXPECT_EQ(platform::CurrentCursor(), g_arrowCursor);
}

}  // namespace
