/*
 * Writes small tool and arbor tables into a private folder, reads them with ReadToolTable and
 * checks the global arrays it fills, which are indexed by magazine number. The suite names are
 * aliases of one fixture, which allocates the arrays for 20 magazines and marks the current tool
 * before each test. Within a test, several reads may follow one another on the same arrays, so
 * these tests also fix what a later read clears and what it keeps. The expected path is: rows fill
 * the slots, the base point raises the shifts, and the initial tool is copied into g_currentTool.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "cutting/cut_results.h"
#include "nc/nc_tool_data.h"
#include "tests/config/absurd_numbers.h"
#include "tests/config/current_folder.h"
#include "tests/config/tool_table_fixture.h"
#include "view/tool_display.h"

namespace {

using ConfigTtl = TtlTest;
using ConfigTtlShapes = TtlTest;
using ConfigTtlLimits = TtlTest;
using ConfigTtlReread = TtlTest;
using ConfigAtl = TtlTest;

// ---- Records, names, pens, shifts, the initial tool -----------------------

TEST_F(ConfigTtl, RecordsOfTheExamples) {
  // These three start with values the reader must replace, so the checks for -1, 0 and 0 at the
  // end prove a reset.
  g_contactToolNo = 4;
  g_toolPanelVariant = 2;
  g_ncFileToolLengthFound = 1;
  ASSERT_NO_FATAL_FAILURE(ReadTtl(
      "# sample\n"
      "# MAGAZINE 13 BALL 1, 1\n"
      "MAGAZINE 3 BALL 10, 40 \"B10\"\n"
      "MAGAZINE 4\n"
      "  BULL 10, 2, 30 \"BULL10\" LENGTH 60 PEN 4\n"
      "MAGAZINE 5 FLAT 6, 20 PEN 22\n"
      "MAGAZINE 6 FLAT 6, 20 PEN -3\n"
      "MAGAZINE 7 FLAT 6, 20 SHIFT-2.5\n"
      "MAGAZINE 8 FLAT 6, 20 SHIFT -2.5\n"
      "MAGAZINE 9 BALL 10, 40 LENGTH 50 \"N9\"\n"
      "MAGAZINE 10 ball 10, 40 length 50\n"
      "MAGAZINE 11 FLAT 4, 10 \"\"\n"
      "I 7\n"));
  EXPECT_EQ(g_ttlStatus, 1);
  EXPECT_GT(g_ttlWriteTime, 0);

  const ToolDefinition& t3 = g_toolDefinitions[3];
  EXPECT_EQ(t3.present, 1);
  EXPECT_EQ(t3.kind, TOOL_KIND_BALL);
  // BALL gives only a diameter and a length: the radius 10 / 2 = 5 goes into dims[1] and dims[3],
  // and the length 40 into dims[7].
  ExpectDims(t3, {10, 5, 0, 5, 0, 0, 0, 40});
  EXPECT_EQ(t3.name, "B10");

  // Keys on a continuation line belong to the tool of the MAGAZINE line.
  const ToolDefinition& t4 = g_toolDefinitions[4];
  EXPECT_EQ(t4.kind, TOOL_KIND_BULL);
  // The flat part of a bull tool's radius: 10 / 2 - 2 = 3.
  EXPECT_FLOAT_EQ(t4.dims[2], 3.0f);
  EXPECT_EQ(t4.name, "BULL10");
  EXPECT_EQ(g_toolLengths[4].kind, TOOL_LENGTH_LENGTH);
  EXPECT_FLOAT_EQ(g_toolLengths[4].values[0], 60.0f);
  EXPECT_EQ(g_toolPen[4], 4);

  // Pens are held to 0-15, so 22 becomes 15 and -3 becomes 0.
  EXPECT_EQ(g_toolPen[5], 15);
  EXPECT_EQ(g_toolPen[6], 0);
  EXPECT_FLOAT_EQ(g_toolShift[7], 2.5f) << "the character after SHIFT is passed over unseen";
  EXPECT_FLOAT_EQ(g_toolShift[8], -2.5f);

  // A shape row's name is the next quoted text: LENGTH in between is passed over.
  EXPECT_EQ(g_toolDefinitions[9].name, "N9");
  // The search for the name moves the read position past LENGTH 50, so no length record is made.
  // Tool 10 has the same row without a name and keeps its length.
  EXPECT_EQ(g_toolLengths[9].kind, TOOL_LENGTH_NONE);
  // Keys in lower case; no quoted text: no name, which differs from an empty one.
  EXPECT_EQ(g_toolDefinitions[10].kind, TOOL_KIND_BALL);
  EXPECT_EQ(g_toolLengths[10].kind, TOOL_LENGTH_LENGTH);
  EXPECT_FALSE(g_toolDefinitions[10].name.has_value());
  ASSERT_TRUE(g_toolDefinitions[11].name.has_value());
  EXPECT_EQ(*g_toolDefinitions[11].name, "");
  // Number 13 stands only in a comment line, which must not define a tool.
  EXPECT_EQ(g_toolDefinitions[13].present, 0);

  // The initial-tool line counts wherever it stands.
  EXPECT_EQ(g_activeToolNo, 7);
  EXPECT_EQ(g_selectedToolNo, 7);
  ExpectCurrentToolIs(7);
  EXPECT_EQ(g_highestMagazine, 11);
  EXPECT_EQ(g_contactToolNo, -1);
  EXPECT_EQ(g_toolPanelVariant, 0);
  EXPECT_EQ(g_ncFileToolLengthFound, 0);
}

TEST_F(ConfigTtl, LastLineWithoutLineFeedIsNotReadPastItsEnd) {
  // The long comment leaves digits and a key in the line buffer behind the
  // shorter last line; none of them may be taken for the last line's values.
  ASSERT_NO_FATAL_FAILURE(ReadTtl("#234567890 BALL 9, 9 SHIFT 7\nMAGAZINE 3"));
  // "MAGAZINE 3" is 10 characters long, so its terminator lands just before the old " BALL 9, 9
  // SHIFT 7". A reader that steps over the terminator would find a ball tool there. A MAGAZINE
  // line without a shape still defines a tool, of kind 0 with zero dims.
  EXPECT_EQ(g_toolDefinitions[3].present, 1);
  EXPECT_EQ(g_toolDefinitions[3].kind, 0);
  ExpectDims(g_toolDefinitions[3], {0, 0, 0, 0, 0, 0, 0, 0});

  const char* lastLines[] = {"MAGAZINE 3 PEN", "MAGAZINE 3 SHIFT", "MAGAZINE 3 LIMIT", "MAGAZINE 3 OPT-F",
                             "MAGAZINE 3 ARBOR"};
  // Each last line ends straight after a key that expects numbers. The comment before it has
  // digits at positions 1 to 20, while these lines end at 14 or 16, so a read beyond the
  // terminator would meet a digit and give a value other than 0.
  for (const char* last : lastLines) {
    ASSERT_NO_FATAL_FAILURE(ReadTtl(std::string("#23456789012345678901 7, 7, 7, 7\n") + last));
    EXPECT_EQ(g_toolPen[3], 0) << last;
    EXPECT_FLOAT_EQ(g_toolShift[3], 0.0f) << last;
    EXPECT_FLOAT_EQ(g_toolLimits[3].values[0], 0.0f) << last;
    EXPECT_FLOAT_EQ(g_toolFeedOptimize[3].feeds[0][0], 0.0f) << last;
    EXPECT_FLOAT_EQ(g_toolArbors[3].diameters[0], 0.0f) << last;
  }
}

TEST_F(ConfigTtl, ShippedTableHoldsEveryKind) {
  ASSERT_NO_FATAL_FAILURE(SetTtlPath(VORNAK_SOURCE_DIR "/data/atc.ttl"));
  ReadToolTable();
  ASSERT_EQ(g_ttlStatus, 1);
  EXPECT_EQ(g_atlStatus, 1);
  EXPECT_EQ(g_arbor.loaded, 1);
  std::set<int32_t> kinds;
  for (int32_t n = 1; n <= g_maxMagazine; ++n) {
    if (g_toolDefinitions[n].present != 1) continue;
    kinds.insert(g_toolDefinitions[n].kind);
    // A tool receives the arbor only when it has a length record, so the two must agree in every
    // slot that holds a tool.
    EXPECT_EQ(g_toolArbors[n].loaded, g_toolLengths[n].kind != TOOL_LENGTH_NONE ? 1 : 0) << n;
  }
  EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 9, 99}));
}

// ---- Shapes ---------------------------------------------------------------

TEST_F(ConfigTtlShapes, ClassificationTable) {
  // The row text, the kind it must be classified as, and the eight dims. A CUTTER row has seven
  // numbers: the first six go to dims[0] to dims[5], the seventh to dims[7], and dims[6] stays 0.
  // Its numbers are kept as written even when the kind becomes a simpler one.
  struct Case {
    const char* row;
    int32_t kind;
    std::vector<float> dims;
  };
  // The taper ball width is 2r(1 - sin a) / cos a: for r = 2 and a = 10 degrees, 4 * 0.8390996 =
  // 3.3563985, and for r = 3 and a = 5 degrees, 6 * 0.9163312 = 5.497987. A CUTTER row must match
  // this width closely to count as a taper ball; 3.357 is already too far off. In the second
  // T-THROW row the length 2 is less than the radius 3, and the result holds 3. A FLAT tool turns
  // into KEGAKI when its name begins with that word in either case, not when the word comes later.
  const std::vector<Case> cases = {
      {"CUTTER 10, 5, 0, 0, 0, 0, 40", TOOL_KIND_BALL, {10, 5, 0, 0, 0, 0, 0, 40}},
      {"CUTTER 10, 2, 3, 2, 0, 0, 40", TOOL_KIND_BULL, {10, 2, 3, 2, 0, 0, 0, 40}},
      {"CUTTER 10, 2, 3, 2, 30, 0, 40", TOOL_KIND_CUTTER, {10, 2, 3, 2, 30, 0, 0, 40}},
      {"CUTTER 10, 0, 0, 0, 0, 0, 40", TOOL_KIND_FLAT, {10, 0, 0, 0, 0, 0, 0, 40}},
      // A taper ball of radius 2 and taper 10 degrees is 3.35639852 wide.
      {"CUTTER 3.3563985, 2, 0, 2, 0, 10, 30", TOOL_KIND_TAPERBALL, {3.3563985f, 2, 0, 2, 0, 10, 0, 30}},
      {"CUTTER 3.357, 2, 0, 2, 0, 10, 30", TOOL_KIND_CUTTER, {3.357f, 2, 0, 2, 0, 10, 0, 30}},
      {"CUTTER 0, 2, 0, 2, 0, 90, 30", TOOL_KIND_CUTTER, {0, 2, 0, 2, 0, 90, 0, 30}},
      {"T-THROW 20, 10, 3, 5, 5", TOOL_KIND_BULL, {20, 3, 7, 3, 0, 0, 0, 10}},
      {"T-THROW 6, 2, 3", TOOL_KIND_BALL, {6, 3, 0, 3, 0, 0, 0, 3}},
      {"T-THROW 8, 20, 0", TOOL_KIND_FLAT, {8, 0, 4, 0, 0, 0, 0, 20}},
      {"RADIUS 20, 5, 6", TOOL_KIND_RADIUS, {20, 5, 0, 6, 0, 0, 0, 5}},  // h >= r
      {"RADIUS 20, 5, 2", TOOL_KIND_RADIUS, {20, 5, 1, 2, 0, 0, 0, 5}},  // s = sqrt(25 - 9)
      {"FLAT 6, 0.2 \"kegaki-6\"", TOOL_KIND_KEGAKI, {6, 0, 0, 0, 0, 0, 0, 0.2f}},
      {"FLAT 6, 20 \"flat-kegaki\"", TOOL_KIND_FLAT, {6, 0, 0, 0, 0, 0, 0, 20}},
      {"KEGAKI 6, 0.2", TOOL_KIND_KEGAKI, {6, 0, 0, 0, 0, 0, 0, 0.2f}},
      {"TAPERBALL 3, 5, 30", TOOL_KIND_TAPERBALL, {5.497987f, 3, 0, 0, 0, 5, 0, 30}},
      {"VERTICAL 20, 5, 30", TOOL_KIND_VERTICAL, {20, 0, 0, 0, 0, 0, 5, 30}},
      {"OVAL 20, 10, 5, 30", TOOL_KIND_OVAL, {20, 0, 5, 10, 0, 0, 0, 30}},
      {"OVALR 20, 8, 4, 2, 30", TOOL_KIND_OVAL, {20, 2, 4, 8, 0, 0, 0, 30}},
      {"BULL 16, 2, 40", TOOL_KIND_BULL, {16, 2, 6, 2, 0, 0, 0, 40}},
  };
  std::string text;
  // Case i goes into magazine i + 1, because magazine 0 defines no tool. The number of cases must
  // therefore stay within the fixture's 20 magazines.
  for (size_t i = 0; i < cases.size(); ++i) text += "MAGAZINE " + std::to_string(i + 1) + " " + cases[i].row + "\n";
  ASSERT_NO_FATAL_FAILURE(ReadTtl(text));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].row);
    const ToolDefinition& tool = g_toolDefinitions[i + 1];
    EXPECT_EQ(tool.present, 1);
    EXPECT_EQ(tool.kind, cases[i].kind);
    ExpectDims(tool, cases[i].dims);
  }
}

// At 90 degrees the width formula divides by cos 90 = 0, so the row is refused as a whole and its
// slot stays empty. The reading goes on: tool 3, at 89 degrees, is defined and has a width above
// 0.
TEST_F(ConfigTtlShapes, TaperBallOfNinetyDegreesOrMoreIsNoTool) {
  ASSERT_NO_FATAL_FAILURE(ReadTtl(
      "MAGAZINE 1 TAPERBALL 3, 90, 30 LENGTH 50\n"
      "MAGAZINE 2 TAPERBALL 3, 120, 30\n"
      "MAGAZINE 3 TAPERBALL 3, 89, 30\n"));
  EXPECT_EQ(g_toolDefinitions[1].present, 0);
  EXPECT_EQ(g_toolDefinitions[2].present, 0);
  EXPECT_EQ(g_toolDefinitions[3].present, 1);
  EXPECT_GT(g_toolDefinitions[3].dims[0], 0.0f);
}

// ---- Limits and feed optimisation -----------------------------------------

TEST_F(ConfigTtlLimits, LimitsAndFeedTables) {
  ASSERT_NO_FATAL_FAILURE(ReadTtl(
      "MAGAZINE 1 FLAT 10, 30 LIMIT 50%\n"
      "MAGAZINE 2 FLAT 10, 30 LIMITSP 5, 6, 7, 8\n"
      "MAGAZINE 3 FLAT 10, 30 LIMIT P 5, 6, 7, 8\n"
      "MAGAZINE 4 FLAT 10, 30 LIMITP 50%, 20%, 7, 8\n"
      "MAGAZINE 5 FLAT 10, 30 LIMITS 1, 2, 3, 20%\n"
      "MAGAZINE 6 FLAT 10, 30\n"
      "  OPT-F 1000, 0.5, 800, 1.0, 600, 0, 400\n"
      "MAGAZINE 7 FLAT 10, 30\n"
      "  OPT-F V 2000, 0.5, 1500\n"
      "  OPT-F D 500\n"));
  // The limit type and the four values expected for one tool.
  struct Case {
    int32_t tool;
    int32_t type;
    float values[4];
  };
  // The section of a 10 mm tool is pi * 10 * 10 / 4 = 78.5398, so 50 % gives 39.2699 and 20 %
  // gives 15.7080.
  const float half = 39.2699082f;   // 50 % of a 10 mm tool's section, mm²
  const float fifth = 15.7079633f;  // 20 %
  // A single LIMIT value fills all four places. In a list each value is converted on its own, so
  // "50%, 20%, 7, 8" mixes computed areas with plain numbers.
  const Case cases[] = {
      {1, TOOL_LIMIT_LIMIT, {half, half, half, half}},
      {2, TOOL_LIMIT_LIMITS_P, {5, 6, 7, 8}},
      {3, TOOL_LIMIT_LIMIT, {5, 6, 7, 8}},  // "LIMIT P" with a blank is plain
      {4, TOOL_LIMIT_LIMIT_P, {half, fifth, 7, 8}},
      {5, TOOL_LIMIT_LIMITS, {1, 2, 3, fifth}},
      {6, TOOL_LIMIT_NONE, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ(g_toolLimits[c.tool].type, c.type);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(g_toolLimits[c.tool].values[i], c.values[i]) << i;
  }

  // feeds[k][0] is the base feed, and each pair n adds thresholds[k][n] with feeds[k][n + 1]. Here
  // 1000 is the base, 0.5 goes with 800 and 1.0 with 600; the 400 after the zero threshold is not
  // counted.
  const FeedOptimizeTable& plain = g_toolFeedOptimize[6];
  EXPECT_EQ(plain.present[0], 1);
  EXPECT_FLOAT_EQ(plain.feeds[0][0], 1000.0f);
  EXPECT_EQ(plain.count[0], 2) << "the zero threshold ends the pairs";
  EXPECT_FLOAT_EQ(plain.thresholds[0][0], 0.5f);
  EXPECT_FLOAT_EQ(plain.feeds[0][1], 800.0f);
  EXPECT_FLOAT_EQ(plain.thresholds[0][1], 1.0f);
  EXPECT_FLOAT_EQ(plain.feeds[0][2], 600.0f);

  // The first index selects the table: 0 for a plain OPT-F row, 1 for V and 3 for D. Rows with
  // different letters add up on one tool, and a base feed alone gives a present table with count
  // 0.
  const FeedOptimizeTable& kinds = g_toolFeedOptimize[7];
  EXPECT_EQ(kinds.present[0], 0);
  EXPECT_EQ(kinds.present[1], 1);
  EXPECT_FLOAT_EQ(kinds.feeds[1][0], 2000.0f);
  EXPECT_EQ(kinds.count[1], 1);
  EXPECT_FLOAT_EQ(kinds.feeds[1][1], 1500.0f);
  EXPECT_EQ(kinds.present[3], 1);
  EXPECT_FLOAT_EQ(kinds.feeds[3][0], 500.0f);
  EXPECT_EQ(kinds.count[3], 0);
}

// ---- Arbors ---------------------------------------------------------------

TEST_F(ConfigAtl, FileLevelRowIsCopiedIntoLaterTools) {
  ASSERT_NO_FATAL_FAILURE(ReadTtl(
      "ARBOR 40, 60, 63, 30\n"
      "MAGAZINE 1 BALL 10, 40 LENGTH 50\n"
      "MAGAZINE 2 BALL 10, 40 LENGTH 50 ARBOR2 50, 40, 80, 0, 0\n"
      "MAGAZINE 3 BALL 10, 40\n"
      "ARBOR 30, 10\n"
      "  LENGTH 45\n"));
  // No ATL line was read, so the status is 0, neither loaded (1) nor failed (-1).
  EXPECT_EQ(g_atlStatus, 0);
  const ArborDefinition& copied = g_toolArbors[1];
  EXPECT_EQ(copied.loaded, 1);
  EXPECT_EQ(copied.type, ARBOR_TYPE_ARBOR);
  EXPECT_EQ(copied.count, 2);
  EXPECT_FLOAT_EQ(copied.diameters[1], 63.0f);
  EXPECT_FLOAT_EQ(copied.heights[1], 30.0f);

  const ArborDefinition& own = g_toolArbors[2];
  EXPECT_EQ(own.type, ARBOR_TYPE_ARBOR2);
  EXPECT_EQ(own.count, 1);
  EXPECT_FLOAT_EQ(own.diameters[1], 80.0f);

  // After the first MAGAZINE line an ARBOR row belongs to the tool.
  const ArborDefinition& continued = g_toolArbors[3];
  EXPECT_EQ(continued.loaded, 1);
  EXPECT_EQ(continued.count, 1);
  EXPECT_FLOAT_EQ(continued.diameters[0], 30.0f);
  // The ARBOR row of tool 3 went into its own slot; the file-level arbor still has its two
  // sections.
  EXPECT_EQ(g_arbor.count, 2);
}

TEST_F(ConfigAtl, NamedTableIsFoundBesideTheToolTable) {
  // The commented row and the second ARBOR row must both be passed over. The table lies in the
  // same folder as atc.ttl, and the name in the ATL line is followed by blanks that must not
  // become part of the path.
  Write("tables/arbor.atl", "# ARBOR 1, 1\nARBOR 40, 60, 63, 30\nARBOR 99, 99\n");
  ASSERT_NO_FATAL_FAILURE(ReadTtl("ATL = arbor.atl  \nMAGAZINE 1 BALL 10, 40 LENGTH 50\n", "tables/atc.ttl"));
  EXPECT_EQ(g_atlStatus, 1);
  EXPECT_EQ(std::string(g_atlPath), Temp().Join("tables/arbor.atl"));
  EXPECT_GT(g_atlWriteTime, 0);
  EXPECT_EQ(g_arbor.loaded, 1);
  EXPECT_EQ(g_arbor.count, 2) << "only the first arbor row is read";
  EXPECT_EQ(g_toolArbors[1].loaded, 1);
  EXPECT_FLOAT_EQ(g_toolArbors[1].diameters[0], 40.0f);
}

TEST_F(ConfigAtl, NameWithFolderIsUsedAsItStands) {
  Write("work/holders/other.atl", "ARBOR2 50, 40, 80\n");
  // Both names are relative to the work folder, which is made current here, while the tool table
  // lies in tables. The open succeeds only if the tool table's folder is not put in front of the
  // name. The backslash form must open the same file, yet g_atlPath keeps the name as written.
  CurrentFolderScope inWork(Temp().Join("work"));
  for (const char* name : {"holders/other.atl", "holders\\other.atl"}) {
    ASSERT_NO_FATAL_FAILURE(
        ReadTtl(std::string("ATL ") + name + "\nMAGAZINE 1 BALL 10, 40 LENGTH 50\n", "tables/atc.ttl"));
    EXPECT_EQ(g_atlStatus, 1) << name;
    EXPECT_STREQ(g_atlPath, name);
    EXPECT_EQ(g_toolArbors[1].type, ARBOR_TYPE_ARBOR2) << name;
  }
}

TEST_F(ConfigAtl, MissingTableLeavesNoArbor) {
  ASSERT_NO_FATAL_FAILURE(ReadTtl("ARBOR 30, 10\nATL missing.atl\nMAGAZINE 1 BALL 10, 40 LENGTH 50\n"));
  EXPECT_EQ(g_ttlStatus, 1);
  EXPECT_EQ(g_atlStatus, -1);
  // The ARBOR row read before the ATL line does not survive the failed open, so tool 1 gets no
  // arbor although it has a length. The tool table itself still counts as read.
  EXPECT_EQ(g_arbor.loaded, 0);
  EXPECT_EQ(g_arbor.count, 0);
  EXPECT_EQ(g_toolArbors[1].loaded, 0);
}

TEST_F(ConfigAtl, RowTable) {
  using Entries = std::vector<std::pair<int, float>>;  // (index, value)
  // One arbor row with the fields expected in g_arbor; the entry lists name just the indices worth
  // checking.
  struct Case {
    std::string row;
    int32_t loaded, type, count;
    Entries diameters, heights, codes;
  };
  std::string ten = "ARBOR3 40";
  // Each triple is a height, a code and the next diameter. The last one, i = 9, is 19, 1, 50 and
  // fills heights[9], codes[9] and diameters[10], so diameters needs one place more than the other
  // two.
  for (int i = 0; i < 10; ++i) ten += ", " + std::to_string(10 + i) + ", 1, " + std::to_string(41 + i);
  // ARBOR 40,60,63,30 reads as diameter 40 with height 60, then 63 with 30, and counts 2. For
  // ARBOR2 and ARBOR3 the count is the number of steps after the first diameter, so 40,25,1,60,0
  // counts 1.
  const std::vector<Case> cases = {
      {"ARBOR 40,60,63,30", 1, ARBOR_TYPE_ARBOR, 2, {{0, 40}, {1, 63}, {2, 0}}, {{0, 60}, {1, 30}}, {}},
      {"ARBOR2 50,40,80,0,0", 1, ARBOR_TYPE_ARBOR2, 1, {{0, 50}, {1, 80}, {2, 0}}, {{0, 40}, {1, 0}}, {}},
      {"arbor2 40, 100, 60", 1, ARBOR_TYPE_ARBOR2, 1, {{0, 40}, {1, 60}}, {{0, 100}}, {}},
      {"ARBOR3 40,25,1,60,0", 1, ARBOR_TYPE_ARBOR3, 1, {{0, 40}, {1, 60}}, {{0, 25}, {1, 0}}, {{0, 1}}},
      // Ten triples are stored; the count stays 9.
      {ten, 1, ARBOR_TYPE_ARBOR3, 9, {{0, 40}, {1, 41}, {10, 50}}, {{0, 10}, {9, 19}}, {{9, 1}}},
      {"# ARBOR 40, 60", 0, 0, 0, {{0, 0}}, {{0, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Write("row.atl", c.row + "\n");
    ASSERT_NO_FATAL_FAILURE(ReadTtl("ATL row.atl\n"));
    EXPECT_EQ(g_atlStatus, 1);
    EXPECT_EQ(g_arbor.loaded, c.loaded);
    // A row that is only a comment loads nothing, and its type is left unchecked.
    if (c.loaded == 1) {
      EXPECT_EQ(g_arbor.type, c.type);
    }
    EXPECT_EQ(g_arbor.count, c.count);
    for (auto [at, value] : c.diameters) EXPECT_FLOAT_EQ(g_arbor.diameters[at], value) << "diameters[" << at << "]";
    for (auto [at, value] : c.heights) EXPECT_FLOAT_EQ(g_arbor.heights[at], value) << "heights[" << at << "]";
    for (auto [at, value] : c.codes) EXPECT_EQ(g_arbor.codes[at], value) << "codes[" << at << "]";
  }
}

TEST_F(ConfigAtl, ToolTableArbor3RowsEndOnZeroHeightAndDiameter) {
  std::string ten = "ARBOR3 40";
  for (int i = 0; i < 10; ++i) ten += ", " + std::to_string(10 + i) + ", 1, " + std::to_string(41 + i);
  ASSERT_NO_FATAL_FAILURE(ReadTtl(
      "MAGAZINE 1 BALL 10, 40 LENGTH 50 ARBOR3 40, 30, 1, 50, 0, 0, 0\n"
      "MAGAZINE 2 BALL 10, 40 LENGTH 50 ARBOR3 40, 0, 1, 50, 30, 0, 60, 0, 0, 0\n"
      "MAGAZINE 3 BALL 10, 40 LENGTH 50 " + ten + "\n"));
  // After 40, the triple 30, 1, 50 is stored; the next one, 0, 0, 0, has neither height nor
  // diameter and ends the row at count 1.
  const ArborDefinition& one = g_toolArbors[1];
  EXPECT_EQ(one.type, ARBOR_TYPE_ARBOR3);
  EXPECT_EQ(one.count, 1);
  EXPECT_FLOAT_EQ(one.diameters[1], 50.0f);
  EXPECT_FLOAT_EQ(one.heights[0], 30.0f);
  EXPECT_EQ(one.codes[0], 1);
  // A zero height alone does not end a tool table row.
  EXPECT_EQ(g_toolArbors[2].count, 2);
  EXPECT_FLOAT_EQ(g_toolArbors[2].diameters[2], 60.0f);
  // The same ten triples count 10 in a tool table, against 9 in an arbor table.
  EXPECT_EQ(g_toolArbors[3].count, 10);
  EXPECT_FLOAT_EQ(g_toolArbors[3].diameters[10], 50.0f);
}

// ---- Re-reads, failures, bounds -------------------------------------------

TEST_F(ConfigTtlReread, MagazineZeroFirstDefinesNoTool) {
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 0\nMAGAZINE 1 BALL 10, 40\n"));
  EXPECT_EQ(g_ttlStatus, 1);
  // MAGAZINE 0 ends the reading, so the valid line for tool 1 is not reached either. Tool 1 is
  // still the default active tool, and the empty slot is copied as the current tool.
  for (int32_t n = 0; n <= g_maxMagazine; ++n) EXPECT_EQ(g_toolDefinitions[n].present, 0) << n;
  EXPECT_EQ(g_activeToolNo, 1);
  ExpectCurrentToolIs(1);
}

TEST_F(ConfigTtlReread, TheToolIsLeftCurrentWidenedForTheWorkPitch) {
  g_arborClearance = 2;
  g_arborClearanceValue = 1.0;
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 1 FLAT 10, 30 LENGTH2 50, 20, 5, 20\n"));
  ExpectCurrentToolIs(1);
  // Only the copy in g_currentToolLength is widened, from 20 to 22. Widening the slot itself would
  // add the clearance again each time the tool is made current.
  EXPECT_FLOAT_EQ(g_currentToolLength.values[5], 22.0f);
  EXPECT_FLOAT_EQ(g_toolLengths[1].values[5], 20.0f) << "the table itself stays unwidened";
}

TEST_F(ConfigTtlReread, OutOfRangeMagazineEndsTheReading) {
  // The form "MAGAZINE=3" stops the reading just as the number 21 does, which is one above the
  // fixture's maximum of 20. Tools read before that line stay defined; the good line for tool 4
  // after it is lost.
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 2 BALL 10, 40\nMAGAZINE=3 BALL 1, 1\nMAGAZINE 4 BALL 1, 1\n"));
  EXPECT_EQ(g_toolDefinitions[2].present, 1);
  EXPECT_EQ(g_toolDefinitions[3].present, 0);
  EXPECT_EQ(g_toolDefinitions[4].present, 0);
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 2 BALL 10, 40\nMAGAZINE 21 BALL 1, 1\nMAGAZINE 4 BALL 1, 1\n"));
  EXPECT_EQ(g_toolDefinitions[4].present, 0);
}

TEST_F(ConfigTtlReread, KegakiKeepsNoLengthAndNoArbor) {
  ASSERT_NO_FATAL_FAILURE(ReadTtl(
      "ARBOR 40, 60\n"
      "MAGAZINE 1 KEGAKI 6, 0.2 LENGTH 50 ARBOR 30, 10\n"
      "MAGAZINE 2 FLAT 6, 0.2 \"KEGAKI-B\" LENGTH2 50, 20, 5, 8\n"));
  // Tool 1 is KEGAKI by its key and tool 2 by its name. Both must drop their own length, and
  // neither may take the file-level arbor.
  for (int32_t n : {1, 2}) {
    EXPECT_EQ(g_toolDefinitions[n].kind, TOOL_KIND_KEGAKI) << n;
    EXPECT_EQ(g_toolLengths[n].kind, TOOL_LENGTH_NONE) << n;
    EXPECT_EQ(g_toolArbors[n].loaded, 0) << n;
  }
}

TEST_F(ConfigTtlReread, BasePointRaisesOnlyToolsOfThisRead) {
  g_toolBasePoint = 1;  // BALL-CENTER
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 1 BALL 10, 40 SHIFT 1\nMAGAZINE 2 BALL 6, 20\nMAGAZINE 3 FLAT 6, 20\n"));
  // The ball radius is added to the SHIFT value: 1 + 5 = 6 for tool 1 and 0 + 3 = 3 for tool 2.
  // The flat tool has no ball and stays at 0.
  EXPECT_FLOAT_EQ(g_toolShift[1], 6.0f);
  EXPECT_FLOAT_EQ(g_toolShift[2], 3.0f);
  EXPECT_FLOAT_EQ(g_toolShift[3], 0.0f);
  // Reading twice shows that nothing adds up: tool 1 starts again from SHIFT 1 and gives 6, not
  // 11. Tool 2 is no longer in the file, so its old 3 must not be raised to 6.
  for (int read = 0; read < 2; ++read) {
    ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 1 BALL 10, 40 SHIFT 1\n"));
    EXPECT_FLOAT_EQ(g_toolShift[1], 6.0f);
    EXPECT_FLOAT_EQ(g_toolShift[2], 3.0f) << "a slot the file no longer names keeps its shift";
    EXPECT_FLOAT_EQ(g_toolShift[0], 0.0f);
  }

  // LENGTH-TOP counts only a length record of this read.
  g_toolBasePoint = 3;
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 1 FLAT 10, 30 LENGTH 50\n"));
  EXPECT_FLOAT_EQ(g_toolShift[1], 50.0f);
  // The same tool without LENGTH must fall back to 0; the 50 from the read before may not be
  // counted.
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 1 FLAT 10, 30\n"));
  EXPECT_FLOAT_EQ(g_toolShift[1], 0.0f);
}

TEST_F(ConfigTtlReread, BasePointFromTheAssembly) {
  g_toolBasePoint = 2;  // F-CENTER: the ball centre's height
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 1 BALL 2, 4\nMAGAZINE 3 BALL 6, 20\n"));
  EXPECT_FLOAT_EQ(g_toolShift[1], 1.0f);
  EXPECT_FLOAT_EQ(g_toolShift[3], 3.0f);
  // Slot 3 was raised as well, yet tool 1 has to be the current one when the read ends.
  ExpectCurrentToolIs(1);

  g_toolBasePoint = 4;  // ARBOR-TOP: the protrusion and the arbor's rows
  ASSERT_NO_FATAL_FAILURE(ReadTtl("ARBOR 40, 60\nMAGAZINE 3 BALL 6, 20 SHIFT 1 LENGTH 30\n"));
  // SHIFT 1 plus the protrusion 30 plus the arbor height 60 gives 91. The 3 left in this slot by
  // the read before is not part of the sum.
  EXPECT_FLOAT_EQ(g_toolShift[3], 91.0f);
}

TEST_F(ConfigTtlReread, FailedOpenClearsSlotsAndCallsNoSetCurrentTool) {
  ASSERT_NO_FATAL_FAILURE(ReadTtl("I 2\nMAGAZINE 2 BALL 10, 40 \"B10\" LENGTH 50\n"));
  ASSERT_EQ(g_toolDefinitions[2].present, 1);
  ASSERT_EQ(g_currentTool.present, 1);
  // The first read leaves tool 2 in its slot and current, so the failed read has something to
  // clear and something to leave alone.
  ASSERT_NO_FATAL_FAILURE(SetTtlPath(Temp().Join("missing.ttl")));
  ReadToolTable();
  EXPECT_EQ(g_ttlStatus, -1);
  EXPECT_EQ(g_ttlWriteTime, 0);
  EXPECT_EQ(g_toolDefinitions[2].present, 0);
  EXPECT_FALSE(g_toolDefinitions[2].name.has_value());
  EXPECT_EQ(g_toolLengths[2].kind, TOOL_LENGTH_NONE);
  EXPECT_EQ(g_currentTool.present, 1) << "no tool was made current";
  EXPECT_EQ(g_currentTool.dims[0], 10.0f);
}

TEST_F(ConfigTtlReread, SmallMagazineStaysInBounds) {
  UseMaxMagazine(5);
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 3 BALL 10, 40 \"B\"\nMAGAZINE 9 BALL 1, 1\nMAGAZINE 4 BALL 2, 2\n"));
  // The highest number is 11 even with a magazine of 5, so the arrays must have room for slots 0
  // to 11 whatever the maximum is.
  EXPECT_EQ(g_highestMagazine, 11);
  // The tool window reads every slot up to the highest magazine number.
  int32_t present = 0;
  // The sum is 1 for tool 3 and 1 for its name; anything left over in another slot would raise it.
  // Magazine 9 is above the maximum of 5 and ends the reading, so tool 4 adds nothing.
  for (int32_t n = 0; n <= g_highestMagazine; ++n) {
    present += g_toolDefinitions[n].present + g_toolPen[n] + g_toolLengths[n].kind + g_toolArbors[n].loaded;
    present += g_toolDefinitions[n].name.has_value() ? 1 : 0;
  }
  EXPECT_EQ(present, 2);  // tool 3 and its name
  ASSERT_NO_FATAL_FAILURE(ReadTtl("MAGAZINE 5 BALL 10, 40\n"));
  EXPECT_EQ(g_toolDefinitions[5].present, 1);
}

TEST_F(ConfigTtlReread, InitialToolOutsideTheMagazineIsIgnored) {
  struct Case {
    const char* text;
    int32_t commandLineTool;
    int32_t active;
  };
  // A number outside the magazine leaves the earlier choice in place: the default 1, or the 3 from
  // a line before. Tool 0 is accepted. A command-line tool wins over the file, 2 against 3, but
  // 500 is out of range and the file's 3 stands.
  const Case cases[] = {
      {"I 500\nMAGAZINE 2 BALL 1, 1\n", 0, 1},
      {"I -1\n", 0, 1},
      {"I 3\nI 1e12\n", 0, 3},
      {"I 0\n", 0, 0},
      {"I 3\n", 2, 2},
      {"I 3\n", 500, 3},
      {"i 3\n", 0, 1},  // the initial-tool line is an upper-case I
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_commandLineTool = c.commandLineTool;
    // Most of the chosen slots are empty, so without a fresh mark the copy from the case before
    // could pass for a new one.
    MarkCurrentTool();
    ASSERT_NO_FATAL_FAILURE(ReadTtl(c.text));
    EXPECT_EQ(g_activeToolNo, c.active);
    EXPECT_EQ(g_selectedToolNo, c.active);
    ExpectCurrentToolIs(c.active);
  }
}

// Every key of the tool and arbor tables with numbers no field can hold, for
// every tool kind, with the tool made current for the pitch: pens stay 0-15
// and nothing read is converted out of its type's range.
TEST_F(ConfigTtl, AbsurdNumbersInEveryKeyAreReadWithinTheirTypes) {
  // Each @ is replaced by the number under test. The keys are spread over eleven tools so that
  // every shape meets it, along with the lengths, limits, feeds and arbor rows.
  const std::string table =
      "I 1\nATL absurd.atl\n"
      "MAGAZINE 1 BALL @, @ \"B\" LENGTH @ PEN @\n  SHIFT @\n  LIMIT @%\n  OPT-F @, @, @, @, @\n"
      "MAGAZINE 2 FLAT @, @\n  LENGTH2 @, @, @, @\n  LIMITS @, @%, @, @\n  LIMITP @\n  OPT-F V @, @, @\n"
      "MAGAZINE 3 BULL @, @, @\n  LENGTH3 @, @, @, @, @, @\n  ARBOR @, @, @, @\n  LIMITSP @, @, @, @\n"
      "MAGAZINE 4 TAPERBALL @, @, @ PEN @\nMAGAZINE 5 VERTICAL @, @, @\nMAGAZINE 6 OVAL @, @, @, @\n"
      "MAGAZINE 7 OVALR @, @, @, @, @\nMAGAZINE 8 T-THROW @, @, @, @, @\nMAGAZINE 9 RADIUS @, @, @\n"
      "MAGAZINE 10 KEGAKI @, @\nMAGAZINE 11 CUTTER @, @, @, @, @, @, @\n  ARBOR3 @, @, @, @, @, @, @\n"
      "  ARBOR2 @, @, @\nMAGAZINE @ FLAT 1, 1\nI @\n";
  for (const AbsurdNumber& number : ABSURD_NUMBERS) {
    SCOPED_TRACE(number.text);
    Write("absurd.atl", WithNumber("ARBOR @, @, @, @\nARBOR2 @, @, @\nARBOR3 @, @, @, @, @, @, @\n", number.text));
    for (int32_t tool = 1; tool <= 11; ++tool) {
      SCOPED_TRACE(tool);
      // The appended line names each of the slots 1 to 11 in turn as the initial tool.
      ASSERT_NO_FATAL_FAILURE(ReadTtl(WithNumber(table, number.text) + "I " + std::to_string(tool) + "\n"));
      for (int32_t slot = 1; slot <= 11; ++slot) {
        EXPECT_GE(g_toolPen[slot], 0);
        EXPECT_LE(g_toolPen[slot], 15);
      }
    }
  }
}

}  // namespace
