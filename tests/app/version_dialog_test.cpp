// The version and environment dialog: its fixed texts, the figures refreshed
// by its one-second timer, and the digit grouping of the figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/resources/version_template.h"
#include "app/thousands_separators.h"
#include "app/version_dialog.h"
#include "config/system_info.h"
#include "platform/system_info.h"
#include "tests/app/dialog_fixture.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

TEST(VersionDialogSeparators, GroupsOfThreeFromTheRight) {
  const std::pair<const char*, const char*> cases[] = {
      {"1234567", "1,234,567"}, {"123", "123"},       {"1000", "1,000"},    {"123456", "123,456"},
      {"", ""},                 {"12", "12"},         {"1234", "1,234"},
      {"123456789012345678", "123,456,789,012,345,678"},
  };
  for (const auto& [in, out] : cases) {
    // The commas are put in within the same buffer, so it needs room to grow: the longest case
    // goes from 18 digits to 23 characters and the closing zero.
    char text[32] = {};
    std::strcpy(text, in);
    InsertThousandsSeparators(text);
    EXPECT_STREQ(text, out) << in;
  }
  EXPECT_EQ(std::strlen("123,456,789,012,345,678"), 23u);
}

class VersionDialog : public DialogTest {
 protected:
  // Puts -1 in place of the test's memory figure, so that it does not carry over into a later
  // test.
  void TearDown() override {
    platform::SetAvailableMemoryKbForTests(-1);
    DialogTest::TearDown();
  }
};

TEST_F(VersionDialog, ShowsTheProgramTheSystemAndTheMemory) {
  std::strcpy(g_windowsVersionName, "Debian GNU/Linux 12 (bookworm)");
  // The fraction is cut off, not rounded: .75 still shows 3,123,456,789. The size also catches a
  // conversion through a signed 32-bit integer.
  platform::SetAvailableMemoryKbForTests(3123456789.75);  // beyond 2^31 KB
  for (int32_t english : {0, 1}) {
    g_languageEnglish = english;
    Run(IDD_VERSION, ShowVersionDialog,
        [&](WindowHandle d) {
          EXPECT_EQ(platform::GetWindowText(d), english ? "Version/Environment" : "ﾊﾞｰｼﾞｮﾝ/環境情報");
          EXPECT_EQ(platform::GetControlText(d, IDC_PRODUCT_NAME), "VORNAK7000");
          EXPECT_EQ(platform::GetControlText(d, IDC_VERSION_TEXT), "Version 2.12");
          EXPECT_EQ(platform::GetControlText(d, IDC_SYSTEM_NAME), "OS: Debian GNU/Linux 12 (bookworm)");
          EXPECT_EQ(platform::GetControlText(d, IDC_FREE_PHYSICAL), "3,123,456,789");
          EXPECT_NE(platform::GetControlText(d, IDC_TOTAL_PHYSICAL), "");
          EXPECT_EQ(platform::GetControlText(d, IDC_WINDOW_COUNT), "1");  // the dialog beside the main window
        },
        owner_);
  }
}

// Overwrites the figures, changes what they report, and lets the timer show which ones it writes
// again.
TEST_F(VersionDialog, EverySecondRewritesTheChangingFiguresOnly) {
  platform::SetAvailableMemoryKbForTests(2048);
  Run(IDD_VERSION, ShowVersionDialog,
      [&](WindowHandle d) {
        // An x that is still there after the tick marks a figure the timer left alone, which must
        // hold for the two totals.
        for (int id : {IDC_TOTAL_PHYSICAL, IDC_FREE_PHYSICAL, IDC_TOTAL_PAGE_FILE, IDC_FREE_PAGE_FILE,
                       IDC_WINDOW_COUNT}) {
          platform::SetControlText(d, id, "x");
        }
        platform::SetAvailableMemoryKbForTests(4096);
        platform::FrameWindowOptions options;
        options.title = "another";
        // A second frame window raises the window count from 1 to 2, so the tick must count again
        // and not repeat the first result.
        platform::CreateFrameWindow(options, platform::DefaultWindowProc);
        // One millisecond short of the second nothing may change; the next one brings the tick at
        // exactly 1000.
        headless::AdvanceClock(999);
        EXPECT_EQ(platform::GetControlText(d, IDC_FREE_PHYSICAL), "x");
        headless::AdvanceClock(1);
        EXPECT_EQ(platform::GetControlText(d, IDC_TOTAL_PHYSICAL), "x");
        EXPECT_EQ(platform::GetControlText(d, IDC_TOTAL_PAGE_FILE), "x");
        EXPECT_EQ(platform::GetControlText(d, IDC_FREE_PHYSICAL), "4,096");
        EXPECT_NE(platform::GetControlText(d, IDC_FREE_PAGE_FILE), "x");
        EXPECT_EQ(platform::GetControlText(d, IDC_WINDOW_COUNT), "2");
        // Escape closes the dialog from within the callback, which is why the record below carries
        // AnswerCancel.
        headless::KeyDown(d, platform::KeyEscape);
      },
      owner_);
  // The dialog ended with its timer: nothing is left to tick.
  const auto records = headless::ModalRecords();
  // Checked first because back() on an empty list is undefined.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().answer, platform::AnswerCancel);
  EXPECT_TRUE(records.back().scripted);
  // The return value 0 means that no work was waiting once the dialog had closed.
  EXPECT_EQ(headless::RunUntilIdle(), 0);
}

}  // namespace
