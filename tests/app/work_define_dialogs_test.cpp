// The dialogs of a new work: the pitch dialog's automatic boxes and its
// refusal, the work definition with its pitch step and specified point, the
// control point's axis letters and the control basis note.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/resources/work_define_templates.h"
#include "app/work_define_dialogs.h"
#include "config/axis_mapping.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "nc/nc_state.h"
#include "platform/text.h"
#include "tests/app/dialog_fixture.h"
#include "work/work_grid.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

// Runs the dialogs against known pitch, box and axis settings and an ini file of its own. The
// scripted steps act while a dialog is open; the checks after Run see what its closing left in the
// globals.
class DefineDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The whole buffer is saved and later put back, because the dialogs write their settings to
    // the file this path names and other tests share the global.
    std::memcpy(savedIni_, g_iniPath, sizeof savedIni_);
    std::snprintf(g_iniPath, sizeof g_iniPath, "test.ini");
    ResetPitchSettings();
  }
  void TearDown() override {
    ResetPitchSettings();
    std::memcpy(g_iniPath, savedIni_, sizeof savedIni_);
    DialogTest::TearDown();
  }
  // Puts back every global these dialogs read or write. Tests that loop over languages or work
  // states call it between passes too, since some settings survive a Cancel and would leak into
  // the next pass.
  static void ResetPitchSettings() {
    g_workPitchSetting = 1.0;
    g_workPitch = 0.0;
    g_workState = 0;
    g_autoWorkPitch = g_autoMovePitch = 0;
    g_autoPitchCells = 1000000;
    g_minimumWorkPitch = 0.1;
    g_movePitch = 0.25;
    g_movePitchFactor = 0.5;
    g_initialControlPointMode = 0;
    for (int i = 0; i < 3; ++i) {
      g_specifiedPoint[i] = g_workBoxMin[i] = g_workBoxMax[i] = g_controlPointEdit[i] = 0.0;
    }
    // Clears the work coordinate origin that the note test sets, so that a later note does not
    // report an offset left over from it.
    g_nc = NcState{};
    ResetAxisLetters();
    CloseControlBasisNote();
  }
  // Keeps only the message boxes among the modal records, so that a count of 1 means one warning,
  // whatever other kinds of modal window were recorded.
  static std::vector<headless::ModalRecord> Boxes() {
    std::vector<headless::ModalRecord> boxes;
    for (const auto& r : headless::ModalRecords())
      if (r.kind == headless::ModalKind::MessageBox) boxes.push_back(r);
    return boxes;
  }

 private:
  char savedIni_[sizeof g_iniPath];
};

TEST_F(DefineDialogs, AutomaticMovingPitchFollowsTheTyping) {
  g_autoMovePitch = 1;
  g_workPitchSetting = 0.5;
  Run(IDD_PITCH, ShowPitchDialog,
      [](WindowHandle d) {
        // The moving pitch is the work pitch times the rate and is recalculated after either is
        // typed: 0.5 x 2 gives 1.000, then 0.25 x 2 gives 0.500.
        headless::EnterText(d, IDC_MOVE_PITCH_RATE, "2");
        EXPECT_EQ(platform::GetControlText(d, IDC_MOVE_PITCH), "1.000");
        headless::EnterText(d, IDC_WORK_PITCH, "0.25");
        EXPECT_EQ(platform::GetControlText(d, IDC_MOVE_PITCH), "0.500");
        headless::Click(d, platform::AnswerOk);
      },
      owner_);
  EXPECT_EQ(g_movePitch, 0.5);
  EXPECT_EQ(g_movePitchFactor, 2.0);
  EXPECT_EQ(g_workPitchSetting, 0.25);
}

TEST_F(DefineDialogs, PitchOfZeroIsRefusedAndCancelKeepsOnlyTheAutomaticBoxes) {
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    ResetPitchSettings();
    // Each language pass must count its own warning only, so the box of the pass before is dropped
    // here.
    headless::ClearRecords();
    const intptr_t answer = Run(IDD_PITCH, ShowPitchDialog,
                                [](WindowHandle d) {
                                  // Typed before the automatic box is clicked, because that click
                                  // disables the work pitch field. The zero is refused at OK even
                                  // though the automatic pitch is on by then.
                                  headless::EnterText(d, IDC_WORK_PITCH, "0");
                                  headless::EnterText(d, IDC_MINIMUM_PITCH, "0.3");
                                  headless::Click(d, IDC_AUTO_WORK_PITCH);
                                  headless::Click(d, platform::AnswerOk);
                                  EXPECT_TRUE(platform::IsWindow(d)) << "the dialog stays open";
                                  // Clicked after the refused OK and followed only by Cancel, so
                                  // the 1 found in g_autoMovePitch afterwards proves that the
                                  // click itself is kept without an accepted OK.
                                  headless::Click(d, IDC_AUTO_MOVE_PITCH);
                                  headless::Click(d, platform::AnswerCancel);
                                },
                                owner_);
    EXPECT_EQ(answer, 0);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, english ? "The pitch is 0.0 or less." : "ピッチが0.0以下になっています。");
    EXPECT_EQ(boxes[0].caption, english ? "Warning" : "警告");
    EXPECT_NE(boxes[0].flags & platform::BoxTopMost, 0u);
    // The typed 0 and 0.3 are dropped, so both pitches still have their reset values, while the
    // two automatic boxes stay on.
    EXPECT_EQ(g_workPitchSetting, 1.0);
    EXPECT_EQ(g_minimumWorkPitch, 0.1);
    EXPECT_EQ(g_autoWorkPitch, 1);
    EXPECT_EQ(g_autoMovePitch, 1);
  }
}

