// The dialogs of the work edits: what each stores at its go button, what it
// sets at the click, and the controls it greys.
#include <gtest/gtest.h>

#include <cstring>

#include "app/command_line.h"
#include "app/resources/work_transform_templates.h"
#include "app/work_transform_dialogs.h"
#include "config/settings.h"
#include "tests/app/dialog_fixture.h"
#include "work/offset_workers.h"
#include "work/stl_reader.h"
#include "work/work_edits.h"
#include "work/work_flip.h"
#include "work/work_grid.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

// The dialogs read and write global settings, so these are reset before and after each test;
// otherwise a value stored by one test would become the opening state of the next.
class TransformDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetTransformSettings();
  }
  void TearDown() override {
    ResetTransformSettings();
    DialogTest::TearDown();
  }
  // Sets the values the tests take as the opening state, such as an angle of 90, which the swing
  // dialog shows as 90.000. A new setting of these dialogs needs its start value here too.
  static void ResetTransformSettings() {
    ResetWorkEditSettings();
    ResetOffsetWorkers();
    g_offsetValue = 0.0f;
    g_swingAxis = 0;
    g_swingAngle = 90.0;
    for (double& c : g_swingCentre) c = 0.0;
    g_reversePressOrientation = 1;
    g_reverseKeepPenki = g_reverseKeepPenColor = g_reverseKeepCutDirection = 0;
    g_workOrigin[0] = g_workOrigin[1] = g_workOrigin[2] = 0.0;
    g_workBottomZ = 0.0;
  }
  // Both end the dialog. In the tests that look at the answer, Go makes the run return 1 and
  // Cancel 0.
  static void Go(WindowHandle d) { headless::Click(d, platform::AnswerOk); }
  static void Cancel(WindowHandle d) { headless::Click(d, platform::AnswerCancel); }
};

TEST_F(TransformDialogs, RotateMirrorModeIsSetAtTheClickAndKeptAfterCancel) {
  const intptr_t answer = Run(IDD_ROTATE_MIRROR, ShowRotateMirrorDialog,
                              [](WindowHandle d) {
                                EXPECT_TRUE(platform::IsControlChecked(d, 1040));
                                // The click itself writes the mode, so Cancel has nothing to undo.
                                // The modes do not follow the order of the ids: 1039 gives 5 and
                                // 1042 gives 3.
                                headless::Click(d, 1039);
                                Cancel(d);
                              },
                              owner_);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_rotateMirrorMode, 5);
  // The second opening shows that the stored mode is turned back into the right radio, and that
  // the default one loses its mark.
  Run(IDD_ROTATE_MIRROR, ShowRotateMirrorDialog,
      [](WindowHandle d) {
        EXPECT_TRUE(platform::IsControlChecked(d, 1039));
        EXPECT_FALSE(platform::IsControlChecked(d, 1040));
        headless::Click(d, 1042);
        Go(d);
      },
      owner_);
  EXPECT_EQ(g_rotateMirrorMode, 3);
}

TEST_F(TransformDialogs, MoveOpensOnTheWorkMinimumAndReadsOnlyTheChosenMode) {
  // The minimum fields are filled from the work, so the -50 must show here and not the 7 of the
  // last target. The shift fields do open with their stored values, hence the 3.000.
  g_workOrigin[0] = g_workOrigin[1] = -50.0;
  g_workBottomZ = 0.0;
  g_moveTarget[0] = 7.0;  // the last target is not shown
  g_moveShift[0] = 3.0;
  const intptr_t answer = Run(IDD_MOVE, ShowMoveDialog,
                              [](WindowHandle d) {
                                // The ids of the minimum fields are not in axis order: 1048 is X,
                                // 1050 is Y and 1049 is Z. The targets checked at the end follow
                                // the same mapping.
                                EXPECT_EQ(platform::GetControlText(d, 1048), " -50.000");
                                EXPECT_EQ(platform::GetControlText(d, 1050), " -50.000");
                                EXPECT_EQ(platform::GetControlText(d, 1049), "   0.000");
                                EXPECT_EQ(platform::GetControlText(d, 1045), "   3.000");
                                EXPECT_TRUE(platform::IsControlEnabled(d, 1045));
                                EXPECT_FALSE(platform::IsControlEnabled(d, 1048));
                                // The click swaps which three fields are enabled. The dialog
                                // opened in shift mode, so the minimum fields were greyed until
                                // now.
                                headless::Click(d, IDC_MOVE_POSITION_MODE);
                                for (int id : MOVE_SHIFT_FIELDS) EXPECT_FALSE(platform::IsControlEnabled(d, id));
                                for (int id : MOVE_MINIMUM_FIELDS) EXPECT_TRUE(platform::IsControlEnabled(d, id));
                                // Text can still be put into the greyed shift field here. Go must
                                // ignore it, because only the fields of the chosen mode are read,
                                // and the stored shift stays 3.
                                headless::EnterText(d, 1045, "9");
                                // A text that is no number is read as 0 and stored: the target X
                                // goes from 7 to 0 and does not keep its old value.
                                headless::EnterText(d, 1048, "abc");
                                headless::EnterText(d, 1050, "2.5");
                                headless::EnterText(d, 1049, "-4");
                                Go(d);
                              },
                              owner_);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(g_moveMode, 2);
  EXPECT_EQ(g_moveShift[0], 3.0);
  EXPECT_EQ(g_moveTarget[0], 0.0);
  EXPECT_EQ(g_moveTarget[1], 2.5);
  EXPECT_EQ(g_moveTarget[2], -4.0);
}

