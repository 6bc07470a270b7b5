/*
 * Follows an NC program from its raw bytes to the block text in g_lineBuffer, and plug-in records
 * to the fields of g_nc. A test loads the controller table with ReadCtl, then either puts a line
 * in the buffer with SetLine and calls one step on it, or opens a program and draws blocks with
 * NextBlock. The settings, g_nc and the line buffer are shared globals, reset between tests but
 * not between the rows of a table. Rows that depend on earlier fields being clear therefore reset
 * them themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/progress.h"
#include "nc/nc_hooks.h"
#include "tests/nc/fake_plugins.h"
#include "tests/nc/nc_fixture.h"

namespace {

// The macro must expand to a string literal, because it is joined to the path by placing the two
// side by side.
const std::string READER_FIXTURE = VORNAK_SOURCE_DIR "/tests/nc/fixtures/reader.nc";
// The 3 + 50 * 6 = 303 characters are cut to 300. The result has to equal the long line in
// reader.nc.
const std::string LONG_LINE = ("G01" + [] {
  std::string s;
  for (int i = 0; i < 50; ++i) s += "X1.Y2.";
  return s;
}()).substr(0, 300);

class NcLine : public NcFixture {};

// Error 5 is a second decimal point in one word, error 4 a character that CHECK CHAR doesn't list.
// The column counts from 1 and is 0 when the line passes; the invalid character is set for error 4
// only.
struct CheckCase {
  const char* checkChar;  // CHECK CHAR, nullptr for none
  const char* line;
  int32_t error;          // 0 passes
  int32_t column;
  char invalid;
};

TEST_F(NcLine, CharacterCheckTable) {
  // In G01X1.5.2 the second point is the eighth character, hence column 8. Digits pass without
  // being listed. A comment's content is skipped, but its brackets must be listed themselves: with
  // "XG(" the T goes unnoticed and the closing bracket fails in column 8. Of a multi-byte
  // character the first byte is reported.
  const CheckCase cases[] = {
      {nullptr, "G01X1.5.2\n", 5, 8, 0},
      {nullptr, "G01X1.5Y.2\n", 0, 0, 0},
      {nullptr, "X1.2y.3\n", 5, 6, 0},        // a lower-case letter starts no new word
      {nullptr, "X1.2#.3\n", 0, 0, 0},        // "#" does
      {nullptr, "G01(1.2.3)X1.\n", 0, 0, 0},  // points inside a comment are not counted
      {"XYZGF", "G01 X1\n", 4, 4, ' '},
      {"XYZGF ", "G01 X1\n", 0, 0, 0},
      {"XYZGF", "G01X1\r\n", 0, 0, 0},        // the line end is not examined
      {"XG()", "G01X1(tool $)\n", 0, 0, 0},   // nothing inside a comment is examined
      {"XG(", "G01X1(T)\n", 4, 8, ')'},
      {"XG)", "G01X1(T)\n", 4, 6, '('},
      {"XG.", "G01X1.\xE2\x82\xAC\n", 4, 7, '\xE2'},
  };
  for (const CheckCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(ReadCtl(std::string("CODE CHECK = YES\n") +
                                    (c.checkChar ? std::string("CHECK CHAR = \"") + c.checkChar + "\"\n" : "")));
    // All rows share one g_nc, so a row that passes would otherwise see the error of the row
    // before.
    g_nc.ncError = 0;
    g_nc.invalidCharacter = 0;
    int32_t column = 0;
    EXPECT_EQ(CheckNcLineCharacters(c.line, column), c.error != 0 ? 1 : 0) << c.line;
    EXPECT_EQ(g_nc.ncError, c.error) << c.line;
    EXPECT_EQ(column, c.column) << c.line;
    EXPECT_EQ(g_nc.invalidCharacter, c.invalid) << c.line;
  }
}

// Switch 3 set with CODE CHECK: "/3" lines are dropped, "/" lines read, and
// the dropped line with "$" still stops the reading with error 4.
TEST_F(NcLine, FixtureUnderSwitchThreeAndCheck) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("OPTIONAL BLOCK SKIP = 3\nCODE CHECK = YES\nCHECK CHAR = \"%GXYM./\"\n"));
  ASSERT_NO_FATAL_FAILURE(OpenProgram(ReadBytes(READER_FIXTURE)));
  EXPECT_EQ(NextBlock(), "%\n");
  EXPECT_EQ(NextBlock(), "G01X1.\n");
  EXPECT_EQ(NextBlock(), "/G01X0.\n");
  // This is the fourth line of the file but the third block: the dropped "/3" line still counts.
  EXPECT_EQ(g_nc.ncLineNumber, 4);
  EXPECT_EQ(NextBlock(), LONG_LINE + "\n");
  // The length includes the line feed read from the file: 300 + 1.
  EXPECT_EQ(g_nc.ncLineLength, 301);
  EXPECT_EQ(g_nc.ncLineNumber, 5);
  EXPECT_EQ(NextBlock(), "<error>");
  EXPECT_EQ(g_nc.ncError, NC_ERROR_INVALID_CHARACTER);
  EXPECT_EQ(g_nc.ncErrorColumn, 9);
  EXPECT_EQ(g_nc.invalidCharacter, '$');
  EXPECT_EQ(g_nc.ncLineNumber, 6);
  // The rejected line stays in the buffer, although it is one that the skip switch would have
  // dropped.
  EXPECT_STREQ(g_lineBuffer, "/3G01X3.$\n");
}

// Switch 0 set, no check: "/" lines are dropped, "/3" lines read; every line
// is counted, followed in the editor and added to the progress.
TEST_F(NcLine, FixtureUnderSwitchZero) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("OPTIONAL BLOCK SKIP = 0\n"));
  g_runMode = 1;
  g_editorShowsNc = 1;
  // The kind is passed on to the editor hook, so each recorded step should be 2 with its line
  // number.
  g_editorKind = 2;
  // The shell's editor follow, recorded.
  static std::vector<std::pair<int32_t, int32_t>> steps;
  // The vector is static so that the hook can reach it without a capture. It must be emptied
  // because it would keep its entries if the test ran again in the same process.
  steps.clear();
  const NcHooks shell = g_ncHooks;
  g_ncHooks.stepEditorLine = [](int32_t kind, int32_t line) { steps.emplace_back(kind, line); };
  g_progressBar = 1;
  g_progress.counter.store(0);
  std::string bytes = ReadBytes(READER_FIXTURE);
  ASSERT_NO_FATAL_FAILURE(OpenProgram(bytes));
  std::vector<std::string> blocks;
  // The limit of 20 ends the loop if the reader never reports the end, for instance when it keeps
  // returning an error.
  for (std::string block = NextBlock(); block != "<end>" && blocks.size() < 20; block = NextBlock())
    blocks.push_back(block);
  const std::vector<std::string> expected = {
      "%\n", "G01X1.\n", "/3G01X3.\n", LONG_LINE + "\n", "/3G01X3.$\n", "M30\n", "%\n"};
  EXPECT_EQ(blocks, expected);
  // Seven blocks were handed out, but the dropped "/G01X0." line makes eight.
  EXPECT_EQ(g_nc.ncLineNumber, 8);
  EXPECT_EQ(g_nc.ncExecLineNumber, 8);
  EXPECT_EQ(g_nc.ncEndState, 2);
  // The hooks go back before the ASSERT below, which would leave the test on failure and let later
  // tests record into this vector.
  g_ncHooks = shell;
  ASSERT_EQ(steps.size(), 8u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], std::make_pair(2, static_cast<int32_t>(i + 1)));
  // Progress advances by whole lines with their line ends, dropped ones included, so it ends at
  // the file size.
  EXPECT_EQ(GetProgress(), bytes.size());
}

// The digit after the slash names the switch, and a bare slash means switch 0: "/G01X10" is
// dropped under 0 and read under 3. A slash further into the line is no skip mark.
TEST_F(NcLine, OptionalSkipSwitches) {
  struct Case {
    const char* ctl;
    const char* line;
    int32_t skipped;
  } cases[] = {
      {"OPTIONAL BLOCK SKIP = 3\n", "/3G01X10\n", 1}, {"OPTIONAL BLOCK SKIP = 0\n", "/3G01X10\n", 0},
      {"OPTIONAL BLOCK SKIP = 0\n", "/G01X10\n", 1},  {"OPTIONAL BLOCK SKIP = 0\n", "/0G01X10\n", 1},
      {"OPTIONAL BLOCK SKIP = 3\n", "/G01X10\n", 0},  {"OPTIONAL BLOCK SKIP = 0\n", "G01/X10\n", 0},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(ReadCtl(c.ctl));
    SetLine(c.line);
    EXPECT_EQ(IsOptionalBlockSkipped(), c.skipped) << c.ctl << c.line;
  }
}

TEST_F(NcLine, CompensationHoldsTheExecutedLine) {
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G01X1\nG01X2\nG01X3\n"));
  NextBlock();
  // While compensation is active the executed line stays where it was, at 1, and only the read
  // line moves on to 3.
  g_nc.radiusCompState = 1;
  NextBlock();
  NextBlock();
  EXPECT_EQ(g_nc.ncLineNumber, 3);
  EXPECT_EQ(g_nc.ncExecLineNumber, 1);
}

TEST_F(NcLine, EndOfDataClearsIncrementalAndReportsPendingSubMoves) {
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G91\n"));
  NextBlock();
  // Set by hand, because reading a block only fetches its text and doesn't interpret the G91.
  g_nc.incrementalMode = 1;
  g_nc.subMoveCount = 2;
  EXPECT_EQ(NextBlock(), "<end>");
  EXPECT_EQ(g_nc.incrementalMode, 0);
  // State 1 means that the data have ended with sub-moves still to be run; once their count is 0,
  // the next read gives 2.
  EXPECT_EQ(g_nc.ncEndState, 1);
  g_nc.subMoveCount = 0;
  EXPECT_EQ(NextBlock(), "<end>");
  EXPECT_EQ(g_nc.ncEndState, 2);
  // No file at all ends the data as well.
  CloseNcFile();
  EXPECT_EQ(NextBlock(), "<end>");
}

TEST_F(NcLine, HeldLineIsHandedOutAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G01X1\nG01X2\n"));
  NextBlock();
  // With this flag set, the next read returns the block already in the buffer, clears the flag and
  // leaves the line count alone.
  g_running = 1;
  EXPECT_EQ(NextBlock(), "G01X1\n");
  EXPECT_EQ(g_running, 0);
  EXPECT_EQ(g_nc.ncLineNumber, 1);
  EXPECT_EQ(NextBlock(), "G01X2\n");
}

// Every block should end in a line feed, even when the last line of the file has none.
TEST_F(NcLine, LineEnds) {
  struct Case {
    const char* bytes;
    std::vector<std::string> blocks;
  } cases[] = {
      {"G01\r\nX1\r\n", {"G01\n", "X1\n"}},
      {"G01\nX1", {"G01\n", "X1\n"}},
      {"G01\r\r\n", {"G01\n"}},   // the CR left second-last becomes the line feed
      {"G01\r", {"G01\r\n"}},     // a CR that is the last character stays
      {"\n\n", {"\n", "\n"}},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(OpenProgram(c.bytes));
    std::vector<std::string> blocks;
    for (std::string block = NextBlock(); block != "<end>" && blocks.size() < 10; block = NextBlock())
      blocks.push_back(block);
    EXPECT_EQ(blocks, c.blocks) << c.bytes;
  }
}

// Garbage bytes, NULs, overlong lines and a REPLACE rule that grows every
// line: every block ends in one line feed, and the line count is the file's.
TEST_F(NcLine, GarbageInputKeepsLinesAndTheirCount) {
  std::string table;
  // Thirty rules over 26 letters define A to D twice, and the replacement for Q contains Q itself.
  // Matching on the unchanged line keeps that from repeating without end.
  for (int c = 0; c < 30; ++c) table += "REPLACE \"" + std::string(1, char('A' + c % 26)) + "\" \"" + std::string(120, 'Q') + "\"\n";
  ASSERT_NO_FATAL_FAILURE(ReadCtl(table + "CODE CHECK = YES\n"));
  // A fixed seed gives the same bytes on every run, which the line feed count below depends on.
  std::mt19937 random(12);
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(random() % 256);
  // The last line has no line feed, and its 1000 letters grow to 120000, far past the smallest
  // buffer.
  bytes += "\n" + std::string(1000, 'A');
  ASSERT_NO_FATAL_FAILURE(OpenProgram(bytes));
  int32_t blocks = 0;
  for (;;) {
    int32_t read = ReadNextNcBlock();
    // A return of 0 ends the data only without an error. A line stopped by the character check
    // also returns 0 and is still counted as a block.
    if (read == 0 && g_nc.ncError == 0) break;
    size_t length = std::strlen(g_lineBuffer);
    ASSERT_GE(length, 1u);
    // strlen stops at the first NUL, so a NUL left inside the line would show up here as a missing
    // line feed.
    ASSERT_EQ(g_lineBuffer[length - 1], '\n');
    g_nc.ncError = 0;  // a double point stops a run, the data go on
    ASSERT_LT(++blocks, 100000);
  }
  // One block per line of the file: 48 line feeds among the random bytes, the one added, the last line.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 49);
  EXPECT_EQ(blocks, 50);
  EXPECT_EQ(g_nc.ncLineNumber, 50);
  EXPECT_EQ(g_nc.ncEndState, 2);
}

// ---- REPLACE --------------------------------------------------------------

TEST_F(NcLine, ReplaceRules) {
  struct Case {
    const char* ctl;
    const char* line;
    const char* result;
  } cases[] = {
      {"REPLACE \"AB\" \"X\"\n", "ABABC\n", "XXC\n"},
      {"REPLACE \"A\" \"B\"\nREPLACE \"B\" \"D\"\n", "AB\n", "BD\n"},  // found on the unchanged line
      {"REPLACE \"ab\" \"X\"\n", "aBAb\n", "XX\n"},                      // without regard to case
      {"REPLACE \"A\" \"X\"\nREPLACE \"AB\" \"Y\"\n", "AB\n", "XB\n"},   // the first rule in table order
      {"REPLACE \"AA\" \"X\"\n", "AAA\n", "XA\n"},                       // never overlapping
      {"REPLACE \"G05.1\" \"\"\n", "G05.1X1\n", "X1\n"},
      {"REPLACE \"X1\" \"Y22\"\n", "G01X1", "G01Y22"},                    // a match reaching the line end
      {"REPLACE \"Q\" \"Z\"\n", "G01X1\n", "G01X1\n"},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(ReadCtl(c.ctl));
    SetLine(c.line);
    // The length goes in as that of the line and comes back as that of the result, so both it and
    // the text are checked.
    int32_t length = static_cast<int32_t>(std::strlen(c.line));
    ApplyReplaceTable(length);
    EXPECT_STREQ(g_lineBuffer, c.result) << c.ctl;
    EXPECT_EQ(length, static_cast<int32_t>(std::strlen(c.result))) << c.ctl;
  }
}

// A rule that makes the line longer than any fixed buffer keeps all of it:
// the result, its length and the line feed the reader appends.
TEST_F(NcLine, GrowingReplaceKeepsTheWholeLine) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("REPLACE \"A\" \"" + std::string(200, 'B') + "\"\nREPLACE \"C\" \"\xE3\x81\x82\"\n"));
  SetLine("AAAA" + std::string(53, 'X') + "C\n");
  // 4 + 53 + 1 characters and the line feed. The result has 4 * 200 + 53 + 3 + 1 = 857 bytes.
  int32_t length = 59;
  ApplyReplaceTable(length);
  const std::string grown = std::string(800, 'B') + std::string(53, 'X') + "\xE3\x81\x82\n";
  EXPECT_EQ(std::string(g_lineBuffer), grown);
  EXPECT_EQ(length, static_cast<int32_t>(grown.size()));

  ASSERT_NO_FATAL_FAILURE(OpenProgram("AAAA"));
  EXPECT_EQ(NextBlock(), std::string(800, 'B') + "\n");
  // The line feed that the reader appends to an unfinished last line isn't part of the length,
  // unlike one read from the file.
  EXPECT_EQ(g_nc.ncLineLength, 800);
}

// ---- Stop test and start code --------------------------------------------

TEST_F(NcLine, StopConditions) {
  // Under NORMAL the last M code decides: "M03 M00" stops, "M00 M03" doesn't. M0 equals M00, while
  // lower-case letters and comments don't count. The M01 option stops at M00 as well, SINGLE at a
  // plain motion line, and DEFINE at a listed word in the same case.
  struct Case {
    const char* ctl;
    const char* line;
    int32_t stops;
  } cases[] = {
      {"STOP OPTION = NORMAL\n", "M03 M00\n", 1},  {"STOP OPTION = NORMAL\n", "M00 M03\n", 0},
      {"STOP OPTION = NORMAL\n", "G01X1(M00)\n", 0}, {"STOP OPTION = NORMAL\n", "M0\n", 1},
      {"STOP OPTION = NORMAL\n", "m00\n", 0},      {"STOP OPTION = NORMAL\n", "M01\n", 0},
      {"STOP OPTION = M01\n", "M01\n", 1},         {"STOP OPTION = M01\n", "G01 M00 X1\n", 1},
      {"STOP OPTION = M01\n", "M02\n", 0},         {"STOP OPTION = M01\n", "G01X1\n", 0},
      {"STOP OPTION = SINGLE\n", "G01X1\n", 1},    {"STOP OPTION = NONE\n", "M00\n", 0},
      {"STOP OPTION = DEFINE\nSTOP CHARACTER = M30, T5\n", "G01 T5\n", 1},
      {"STOP OPTION = DEFINE\nSTOP CHARACTER = M30, T5\n", "G01 t5\n", 0},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(ReadCtl(c.ctl));
    SetLine(c.line);
    EXPECT_EQ(CheckStopCondition(), c.stops) << c.ctl << c.line;
  }
}

TEST_F(NcLine, StopOffersCommentsAndTakesThePendingStopOnce) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("STOP OPTION = NORMAL\n"));
  FakeToolArrays tools;
  FakePlugins plugins;
  plugins.Load("fake_nccom_full", "rizavar");
  // An M00 inside a comment doesn't stop the run, but both comments are offered to the plug-in,
  // the unclosed one at the line end too, which makes two calls.
  SetLine("G01(M00)X1(T1 BALL\n");
  EXPECT_EQ(CheckStopCondition(), 0);
  EXPECT_EQ(plugins.Count("rizavar:TOOL "), 2u);

  ASSERT_NO_FATAL_FAILURE(ReadCtl("STOP OPTION = NONE\n"));
  // A pending stop works even with the option NONE, and the test that reports it also clears it,
  // so the second call finds nothing.
  g_stopAtNextBlock = 1;
  EXPECT_EQ(CheckStopCondition(), 1);
  EXPECT_EQ(g_stopAtNextBlock, 0);
  EXPECT_EQ(CheckStopCondition(), 0);
}

// One blank before the start code is passed over, two are not.
TEST_F(NcLine, StartCodeLines) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("EOR = %\n"));
  EXPECT_EQ(IsStartCodeLine("%\n"), 1);
  EXPECT_EQ(IsStartCodeLine(" %\n"), 1);
  EXPECT_EQ(IsStartCodeLine("G01X1\n"), 0);
  EXPECT_EQ(IsStartCodeLine("  %\n"), 0);
  // With a reader plug-in selected, no text line counts as a start code; -1 selects none.
  g_nc.activeReadPlugin = 0;
  EXPECT_EQ(IsStartCodeLine("%\n"), 0);
  g_nc.activeReadPlugin = -1;
  ASSERT_NO_FATAL_FAILURE(ReadCtl(""));
  EXPECT_EQ(IsStartCodeLine("  \n"), 0);  // a blank EOR: no start code
}

// Halves round away from zero on both sides: 1.0005 is 1000.5 units and gives 1001, its negative
// -1001. With the finer unit, 0.00005 is half a unit and gives 1.
TEST_F(NcLine, RoundsToNcUnits) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("UNIT = 1/1000\n"));
  EXPECT_EQ(RoundToNcUnits(1.0005), 1001);
  EXPECT_EQ(RoundToNcUnits(-1.0005), -1001);
  EXPECT_EQ(RoundToNcUnits(0.0), 0);
  ASSERT_NO_FATAL_FAILURE(ReadCtl("UNIT = 1/10000\n"));
  EXPECT_EQ(RoundToNcUnits(0.00004), 0);
  EXPECT_EQ(RoundToNcUnits(0.00005), 1);
}

// ---- Reader plug-in records ----------------------------------------------

struct FakeRecord {
  // A 0 means that the record carries no line number, and the reader then counts on by itself.
  int32_t line;
  int32_t motion;
  double end[3];
};
// The records and the read position are globals because FakeReadPath is a plain C function and
// gets no pointer to test data.
std::vector<FakeRecord> g_fakeRecords;
size_t g_fakeNext = 0;

// Stands in for a plug-in's read entry: each call hands out the next record, and a delivered count
// of 0 reports the end.
extern "C" void FakeReadPath(int32_t* line, int32_t* motion, double*, double* end, double* centre, int32_t* plane,
                             double* feed, char* text, int32_t*, int32_t* delivered) {
  // Filling the whole text field forces the reader to set the terminator itself.
  std::memset(text, 'T', PLUGIN_LINE_TEXT_BYTES);  // no terminator
  if (g_fakeNext >= g_fakeRecords.size()) {
    *delivered = 0;
    *line = 0;
    return;
  }
  const FakeRecord& record = g_fakeRecords[g_fakeNext++];
  *line = record.line;
  *motion = record.motion;
  for (int i = 0; i < 3; ++i) end[i] = record.end[i], centre[i] = 0.0;
  *plane = 17;
  *feed = 500.0;
  *delivered = 1;
}

TEST_F(NcLine, PluginRecords) {
  // The replace rule and the character list would change or reject a text line full of T, so they
  // show that records bypass both.
  ASSERT_NO_FATAL_FAILURE(
      ReadCtl("STOP OPTION = SINGLE\nEOR = %\nREPLACE \"T\" \"X\"\nCODE CHECK = YES\nCHECK CHAR = \"G\"\n"));
  // The line numbers 0, 7 and 0 should be read as 1, 7 and 8: a given number replaces the count,
  // and counting goes on from it.
  g_fakeRecords = {{0, 1, {1, 2, 3}}, {7, 2, {4, 5, 6}}, {0, 1000 + 5, {0, 0, 0}}};
  g_fakeNext = 0;
  g_readPlugins[0].path = FakeReadPath;
  g_nc.activeReadPlugin = 0;
  g_progressBar = 1;
  g_progress.counter.store(0);

  ASSERT_EQ(ReadNextNcBlock(), 1);
  EXPECT_EQ(g_nc.ncLineNumber, 1);
  EXPECT_EQ(g_nc.pluginRecordMotion, 1);
  EXPECT_EQ(g_nc.pluginRecordEnd[2], 3.0);
  EXPECT_EQ(g_nc.pluginRecordFeed, 500.0);
  // The last byte of the field goes to the terminator.
  EXPECT_EQ(std::strlen(g_nc.readPluginLineText), static_cast<size_t>(PLUGIN_LINE_TEXT_BYTES - 1));
  EXPECT_EQ(CheckStopCondition(), 1);  // SINGLE stops at records too
  ASSERT_EQ(ReadNextNcBlock(), 1);
  EXPECT_EQ(g_nc.ncLineNumber, 7);
  EXPECT_EQ(g_nc.ncExecLineNumber, 7);
  g_nc.radiusCompState = 1;
  ASSERT_EQ(ReadNextNcBlock(), 1);
  EXPECT_EQ(g_nc.ncLineNumber, 8);
  EXPECT_EQ(g_nc.ncExecLineNumber, 7);
  EXPECT_EQ(g_nc.pluginRecordMotion, 1005);
  // The end of the records must clear incremental mode just as the end of a file does.
  g_nc.incrementalMode = 1;
  EXPECT_EQ(ReadNextNcBlock(), 0);
  EXPECT_EQ(g_nc.ncEndState, 2);
  EXPECT_EQ(g_nc.incrementalMode, 0);
  EXPECT_EQ(g_nc.ncError, 0);  // no character check, REPLACE, progress or editor for records
  EXPECT_EQ(GetProgress(), 0u);

  // NORMAL and DEFINE look at text lines only.
  ASSERT_NO_FATAL_FAILURE(ReadCtl("STOP OPTION = NORMAL\n"));
  SetLine("M00\n");
  EXPECT_EQ(CheckStopCondition(), 0);
}

TEST_F(NcLine, NoReaderEntryEndsTheData) {
  // The test installs no read entry under this number, so the reader must end the data instead of
  // calling one.
  g_nc.activeReadPlugin = 2;
  EXPECT_EQ(ReadNextNcBlock(), 0);
  EXPECT_EQ(g_nc.ncEndState, 2);
}

}  // namespace
