/*
 * Drives the pen dialogs without a screen: clearing pen colours, emphasis, difference painting and
 * the cutting volume. Each test gives Run a template id, the show function and a lambda that
 * clicks and types in the open dialog, then checks the result, 1 after OK and 0 after Cancel or
 * the close box, and the globals the dialog wrote. What is visible only while the dialog is open
 * is checked inside the lambda. The globals outlive a dialog, so the fixture sets them to fixed
 * values around each test, and some tests open a dialog twice to see what carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/pen_dialogs.h"
#include "app/resources/pen_templates.h"
#include "config/settings.h"
#include "tests/app/dialog_fixture.h"
#include "work/difference.h"
#include "work/mark_emphasis.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

class PenDialogs : public DialogTest {
 protected:
  // The base fixture is set up first and torn down last, so the reset runs inside its lifetime
  // both times.
  void SetUp() override {
    DialogTest::SetUp();
    ResetSettings();
  }
  void TearDown() override {
    ResetSettings();
    DialogTest::TearDown();
  }
  // The tests rely on these exact values, for example 3.0 appears as "   3.000" in the width
  // field. The language, the pen colours and the removed volume are not reset here, so a test that
  // needs them sets them itself.
  static void ResetSettings() {
    ResetPenDialogState();
    // 99 matches none of the fifteen pens; with it the emphasis dialog opens with the penki box
    // checked.
    g_emphasisPenNo = 99;
    g_emphasisRadius = 3.0;
    g_differenceSide = 1;
    g_differenceMargin = 0.01;
    g_differenceNormalMode = 0;
    g_differenceWithPen = 0;
    g_differencePenNo = 1;
    g_differenceClearOld = 1;
    g_differenceEmphasisWidth = 0.0;
    g_volumeUnit = 0;
  }
  // Hides the base Run in order to pass owner_ as the dialog's owner each time.
  intptr_t Run(int templateId, intptr_t (*show)(WindowHandle), std::function<void(WindowHandle)> steps) {
    return DialogTest::Run(templateId, show, std::move(steps), owner_);
  }
  static int FlagCount() {
    int n = 0;
    // Counts nonzero flags instead of adding them up, so the result is a number of pens whatever
    // nonzero value a flag holds.
    for (int32_t flag : g_penRemovalFlags) n += flag != 0 ? 1 : 0;
    return n;
  }
  // The modal records hold more kinds than message boxes, so they are filtered by kind. The count
  // runs from the last ClearRecords.
  static size_t BoxCount() {
    size_t n = 0;
    for (const auto& r : headless::ModalRecords()) n += r.kind == headless::ModalKind::MessageBox ? 1 : 0;
    return n;
  }
};

TEST_F(PenDialogs, ClearAllPensOneByOneEqualsCheckAll) {
  EXPECT_EQ(Run(IDD_CLEAR_PEN_COLORS, ShowClearPenColorsDialog, [](WindowHandle d) {
              for (int box : PEN_BOXES) headless::Click(d, box);
              headless::Click(d, platform::AnswerOk);
            }), 1);
  // The choice becomes 16, one past the last pen, once all fifteen flags are set, no matter
  // whether they were set singly or by the all box.
  EXPECT_EQ(g_penRemovalChoice, 16);
  EXPECT_EQ(FlagCount(), 15);
  EXPECT_EQ(Run(IDD_CLEAR_PEN_COLORS, ShowClearPenColorsDialog, [](WindowHandle d) {
              for (int box : PEN_BOXES) EXPECT_FALSE(platform::IsControlChecked(d, box)) << "reopened clear";
              // The 16 from the first run is already back to 0 while the dialog is open, so the 16
              // checked at the end must come from this second run.
              EXPECT_EQ(g_penRemovalChoice, 0);
              headless::Click(d, IDC_ALL_PENS);
              for (int box : PEN_BOXES) EXPECT_TRUE(platform::IsControlChecked(d, box));
              headless::Click(d, platform::AnswerOk);
            }), 1);
  EXPECT_EQ(g_penRemovalChoice, 16);
}

TEST_F(PenDialogs, CheckAllThenOnePenOffGivesFourteenFlags) {
  Run(IDD_CLEAR_PEN_COLORS, ShowClearPenColorsDialog, [](WindowHandle d) {
    headless::Click(d, IDC_ALL_PENS);
    headless::Click(d, PEN_BOXES[2]);
    EXPECT_FALSE(platform::IsControlChecked(d, PEN_BOXES[2]));
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_ALL_PENS)) << "the all box follows its own state";
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(FlagCount(), 14);
  EXPECT_EQ(g_penRemovalFlags[2], 0);
  // The choice follows the flags and not the all box: that box is still checked, but 15 - 1 = 14
  // flags leave the choice at 0.
  EXPECT_EQ(g_penRemovalChoice, 0);
}

TEST_F(PenDialogs, ASwatchClickIsItsBoxClickAndShowsThePenColour) {
  // Pen colours are indexed by pen number and boxes, swatches and flags from 0, so pen 9 is
  // g_penColors[9] but PEN_SWATCHES[8] and g_penRemovalFlags[8].
  const uint32_t penBefore = g_penColors[9];
  const uint32_t penkiBefore = g_penkiColor;
  g_penColors[9] = platform::Rgb(10, 20, 30);
  g_penkiColor = platform::Rgb(200, 100, 0);
  Run(IDD_CLEAR_PEN_COLORS, ShowClearPenColorsDialog, [](WindowHandle d) {
    headless::Click(d, PEN_SWATCHES[8]);
    EXPECT_TRUE(platform::IsControlChecked(d, PEN_BOXES[8]));
    platform::ControlColours colours;
    ASSERT_TRUE(platform::QueryControlColours(d, PEN_SWATCHES[8], &colours));
    EXPECT_EQ(colours.background, platform::Rgb(10, 20, 30));
    // The query returns false for a control that has no colours of its own.
    EXPECT_FALSE(platform::QueryControlColours(d, PEN_BOXES[8], &colours)) << "boxes keep their colours";
    headless::Click(d, platform::AnswerCancel);
  });
  // The flag survives the Cancel above because the click itself wrote it; the emphasis dialog, in
  // contrast, stores only on OK.
  EXPECT_EQ(g_penRemovalFlags[8], 1) << "a click acts at once";
  Run(IDD_EMPHASIS, ShowEmphasisDialog, [](WindowHandle d) {
    platform::ControlColours colours;
    ASSERT_TRUE(platform::QueryControlColours(d, IDC_PENKI_SWATCH, &colours));
    EXPECT_EQ(colours.background, platform::Rgb(200, 100, 0));
  });
  // A failed ASSERT inside a lambda leaves only that lambda, so the colours are still put back
  // once Run returns.
  g_penColors[9] = penBefore;
  g_penkiColor = penkiBefore;
}

TEST_F(PenDialogs, PenTextsInBothLanguages) {
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    Run(IDD_CLEAR_PEN_COLORS, ShowClearPenColorsDialog, [english](WindowHandle d) {
      EXPECT_EQ(platform::GetControlText(d, PEN_BOXES[0]), english ? "Pen1(&1)" : "ペン1(&1)");
      // Digits serve as access keys up to pen 9; from pen 10 on letters take over, A for 10 up to
      // F for 15.
      EXPECT_EQ(platform::GetControlText(d, PEN_BOXES[9]), english ? "Pen10(&A)" : "ペン10(&A)");
      EXPECT_EQ(platform::GetControlText(d, PEN_BOXES[14]), english ? "Pen15(&F)" : "ペン15(&F)");
      EXPECT_EQ(platform::GetWindowText(d), english ? "Clear Penki" : "はがすペンの色を指定");
    });
  }
}

TEST_F(PenDialogs, EmphasisIsOneChoiceOfPensAndPenki) {
  EXPECT_EQ(Run(IDD_EMPHASIS, ShowEmphasisDialog, [](WindowHandle d) {
              EXPECT_TRUE(platform::IsControlChecked(d, IDC_PENKI_BOX)) << "penki at start";
              EXPECT_EQ(platform::GetControlText(d, IDC_WIDTH), "   3.000");
              headless::Click(d, PEN_BOXES[3]);
              // A swatch click selects like its box and takes the choice away from pen box 3, so
              // the loop below finds only index 6 checked.
              headless::Click(d, PEN_SWATCHES[6]);
              for (int i = 0; i < PEN_COUNT; ++i) EXPECT_EQ(platform::IsControlChecked(d, PEN_BOXES[i]), i == 6);
              EXPECT_FALSE(platform::IsControlChecked(d, IDC_PENKI_BOX));
              headless::Click(d, PEN_BOXES[6]);
              EXPECT_TRUE(platform::IsControlChecked(d, PEN_BOXES[6])) << "a second click keeps the choice";
              headless::EnterText(d, IDC_WIDTH, "1.5");
              headless::Click(d, platform::AnswerOk);
            }), 1);
  // Box index 6 is stored as pen number 6 + 1 = 7.
  EXPECT_EQ(g_emphasisPenNo, 7);
  EXPECT_EQ(g_emphasisRadius, 1.5);
  Run(IDD_EMPHASIS, ShowEmphasisDialog, [](WindowHandle d) {
    EXPECT_TRUE(platform::IsControlChecked(d, PEN_BOXES[6]));
    headless::Click(d, IDC_PENKI_SWATCH);
    headless::Click(d, platform::AnswerCancel);
  });
  EXPECT_EQ(g_emphasisPenNo, 7) << "Cancel stores nothing";
}

TEST_F(PenDialogs, DifferencePenOutsideOneToFifteenIsRefused) {
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    // Without this the second language would also count the box of the first, and BoxCount would
    // give 2.
    headless::ClearRecords();
    EXPECT_EQ(Run(IDD_DIFFERENCE_PAINT, ShowDifferencePaintDialog, [](WindowHandle d) {
                EXPECT_FALSE(platform::IsControlEnabled(d, IDC_DIFFERENCE_PEN_NO)) << "greyed for Penki";
                headless::Click(d, IDC_WITH_PEN);
                EXPECT_TRUE(platform::IsControlEnabled(d, IDC_DIFFERENCE_PEN_NO));
                headless::Click(d, IDC_MINUS_SIDE);
                // 16 is the first number above the range. OK then shows the warning and leaves the
                // dialog open, so the Cancel below is what ends it with 0.
                headless::EnterText(d, IDC_DIFFERENCE_PEN_NO, "16");
                headless::Click(d, platform::AnswerOk);
                EXPECT_TRUE(platform::IsWindow(d));
                headless::Click(d, platform::AnswerCancel);
              }), 0);
    const auto records = headless::ModalRecords();
    ASSERT_EQ(BoxCount(), 1u);
    for (const auto& r : records) {
      if (r.kind != headless::ModalKind::MessageBox) continue;
      EXPECT_EQ(r.text, "Pen No = 1-15");
      EXPECT_EQ(r.caption, "Warning");
      EXPECT_NE(r.flags & platform::BoxTopMost, 0u);
    }
    // The pen option and the minus side were both clicked before the refused OK, so unchanged
    // values show that the check comes before any of them is stored.
    EXPECT_EQ(g_differenceWithPen, 0) << "nothing stored";
    EXPECT_EQ(g_differenceSide, 1);
    EXPECT_EQ(g_differencePenNo, 1);
  }
}

TEST_F(PenDialogs, DifferenceStoresEveryValueOnOk) {
  g_languageEnglish = 1;
  EXPECT_EQ(Run(IDD_DIFFERENCE_PAINT, ShowDifferencePaintDialog, [](WindowHandle d) {
              EXPECT_EQ(platform::GetControlText(d, platform::AnswerOk), "OK(&O)");
              EXPECT_EQ(platform::GetControlText(d, platform::AnswerCancel), "CANCEL(&C)");
              EXPECT_EQ(platform::GetControlText(d, IDC_MARGIN), "   0.010");
              EXPECT_FALSE(platform::IsControlChecked(d, IDC_KEEP_ORIGINAL)) << "shown inverted";
              headless::Click(d, IDC_WITH_PEN);
              // The number field is enabled only while the pen option is chosen, so it is emptied
              // before switching back to Penki.
              headless::EnterText(d, IDC_DIFFERENCE_PEN_NO, "");
              headless::Click(d, IDC_WITH_PENKI);
              headless::Click(d, IDC_KEEP_ORIGINAL);
              headless::Click(d, IDC_BY_NORMAL);
              headless::EnterText(d, IDC_MARGIN, "0.25");
              headless::EnterText(d, IDC_WIDTH, "2");
              headless::Click(d, platform::AnswerOk);
            }), 1) << "Penki with an empty pen field is accepted";
  // The box means the opposite of the setting: 1 opens it unchecked, and one click stores 0.
  EXPECT_EQ(g_differenceClearOld, 0);
  EXPECT_EQ(g_differenceNormalMode, 1);
  EXPECT_EQ(g_differenceMargin, 0.25);
  EXPECT_EQ(g_differenceEmphasisWidth, 2.0);
  // An empty field reads as 0, which the range check would refuse for a pen; with Penki chosen the
  // check does not apply.
  EXPECT_EQ(g_differencePenNo, 0) << "the number is stored also with Penki";
  EXPECT_EQ(g_differenceWithPen, 0);
  g_differenceClearOld = 0;
  Run(IDD_DIFFERENCE_PAINT, ShowDifferencePaintDialog, [](WindowHandle d) {
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_KEEP_ORIGINAL));
    headless::Click(d, IDC_KEEP_ORIGINAL);
    headless::Click(d, IDC_WITH_PEN);
    // 15 is the upper end of the range and must be accepted.
    headless::EnterText(d, IDC_DIFFERENCE_PEN_NO, "15");
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(g_differenceClearOld, 1) << "1368 cleared";
  EXPECT_EQ(g_differenceWithPen, 1);
  EXPECT_EQ(g_differencePenNo, 15);
}

TEST_F(PenDialogs, VolumeTexts) {
  struct Case {
    int32_t english, unit;
    double volume;
    const char* text;
  };
  // Unit 0 cuts the fraction off toward zero, so -12.9 gives -12 and 7.9 gives 7. Unit 1 divides
  // by 1e9 and shows six decimals, so 2.5e9 gives 2.500000. The 3.0e12 case does not fit in 32
  // bits and guards against a narrow integer conversion.
  for (const Case& c : {Case{1, 0, -12.9, "-12 (Cubic mm)"}, Case{1, 1, 2.5e9, "2.500000 (Cubic m)"},
                        Case{0, 0, 7.9, "7 (立方mm)"}, Case{0, 1, -1.0e9, "-1.000000 (立方m)"},
                        Case{1, 0, 3.0e12, "3000000000000 (Cubic mm)"}}) {
    g_languageEnglish = c.english;
    g_volumeUnit = c.unit;
    g_removedVolume = c.volume;
    EXPECT_EQ(Run(IDD_CUTTING_VOLUME, ShowCuttingVolumeDialog, [&](WindowHandle d) {
                EXPECT_EQ(platform::GetControlText(d, IDC_VOLUME), c.text);
                EXPECT_EQ(platform::GetControlText(d, IDC_VOLUME_LABEL), c.english ? "Volume:" : "差分：");
                EXPECT_EQ(platform::GetControlText(d, platform::AnswerOk), c.english ? "OK(&O)" : "&OK");
                headless::Click(d, platform::AnswerOk);
              }), 1);
  }
  EXPECT_EQ(Run(IDD_CUTTING_VOLUME, ShowCuttingVolumeDialog, [](WindowHandle d) { headless::PressCloseBox(d); }), 0);
}

}  // namespace