TEST_F(TransformDialogs, MoveModeIsKeptAfterCancelAndTheShiftIsNot) {
  Run(IDD_MOVE, ShowMoveDialog,
      [](WindowHandle d) {
        // Clicking to the position mode and back proves that the second click writes mode 1 too;
        // without the first click the value would simply be the one the dialog opened with.
        headless::Click(d, IDC_MOVE_POSITION_MODE);
        headless::Click(d, IDC_MOVE_SHIFT_MODE);
        headless::EnterText(d, 1046, "12.25");
        Cancel(d);
      },
      owner_);
  EXPECT_EQ(g_moveMode, 1);
  EXPECT_EQ(g_moveShift[1], 0.0);
  // The same text is entered again and ended with Go, which shows that it was Cancel, and not the
  // text, that kept the shift at 0 before.
  Run(IDD_MOVE, ShowMoveDialog,
      [](WindowHandle d) {
        headless::EnterText(d, 1046, "12.25");
        Go(d);
      },
      owner_);
  EXPECT_EQ(g_moveShift[1], 12.25);
}

// The Z radio by the kind of the file to load, the centre field along the
// axis greyed after every click.
TEST_F(TransformDialogs, SwingOffersZOnlyForTrianglesAndGreysTheCentreAlongTheAxis) {
  // Of the kinds tried here, 2 and 3 offer Z and the others hide its radio.
  struct Case {
    int32_t kind;
    bool zOffered;
  };
  const Case cases[] = {{1, false}, {2, true}, {3, true}, {6, false}, {8, false}, {101, false}};
  for (const Case& c : cases) {
    // The axis is set to Z before each opening, so the kinds without Z have to deal with a stored
    // axis they cannot show. They mark X instead, but only in the dialog.
    g_swingAxis = 2;
    Run(IDD_SWING, [&](WindowHandle o) { return ShowSwingDialog(o, c.kind); },
        [&](WindowHandle d) {
          EXPECT_EQ(platform::IsControlShown(d, 1143), c.zOffered) << c.kind;
          // A stored Z shows as X where Z cannot be chosen.
          EXPECT_EQ(platform::IsControlChecked(d, c.zOffered ? 1143 : 1141), true) << c.kind;
          // The centre fields are 1146 for X, 1147 for Y and 1149 for Z. A turn about an axis does
          // not depend on the centre's position along it, so that one field is greyed.
          EXPECT_EQ(platform::IsControlEnabled(d, 1149), !c.zOffered);
          EXPECT_EQ(platform::IsControlEnabled(d, 1146), c.zOffered);
          // Choosing Y must grey 1147 and also free the field greyed at opening, which is 1149 or
          // 1146 depending on the kind.
          headless::Click(d, 1142);
          EXPECT_TRUE(platform::IsControlEnabled(d, 1146));
          EXPECT_FALSE(platform::IsControlEnabled(d, 1147));
          EXPECT_TRUE(platform::IsControlEnabled(d, 1149));
          Cancel(d);
        },
        owner_);
    EXPECT_EQ(g_swingAxis, 2) << "Cancel keeps the stored axis";
  }
}

