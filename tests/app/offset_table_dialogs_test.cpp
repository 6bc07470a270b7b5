// The tool offset and work coordinate dialogs: pages on a tab control over a
// working copy, the copy taken at OK, and the controller table rewritten only
// with "Modify CTL-File" on and a value that really changed.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "app/offset_table_dialogs.h"
#include "app/resources/offset_table_templates.h"
#include "config/table_write_time.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/app/dialog_fixture.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

// Both run helpers hand a template id, a show function and the test's steps to Run of the base
// fixture and give back its answer. The steps act on the open dialog; what is checked after the
// call is what the dialog left in the global tables and in the file.
class OffsetTableDialogs : public DialogTest {
 protected:
  intptr_t RunOffsets(std::function<void(WindowHandle)> steps) {
    return Run(IDD_TOOL_OFFSETS, ShowToolOffsetDialog, std::move(steps), owner_);
  }
  intptr_t RunCoordinates(std::function<void(WindowHandle)> steps) {
    return Run(IDD_WORK_COORDINATES, ShowWorkCoordinateDialog, std::move(steps), owner_);
  }
  // The table's bytes and write time, to prove it was not rewritten.
  struct TableState {
    std::string bytes;
    // A rewrite with the same content leaves the bytes equal, so the write time is compared as
    // well.
    int64_t writeTime;
    bool operator==(const TableState&) const = default;
  };
  static TableState Table() { return {ReadBytes(TABLE), GetTableWriteTime(TABLE)}; }
  static std::string ReadBytes(const std::string& path) {
    std::string bytes;
    platform::ReadFileBytes(path, bytes);
    return bytes;
  }
};

// H07 has four decimals, one more than the dialog shows, so a value taken back from the text of
// its field would come out as 1.235. No line gives a wear.
constexpr const char* kFanucB = "G10MODE = FANUC-B\nMEMORY H05= 1.5\nMEMORY H07= 1.2345\nMEMORY D03= 2.0\n";

TEST_F(OffsetTableDialogs, AnEditSurvivesPageChangesAndARepaintAndOkWritesIt) {
  ReadCtl(kFanucB);
  const intptr_t answer = RunOffsets([](WindowHandle d) {
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 5), "H05");
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_VALUE + 5), "    1.500");
    headless::EnterText(d, IDC_OFFSET_VALUE + 5, "7.25");
    headless::EnterText(d, IDC_OFFSET_WEAR + 12, "-0.125");
    // Another window passing over the dialog repaints it: the typed text stays.
    platform::InvalidateRect(d, nullptr, true);
    // InvalidateRect only marks the area; the paint is served here. Without this step the next
    // check would say nothing about repainting.
    headless::RunUntilIdle();
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_VALUE + 5), "7.25");
    // Tabs count from 0 and a page holds twenty numbers, so row 5 of tab 2 is 2 * 20 + 5 = 45. The
    // typed text must be in the working copy by then, as the same fields now show other numbers.
    ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, 2));
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 5), "H45");
    ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, 0));
    // The field is filled afresh from the working copy, so 7.25 comes back with three decimals,
    // right-aligned in nine characters.
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_VALUE + 5), "    7.250");
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_WEAR + 12), "   -0.125");
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(g_hOffsetMemory[5], 7.25f);
  EXPECT_EQ(g_hWearMemory[12], -0.125f);
  // The table read again holds the new values and keeps the one with more decimals.
  ReadControllerTable();
  EXPECT_EQ(g_hOffsetMemory[5], 7.25f);
  EXPECT_EQ(g_hWearMemory[12], -0.125f);
  EXPECT_EQ(g_hOffsetMemory[7], 1.2345f);
  EXPECT_EQ(g_dOffsetMemory[3], 2.0f);
}

TEST_F(OffsetTableDialogs, OkWithoutAnEditLeavesTheTableUntouched) {
  ReadCtl(kFanucB);
  const TableState before = Table();
  RunOffsets([](WindowHandle d) {
    // As a float 1.2345 lies just above the decimal value, so three decimals round it up to 1.235.
    // Neither the page change nor OK may take that text for an edit.
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_VALUE + 7), "    1.235");
    ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, 7));
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(g_hOffsetMemory[7], 1.2345f);
}

