// The tool-check report's lines by check, length record, tool kind and
// language; the limit reports by limit type and their end.
#include "tests/cutting/run_fixture.h"

namespace {

// Checks the text that the tool-check writer and the limit report functions leave on disk. Input
// goes through globals: SetUp puts flat tool 5 in place, a test sets the switches and needed
// sizes, and Line() runs the writer into length.txt and returns what it wrote. The writer zeroes
// needs it has reported, so a later call starts from 0 unless they are set again. The limit tests
// instead point g_toolLimits at a local array and go through opening, closing and the end of a
// run.
class ToolReport : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    g_activeToolNo = 5;
    // With no name given, the report falls back to the name of the kind, here "Flat End mill".
    g_currentTool = ToolDefinition{1, 2, {}, std::nullopt};
    g_currentToolKind = 2;
    // values[2] takes part in the holder minimum: 10 + 10 = 20 stays below the 41.5 used in the
    // line test, so the record leaves that length alone.
    g_currentToolLength = ToolLength{TOOL_LENGTH_LENGTH2, {40.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f}};
    g_currentArbor = ArborDefinition{};
    g_currentArbor.loaded = 1;
    g_currentAttachment = AttachmentDefinition{};
    g_ncToolLengthDefined = 0;
    g_toolShankRadius = g_toolNeckRadius = g_toolNeckSlope = 0.0;
  }
  void TearDown() override {
    g_ncToolLengthDefined = 0;
    // The tests aim this pointer at arrays on their own stack, which are gone by now.
    g_toolLimits = nullptr;
    RunTest::TearDown();
  }

  // The line WriteToolCheckLine writes for the current tool.
  std::string Line() {
    g_toolCheckFile = fopen(Path("length.txt").c_str(), "w");
    // The writer clears this flag and stays silent without it, so it is set again for each line.
    g_toolCutInRun = 1;
    WriteToolCheckLine();
    // Closing flushes the buffered text; reading the file earlier could return nothing.
    fclose(g_toolCheckFile);
    g_toolCheckFile = nullptr;
    return ReadFile(Path("length.txt"));
  }

  // Raw needs as the cutting code would leave them; the report prints each 1 higher.
  static void Needed(double length, double lu, double lt, double flute) {
    g_checkNeededLength = length;
    g_checkNeededLu = lu;
    g_checkNeededLt = lt;
    g_checkNeededFluteLength = flute;
  }
};