TEST_F(TransformDialogs, SwingStoresAxisCentreAndAngleInSinglePrecision) {
  const intptr_t answer = Run(IDD_SWING, [](WindowHandle o) { return ShowSwingDialog(o, 2); },
                              [](WindowHandle d) {
                                EXPECT_EQ(platform::GetControlText(d, IDC_SWING_ANGLE), "  90.000");
                                headless::Click(d, 1143);
                                headless::EnterText(d, 1146, "1.1");
                                // As in the move dialog, a text that is no number counts as 0.
                                headless::EnterText(d, 1147, "x");
                                headless::EnterText(d, IDC_SWING_ANGLE, "45.3");
                                Go(d);
                              },
                              owner_);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(g_swingAxis, 2);
  // The values pass through a float before they are stored as doubles. 1.1 becomes about
  // 1.10000002, so comparing with the plain double 1.1 would fail.
  EXPECT_EQ(g_swingCentre[0], static_cast<double>(1.1f));
  EXPECT_EQ(g_swingCentre[1], 0.0);
  EXPECT_EQ(g_swingAngle, static_cast<double>(45.3f));
}

TEST_F(TransformDialogs, ReverseStoresAtGoAndGreysTheKeepBoxesForStl) {
  // A stored tick is needed to show that greying hides nothing: the box still shows it, and Go
  // writes it back as 1 and does not clear it.
  g_reverseKeepPenColor = 1;
  Run(IDD_REVERSE, [](WindowHandle o) { return ShowReverseDialog(o, 2); },
      [](WindowHandle d) {
        for (int id : {IDC_KEEP_PENKI, IDC_KEEP_PEN_COLOR, IDC_KEEP_CUT_DIRECTION}) {
          EXPECT_FALSE(platform::IsControlEnabled(d, id));
        }
        EXPECT_TRUE(platform::IsControlChecked(d, IDC_KEEP_PEN_COLOR));
        headless::Click(d, 162);
        Go(d);
      },
      owner_);
  EXPECT_EQ(g_reversePressOrientation, 2);
  EXPECT_EQ(g_reverseKeepPenColor, 1);
  // The second opening checks that orientation 2 marks radio 162. Its own clicks on 161 and the
  // keep box are then dropped by Cancel.
  Run(IDD_REVERSE, [](WindowHandle o) { return ShowReverseDialog(o, 1); },
      [](WindowHandle d) {
        EXPECT_TRUE(platform::IsControlChecked(d, 162));
        EXPECT_TRUE(platform::IsControlEnabled(d, IDC_KEEP_PENKI));
        headless::Click(d, IDC_KEEP_PENKI);
        headless::Click(d, 161);
        Cancel(d);
      },
      owner_);
  EXPECT_EQ(g_reversePressOrientation, 2);
  EXPECT_EQ(g_reverseKeepPenki, 0);
  // The clicks toggle: the first box goes from 0 to 1 and the pen colour, still 1 from the start,
  // goes to 0. Both are stored by Go.
  Run(IDD_REVERSE, [](WindowHandle o) { return ShowReverseDialog(o, 1); },
      [](WindowHandle d) {
        headless::Click(d, IDC_KEEP_PENKI);
        headless::Click(d, IDC_KEEP_PEN_COLOR);
        Go(d);
      },
      owner_);
  EXPECT_EQ(g_reverseKeepPenki, 1);
  EXPECT_EQ(g_reverseKeepPenColor, 0);
}

// 1265 after a row of clicks: enabled only with 1264 on and the direction
// not Z-Axis; Z-Axis keeps its tick, 1264 off clears it.
TEST_F(TransformDialogs, OffsetBoundaryBoxFollowsThePaintBoxAndTheDirection) {
  // A row holds the settings at opening, the ids clicked in order, the state expected of 1265 and
  // its stored value after Cancel. Among the ids, 205 is direction 2, the Z-Axis, and 207 is
  // direction 3.
  struct Case {
    int32_t paintedOnly, obscure, direction;
    std::vector<int> clicks;
    bool enabled, ticked;
    int32_t obscureAfter;
  };
  // Take 1, 1, 1 with a click on 205: the box greys but keeps its tick, and the stored value stays
  // 1. With a click on 1264 instead, the tick goes and 0 is stored. Clicking 1264 twice does not
  // bring the tick back.
  const Case cases[] = {
      {0, 0, 1, {}, false, false, 0},
      {1, 1, 1, {}, true, true, 1},
      {1, 1, 2, {}, false, true, 1},
      {1, 1, 1, {205}, false, true, 1},
      {1, 1, 1, {205, 207}, true, true, 1},
      {1, 1, 1, {1264}, false, false, 0},
      {1, 1, 2, {1264, 1264}, false, false, 0},
      {0, 0, 1, {1264, 1265}, true, true, 1},
      {0, 0, 3, {1264, 205, 1264}, false, false, 0},
      {1, 0, 1, {205, 1265}, false, false, 0},  // a greyed box takes no click
  };
  for (const Case& c : cases) {
    // All three settings are written for each row, because clicks in an earlier row can leave a
    // stored value behind even though the dialog was cancelled.
    g_offsetPaintedOnly = c.paintedOnly;
    g_offsetObscureBoundary = c.obscure;
    g_offsetDirection = c.direction;
    Run(IDD_OFFSET, ShowOffsetDialog,
        [&](WindowHandle d) {
          for (int id : c.clicks) headless::Click(d, id);
          EXPECT_EQ(platform::IsControlEnabled(d, IDC_OFFSET_OBSCURE), c.enabled) << testing::PrintToString(c.clicks);
          EXPECT_EQ(platform::IsControlChecked(d, IDC_OFFSET_OBSCURE), c.ticked) << testing::PrintToString(c.clicks);
          Cancel(d);
        },
        owner_);
    // The boundary setting is written at the click and outlives Cancel, while the direction waits
    // for Go. Moving either to the other moment breaks one of these two checks.
    EXPECT_EQ(g_offsetObscureBoundary, c.obscureAfter) << testing::PrintToString(c.clicks);
    EXPECT_EQ(g_offsetDirection, c.direction) << "Cancel keeps the direction";
  }
}

