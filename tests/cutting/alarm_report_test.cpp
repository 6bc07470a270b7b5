// The alarm texts by kind, language and form (box caption or log line),
// byte for byte, and the alarms that report nothing.
#include "tests/cutting/run_fixture.h"

namespace {

using AlarmReport = RunTest;

// BOX makes Report pass 0 as the second argument of ReportAlarm and read back a box; LOG makes it
// pass 1 and read back the log.
enum Form { BOX, LOG };

// One row of the text table. The english value goes into g_languageEnglish before the report is
// made, 0 choosing Japanese.
struct AlarmCase {
  int32_t kind;
  int32_t english;
  Form form;
  const char* text;  // the box caption, or the whole log line
};

class AlarmReportTexts : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The texts of kinds 104 and 105 quote this column ("12" or "12th"), and kind 104 quotes the
    // character below as well. The other kinds ignore both.
    g_nc.ncErrorColumn = 12;
    g_nc.invalidCharacter = '%';
  }

  // What one report shows: the caption of its box, or what the log received.
  std::string Report(int32_t kind, Form form) {
    // A test calls this many times, so the boxes of the rows before must be gone or the count
    // below would include them.
    platform::headless::ClearRecords();
    if (form == BOX) {
      ReportAlarm(window_, 0, g_ncPath, kind);
      const auto boxes = Boxes();
      // A wrong number of boxes comes back as text, such as "<0 boxes>". The caller's comparison
      // then fails and shows the count, and boxes[0] is never read from an empty list.
      if (boxes.size() != 1) return "<" + std::to_string(boxes.size()) + " boxes>";
      EXPECT_EQ(boxes[0].text, "/nc/PART.NC");
      EXPECT_EQ(boxes[0].flags, platform::BoxOk | platform::BoxTopMost);
      return boxes[0].caption;
    }
    // A fresh entry for each report keeps the line of the row before out of the tail, which is
    // compared whole.
    BeginRunLogEntry();
    ReportAlarm(window_, 1, g_ncPath, kind);
    EXPECT_TRUE(Boxes().empty());
    return RunLogEntryTail();
  }
};

// Every log line opens with "(120) - ". For that reason kinds 106 and 108 name the line in the box
// caption but not again in the log, while kind 107 names it in both. Kind 103 in English is
// spelled differently in the two forms, so each form has its own row. Kind 7 is absent because its
// wording depends on the cut direction, which has a test of its own.
TEST_F(AlarmReportTexts, EveryKindInBothLanguagesAndForms) {
  const AlarmCase cases[] = {
      {1, 1, BOX, "The tool was dameged. (G00 interference)"},
      {1, 0, LOG, "(120) - 工具が破損しました(G00干渉)"},
      {2, 1, BOX, "Arbor interfered."},
      {2, 0, BOX, "工具保持具が干渉しました"},
      {3, 1, LOG, "(120) - Cut in an invalid part of tool length."},
      {3, 0, BOX, "有効刃長を越えて切削しました"},
      {4, 1, BOX, "Cut in an invalid part of bottom."},
      {4, 0, BOX, "内径の無効部分で切削しました"},
      {5, 1, BOX, "Tool side (*tapa*) interfered."},
      {5, 0, BOX, "工具側テーパ部が干渉しました"},
      {6, 1, BOX, "RAPID Interference(Too fast Feedrate)."},
      {6, 0, LOG, "(120) - 早送り干渉(送り速度が速すぎます)"},
      {8, 1, BOX, "Attachment interfered"},
      {8, 0, BOX, "アタッチメントが干渉しました"},
      {101, 1, BOX, "G02/G03 IJK Error - Invalid IJK Value."},
      {101, 0, BOX, "G02/G03 IJK Error - 始点の半径と終点の半径が大きく異なる"},
      {102, 1, LOG, "(120) - Zero Feedrate!"},
      {102, 0, BOX, "送り速度が0です!"},
      {103, 1, BOX, "Start Code(%) is not Fonud !"},
      {103, 1, LOG, "(120) - Start Code(%) is Not Found !"},
      {103, 0, BOX, "開始コード(%)が見つかりません!"},
      {103, 0, LOG, "(120) - 開始コード(%)が見つかりません!"},
      {104, 1, BOX, "12\"%\" - Invalid Character!"},
      {104, 1, LOG, "(120) - 12\"%\" - Invalid Character!"},
      {104, 0, BOX, "12文字目\"%\" - 不正文字検出!"},
      {105, 1, BOX, "12th - Double decimal points!"},
      {105, 0, LOG, "(120) - 12文字目 - 小数点重複!"},
      {106, 1, BOX, "Over Offset - Reverse Arc!(120Line)"},
      {106, 1, LOG, "(120) - Over Offset - Reverse Arc!"},
      {106, 0, BOX, "過剰オフセット - 円弧が反転!(120行目)"},
      {106, 0, LOG, "(120) - 過剰オフセット - 円弧が反転!"},
      {107, 1, BOX, "Over Offset - Alarm(120Line)"},
      {107, 0, LOG, "(120) - 過剰オフセット - アラーム(120行目)"},
      {108, 1, BOX, "Move Out of Range!(120Line)"},
      {108, 1, LOG, "(120) - Move Out of Range!"},
      {108, 0, BOX, "移動量が範囲外です!(120行目)"},
      {108, 0, LOG, "(120) - 移動量が範囲外です!"},
  };
  for (const AlarmCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.english ? " en" : " ja") + (c.form == BOX ? " box" : " log"));
    // The language has to be set before Report, since the text is chosen while the alarm is being
    // reported.
    g_languageEnglish = c.english;
    EXPECT_EQ(Report(c.kind, c.form), c.text);
  }
}

