// The dialogs of the run options: the optional block skip switches, the
// interference checks with the pause flag they derive, and the outputs of an
// optimising run with the controls each choice greys.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/resources/run_option_templates.h"
#include "app/run_option_dialogs.h"
#include "config/settings.h"
#include "nc/run_state.h"
#include "config/controller_settings.h"
#include "tests/app/dialog_fixture.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

// Only the block skip globals are cleared here, on both sides of a test, so a switch left on
// cannot reach the next one. The tests set most other settings themselves; where one expects an
// unset global to be 0, it must be 0 on entry.
class RunOptionDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    std::fill_n(g_optionalBlockSkip, 10, 0);
    g_optionalBlockSkipAny = 0;
  }
  void TearDown() override {
    std::fill_n(g_optionalBlockSkip, 10, 0);
    g_optionalBlockSkipAny = 0;
    DialogTest::TearDown();
  }
};

// ---------------------------------------------------------------- block skip

struct SkipCase {
  // The numbers in these lists run from 0 to 9: they index g_optionalBlockSkip and are also added
  // to IDC_SKIP_SWITCH_0 to find the control.
  std::vector<int> on;       // switches on when the dialog opens
  // Clicked in this order. Each click toggles, so a number listed twice ends where it began.
  std::vector<int> clicks;   // switches clicked
  bool ok;
  std::vector<int> stored;   // switches on afterwards
  // Expected g_optionalBlockSkipAny: at OK 1 if a switch is stored on, at Cancel the 0 set before
  // opening.
  int32_t any;
};

TEST_F(RunOptionDialogs, BlockSkipStoresTheSwitchesAndTheAnyFlagOnlyAtOk) {
  // In the third case switch 9 goes on and off again, so 3 alone is stored. In the second both
  // open switches are clicked off, which must bring the flag to 0.
  const SkipCase cases[] = {
      {{}, {3}, true, {3}, 1},
      {{0, 3}, {0, 3}, true, {}, 0},
      {{}, {3, 9, 9}, true, {3}, 1},
      {{2}, {3, 2}, false, {2}, 0},  // Cancel: nothing changes, the any flag is not derived
  };
  for (const SkipCase& c : cases) {
    std::fill_n(g_optionalBlockSkip, 10, 0);
    // Stays 0 even when the case opens with switches on. In the Cancel case switch 2 is on, so a
    // flag still 0 afterwards shows that closing did not derive it.
    g_optionalBlockSkipAny = 0;
    for (int n : c.on) g_optionalBlockSkip[n] = 1;
    const intptr_t answer = Run(
        IDD_OPTIONAL_BLOCK_SKIP, ShowOptionalBlockSkipDialog,
        [&](WindowHandle d) {
          // Compared before the first click, while the globals still hold the opening state. This
          // needs the ten switch ids to be consecutive.
          for (int n = 0; n < 10; ++n) {
            EXPECT_EQ(platform::IsControlChecked(d, IDC_SKIP_SWITCH_0 + n), g_optionalBlockSkip[n] != 0);
          }
          for (int n : c.clicks) headless::Click(d, IDC_SKIP_SWITCH_0 + n);
          headless::Click(d, c.ok ? platform::AnswerOk : platform::AnswerCancel);
        },
        owner_);
    EXPECT_EQ(answer, c.ok ? 1 : 0);
    for (int n = 0; n < 10; ++n) {
      const bool expected = std::find(c.stored.begin(), c.stored.end(), n) != c.stored.end();
      EXPECT_EQ(g_optionalBlockSkip[n] != 0, expected) << "switch " << n;
    }
    EXPECT_EQ(g_optionalBlockSkipAny, c.any);
  }
}

TEST_F(RunOptionDialogs, BlockSkipTextsInBothLanguages) {
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    Run(IDD_OPTIONAL_BLOCK_SKIP, ShowOptionalBlockSkipDialog,
        [&](WindowHandle d) {
          EXPECT_EQ(platform::GetWindowText(d), english ? "Optional Block Skip" : "オプショナルブロックスキップ");
          // The labels are the same in both languages, and the first of the ten consecutive ids
          // carries no digit.
          EXPECT_EQ(platform::GetControlText(d, 1168), "/");
          EXPECT_EQ(platform::GetControlText(d, 1169), "/1");
          EXPECT_EQ(platform::GetControlText(d, 1177), "/9");
        },
        owner_);
  }
}

// ---------------------------------------------------------------- interference checks