TEST_F(TransformDialogs, OffsetGoStoresDirectionAndValueAsFloat) {
  g_offsetValue = 5.0f;
  const intptr_t answer = Run(IDD_OFFSET, ShowOffsetDialog,
                              [](WindowHandle d) {
                                EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_VALUE), "   5.000");
                                headless::Click(d, 207);
                                headless::EnterText(d, IDC_OFFSET_VALUE, "1.1");
                                Go(d);
                              },
                              owner_);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(g_offsetDirection, 3);
  // The stored value is a float, so the exact comparison has to be with 1.1f; the double 1.1 would
  // differ.
  EXPECT_EQ(g_offsetValue, 1.1f);
}

TEST_F(TransformDialogs, MergePriorityIsStoredOnlyAtGo) {
  // Higher is stored as 1 and lower as -1. The first run clicks lower and cancels, so the 1 from
  // the reset must remain.
  Run(IDD_MERGE, ShowMergeDialog,
      [](WindowHandle d) {
        EXPECT_TRUE(platform::IsControlChecked(d, IDC_MERGE_HIGHER));
        headless::Click(d, IDC_MERGE_LOWER);
        Cancel(d);
      },
      owner_);
  EXPECT_EQ(g_mergePriority, 1);
  const intptr_t answer = Run(IDD_MERGE, ShowMergeDialog,
                              [](WindowHandle d) {
                                headless::Click(d, IDC_MERGE_LOWER);
                                Go(d);
                              },
                              owner_);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(g_mergePriority, -1);
}

TEST_F(TransformDialogs, TextsInBothLanguages) {
  // An id of 0 stands for the dialog's title, which is read from the window and not from a
  // control.
  struct Text {
    int id;
    const char* japanese;
    const char* english;
  };
  for (int32_t english : {0, 1}) {
    // The language is set before each dialog opens, since the texts are compared as soon as it is
    // shown.
    g_languageEnglish = english;
    // Kind 2 is used because it offers the Z radio, whose text is among those compared.
    Run(IDD_SWING, [](WindowHandle o) { return ShowSwingDialog(o, 2); },
        [&](WindowHandle d) {
          const Text texts[] = {{0, "振り指定", "Rotary Method"}, {1143, "Z軸", "Z"}, {1212, "度", "Deg)"},
                                {platform::AnswerOk, "実行(&G)", "GO(&O)"}};
          for (const Text& t : texts) {
            const std::string shown = t.id == 0 ? platform::GetWindowText(d) : platform::GetControlText(d, t.id);
            EXPECT_EQ(shown, english ? t.english : t.japanese);
          }
        },
        owner_);
    Run(IDD_OFFSET, ShowOffsetDialog,
        [&](WindowHandle d) {
          EXPECT_EQ(platform::GetControlText(d, platform::AnswerOk), english ? "GO(&G)" : "実行(&G)");
          EXPECT_EQ(platform::GetControlText(d, 1265), english ? "Obscure on Boundary" : "境界部外側にも影響させる");
        },
        owner_);
    Run(IDD_MOVE, ShowMoveDialog,
        [&](WindowHandle d) {
          // A label's id is its field's id plus a fixed offset, so 1049 leads to the label of the
          // Z minimum.
          EXPECT_EQ(platform::GetControlText(d, 1049 + kMoveLabelOffset), english ? "MIN-Z" : "Ｚ軸最小値");
        },
        owner_);
  }
}

}  // namespace