TEST_F(OffsetTableDialogs, TheLastPageHasNoNumberThousand) {
  ReadCtl(kFanucB);
  RunOffsets([](WindowHandle d) {
    // Tab 49 starts at 49 * 20 + 1 = 981, so row 20 would be number 1000. The numbers end at 999,
    // and that row is left blank and disabled.
    ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, 49));
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 1), "H981");
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 19), "H999");
    for (int id : {IDC_OFFSET_ROW_LABEL + 20, IDC_OFFSET_VALUE + 20, IDC_OFFSET_WEAR + 20}) {
      EXPECT_EQ(platform::GetControlText(d, id), "") << id;
      EXPECT_FALSE(platform::IsControlEnabled(d, id)) << id;
    }
    // The pages share one set of controls, so the row switched off on the last page has to be
    // switched on again for a full one.
    ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, 0));
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 20), "H20");
    for (int id : {IDC_OFFSET_ROW_LABEL + 20, IDC_OFFSET_VALUE + 20, IDC_OFFSET_WEAR + 20}) {
      EXPECT_TRUE(platform::IsControlEnabled(d, id)) << id;
    }
  });
}

TEST_F(OffsetTableDialogs, EachPageShowsTwentyNumbersFromItsFirst) {
  ReadCtl(kFanucB);
  RunOffsets([](WindowHandle d) {
    const std::pair<int, const char*> pages[] = {{1, "H21"}, {4, "H81"}, {5, "H101"}, {49, "H981"}};
    EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 1), "H01");
    for (const auto& [index, label] : pages) {
      ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, index));
      EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 1), label);
      // Tab 5 gives 20 * 5 + 11 = 111. The smallest number here is 31, so H%d needs no leading
      // zero, unlike H01 above.
      EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 11), platform::FormatC("H%d", 20 * index + 11));
    }
  });
}

TEST_F(OffsetTableDialogs, WithoutWearTheWearColumnIsGreyedAndKept) {
  ReadCtl("G10MODE = FANUC-A\nMEMORY H05= 1.5\n");
  g_hWearMemory[5] = 0.5f;  // a wear the dialog must not touch
  RunOffsets([](WindowHandle d) {
    for (int r = 1; r <= TOOL_OFFSET_ROWS; ++r) EXPECT_FALSE(platform::IsControlEnabled(d, IDC_OFFSET_WEAR + r)) << r;
    headless::EnterText(d, IDC_OFFSET_VALUE + 5, "2.0");
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(g_hOffsetMemory[5], 2.0f);
  // Saving the offset of the same row must leave its wear alone, even though the dialog cannot
  // edit it.
  EXPECT_EQ(g_hWearMemory[5], 0.5f);
}

TEST_F(OffsetTableDialogs, WithTheBoxOffTheLiveTableChangesButNotTheFile) {
  ReadCtl(kFanucB);
  const TableState before = Table();
  RunOffsets([](WindowHandle d) {
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_MODIFY_CTL_FILE));
    headless::Click(d, IDC_MODIFY_CTL_FILE);
    headless::EnterText(d, IDC_OFFSET_VALUE + 5, "3.0");
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(g_hOffsetMemory[5], 3.0f);
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(g_modifyCtlFile, 0);
}

TEST_F(OffsetTableDialogs, CancelKeepsTheTablesButNotTheBoxState) {
  ReadCtl(kFanucB);
  const TableState before = Table();
  const intptr_t answer = RunOffsets([](WindowHandle d) {
    headless::EnterText(d, IDC_OFFSET_VALUE + 5, "9.0");
    headless::Click(d, IDC_MODIFY_CTL_FILE);
    // Cancel drops the working copy with its 9.0, but g_modifyCtlFile is not part of that copy and
    // keeps the click.
    headless::Click(d, platform::AnswerCancel);
  });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(g_hOffsetMemory[5], 1.5f);
  EXPECT_EQ(g_modifyCtlFile, 0);
  EXPECT_EQ(Table(), before);
  // The work coordinate dialog opens with the same box state.
  RunCoordinates([](WindowHandle d) { EXPECT_FALSE(platform::IsControlChecked(d, IDC_MODIFY_CTL_FILE)); });
}

TEST_F(OffsetTableDialogs, CaptionsAndLabelsByKindAndLanguage) {
  ReadCtl(kFanucB);
  struct Case {
    int32_t hCode, english;
    const char* caption;
    const char* label;
    const char* offsetHeading;
  };
  const Case cases[] = {{1, 0, "工具長補正値(H-CODE)設定", "H01", "補正値"},
                        {0, 0, "工具径補正値(D-CODE)設定", "D01", "補正値"},
                        {1, 1, "Setting H-CODE", "H01", "Offset"},
                        {0, 1, "Setting D-CODE", "D01", "Offset"}};
  for (const Case& c : cases) {
    g_offsetDialogHCode = c.hCode;
    g_languageEnglish = c.english;
    RunOffsets([&](WindowHandle d) {
      EXPECT_EQ(platform::GetWindowText(d), c.caption);
      EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_ROW_LABEL + 1), c.label);
      EXPECT_EQ(platform::GetControlText(d, 1196), c.offsetHeading);
      EXPECT_EQ(platform::GetControlText(d, 1197), c.english ? "Wear" : "磨耗値");
      EXPECT_EQ(platform::GetControlText(d, IDC_MODIFY_CTL_FILE),
                c.english ? "Modify CTL-File" : "コントローラー定義ファイルに反映");
      // The table has a D03 of 2.0 and no H03, so this shows that the values, and not just the
      // captions, come from the D offsets.
      if (c.hCode == 0) {
        EXPECT_EQ(platform::GetControlText(d, IDC_OFFSET_VALUE + 3), "    2.000");
      }
    });
  }
}