TEST_F(RunOptionDialogs, InterferenceChecksPauseFlagFollowsThePauseChoices) {
  // The four choices are both the index of the radio to click and the value expected in the
  // setting after OK.
  struct Case {
    int rapid, holder, flute, chip;
    int32_t pause;
  };
  // A single pausing choice is enough: rapid 2, holder 4, flute 3 or chip 3. The fifth case holds
  // the highest choice below it in each group (1, 3, 2, 2) and must give 0; the third differs from
  // it only in rapid 2 and gives 1.
  const Case cases[] = {{0, 4, 0, 0, 1}, {0, 3, 0, 0, 0}, {2, 3, 2, 2, 1}, {0, 3, 3, 0, 1}, {1, 3, 2, 2, 0},
                        {0, 0, 0, 3, 1}};
  for (const Case& c : cases) {
    // Every group starts on another value than the one clicked.
    g_interferenceCheck = (c.rapid + 1) % 3;
    // Each modulus is the number of choices in its group, so the start value stays valid: holder 4
    // starts on (4 + 1) % 5 = 0.
    g_arborCheck = (c.holder + 1) % 5;
    g_heightCheck = (c.flute + 1) % 4;
    g_chipCheckMode = (c.chip + 1) % 4;
    // Starts on the opposite of the expected flag, so a dialog that left it unwritten would fail.
    g_pauseOnInterference = 1 - c.pause;
    Run(IDD_INTERFERENCE_CHECKS, ShowInterferenceChecksDialog,
        [&](WindowHandle d) {
          headless::Click(d, RAPID_CHECK_RADIOS[c.rapid]);
          headless::Click(d, HOLDER_CHECK_RADIOS[c.holder]);
          headless::Click(d, FLUTE_CHECK_RADIOS[c.flute]);
          headless::Click(d, CHIP_CHECK_RADIOS[c.chip]);
          // Read after the flute and chip clicks, so it also shows that those groups do not clear
          // the holder's radio.
          EXPECT_TRUE(platform::IsControlChecked(d, HOLDER_CHECK_RADIOS[c.holder]));
          headless::Click(d, platform::AnswerOk);
        },
        owner_);
    EXPECT_EQ(g_interferenceCheck, c.rapid);
    EXPECT_EQ(g_arborCheck, c.holder);
    EXPECT_EQ(g_heightCheck, c.flute);
    EXPECT_EQ(g_chipCheckMode, c.chip);
    EXPECT_EQ(g_pauseOnInterference, c.pause) << c.rapid << c.holder << c.flute << c.chip;
  }
}

TEST_F(RunOptionDialogs, InterferenceChecksOpenOnTheSettingsAndCancelKeepsThem) {
  g_interferenceCheck = 1;
  g_arborCheck = 2;
  g_heightCheck = 3;
  g_chipCheckMode = 1;
  const intptr_t answer = Run(IDD_INTERFERENCE_CHECKS, ShowInterferenceChecksDialog,
                              [&](WindowHandle d) {
                                EXPECT_TRUE(platform::IsControlChecked(d, 1339));
                                EXPECT_TRUE(platform::IsControlChecked(d, 1342));  // holder 2
                                EXPECT_FALSE(platform::IsControlChecked(d, 1343));
                                EXPECT_TRUE(platform::IsControlChecked(d, 1355));
                                EXPECT_TRUE(platform::IsControlChecked(d, 1352));
                                // These clicks move the choices away from the opening ones;
                                // without them, unchanged settings after Cancel would prove
                                // nothing.
                                headless::Click(d, 1346);
                                headless::Click(d, 1354);
                                headless::Click(d, platform::AnswerCancel);
                              },
                              owner_);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_interferenceCheck, 1);
  EXPECT_EQ(g_arborCheck, 2);
  // Not set in this test, so it must be 0 on entry. The dialog opened on flute 3, a pausing
  // choice, yet Cancel derives no flag.
  EXPECT_EQ(g_pauseOnInterference, 0);
}

TEST_F(RunOptionDialogs, InterferenceChecksKeepTheirJapaneseTextsInEnglish) {
  g_languageEnglish = 1;
  // Controls are looked up by id, so those with id 0 are left out of the comparison below.
  const platform::DialogTemplate layout = InterferenceChecksTemplate();
  Run(IDD_INTERFERENCE_CHECKS, ShowInterferenceChecksDialog,
      [&](WindowHandle d) {
        EXPECT_EQ(platform::GetWindowText(d), "各種干渉チェックの設定");
        for (const platform::ControlTemplate& c : layout.controls) {
          if (c.id != 0) {
            EXPECT_EQ(platform::GetControlText(d, c.id), c.text) << c.id;
          }
        }
        // Literal texts, because the loop above takes its expectation from the template and would
        // follow a change made there. The trailing space belongs to the text.
        EXPECT_EQ(platform::GetControlText(d, 1350), "チップチェック/VERTICAL or RADIUS用 ");
        EXPECT_EQ(platform::GetControlText(d, 1353), "する/干渉時中断 - 高速版で一部対応");
      },
      owner_);
}