TEST_F(DefineDialogs, PitchDialogStoresAMovingPitchOfZeroAndRefusesANegativeOne) {
  g_movePitchFactor = 0.3;
  Run(IDD_PITCH, ShowPitchDialog,
      [](WindowHandle d) {
        // A negative moving pitch is refused with one box and the dialog stays open, so the same
        // run can go on to enter 0, which is accepted.
        headless::EnterText(d, IDC_MOVE_PITCH, "-0.1");
        headless::Click(d, platform::AnswerOk);
        EXPECT_EQ(Boxes().size(), 1u);
        headless::EnterText(d, IDC_MOVE_PITCH, "0");
        // Turns the automatic work pitch on first, since the cell count field is enabled only in
        // that state.
        headless::Click(d, IDC_AUTO_WORK_PITCH);
        headless::EnterText(d, IDC_AUTO_PITCH_CELLS, "250000");
        headless::Click(d, platform::AnswerOk);
      },
      owner_);
  EXPECT_EQ(g_movePitch, 0.0);
  EXPECT_EQ(g_autoPitchCells, 250000);
  // The rate was not typed, yet OK stores it again in single precision: 0.3 comes back as the
  // double value of 0.3f, which is not equal to 0.3.
  EXPECT_EQ(g_movePitchFactor, static_cast<double>(0.3f));
}

// The enabled fields and the "(仮)" marks at opening and after each box's
// click, in both languages.
TEST_F(DefineDialogs, PitchEnableStatesAndProvisionalMarks) {
  // The first two members are the flags before the dialog opens; the expected states hold after
  // the click, or at opening when there is none.
  struct Case {
    int32_t autoWork, autoMove;
    int click;  // 0: none
    bool workPitch, cells, movePitch, rate;
    bool workMark, moveMark;  // in Japanese
  };
  // The work pitch is open only while its automatic box is off, the cell count and minimum pitch
  // only while it is on; moving pitch and rate exclude each other in the same way. The work mark
  // needs the automatic work pitch, the moving mark needs both boxes. A click must give the same
  // states as opening with the resulting flags: 1,1 with the work box clicked ends as 0,1 and
  // matches the third row.
  const Case cases[] = {
      {0, 0, 0, true, false, true, false, false, false},
      {1, 0, 0, false, true, true, false, true, false},
      {0, 1, 0, true, false, false, true, false, false},
      {1, 1, 0, false, true, false, true, true, true},
      {1, 1, IDC_AUTO_WORK_PITCH, true, false, false, true, false, false},
      {0, 1, IDC_AUTO_WORK_PITCH, false, true, false, true, true, true},
      {1, 1, IDC_AUTO_MOVE_PITCH, false, true, true, false, true, false},
      {1, 0, IDC_AUTO_MOVE_PITCH, false, true, false, true, true, true},
  };
  for (int32_t english : {0, 1}) {
    for (const Case& c : cases) {
      g_languageEnglish = english;
      // Set anew for each case, because a click on an automatic box outlasts the Cancel that ends
      // the case before.
      g_autoWorkPitch = c.autoWork;
      g_autoMovePitch = c.autoMove;
      Run(IDD_PITCH, ShowPitchDialog,
          [&](WindowHandle d) {
            if (c.click != 0) headless::Click(d, c.click);
            const std::string where = std::to_string(c.autoWork) + std::to_string(c.autoMove) + " click " +
                                      std::to_string(c.click) + (english ? " en" : " ja");
            EXPECT_EQ(platform::IsControlEnabled(d, IDC_WORK_PITCH), c.workPitch) << where;
            EXPECT_EQ(platform::IsControlEnabled(d, IDC_AUTO_PITCH_CELLS), c.cells) << where;
            EXPECT_EQ(platform::IsControlEnabled(d, IDC_MINIMUM_PITCH), c.cells) << where;
            EXPECT_EQ(platform::IsControlEnabled(d, IDC_MOVE_PITCH), c.movePitch) << where;
            EXPECT_EQ(platform::IsControlEnabled(d, IDC_MOVE_PITCH_RATE), c.rate) << where;
            EXPECT_EQ(platform::GetControlText(d, IDC_WORK_PITCH_MARK), c.workMark && !english ? "(仮)" : "") << where;
            EXPECT_EQ(platform::GetControlText(d, IDC_MOVE_PITCH_MARK), c.moveMark && !english ? "(仮)" : "") << where;
            headless::Click(d, platform::AnswerCancel);
          },
          owner_);
    }
  }
}

