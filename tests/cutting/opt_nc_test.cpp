#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

#include "cutting/nc_output_blocks.h"
#include "opt_nc_fixture.h"
#include "platform/headless/headless.h"

namespace {

using OptNcWords = OptNcTest;
using OptNcFeed = OptNcTest;
using OptNcProgram = OptNcTest;
using OptNcFrame = OptNcTest;
using OptNcFiles = OptNcTest;

// The text WriteNcWord gives for one value.
std::string Word(int32_t value) {
  FILE* f = std::tmpfile();
  g_optNcFile = f;
  WriteNcWord("X", value);
  g_optNcFile = nullptr;
  std::rewind(f);
  char text[64] = "";
  const size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  return std::string(text, n);
}

TEST_F(OptNcWords, Table) {
  struct Case {
    int32_t unit, decimalPoint, value;
    const char* text;
  };
  const Case cases[] = {
      // Without a decimal point ("NO" 0 and any other value 2): the increments.
      {1000, 0, 1500, "X1500"}, {1000, 2, -20, "X-20"}, {100, 0, 0, "X0"}, {10000, 0, 12345, "X12345"},
      // U 1000, YES and NORMAL: the fewest decimals that show it, at least one.
      {1000, 1, 1500, "X1.5"}, {1000, 1, 1250, "X1.25"}, {1000, 1, 1234, "X1.234"}, {1000, 3, 1000, "X1.0"},
      {1000, 1, 5, "X0.005"}, {1000, 1, -20, "X-0.02"}, {1000, 1, 0, "X0.0"}, {1000, 3, -123000, "X-123.0"},
      // U 100: two at most.
      {100, 1, 150, "X1.5"}, {100, 1, 155, "X1.55"}, {100, 1, 100, "X1.0"}, {100, 3, 0, "X0.0"}, {100, 1, -7, "X-0.07"},
      // U 10000: four at most.
      {10000, 1, 12345, "X1.2345"}, {10000, 1, 12340, "X1.234"}, {10000, 1, 12300, "X1.23"},
      {10000, 1, 10000, "X1.0"}, {10000, 1, 1, "X0.0001"}, {10000, 3, 0, "X0.0"},
  };
  for (const Case& c : cases) {
    g_ncUnit = c.unit;
    g_decimalPoint = c.decimalPoint;
    EXPECT_EQ(Word(c.value), c.text) << c.unit << " " << c.decimalPoint << " " << c.value;
  }
}

TEST_F(OptNcFeed, LookUpTable) {
  FeedOptimizeTable plain{};
  plain.present[0] = 1;
  plain.count[0] = 2;
  plain.feeds[0][0] = 400.9f;  // above 20
  plain.feeds[0][1] = 800.0f;  // above 5
  plain.feeds[0][2] = 1600.0f;
  plain.thresholds[0][0] = 20.0f;
  plain.thresholds[0][1] = 5.0f;
  FeedOptimizeTable withUp = plain;
  withUp.present[2] = 1;
  withUp.count[2] = 0;
  withUp.feeds[2][0] = 999.0f;
  struct Case {
    const char* name;
    const FeedOptimizeTable* table;  // null: no table at all
    int32_t direction;
    double amount;
    int32_t feed;
  };
  const Case cases[] = {
      {"no table: the NC feed", nullptr, CUT_DIRECTION_MIXED, 50.0, 1234},
      {"first threshold exceeded, truncated", &plain, CUT_DIRECTION_MIXED, 25.0, 400},
      {"on the threshold is not above it", &plain, CUT_DIRECTION_MIXED, 20.0, 800},
      {"second exceeded", &plain, CUT_DIRECTION_VERTICAL, 6.0, 800},
      {"none exceeded", &plain, CUT_DIRECTION_MIXED, 1.0, 1600},
      {"nothing cut: the plain table", &plain, CUT_DIRECTION_NONE, 0.0, 1600},
      {"up-cut table, n 0: its first feed", &withUp, CUT_DIRECTION_UP, 25.0, 999},
      {"down-cut absent: the plain table", &withUp, CUT_DIRECTION_DOWN, 25.0, 400},
  };
  for (const Case& c : cases) {
    g_currentFeedOptimize = c.table != nullptr ? *c.table : FeedOptimizeTable{};
    g_cutDirection = c.direction;
    g_cutAmount = c.amount;
    g_nc.feed = 1234.7;
    EXPECT_EQ(LookUpOptimizedFeed(), c.feed) << c.name;
  }
}

// The example of an optimised program: a G92 start, an air move that
// retracts over the work in reach (2 high; an island elsewhere makes the
// work's top 60), crosses and descends, then a plunge and a cut at the
// feeds the table gives them.
TEST_F(OptNcProgram, GoldenExample) {
  MakeGrid(41, 41, 2.0f);
  At(40, 40) = 60.0f;
  g_workGridMax[2] = 60.0;
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 50);
  AirStep(0, 0, 5, 3);
  AirStep(10, 2, 5, 4);
  AirStep(10, 2, 1, 5);
  Step({.x = 10, .y = 2, .z = 0, .line = 6, .feed = 100, .amount = 50.0, .direction = CUT_DIRECTION_VERTICAL});
  Step({.x = 20, .y = 2, .z = 0, .line = 7, .feed = 600, .amount = 5.0});
  EXPECT_EQ(CloseAndRead(), "%\nG92X0Y0Z50000\nG00Z5000\nX10000Y2000\nZ1000\nG01Z0F800\nX20000F1200\n%\n");
  EXPECT_EQ(OptNcWritten(), 1);
}

