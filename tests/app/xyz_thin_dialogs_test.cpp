/*
 * Opens the XYZ-cut and thin dialogs without a screen, plays clicks, typing, spins and clock ticks
 * into them, and compares the shown texts, message boxes and stored globals. The fixture describes
 * a work through its grid globals alone, so most tests need no heights; the one that saves a
 * thinned work allocates them itself. The cut dialog brings typed edges onto the grid at certain
 * window events, so a test must cause such an event before it reads a field. The thin dialog
 * refreshes its size estimates from a timer, so the clock must be advanced first.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/resources/xyz_thin_templates.h"
#include "app/xyz_thin_dialogs.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "tests/app/dialog_fixture.h"
#include "platform/files.h"
#include "work/dmf_file.h"
#include "work/work_backup.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

// A work of nx x ny nodes at a pitch from the origin, base Z 0, top Z 20.
class XyzThinDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetSettings();
    // 201 by 101 nodes at 0.5 make 200 and 100 steps, so the work spans X 0 to 100 and Y 0 to 50.
    // Edge values in the tests below build on these bounds.
    SetWork(201, 101, 0.5);
  }
  // The work is set back to an empty one before the base class tears down, so no later test finds
  // this grid.
  void TearDown() override {
    SetWork(0, 0, 0.0);
    ResetSettings();
    DialogTest::TearDown();
  }
  static void ResetSettings() {
    ResetWorkEditSettings();
    ResetXyzCutBox();
    g_thinCount = 5;
    g_thinXEdgeAdd = g_thinYEdgeAdd = 1;
    g_saveLevel = 1;
  }
  // Fills the size, the last indices and the bounds, but no heights. The last index is one less
  // than the node count; for an empty work it is held at 0, which keeps it from becoming -1.
  static void SetWork(int32_t nx, int32_t ny, double pitch) {
    g_workNx = nx;
    g_workNy = ny;
    g_workLastIx = nx > 0 ? nx - 1 : 0;
    g_workLastIy = ny > 0 ? ny - 1 : 0;
    g_workPitch = pitch;
    g_workOrigin[0] = g_workOrigin[1] = g_workOrigin[2] = 0.0;
    g_workGridMax[0] = g_workLastIx * pitch;
    g_workGridMax[1] = g_workLastIy * pitch;
    g_workGridMax[2] = nx > 0 ? 20.0 : 0.0;
  }
  // Hides the base class's version to pass the owner window along, so the tests name only the
  // template, the function that shows the dialog and the steps.
  intptr_t Run(int templateId, intptr_t (*show)(WindowHandle), std::function<void(WindowHandle)> steps) {
    return DialogTest::Run(templateId, show, std::move(steps), owner_);
  }
  // The modal records can hold more than message boxes, so the others are left out before a test
  // counts.
  static std::vector<headless::ModalRecord> Boxes() {
    std::vector<headless::ModalRecord> boxes;
    for (const auto& r : headless::ModalRecords())
      if (r.kind == headless::ModalKind::MessageBox) boxes.push_back(r);
    return boxes;
  }
  // The message loop is run until idle so that the dialog has handled the move before the caller
  // reads a field.
  static void MoveMouse(WindowHandle d) {
    headless::Mouse(d, platform::MsgMouseMove, platform::Point{4, 4});
    headless::RunUntilIdle();
  }
  static std::string Text(WindowHandle d, int id) { return platform::GetControlText(d, id); }
  // Types an edge and lets the mouse pass over the dialog.
  static void TypeEdge(WindowHandle d, const CropEdgeIds& edge, const char* text) {
    headless::EnterText(d, edge.field, text);
    MoveMouse(d);
  }
};

TEST_F(XyzThinDialogs, OpeningShowsTheWorkAndClearEdges) {
  // Both values differ from what the dialog should show, so the checks inside prove that opening
  // resets them: Z-cut goes to the work's top of 20 and the box is clear.
  g_xyzCutToBottom = 1;
  g_xyzCutZValue = 3.0f;
  // The first pass starts from the values set above, the second from what the first left behind: a
  // tick, an enabled edge and a Z-cut of 15, all changed before Cancel.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Run(IDD_XYZ_CUT, ShowXyzCutDialog, [](WindowHandle d) {
                EXPECT_EQ(Text(d, IDC_Z_CUT), "    20.00000");
                EXPECT_EQ(Text(d, IDC_Z_MIN), "     0.00000");
                EXPECT_FALSE(platform::IsControlChecked(d, IDC_CUT_TO_BOTTOM));
                EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "  100.000");
                EXPECT_EQ(Text(d, IDC_EDGE_YMAX.field), "   50.000");
                EXPECT_EQ(Text(d, IDC_EDGE_XMIN.field), "    0.000");
                for (const CropEdgeIds* e : {&IDC_EDGE_XMAX, &IDC_EDGE_YMAX, &IDC_EDGE_XMIN, &IDC_EDGE_YMIN}) {
                  EXPECT_FALSE(platform::IsControlChecked(d, e->box));
                  EXPECT_FALSE(platform::IsControlEnabled(d, e->field));
                  EXPECT_FALSE(platform::IsControlEnabled(d, e->spin));
                }
                // Changed now, and reset by the next opening.
                headless::Click(d, IDC_CUT_TO_BOTTOM);
                headless::Click(d, IDC_EDGE_XMAX.box);
                headless::EnterText(d, IDC_Z_CUT, "15");
                EXPECT_EQ(g_xyzCutZValue, 15.0f) << "taken at once";
                EXPECT_EQ(g_xyzCutToBottom, 1);
                headless::Click(d, platform::AnswerCancel);
              }), 0);
  }
}

TEST_F(XyzThinDialogs, TypedEdgesSnapToTheGridWhenTheMouseMoves) {
  EXPECT_EQ(Run(IDD_XYZ_CUT, ShowXyzCutDialog, [](WindowHandle d) {
              headless::Click(d, IDC_EDGE_XMAX.box);
              EXPECT_TRUE(platform::IsControlEnabled(d, IDC_EDGE_XMAX.field));
              EXPECT_TRUE(platform::IsControlEnabled(d, IDC_EDGE_XMAX.spin));
              // 37.3 divided by the pitch of 0.5 is 74.6, and the nearest step, 75, gives 37.5.
              // Reading the field before the mouse moves shows that typing alone does not round.
              headless::EnterText(d, IDC_EDGE_XMAX.field, "37.3");
              platform::ControlColours colours;
              platform::QueryControlColours(d, IDC_EDGE_XMAX.field, &colours);
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "37.3") << "the field's own colour request snaps nothing";
              MoveMouse(d);
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "   37.500");
              // 200 lies outside the work and is brought back to its maximum of 100.
              TypeEdge(d, IDC_EDGE_XMAX, "200");
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "  100.000");
              // The first 37.5 came from snapping and was written with three decimals. This one
              // already lies on the grid, so the field is not rewritten and keeps the typed form.
              TypeEdge(d, IDC_EDGE_XMAX, "37.5");
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "37.5") << "an unchanged value is left as typed";
              headless::Click(d, IDC_EDGE_XMIN.box);
              TypeEdge(d, IDC_EDGE_XMIN, "30");
              // The maximum is typed below the minimum of 30. It is lifted to 30.5, one pitch
              // above the minimum, so the edges cannot cross or meet.
              headless::EnterText(d, IDC_EDGE_XMAX.field, "10");
              platform::QueryControlColours(d, IDC_CUT_TO_BOTTOM, &colours);
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "   30.500") << "a button's colour request snaps";
              headless::EnterText(d, IDC_EDGE_XMIN.field, "-3");
              // Marking the window for repainting and updating it at once makes the paint happen
              // here, before the field is read.
              platform::InvalidateRect(d, nullptr, true);
              platform::UpdateWindow(d);
              EXPECT_EQ(Text(d, IDC_EDGE_XMIN.field), "    0.000") << "the dialog's paint snaps";
              // OK follows with no mouse move between, so the typed value must be snapped by OK
              // itself: 12.26 is 24.52 steps, which rounds to 25 and gives 12.5.
              headless::EnterText(d, IDC_EDGE_XMIN.field, "12.26");
              headless::Click(d, platform::AnswerOk);
            }), 1);
  EXPECT_DOUBLE_EQ(g_xyzCutBox.xMin, 12.5) << "OK snaps once more";
  EXPECT_DOUBLE_EQ(g_xyzCutBox.xMax, 30.5);
  EXPECT_EQ(g_xyzCutBox.yMin, 0.0) << "clear edges hold the work's bounds";
  EXPECT_EQ(g_xyzCutBox.yMax, 50.0);
  EXPECT_EQ(g_xyzCutBox.xMaxOn, 1);
  EXPECT_EQ(g_xyzCutBox.yMaxOn, 0);
}

TEST_F(XyzThinDialogs, SpinsMoveByOnePitchInsideTheWork) {
  EXPECT_EQ(Run(IDD_XYZ_CUT, ShowXyzCutDialog, [](WindowHandle d) {
              // Without its tick the edge is not in use, so the spin neither changes the field nor
              // brings up a box.
              headless::Scroll(d, IDC_EDGE_XMAX.spin, platform::ScrollLineDown);
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "  100.000") << "a clear edge does not spin";
              headless::Click(d, IDC_EDGE_XMIN.box);
              // The minimum is already at the work's bound of 0, so one pitch less would enlarge
              // the work. That brings up a box and leaves the value alone.
              headless::Scroll(d, IDC_EDGE_XMIN.spin, platform::ScrollLineDown);
              ASSERT_EQ(Boxes().size(), 1u);
              EXPECT_EQ(Boxes()[0].text, "大きくすることは出来ません");
              EXPECT_EQ(Boxes()[0].caption, "VORNAK7000");
              EXPECT_NE(Boxes()[0].flags & platform::BoxTopMost, 0u);
              EXPECT_EQ(Text(d, IDC_EDGE_XMIN.field), "    0.000");
              headless::Click(d, IDC_EDGE_XMAX.box);
              headless::Scroll(d, IDC_EDGE_XMAX.spin, platform::ScrollLineUp);
              EXPECT_EQ(Boxes().size(), 2u) << "the maximum edge at the grid maximum";
              // Two steps of 0.5 take the maximum from 100 to 99.
              headless::Scroll(d, IDC_EDGE_XMAX.spin, platform::ScrollLineDown);
              headless::Scroll(d, IDC_EDGE_XMAX.spin, platform::ScrollLineDown);
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "   99.000");
              // The edges are now 98.5 and 99, one pitch apart. Either spin would make them equal,
              // so both are ignored without a box, unlike a step past the work's bounds.
              TypeEdge(d, IDC_EDGE_XMIN, "98.5");
              headless::Scroll(d, IDC_EDGE_XMIN.spin, platform::ScrollLineUp);
              headless::Scroll(d, IDC_EDGE_XMAX.spin, platform::ScrollLineDown);
              EXPECT_EQ(Text(d, IDC_EDGE_XMIN.field), "98.5") << "one pitch apart: nothing";
              EXPECT_EQ(Text(d, IDC_EDGE_XMAX.field), "   99.000");
              EXPECT_EQ(Boxes().size(), 2u) << "and no box";
              headless::Click(d, IDC_EDGE_XMIN.box);
              EXPECT_EQ(Text(d, IDC_EDGE_XMIN.field), "    0.000") << "clearing puts the bound back";
              EXPECT_FALSE(platform::IsControlEnabled(d, IDC_EDGE_XMIN.field));
              EXPECT_FALSE(platform::IsControlEnabled(d, IDC_EDGE_XMIN.spin));
              headless::Click(d, platform::AnswerOk);
            }), 1);
  EXPECT_DOUBLE_EQ(g_xyzCutBox.xMax, 99.0) << "two pitches shorter";
  EXPECT_EQ(g_xyzCutBox.xMin, 0.0);
}

TEST_F(XyzThinDialogs, EnglishTexts) {
  g_languageEnglish = 1;
  Run(IDD_XYZ_CUT, ShowXyzCutDialog, [](WindowHandle d) {
    EXPECT_EQ(platform::GetWindowText(d), "XYZ-Cut");
    EXPECT_EQ(Text(d, IDC_Z_CUT_LABEL), "Z-Cut VALUE");
    EXPECT_EQ(Text(d, IDC_BOTTOM_TO_MINIMUM), "Bottom-Part to Minimum");
    headless::Click(d, IDC_EDGE_XMIN.box);
    // The minimum edge stands at the bound, so this step brings up the box whose English text is
    // checked afterwards.
    headless::Scroll(d, IDC_EDGE_XMIN.spin, platform::ScrollLineDown);
  });
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "It cannot enlarge.");
  Run(IDD_THIN, ShowThinDialog, [](WindowHandle d) {
    EXPECT_EQ(platform::GetWindowText(d), "Thin");
    EXPECT_EQ(Text(d, IDC_X_END_ADD), "Add");
    EXPECT_EQ(Text(d, IDC_DME_SIZE_LABEL), "DME Size >");
  });
}

TEST_F(XyzThinDialogs, ThinEstimatesFollowTheDialogAtEachTick) {
  // Every fifth node of 101 by 51 leaves 21 by 11, or 231 nodes. The expected sizes are 168 bytes
  // plus 4, 5 or 9 bytes a node for levels 1, 2 and 3: 924 + 168 = 1,092, then 1,323 and 2,247.
  SetWork(101, 51, 1.0);
  g_thinXEdgeAdd = g_thinYEdgeAdd = 0;
  struct Case {
    int32_t saveLevel;
    const char* dmf;
  };
  for (const Case& c : {Case{1, "1,092"}, Case{2, "1,323"}, Case{3, "2,247"}}) {
    g_saveLevel = c.saveLevel;
    Run(IDD_THIN, ShowThinDialog, [&](WindowHandle d) {
      EXPECT_EQ(Text(d, IDC_THIN_COUNT), "5");
      // The estimates are brought up to date by the timer, so the clock must move before they are
      // read. The same holds after each change below.
      headless::AdvanceClock(100);
      EXPECT_EQ(Text(d, IDC_DMF_SIZE), c.dmf) << "21 x 11 nodes";
      EXPECT_EQ(Text(d, IDC_DME_SIZE), "11,882") << "5 layers over 20 mm";
    });
  }
  // 102 nodes are 101 steps, which 5 does not divide. Without the added edge the last column is
  // dropped and 21 remain; with it there are 22, so 242 nodes and 968 + 168 = 1,136 bytes.
  SetWork(102, 51, 1.0);
  g_saveLevel = 1;
  Run(IDD_THIN, ShowThinDialog, [](WindowHandle d) {
    headless::AdvanceClock(100);
    EXPECT_EQ(Text(d, IDC_DMF_SIZE), "1,092");
    headless::Click(d, IDC_X_END_ADD);
    headless::AdvanceClock(100);
    EXPECT_EQ(Text(d, IDC_DMF_SIZE), "1,136") << "22 x 11 nodes at the next tick";
    // A count of 1 thins nothing, so the estimate covers all 102 by 51 nodes: 5,202 times 4 plus
    // 168. The dialog still shows this size although OK refuses such a count.
    headless::EnterText(d, IDC_THIN_COUNT, "1");
    headless::AdvanceClock(100);
    EXPECT_EQ(Text(d, IDC_DMF_SIZE), "20,976") << "the full grid";
  });
}

// The shown DMF size is the size of the file the thinned work saves to (at
// the levels whose layers do not hang on the line-number layer).
TEST_F(XyzThinDialogs, ThinDmfEstimateIsTheSavedFileSize) {
  // 22 and 16 steps divide evenly by 2, so 12 by 9 nodes remain: 108 times 4 plus 168 is 600 bytes
  // at level 1, and 708 at level 2.
  SetWork(23, 17, 0.5);
  UpdateDerivedWorkGeometry();
  // This test really saves the work, so it needs heights; SetWork gives only the geometry.
  ASSERT_EQ(AllocateWorkGrid(1), 1);
  for (uint64_t i = 0; i < g_workCellCount; ++i) g_workHeights[i] = 20.0f;
  g_workState = 2;
  for (int32_t level : {1, 2}) {
    g_saveLevel = level;
    std::string shown;
    EXPECT_EQ(Run(IDD_THIN, ShowThinDialog, [&](WindowHandle d) {
                headless::EnterText(d, IDC_THIN_COUNT, "2");
                headless::Click(d, IDC_X_END_ADD);
                headless::Click(d, IDC_Y_END_CUT);
                headless::AdvanceClock(100);
                shown = Text(d, IDC_DMF_SIZE);
                headless::Click(d, platform::AnswerOk);
              }), 1);
    // Thinning changes the size and pitch of the work. They are kept here and put back below, so
    // the second level starts from the same grid.
    const int32_t nx = g_workNx, ny = g_workNy;
    const double pitch = g_workPitch;
    ThinWork();
    ASSERT_EQ(WriteWorkDmf("thinned.dmf"), 1u);
    std::string size = std::to_string(ReadBytes("thinned.dmf").size());
    // The dialog groups thousands with a comma, so the file size is written the same way. One
    // comma is enough for sizes below a million.
    if (size.size() > 3) size.insert(size.size() - 3, ",");
    EXPECT_EQ(shown, size) << "SAVE_LEVEL " << level;
    g_workNx = nx;
    g_workNy = ny;
    g_workPitch = pitch;
    UpdateDerivedWorkGeometry();
  }
  // The grid is freed here because the fixture's teardown only sets the geometry back to zero.
  FreeWorkGrid();
  g_workState = 0;
}

TEST_F(XyzThinDialogs, ThinEstimatesOfALargeGridIn64Bits) {
  // The expected 3,600,360,177 is above 2,147,483,647, so a signed 32-bit count would overflow. No
  // heights are allocated, which keeps so large a grid cheap to test.
  SetWork(40001, 40001, 0.01);
  g_saveLevel = 3;
  Run(IDD_THIN, ShowThinDialog, [](WindowHandle d) {
    headless::EnterText(d, IDC_THIN_COUNT, "2");
    headless::AdvanceClock(100);
    EXPECT_EQ(Text(d, IDC_DMF_SIZE), "3,600,360,177") << "20001 x 20001 x 9 + 168";
  });
}

TEST_F(XyzThinDialogs, ThinRefusesACountBelowTwoAndStoresOnlyOnOk) {
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    headless::ClearRecords();
    EXPECT_EQ(Run(IDD_THIN, ShowThinDialog, [](WindowHandle d) {
                headless::Click(d, IDC_X_END_CUT);
                // The refused count brings up a box, leaves the dialog open and puts 2, the
                // smallest allowed count, into the field. The spin down then stops at 2, and two
                // steps up give the 4 that OK stores.
                headless::EnterText(d, IDC_THIN_COUNT, "1");
                headless::Click(d, platform::AnswerOk);
                EXPECT_TRUE(platform::IsWindow(d));
                EXPECT_EQ(Text(d, IDC_THIN_COUNT), "2");
                EXPECT_EQ(g_thinXEdgeAdd, 1) << "the radios are the dialog's until OK";
                headless::Scroll(d, IDC_THIN_COUNT_SPIN, platform::ScrollLineDown);
                EXPECT_EQ(Text(d, IDC_THIN_COUNT), "2");
                headless::Scroll(d, IDC_THIN_COUNT_SPIN, platform::ScrollLineUp);
                headless::Scroll(d, IDC_THIN_COUNT_SPIN, platform::ScrollLineUp);
                EXPECT_EQ(Text(d, IDC_THIN_COUNT), "4");
                headless::Click(d, platform::AnswerOk);
                // KillTimer returns false when there is no such timer, so the call serves as a
                // probe for one left running.
                EXPECT_FALSE(platform::KillTimer(d, IDT_THIN_ESTIMATES)) << "the timer ended with the dialog";
              }), 1);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "2以上の値を設定して下さい。") << "Japanese in both languages";
    EXPECT_EQ(boxes[0].caption, "間引き数エラー");
    EXPECT_NE(boxes[0].flags & platform::BoxTopMost, 0u);
    EXPECT_EQ(g_thinCount, 4);
    EXPECT_EQ(g_thinXEdgeAdd, 0);
    EXPECT_EQ(g_thinYEdgeAdd, 1);
    // The first pass stored 0 for the X edge. The next pass expects 1 while its dialog is open, so
    // the start value is put back.
    g_thinXEdgeAdd = 1;
  }
  // Cancel must drop the radio click and still end the timer, since it leaves by another way than
  // OK.
  EXPECT_EQ(Run(IDD_THIN, ShowThinDialog, [](WindowHandle d) {
              headless::Click(d, IDC_Y_END_CUT);
              headless::Click(d, platform::AnswerCancel);
              EXPECT_FALSE(platform::KillTimer(d, IDT_THIN_ESTIMATES)) << "Cancel kills the timer";
            }), 0);
  EXPECT_EQ(g_thinYEdgeAdd, 1);
}

}  // namespace