TEST_F(DefineDialogs, DetailAppliesThePitchOnlyWithoutAWork) {
  for (uint32_t state : {0u, 1u}) {
    ResetPitchSettings();
    g_workState = state;
    g_workPitch = 1.0;
    Run(IDD_DEFINE_WORK, ShowDefineWorkDialog,
        [](WindowHandle d) {
          // The inner dialog's script has to be waiting before the Detail click, which opens that
          // dialog and returns once it is closed.
          headless::ScriptDialog({IDD_PITCH, [](WindowHandle p) {
                                    headless::EnterText(p, IDC_WORK_PITCH, "0.5");
                                    headless::Click(p, platform::AnswerOk);
                                  }});
          headless::Click(d, IDC_DEFINE_DETAIL);
          EXPECT_EQ(platform::GetControlText(d, IDC_DEFINE_PITCH), "0.500");
          headless::Click(d, platform::AnswerCancel);
        },
        owner_);
    EXPECT_EQ(g_workPitchSetting, 0.5);
    // The setting changes in both passes, but the pitch in use follows it only in state 0. With a
    // work present it stays 1.0, as the existing grid was built with it.
    EXPECT_EQ(g_workPitch, state == 0 ? 0.5 : 1.0) << "work state " << state;
    EXPECT_EQ(g_workPitchSquared, state == 0 ? 0.25 : g_workPitchSquared);
    EXPECT_TRUE(Boxes().empty()) << "no note on a later redefinition";
  }
}

TEST_F(DefineDialogs, SpecifiedPointAndModeAreKeptAfterCancel) {
  g_specifiedPoint[0] = 1.0;
  const intptr_t answer =
      Run(IDD_DEFINE_WORK, ShowDefineWorkDialog,
          [](WindowHandle d) {
            // The text at opening has blanks inside the brackets; after the point is set, the
            // field shows the tighter form that also goes into the ini file.
            EXPECT_EQ(platform::GetControlText(d, IDC_SPECIFIED_POINT), "( 1.000, 0.000, 0.000 )");
            headless::ScriptDialog({IDD_CONTROL_POINT, [](WindowHandle p) {
                                      // Coordinates are shown with three decimals in a width of
                                      // nine, so 1 appears with four leading blanks.
                                      EXPECT_EQ(platform::GetControlText(p, 156), "    1.000");
                                      headless::EnterText(p, 156, "4");
                                      headless::EnterText(p, 157, "5");
                                      headless::EnterText(p, 158, "6");
                                      headless::Click(p, platform::AnswerOk);
                                    }});
            headless::Click(d, IDC_SET_SPECIFIED_POINT);
            EXPECT_EQ(platform::GetControlText(d, IDC_SPECIFIED_POINT), "(4.000,5.000,6.000)");
            // Read while the definition dialog is still open: the inner OK writes the point at
            // once and does not wait for the outer dialog's answer.
            EXPECT_NE(ReadBytes("test.ini").find("SPECIFIED POINT=(4.000,5.000,6.000)"), std::string::npos);
            headless::Click(d, CONTROL_POINT_MODE_RADIOS[2]);
            headless::EnterText(d, DEFINE_MAX_FIELDS[0], "50");
            headless::Click(d, platform::AnswerCancel);
          },
          owner_);
  EXPECT_EQ(answer, 0);
  // Cancel drops only the typed corner, so the box maximum stays 0; the point accepted in the
  // inner dialog and the chosen mode remain.
  EXPECT_EQ(g_specifiedPoint[2], 6.0);
  EXPECT_EQ(g_initialControlPointMode, 2);
  EXPECT_EQ(g_workBoxMax[0], 0.0);
  EXPECT_NE(ReadBytes("test.ini").find("[Define]"), std::string::npos);
}