TEST_F(ToolReport, LinesByCheckLengthRecordAndLanguage) {
  struct Case {
    const char* name;
    int32_t english, arbor, height, lengthKind, arborLoaded;
    double lt;
    const char* line;
  };
  const Case cases[] = {
      {"example", 1, 1, 1, 2, 1, 5.0, "T05:Flat End mill:Length=  42.500:Lu= 18.200 or Lt=  6.000:Height=  15.000\n"},
      {"Lt zero", 1, 1, 0, 2, 1, 0.0, "T05:Flat End mill:Length=  42.500:Lu= 18.200 or Lt=  1.000\n"},
      {"Lt negative", 1, 1, 0, 3, 1, -0.5, "T05:Flat End mill:Length=  42.500:Lu= 18.200 or Lt= NG\n"},
      {"LENGTH record", 1, 1, 1, 1, 1, 5.0, "T05:Flat End mill:Length=  42.500:Height=  15.000\n"},
      {"no arbor", 1, 1, 0, 2, 0, 5.0, "T05:Flat End mill:ARBOR not defined :Lu= 18.200 or Lt=  6.000\n"},
      {"height only", 1, 0, 1, 2, 1, 5.0, "T05:Flat End mill:Height=  15.000\n"},
      {"Japanese", 0, 1, 1, 2, 1, 5.0,
       "T05:フラットエンドミル:突出=  42.500以上:首下= 18.200 or Lt=  6.000以上:刃長=  15.000以上\n"},
      {"Japanese NG", 0, 1, 0, 2, 1, -1.0, "T05:フラットエンドミル:突出=  42.500以上:首下= 18.200 or Lt= NG\n"},
      {"Japanese no arbor", 0, 1, 0, 1, 0, 5.0, "T05:フラットエンドミル:ARBOR未定義（算出不能） \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_languageEnglish = c.english;
    g_arborCheck = c.arbor;
    g_heightCheck = c.height;
    g_currentToolLength.kind = c.lengthKind;
    g_currentArbor.loaded = c.arborLoaded;
    // Printed with 1 added: 41.5 gives 42.500, 17.2 gives 18.200, 14 gives 15.000. An Lt of 0
    // still prints as 1.000, while a negative one becomes NG.
    Needed(41.5, 17.2, c.lt, 14.0);
    EXPECT_EQ(Line(), c.line);
    // A reported tool starts afresh: the cut flag and the needs return to zero, so they cannot
    // leak into the next tool's line.
    EXPECT_EQ(g_toolCutInRun, 0);
    EXPECT_EQ(g_checkNeededLength, 0.0);
    EXPECT_EQ(g_checkNeededLu, 0.0);
    EXPECT_EQ(g_checkNeededFluteLength, 0.0);
  }
}

TEST_F(ToolReport, TaperHoldersRaiseTheNeededLength) {
  g_arborCheck = 1;
  g_languageEnglish = 1;
  // The holder now governs: 30 + 10 = 40 exceeds the needed 20, and the added 1 gives 41. Lu and
  // Lt keep their own values.
  g_currentToolLength.values[2] = 30.0f;
  Needed(20.0, 10.0, 2.0, 0.0);
  EXPECT_EQ(Line(), "T05:Flat End mill:Length=  41.000:Lu= 11.000 or Lt=  3.000\n");  // 30 + 10

  g_currentToolLength.kind = TOOL_LENGTH_LENGTH3;
  // The neck taper adds slope times radius difference: 2 * (5 - 3) = 4, so 4 + 30 + 10 + 1 = 45.
  g_toolShankRadius = 5.0;
  g_toolNeckRadius = 3.0;
  g_toolNeckSlope = 2.0;
  Needed(20.0, 10.0, 2.0, 0.0);
  EXPECT_EQ(Line(), "T05:Flat End mill:Length=  45.000:Lu= 11.000 or Lt=  3.000\n");  // 2 * 2 + 30 + 10

  g_currentAttachment.shape = 1;  // an attachment alone also gives the length
  g_currentArbor.loaded = 0;
  // A LENGTH record ignores values[2], still 30 here, so the line shows just 20 + 1 = 21.
  g_currentToolLength.kind = TOOL_LENGTH_LENGTH;
  Needed(20.0, 10.0, 2.0, 0.0);
  EXPECT_EQ(Line(), "T05:Flat End mill:Length=  21.000\n");
}

TEST_F(ToolReport, ChipWidthByToolKind) {
  struct Case {
    int32_t kind, english;
    const char* line;
  };
  const Case cases[] = {
      {5, 1, "T05:Vertical Mill:TipW=   2.500\n"},
      {9, 1, "T05:Radius Mill:CenterH=   1.250\n"},
      {1, 1, "T05:Ball End mill:NOT VERTICAL \n"},
      {5, 0, "T05:バーティカルミル:チップ幅=   2.500以上\n"},
      {9, 0, "T05:ラジアスミル:中心高さ=   1.250以上\n"},
      {2, 0, "T05:フラットエンドミル:NOT VERTICAL（算出不能）\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    g_chipCheckMode = 1;
    g_languageEnglish = c.english;
    g_currentTool.kind = g_currentToolKind = c.kind;
    // Both values are set for every kind, so the line proves which one the kind selects. Unlike
    // the lengths, they print without the added 1.
    g_checkNeededTipWidth = 2.5;
    g_checkCentreHeight = 1.25;
    EXPECT_EQ(Line(), c.line);
    EXPECT_EQ(g_checkNeededTipWidth, 0.0);
    EXPECT_EQ(g_checkCentreHeight, 0.0);
  }
}

TEST_F(ToolReport, ToolNameTemporaryToolAndNoLine) {
  g_heightCheck = 1;
  // The %s must come out literally, which shows that the name is never used as a format string.
  g_currentTool.name = "BALL R3 %s";
  g_checkNeededFluteLength = 4.0;
  EXPECT_EQ(Line(), "T05:BALL R3 %s:Height=   5.000\n");
  g_ncToolLengthDefined = 1;
  g_activeToolNo = 0;
  // The call before zeroed the flute need, so only the added 1 is left. Tool number 0 with a
  // length defined by the NC program prints as TMP.
  EXPECT_EQ(Line(), "TMP:BALL R3 %s:Height=   1.000\n");

  // Three calls share one file, so a line from any of them would show in the final read.
  g_toolCheckFile = fopen(Path("length.txt").c_str(), "w");
  g_toolCutInRun = 0;  // a tool that never cut
  WriteToolCheckLine();
  // Set back so that the run mode, not this flag, has to silence the next call.
  g_toolCutInRun = 1;
  g_runMode = 4;  // a path display has no report
  WriteToolCheckLine();
  g_runMode = 1;
  g_heightCheck = 3;  // no check at its report level
  WriteToolCheckLine();
  fclose(g_toolCheckFile);
  g_toolCheckFile = nullptr;
  EXPECT_EQ(ReadFile(Path("length.txt")), "");
}

TEST_F(ToolReport, LimitReportByLimitType) {
  struct Case {
    int32_t type;
    const char* file;
    int32_t kind;
  };
  const Case cases[] = {{11, "limitp.txt", 1}, {12, "limitsp.txt", 2}, {1, "", 0}, {2, "", 0}, {0, "", 0}};
  // Indexed by tool number, so a magazine of 3 needs slots 0 to 3.
  ToolLimit limits[4] = {};
  g_toolLimits = limits;
  g_maxMagazine = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (const char* name : {"limitp.txt", "limitsp.txt"}) {
      std::ofstream old(Path(name));
      // Leftover text makes the later empty read meaningful: opening must have truncated the file.
      old << "an earlier run\n";
    }
    limits[3].type = c.type;
    g_limitReportKind = 0;
    // A stale count, which opening a report has to reset to 0.
    g_limitReportLines = 5;
    OpenToolLimitReport(3);
    if (c.kind == 0) {
      EXPECT_EQ(g_limitReportFile, nullptr);
      EXPECT_EQ(g_limitReportKind, 0);
      continue;
    }
    ASSERT_NE(g_limitReportFile, nullptr);
    EXPECT_EQ(g_limitReportKind, c.kind);
    EXPECT_EQ(g_limitReportLines, 0);
    CloseToolLimitReport(0);
    EXPECT_EQ(ReadFile(Path(c.file)), "");
  }
  // Slot 4 lies past both the magazine and the local array, so the number must be rejected before
  // the table is read.
  OpenToolLimitReport(4);  // beyond the magazine
  OpenToolLimitReport(-1);
  EXPECT_EQ(g_limitReportFile, nullptr);
}

TEST_F(ToolReport, LimitReportOpenedAtTheEndOnlyWithRecords) {
  ToolLimit limits[2] = {};
  g_toolLimits = limits;
  g_maxMagazine = 1;
  limits[1].type = 12;
  OpenToolLimitReport(1);
  // Text goes into the file but g_limitReportLines stays 0; the count, not the file's content,
  // decides whether a viewer is launched.
  fputs("T01\n", g_limitReportFile);
  FinishRun(window_, 0, TIMER_RUN, TIMER_VIEW_SPIN);
  EXPECT_EQ(g_limitReportFile, nullptr);
  EXPECT_EQ(ReadFile(Path("limitsp.txt")), "T01\n");
  EXPECT_TRUE(Opened().empty());

  // Records written: opened, though the tool in use at the end has no LIMITS P record.
  ResetRunState();
  OpenToolLimitReport(1);
  // Clearing the type after opening shows that FinishRun picks limitsp.txt without relying on the
  // tool's present limit record.
  limits[1].type = 0;
  fputs("T01\n7:X1.000000Y2.000000Z3.000000:4.500000(A)\n", g_limitReportFile);
  g_limitReportLines = 1;
  FinishRun(window_, 0, TIMER_RUN, TIMER_VIEW_SPIN);
  EXPECT_EQ(Opened(), std::vector<std::string>{"xdg-open limitsp.txt"});
}

}  // namespace
