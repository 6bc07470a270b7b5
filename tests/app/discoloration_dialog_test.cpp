// The discoloration bands: the order in which bands go on and off, the
// levels stored at OK, the measured Z taken into a field.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/discoloration_dialog.h"
#include "app/resources/discoloration_template.h"
#include "tests/app/dialog_fixture.h"
#include "view/view_state.h"
#include "work/picked_points.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

// Tests the discoloration dialog by scripting clicks and typing into it and comparing its controls
// and the global band settings with what is expected. Each test sets the globals, hands Run the
// user's steps, checks the controls while the dialog is open and the globals after it has closed.
// The bands behave like a stack: they go on from the first upwards and off from the last
// downwards. Because the dialog works on globals, they are cleared before and after each test.
class ColorDialogsDiscoloration : public DialogTest {
 protected:
  // The base goes first because it installs the headless window system; TearDown undoes the two in
  // reverse.
  void SetUp() override {
    DialogTest::SetUp();
    ResetBands();
  }
  void TearDown() override {
    ResetBands();
    DialogTest::TearDown();
  }
  // Also called for each case within a test, so that no flag from the case before remains. The
  // last picked point is cleared too, as the dialog can copy its Z into a field.
  static void ResetBands() {
    std::fill_n(g_discolorUserSet, 3, 0);
    std::fill_n(g_discolorUpper, 3, 0.0f);
    std::fill_n(g_discolorLower, 3, 0.0f);
    g_discolorBandCount = 0;
    std::fill_n(g_lastPickPoint, 3, 0.0);
  }
};

// After the clicks: which boxes are ticked and which enabled.
TEST_F(ColorDialogsDiscoloration, DiscolorationBandsGoOnAndOffInOrder) {
  struct Case {
    std::vector<int> on;      // bands specified at opening (0-based)
    std::vector<int> clicks;  // boxes clicked (0-based bands)
    bool ticked[3];
    bool enabled[3];
  };
  // A box can be clicked only at the edge of the ticked run: the last ticked band may go off and
  // the next one may go on. With bands 0 and 1 on, box 0 is greyed and boxes 1 and 2 are enabled.
  // Clicking 2, 1, 0 with all three on clears them all, since each click frees the box below.
  const Case cases[] = {
      {{}, {}, {false, false, false}, {true, false, false}},
      {{}, {0}, {true, false, false}, {true, true, false}},
      {{}, {0, 1}, {true, true, false}, {false, true, true}},
      {{0, 1}, {}, {true, true, false}, {false, true, true}},
      {{0, 1}, {1}, {true, false, false}, {true, true, false}},
      {{0, 1}, {0}, {true, true, false}, {false, true, true}},  // a greyed box changes nothing
      {{}, {2}, {false, false, false}, {true, false, false}},
      {{0, 1, 2}, {2, 1, 0}, {false, false, false}, {true, false, false}},
      {{0, 1, 2}, {1}, {true, true, true}, {false, false, true}},
  };
  for (const Case& c : cases) {
    ResetBands();
    // Only the flags are set; the dialog must work out the ticks and the greying from them when it
    // opens.
    for (int band : c.on) g_discolorUserSet[band] = 1;
    Run(IDD_DISCOLORATION, ShowDiscolorationDialog,
        [&](WindowHandle d) {
          for (int band : c.clicks) headless::Click(d, DISCOLOR_BAND_BOXES[band]);
          for (int band = 0; band < 3; ++band) {
            const std::string where = testing::PrintToString(c.on) + " clicks " + testing::PrintToString(c.clicks) +
                                      " band " + std::to_string(band + 1);
            EXPECT_EQ(platform::IsControlChecked(d, DISCOLOR_BAND_BOXES[band]), c.ticked[band]) << where;
            EXPECT_EQ(platform::IsControlEnabled(d, DISCOLOR_BAND_BOXES[band]), c.enabled[band]) << where;
            // The level controls follow the tick, not the state of the box: with bands 0 and 1 on,
            // box 0 is greyed but its upper field can still be edited.
            EXPECT_EQ(platform::IsControlEnabled(d, DISCOLOR_UPPER_FIELDS[band]), c.ticked[band]) << where;
            EXPECT_EQ(platform::IsControlEnabled(d, DISCOLOR_LOWER_PICKS[band]), c.ticked[band]) << where;
          }
          headless::Click(d, platform::AnswerCancel);
        },
        owner_);
    for (int band = 0; band < 3; ++band) {
      // Compared with the flags at opening rather than with the ticks, so a click that wrote
      // straight to the globals would fail here.
      const bool wasOn = std::find(c.on.begin(), c.on.end(), band) != c.on.end();
      EXPECT_EQ(g_discolorUserSet[band] != 0, wasOn) << "Cancel keeps the flags";
    }
  }
}

TEST_F(ColorDialogsDiscoloration, DiscolorationOkCountsBandsAndStoresEveryLevel) {
  g_discolorUpper[2] = 7.0f;
  g_lastPickPoint[2] = -2.25;
  const intptr_t answer = Run(IDD_DISCOLORATION, ShowDiscolorationDialog,
                              [](WindowHandle d) {
                                // Levels are shown with three decimals, padded to nine characters:
                                // four spaces before 7.000, three before -2.250.
                                EXPECT_EQ(platform::GetControlText(d, 1024), "    7.000");
                                // The tick comes first because it enables the band's upper field
                                // and its pick button.
                                headless::Click(d, DISCOLOR_BAND_BOXES[0]);
                                headless::EnterText(d, 1019, "1.1");
                                // Takes the Z of the last picked point, -2.25, into the lower
                                // field as text; OK then reads it back from there.
                                headless::Click(d, 1170);
                                EXPECT_EQ(platform::GetControlText(d, 1018), "   -2.250");
                                headless::Click(d, platform::AnswerOk);
                              },
                              owner_);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(g_discolorBandCount, 1);
  EXPECT_EQ(g_discolorUserSet[0], 1);
  // Exact equality holds only if the level is stored in single precision, as 1.1 has no exact
  // binary form.
  EXPECT_EQ(g_discolorUpper[0], 1.1f);
  EXPECT_EQ(g_discolorLower[0], -2.25f);
  EXPECT_EQ(g_discolorUpper[2], 7.0f) << "an unspecified band's level is stored too";
}

// In English only the title and the first pick button change; the second pick button and the
// second band's box are expected to stay Japanese. Translating them means changing this test.
TEST_F(ColorDialogsDiscoloration, DiscolorationTextsInBothLanguages) {
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    Run(IDD_DISCOLORATION, ShowDiscolorationDialog,
        [&](WindowHandle d) {
          EXPECT_EQ(platform::GetWindowText(d), english ? "Discoloration Region in Work" : "被切削材変色域の指定");
          EXPECT_EQ(platform::GetControlText(d, 1169), english ? "from Measured Data" : "← 計測値より設定");
          EXPECT_EQ(platform::GetControlText(d, 1171), "← 計測値より設定");
          EXPECT_EQ(platform::GetControlText(d, 1020), "変色域2を指定する");
        },
        owner_);
  }
}

}  // namespace