// The "or it's possible" wording needs both conditions, G00 mode 9 and a rapid without Z. The last
// two rows change one condition each and get the plain wording back.
TEST_F(AlarmReportTexts, RapidAlarmWordingByG00ModeAndZ) {
  struct Case {
    int32_t g00Mode, hasZ, english;
    const char* text;
  };
  const Case cases[] = {
      {9, 0, 1, "G00 interference or it's possible"},
      {9, 0, 0, "G00干渉、もしくはその可能性があります"},
      {9, 1, 1, "The tool was dameged. (G00 interference)"},
      {0, 0, 1, "The tool was dameged. (G00 interference)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_g00Mode = c.g00Mode;
    g_rapidMoveHasZ = c.hasZ;
    g_languageEnglish = c.english;
    EXPECT_EQ(Report(1, BOX), c.text);
  }
}

// Directions 1, 2 and 3 have words of their own; 0 and a value outside the range, here -1, both
// fall back to the general cut.
TEST_F(AlarmReportTexts, OverloadWordingByCutDirection) {
  struct Case {
    int32_t direction, english;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, "Too heavy Cutting. Tool was dameged.(Vertical-Cut)"},
      {2, 1, "Too heavy Cutting. Tool was dameged.(Up-Cut)"},
      {3, 1, "Too heavy Cutting. Tool was dameged.(Down-Cut)"},
      {0, 1, "Too heavy Cutting. Tool was dameged.(General-Cut)"},
      {-1, 1, "Too heavy Cutting. Tool was dameged.(General-Cut)"},
      {1, 0, "工具が過負荷で破損しました(垂直加工部)"},
      {2, 0, "工具が過負荷で破損しました(アップカット部)"},
      {3, 0, "工具が過負荷で破損しました(ダウンカット部)"},
      {0, 0, "工具が過負荷で破損しました(全面加工部)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_overloadCutDirection = c.direction;
    g_languageEnglish = c.english;
    EXPECT_EQ(Report(7, BOX), c.text);
  }
}

// The kinds tried lie just outside the two ranges with texts, 1 to 8 and 101 to 108, plus a
// negative one. The log entry is open, so an empty tail means that nothing was written.
TEST_F(AlarmReport, KindsWithoutMessageReportNothing) {
  BeginRunLogEntry();
  for (int32_t kind : {0, 9, 100, 109, -3}) {
    ReportAlarm(window_, 0, g_ncPath, kind);
    ReportAlarm(window_, 1, g_ncPath, kind);
  }
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(RunLogEntryTail(), "");
}

// An alarm for the log is noted for the exit status whether or not the log
// is open to take it; an alarm in a box is the user's, not the status's.
TEST_F(AlarmReport, ClosedLogDropsTheAlarmButNotesIt) {
  // The box alarm comes first: the log alarm below changes the exit status, after which a clean
  // status could no longer be checked.
  ReportAlarm(window_, 0, g_ncPath, 3);
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_CLEAN);
  platform::headless::ClearRecords();
  ReportAlarm(window_, 1, g_ncPath, 2);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_ALARMS);
}

// Used as a printf format, these strings would read arguments that were never passed. The log
// line, the box text and the caption are each tried with conversions that must come out unchanged.
TEST_F(AlarmReport, TextsAreNeverFormats) {
  BeginRunLogEntry();
  ReportAlarmText(window_, 1, g_ncPath, "100%d %s done", "");
  EXPECT_EQ(RunLogEntryTail(), "(120) - 100%d %s done");
  snprintf(g_ncPath, sizeof g_ncPath, "%s", "/nc/%s%n.NC");
  ReportAlarmText(window_, 0, g_ncPath, "%s", "");
  // One box in total also shows that the log report above opened none, as the records are not
  // cleared in between.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "/nc/%s%n.NC");
  EXPECT_EQ(Boxes()[0].caption, "%s");
}

}  // namespace