TEST_F(OffsetTableDialogs, WorkCoordinateRowLabelsByDialect) {
  struct Case {
    const char* table;
    int page;
    std::vector<std::string> labels;  // rows 1..10 of the page
  };
  // Numbers 1 to 6 are G54 to G59; from 7 on, P is the number less 6, so 191 gives P185. With OSP
  // the bare number stands alone. Tab 19 starts at 19 * 10 + 1 = 191.
  const Case cases[] = {
      {"", 0, {"1(G54)", "2(G55)", "3(G56)", "4(G57)", "5(G58)", "6(G59)", "7(P1)", "8(P2)", "9(P3)", "10(P4)"}},
      {"", 19, {"191(P185)", "192(P186)", "193(P187)", "194(P188)", "195(P189)", "196(P190)", "197(P191)",
                "198(P192)", "199(P193)", "200(P194)"}},
      {"PRODUCT = OSP\n", 0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const Case& c : cases) {
    ReadCtl(c.table);
    RunCoordinates([&](WindowHandle d) {
      if (c.page != 0) {
        ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, c.page));
      }
      for (int r = 1; r <= WORK_COORDINATE_PAGE_ROWS; ++r) {
        EXPECT_EQ(platform::GetControlText(d, IDC_COORDINATE_ROW_LABEL + r), c.labels[r - 1]);
      }
    });
  }
}

TEST_F(OffsetTableDialogs, AWorkCoordinateEditIsWrittenToTheTable) {
  ReadCtl("CHAR(Y) = B\nMEMORY G55= (1.0,2.0,3.0)\n");
  RunCoordinates([](WindowHandle d) {
    EXPECT_EQ(platform::GetControlText(d, 1190), "B ");
    // Row 2 is G55 and column 1 its second value, so this field starts with the 2.0.
    EXPECT_EQ(platform::GetControlText(d, CoordinateFieldId(2, 1)), "     2.000");
    headless::EnterText(d, CoordinateFieldId(2, 1), "-45.5");
    // Turning the page before OK makes the edit depend on the working copy. Row 1 of tab 3 is
    // number 3 * 10 + 1 = 31, and 31 - 6 gives P25.
    ASSERT_TRUE(headless::ChooseTab(d, IDC_PAGE_TABS, 3));
    EXPECT_EQ(platform::GetControlText(d, IDC_COORDINATE_ROW_LABEL + 1), "31(P25)");
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(g_workOffsets[2][1], -45.5f);
  ReadControllerTable();
  EXPECT_EQ(g_workOffsets[2][0], 1.0f);
  EXPECT_EQ(g_workOffsets[2][1], -45.5f);
  EXPECT_EQ(g_workOffsets[2][2], 3.0f);
}

TEST_F(OffsetTableDialogs, TextThatIsNotANumberIsZeroAndAnEnormousOneTheLargestFloat) {
  ReadCtl(kFanucB);
  RunOffsets([](WindowHandle d) {
    headless::EnterText(d, IDC_OFFSET_VALUE + 5, "abc");
    // 1e39 lies beyond the largest float, about 3.4e38, and is held at that limit instead of
    // becoming infinity.
    headless::EnterText(d, IDC_OFFSET_VALUE + 6, "1e39");
    // Two blanks and 22 digits fill the 24 bytes, so the number read is 1234567890123456789012,
    // without its last four digits and the fraction.
    headless::EnterText(d, IDC_OFFSET_VALUE + 8, "  12345678901234567890123456.5");  // cut to 24 bytes
    // One click turns the box off, so these odd values stay out of the controller table.
    headless::Click(d, IDC_MODIFY_CTL_FILE);
    headless::Click(d, platform::AnswerOk);
  });
  EXPECT_EQ(g_hOffsetMemory[5], 0.0f);
  EXPECT_EQ(g_hOffsetMemory[6], FLT_MAX);
  EXPECT_FLOAT_EQ(g_hOffsetMemory[8], 1234567890123456789012.0f);
}

}  // namespace