TEST_F(DefineDialogs, DefineWorkStoresCornersAndRefusesAPitchOfZero) {
  g_autoWorkPitch = 1;
  g_workPitchSetting = 0.0;  // not used: the automatic pitch decides
  Run(IDD_DEFINE_WORK, ShowDefineWorkDialog,
      [](WindowHandle d) {
        EXPECT_FALSE(platform::IsControlEnabled(d, IDC_DEFINE_PITCH));
        headless::Click(d, platform::AnswerOk);
      },
      owner_);
  // With the automatic pitch on, a stored pitch of 0 is no reason to refuse, so this first OK
  // passes without a warning.
  EXPECT_TRUE(Boxes().empty());
  g_autoWorkPitch = 0;
  Run(IDD_DEFINE_WORK, ShowDefineWorkDialog,
      [](WindowHandle d) {
        EXPECT_TRUE(platform::IsControlChecked(d, CONTROL_POINT_MODE_RADIOS[0]));
        headless::EnterText(d, DEFINE_MAX_FIELDS[0], "50");
        headless::EnterText(d, DEFINE_MIN_FIELDS[2], "-20");
        headless::EnterText(d, IDC_DEFINE_PITCH, "0");
        headless::Click(d, platform::AnswerOk);
        EXPECT_TRUE(platform::IsWindow(d)) << "a pitch of 0 keeps the dialog open";
        EXPECT_EQ(Boxes().size(), 1u);
        // The pitch is checked before anything is stored: the refused OK must not leave the new
        // corner of 50 behind in the globals.
        EXPECT_EQ(g_workBoxMax[0], 0.0);
        headless::EnterText(d, IDC_DEFINE_PITCH, "0.5");
        // The corners typed before the refusal are still in their fields, so correcting the pitch
        // alone is enough for this OK to store them.
        headless::Click(d, platform::AnswerOk);
      },
      owner_);
  EXPECT_EQ(g_workBoxMax[0], 50.0);
  EXPECT_EQ(g_workBoxMin[2], -20.0);
  EXPECT_EQ(g_workPitchSetting, 0.5);
}

TEST_F(DefineDialogs, ControlPointLabelsShowTheTableAxisLetters) {
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    // Only the first letter is changed, so the first label follows it and the third still reads Z.
    // The reset in TearDown restores the letter.
    g_axisCharX = 'U';
    Run(IDD_CONTROL_POINT, ShowControlPointDialog,
        [&](WindowHandle d) {
          EXPECT_EQ(platform::GetControlText(d, 1189), "U :");
          EXPECT_EQ(platform::GetControlText(d, 1191), "Z :");
          EXPECT_EQ(platform::GetWindowText(d), english ? "Control Point" : "制御点座標値の設定");
        },
        owner_);
  }
}

TEST_F(DefineDialogs, NoteTellsWhetherTheOriginIsOffsetAndEndsAtAClick) {
  struct Case {
    double origin[3];
    int32_t english;
    const char* text;
  };
  // One coordinate other than zero is enough for the note to report an offset, shown here with Z
  // alone and with X alone.
  const Case cases[] = {{{0, 0, 0}, 0, "機械座標系と同一です。"},
                        {{0, 0, -0.5}, 0, "下記のようにズレがあります"},
                        {{0, 0, 0}, 1, "same as Machine Basis Point."},
                        {{1, 0, 0}, 1, "different from Machine One."}};
  for (const Case& c : cases) {
    g_languageEnglish = c.english;
    // The origin has to be in place before the note opens, because its texts are checked without
    // any later update.
    std::copy_n(c.origin, 3, g_nc.workCoordinateOrigin);
    OpenControlBasisNote(owner_, {40, 40});
    const WindowHandle note = ControlBasisNote();
    ASSERT_NE(note, platform::kNoWindow);
    EXPECT_EQ(platform::GetControlText(note, IDC_NOTE_SAME), c.text);
    // This field shows the Z of the origin, so -0.5 reads as -0.500 after three blanks, and the
    // last case shows 0.000 although its X is offset.
    EXPECT_EQ(platform::GetControlText(note, 1052), platform::FormatC("%9.3f", c.origin[2]));
    headless::Mouse(note, platform::MsgLButtonDown, {5, 5});
    // Lets the message loop finish what the click started before the note is expected to be gone.
    headless::RunUntilIdle();
    EXPECT_EQ(ControlBasisNote(), platform::kNoWindow);
    EXPECT_FALSE(platform::IsWindow(note));
    CloseControlBasisNote();  // a second end finds nothing to destroy
  }
}

TEST_F(DefineDialogs, ANewNoteReplacesTheOpenOne) {
  OpenControlBasisNote(owner_, {10, 10});
  // Kept in a local, because ControlBasisNote() names only the current note and returns the second
  // one after the next call.
  const WindowHandle first = ControlBasisNote();
  OpenControlBasisNote(owner_, {20, 20});
  EXPECT_FALSE(platform::IsWindow(first));
  EXPECT_TRUE(platform::IsWindow(ControlBasisNote()));
  // A Cancel command ends the note just as a click does, and the stored handle is cleared with it.
  platform::SendMessage(ControlBasisNote(), platform::MsgCommand, platform::AnswerCancel, 0);
  EXPECT_EQ(ControlBasisNote(), platform::kNoWindow);
}

}  // namespace