TEST_F(OptNcProgram, StraightStepsAreBlocksOfTheirOwnWithOneFeed) {
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 0);
  for (int32_t k = 1; k <= 10; ++k) Step({.x = k * 1.0, .y = 0, .z = 0, .amount = 1.0, .number = k});
  const std::vector<std::string> lines = Lines(CloseAndRead());
  const std::vector<std::string> expected = {"%",     "G92X0Y0Z0", "G01X1000F1200", "X2000", "X3000", "X4000", "X5000",
                                             "X6000", "X7000",     "X8000",         "X9000", "X10000", "%"};
  EXPECT_EQ(lines, expected);
}

// Air steps of three moves after a cut: one retract ("ESCAPE-HEIGHT" over
// the flat work at 0), one move across, one descent.
TEST_F(OptNcProgram, AirMovesMergeIntoOneEscape) {
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(5, 5, 0);
  Step({.x = 6, .y = 5, .z = 0, .line = 10});
  AirStep(6, 5, 5, 11);
  AirStep(20, 20, 5, 12);
  AirStep(20, 20, 1, 13, 1);
  Step({.x = 20, .y = 20, .z = 0, .line = 14, .amount = 50.0});
  const std::vector<std::string> expected = {"%",        "G92X5000Y5000Z0", "G01X6000F1200", "G00Z3000",
                                             "X20000Y20000", "Z1000",       "G01Z0F800",     "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// A gap in the air within one NC line, no wider than the escape width (3
// pitches), is crossed by the next feed block; a wider one is an escape.
TEST_F(OptNcProgram, ShortGapInALineWritesNothing) {
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 0);
  Step({.x = 1, .y = 0, .z = 0, .line = 20});
  Step({.x = 2, .y = 0, .z = 0, .line = 20});
  AirStep(3, 0, 0, 20, 1);
  AirStep(5, 0, 0, 20, 1);
  Step({.x = 6, .y = 0, .z = 0, .line = 20});
  AirStep(8, 0, 0, 20, 1);
  AirStep(10, 0, 0, 20, 1);
  Step({.x = 11, .y = 0, .z = 0, .line = 20});
  // The feed block after air steps starts at the tool's first feed.
  const std::vector<std::string> expected = {"%",     "G92X0Y0Z0", "G01X1000F1200", "X2000", "X6000F800",
                                             "G00Z3000", "X10000", "Z0",           "G01X11000", "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// The steps of one arc make one block; a G18 arc names its plane once, K
// before I; a second arc in the plane does not name it again.
TEST_F(OptNcProgram, ArcInG18NamesItsPlaneOnceAndKBeforeI) {
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 0);
  g_nc.planeCode = 18;
  g_moveArcCentre[0] = 5.0;
  g_moveArcCentre[2] = -2.0;
  for (int32_t k = 1; k <= 4; ++k)
    Step({.x = 2.5 * k, .y = 0, .z = k == 4 ? 0.0 : 1.0, .motion = 2, .line = 5, .index = k, .number = k});
  g_moveArcCentre[0] = 15.0;
  for (int32_t k = 1; k <= 4; ++k)
    Step({.x = 10 + 2.5 * k, .y = 0, .z = k == 4 ? 0.0 : 1.0, .motion = 3, .line = 6, .index = k, .number = k});
  const std::vector<std::string> expected = {"%", "G92X0Y0Z0", "G18G02X10000K-2000I5000F1200",
                                             "G03X20000K-2000I5000", "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// After the run loop's tool line the next arc states its motion, its own
// centre and its feed again.
TEST_F(OptNcProgram, FirstArcAfterAToolLineCarriesItsOwnCentre) {
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 0);
  g_moveArcCentre[0] = 5.0;
  Step({.x = 5, .y = 5, .z = 0, .motion = 3, .line = 5, .index = 1});
  Step({.x = 10, .y = 0, .z = 0, .motion = 3, .line = 5, .index = 2, .number = 2});
  FlushOptimizedNc();
  std::fputs("T03\n", g_optNcFile);
  g_moveArcCentre[0] = 15.0;
  g_moveArcCentre[1] = 2.0;
  Step({.x = 15, .y = 5, .z = 0, .motion = 3, .line = 7, .index = 1});
  Step({.x = 20, .y = 0, .z = 0, .motion = 3, .line = 7, .index = 2, .number = 2});
  const std::vector<std::string> expected = {"%", "G92X0Y0Z0", "G03X10000I5000F1200", "T03",
                                             "G03X20000I5000J2000F1200", "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// An arc in another plane at the same feed and motion names its plane.
TEST_F(OptNcProgram, ArcInAnotherPlaneNamesIt) {
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 0);
  g_moveArcCentre[0] = 5.0;
  Step({.x = 10, .y = 0, .z = 0, .motion = 2, .line = 5});
  g_nc.planeCode = 18;
  g_moveArcCentre[0] = 15.0;
  Step({.x = 20, .y = 0, .z = 0, .motion = 2, .line = 6});
  const std::vector<std::string> expected = {"%", "G92X0Y0Z0", "G02X10000I5000F1200", "G18X20000I5000", "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// An escape written out before a tool line that ends lower than it started
// does not cross at its end height: over an island (5 high) between its
// ends it rises above the island, crosses, then descends.
TEST_F(OptNcProgram, FinalEscapeThatDescendsCrossesAboveTheWork) {
  MakeGrid(41, 21, 0.0f);
  for (int32_t ix = 15; ix <= 25; ++ix)
    for (int32_t iy = 0; iy <= 20; ++iy) At(ix, iy) = 5.0f;
  g_workGridMax[2] = 5.0;
  OpenNcOutputs();
  G92(5, 10, 2);
  AirStep(5, 10, 2, 2);
  AirStep(35, 10, 2, 3);
  AirStep(35, 10, 1, 4);
  FlushOptimizedNc();
  const std::vector<std::string> expected = {"%", "G92X5000Y10000Z2000", "G00Z8000", "X35000", "Z1000", "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// A G92 after cutting steps writes the block before it first.
TEST_F(OptNcProgram, G92AfterStepsKeepsTheBlockBeforeIt) {
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 0);
  Step({.x = 5, .y = 0, .z = 0, .line = 3});
  G92(0, 0, 0);
  Step({.x = 3, .y = 0, .z = 0, .line = 5});
  const std::vector<std::string> expected = {"%", "G92X0Y0Z0", "G01X5000F1200", "G92X0Y0Z0", "G01X3000F1200", "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// Without a G92 the program states every axis before it relies on it: the
// first escape rises above the work in reach, then goes across and down.
TEST_F(OptNcProgram, FirstWordsOfEveryAxisAreWritten) {
  OpenNcOutputs();
  AirStep(0, 0, 10, 2);
  AirStep(0, 0, 1, 3);
  Step({.x = 0, .y = 0, .z = -1, .line = 4, .amount = 50.0});
  // Without a table the tool's first feed is 50.
  const std::vector<std::string> expected = {"%", "G00Z3000", "X0Y0", "Z1000", "G01Z-1000F50", "%"};
  EXPECT_EQ(Lines(CloseAndRead()), expected);
}

// "OPT-NC" NO with cut data: only the cut data is written.
TEST_F(OptNcFiles, OptNcNoWritesOnlyTheCutData) {
  g_optNc = 0;
  g_cutData = 1;
  OpenNcOutputs();
  Step({.x = 1, .y = 2, .z = 3, .line = 4, .amount = 0.5});
  CloseNcOutputs();
  EXPECT_FALSE(std::filesystem::exists(Path("OPTNC.NC")));
  EXPECT_EQ(ReadFile(Path("CUTDATA.TXT")), "%\nN4(0001)G01X1.000000Y2.000000Z3.000000F1000(A0.500000F1000)\n%\n");
  EXPECT_EQ(CutDataWritten(), 1);
}

// An output whose folder does not exist stays off: the steps go on, nothing
// is written anywhere, and the exit status names the file.
TEST_F(OptNcFiles, OutputInAMissingFolderStaysOff) {
  const std::string missing = folder_ + "/missing";
  std::snprintf(g_optNcDir, sizeof g_optNcDir, "%s", missing.c_str());
  g_cutData = 3;
  OpenNcOutputs();
  EXPECT_EQ(g_optNcFile, nullptr);
  Step({.x = 1, .y = 2, .z = 3});
  CloseNcOutputs();
  CloseNcOutputs();
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(OptNcWritten(), 0);
  EXPECT_EQ(CutDataWritten(), 1);
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  char out[512] = "";
  FILE* text = std::tmpfile();
  ReportExitStatus(text);
  std::rewind(text);
  std::fgets(out, sizeof out, text);
  std::fclose(text);
  EXPECT_EQ(std::string(out), "vornak: " + missing + "/OPTNC.NC - No such file or directory\n");
}

// A write that fails leaves no file: not half of it, nor the old one replaced.
TEST_F(OptNcFiles, FailedWriteLeavesTheOldFile) {
  platform::headless::Install();
  std::ofstream(Path("OPTNC.NC")) << "old\n";
  OpenNcOutputs();
  Step({.x = 1, .y = 2, .z = 3});
  std::fgetc(g_optNcFile);  // a read on the output stream: its error flag is set
  CloseNcOutputs();
  EXPECT_EQ(ReadFile(Path("OPTNC.NC")), "old\n");
  EXPECT_EQ(std::filesystem::directory_iterator(folder_) == std::filesystem::directory_iterator(), false);
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 1u);
  EXPECT_EQ(OptNcWritten(), 0);
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  const auto records = platform::headless::ModalRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "Write Error");
  EXPECT_EQ(records[0].caption, Path("OPTNC.NC"));
  platform::headless::Uninstall();
}

// ---- The frame of the retract

struct Words {
  std::vector<std::string> lines;  // the lines without their Z words
  std::vector<long> z;             // the Z words in order
};
Words SplitZ(const std::vector<std::string>& lines) {
  static const std::regex zWord("Z(-?[0-9]+)");
  Words w;
  for (const std::string& line : lines) {
    for (std::sregex_iterator it(line.begin(), line.end(), zWord), end; it != end; ++it)
      w.z.push_back(std::stol((*it)[1]));
    w.lines.push_back(std::regex_replace(line, zWord, "Z"));
  }
  return w;
}

// The same cut in G54 Z 0 and in G54 Z -100 with the program raised by
// 100: every Z word differs by exactly 100 mm, X and Y are the same, and
// the retract over the island (5 high) lies "ESCAPE-HEIGHT" above it in the
// program's frame.
TEST_F(OptNcFrame, RetractIsInTheProgramsFrame) {
  std::vector<std::string> outputs[2];
  for (int32_t run = 0; run < 2; ++run) {
    MakeGrid(41, 21, 0.0f);
    for (int32_t ix = 15; ix <= 25; ++ix)
      for (int32_t iy = 0; iy <= 20; ++iy) At(ix, iy) = 5.0f;
    g_workGridMax[2] = 5.0;
    const double dz = run == 0 ? 0.0 : 100.0;
    g_nc.workCoordinateOrigin[2] = -dz;
    ResetNcOutputs();
    OpenNcOutputs();
    G92(0, 10, 10 + dz);
    Step({.x = 5, .y = 10, .z = -1 + dz, .line = 2});
    AirStep(5, 10, 10 + dz, 3);
    AirStep(35, 10, 10 + dz, 4);
    AirStep(35, 10, 1 + dz, 5);
    Step({.x = 35, .y = 10, .z = -1 + dz, .line = 6});
    outputs[run] = Lines(CloseAndRead());
  }
  const Words plain = SplitZ(outputs[0]), raised = SplitZ(outputs[1]);
  EXPECT_EQ(plain.lines, raised.lines);
  ASSERT_EQ(plain.z.size(), raised.z.size());
  for (size_t i = 0; i < plain.z.size(); ++i) EXPECT_EQ(raised.z[i] - plain.z[i], 100000) << i;
  const std::vector<std::string> expected = {"%",      "G92X0Y10000Z10000", "G01X5000Z-1000F1000", "G00Z8000",
                                             "X35000", "Z1000",             "G01Z-1000F50",        "%"};
  EXPECT_EQ(outputs[0], expected);
}

// An escape with no work in reach (off the grid) rises above its higher end;
// the query's "nothing found" never reaches a word.
TEST_F(OptNcFrame, EscapeOffTheGridWritesNoSentinel) {
  OpenNcOutputs();
  G92(-100, -50, 0);
  AirStep(-100, -80, 0, 3, 1);
  Step({.x = -100, .y = -80, .z = -1, .line = 4});
  const std::string text = CloseAndRead();
  EXPECT_EQ(text.find("9999"), std::string::npos) << text;
  const std::vector<std::string> expected = {"%", "G92X-100000Y-50000Z0", "G00Z3000", "Y-80000", "Z0", "G01Z-1000F50", "%"};
  EXPECT_EQ(Lines(text), expected);
}

}  // namespace