// ---------------------------------------------------------------- optimise NC

const int kOptimizeControls[] = {1054, 1055, 1056, 1057, 1060, 1061, 1062, 1261, 1262, 1257, 1258, 1259,
                                 1260, 1067, 1068, 1069, 1073, 1074, 1070, 1071, 1072};
// 1070 is the optimised NC's "none" choice and 1067 in the next set is the cut data's. Each is
// greyed while the other output is none, so a click cannot switch off the last output left.
const std::set<int> kGreyedWithoutCutData = {1070, 1257, 1259};
const std::set<int> kGreyedWithoutOptNc = {1054, 1055, 1056, 1057, 1060, 1061, 1062,
                                           1261, 1262, 1258, 1260, 1067};

// The sets are disjoint, so with both outputs none 15 of the 21 controls are greyed. The other
// six, among them 1068 and 1071 that turn an output on, stay enabled.
std::set<int> Greyed(bool cutData, bool optNc) {
  std::set<int> greyed;
  if (!cutData) greyed.insert(kGreyedWithoutCutData.begin(), kGreyedWithoutCutData.end());
  if (!optNc) greyed.insert(kGreyedWithoutOptNc.begin(), kGreyedWithoutOptNc.end());
  return greyed;
}

// Checks both directions: a listed control must be disabled and an unlisted one enabled.
void ExpectGreyed(WindowHandle d, const std::set<int>& greyed, const char* when) {
  for (int id : kOptimizeControls) EXPECT_EQ(platform::IsControlEnabled(d, id), greyed.count(id) == 0) << id << " " << when;
}

TEST_F(RunOptionDialogs, OptimizeNcGreysWhatAnOutputSetToNoneLeavesWithoutUse) {
  struct Step {
    int click;  // 0: as opened
    bool cutData, optNc;
  };
  g_cutData = 0;
  g_optNc = 1;
  // The steps act on one open dialog, so their order matters. 1068 turns cut data on and frees
  // 1070; 1070 then turns the optimised NC off and greys 1067. Only after 1071 turns it on again
  // does 1067 take effect.
  const Step steps[] = {{0, false, true},    {1068, true, true},  {1070, true, false},
                        {1067, true, false},  // greyed: the click does nothing
                        {1073, true, false},  {1071, true, true},  {1067, false, true}};
  Run(IDD_OPTIMIZE_NC, ShowOptimizeNcDialog,
      [&](WindowHandle d) {
        for (const Step& s : steps) {
          if (s.click != 0) headless::Click(d, s.click);
          ExpectGreyed(d, Greyed(s.cutData, s.optNc), std::to_string(s.click).c_str());
        }
      },
      owner_);
}

TEST_F(RunOptionDialogs, OptimizeNcOpensGreyedByTheSettings) {
  // Values above 1 show that a nonzero choice counts as an output. The pair 0 and 0, which the
  // clicks above cannot reach, is covered by opening on it.
  for (int32_t cutData : {0, 3}) {
    for (int32_t optNc : {0, 2}) {
      g_cutData = cutData;
      g_optNc = optNc;
      Run(IDD_OPTIMIZE_NC, ShowOptimizeNcDialog,
          [&](WindowHandle d) { ExpectGreyed(d, Greyed(cutData != 0, optNc != 0), "opening"); }, owner_);
    }
  }
}

TEST_F(RunOptionDialogs, OptimizeNcShowsTheNamesAsTheChoicesChange) {
  g_cutData = 1;
  g_optNc = 1;
  std::snprintf(g_ncPath, sizeof g_ncPath, "%s", "/nc/PART.NC");
  std::snprintf(g_optNcSuffix, sizeof g_optNcSuffix, "%s", "ONC");
  std::snprintf(g_cutDataTextSuffix, sizeof g_cutDataTextSuffix, "%s", "TXT");
  std::snprintf(g_cutDataBinSuffix, sizeof g_cutDataBinSuffix, "%s", "BIN");
  Run(IDD_OPTIMIZE_NC, ShowOptimizeNcDialog,
      [&](WindowHandle d) {
        EXPECT_EQ(platform::GetControlText(d, IDC_CUT_DATA_NAME), "CUTDATA.TXT");
        // The fixed name does not use the suffix ONC; that appears only with the automatic name
        // below.
        EXPECT_EQ(platform::GetControlText(d, IDC_OPT_NC_NAME), "OPTNC.NC");
        // The automatic name takes the NC file's name without its extension, PART, and adds the
        // suffix of the chosen kind.
        headless::Click(d, IDC_CUT_DATA_AUTO_NAME);
        EXPECT_TRUE(platform::IsControlChecked(d, IDC_CUT_DATA_AUTO_NAME));
        EXPECT_EQ(platform::GetControlText(d, IDC_CUT_DATA_NAME), "PART.TXT");
        headless::Click(d, 1073);  // binary: the suffix follows the kind
        EXPECT_EQ(platform::GetControlText(d, IDC_CUT_DATA_NAME), "PART.BIN");
        headless::Click(d, IDC_OPT_NC_AUTO_NAME);
        EXPECT_EQ(platform::GetControlText(d, IDC_OPT_NC_NAME), "PART.ONC");
        headless::Click(d, IDC_OPT_NC_AUTO_NAME);
        EXPECT_FALSE(platform::IsControlChecked(d, IDC_OPT_NC_AUTO_NAME));
      },
      owner_);
}

TEST_F(RunOptionDialogs, OptimizeNcGoStoresTheChoicesAndCancelNothing) {
  g_cutData = 1;
  g_optNc = 1;
  g_escapeHeight = 5.0f;
  // Shared by both runs, so they differ only in the closing button. The two name boxes toggle: had
  // Cancel stored them, the second run would switch them off again and the checks for 1 would
  // fail.
  auto choose = [](WindowHandle d) {
    headless::Click(d, 1062);  // cut path: escape
    headless::Click(d, 1056);  // air moves: machine's highest feed
    headless::Click(d, 1074);  // cut data: binary and open
    headless::Click(d, 1072);  // optimised NC: write and open
    headless::Click(d, IDC_CUT_DATA_AUTO_NAME);
    headless::Click(d, IDC_OPT_NC_AUTO_NAME);
    // Shown eight characters wide with three decimals. The entry that follows has a leading space
    // and more decimals than that, so the stored value must come from the typed text, not from a
    // rounded display.
    EXPECT_EQ(platform::GetControlText(d, IDC_ESCAPE_HEIGHT), "   5.000");
    headless::EnterText(d, IDC_ESCAPE_HEIGHT, " 12.3456789");
  };
  EXPECT_EQ(Run(IDD_OPTIMIZE_NC, ShowOptimizeNcDialog,
                [&](WindowHandle d) {
                  choose(d);
                  headless::Click(d, platform::AnswerCancel);
                },
                owner_),
            0);
  EXPECT_EQ(g_optCut, 0);
  EXPECT_EQ(g_cutData, 1);
  EXPECT_EQ(g_cutDataAutoName, 0);
  EXPECT_EQ(g_escapeHeight, 5.0f);
  EXPECT_EQ(Run(IDD_OPTIMIZE_NC, ShowOptimizeNcDialog,
                [&](WindowHandle d) {
                  choose(d);
                  headless::Click(d, platform::AnswerOk);
                },
                owner_),
            1);
  // The stored numbers belong to the radios clicked in choose: 1062 gives 2, 1056 gives 3, 1074
  // gives 4 and 1072 gives 2.
  EXPECT_EQ(g_optCut, 2);
  EXPECT_EQ(g_optAircut, 3);
  EXPECT_EQ(g_cutData, 4);
  EXPECT_EQ(g_optNc, 2);
  EXPECT_EQ(g_cutDataAutoName, 1);
  EXPECT_EQ(g_optNcAutoName, 1);
  EXPECT_EQ(g_escapeHeight, 12.3456789f);
}

TEST_F(RunOptionDialogs, OptimizeNcEnglishTexts) {
  g_languageEnglish = 1;
  Run(IDD_OPTIMIZE_NC, ShowOptimizeNcDialog,
      [&](WindowHandle d) {
        EXPECT_EQ(platform::GetWindowText(d), "Optimize NC-Data");
        EXPECT_EQ(platform::GetControlText(d, 1055), "Not Change");
        EXPECT_EQ(platform::GetControlText(d, 1054), "Escape");
        EXPECT_EQ(platform::GetControlText(d, 1062), "Escape(Special usage)");
        EXPECT_EQ(platform::GetControlText(d, 1074), "Binary+Open");
        EXPECT_EQ(platform::GetControlText(d, 1234), "Optimized NC-Data");
        // The OK button carries the text GO; the ampersand marks its access key and stays in the
        // text read back.
        EXPECT_EQ(platform::GetControlText(d, platform::AnswerOk), "GO(&G)");
      },
      owner_);
}

}  // namespace
