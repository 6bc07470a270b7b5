// The NC data check over small programs read by the real reader: totals,
// statistics and extents worked out by hand, tool changes by ATC TYPE, the
// start code, the clean-up and the extents mode.
#include <cmath>
#include <string>
#include <vector>

#include "tests/nc/check_fixture.h"

namespace {

using NcCheck = CheckFixture;

constexpr double E = EXTENT_START;
constexpr double PI = 3.14159265358979323846;

void ExpectPoint(const double got[3], double x, double y, double z) {
  EXPECT_NEAR(got[0], x, 1e-6);
  EXPECT_NEAR(got[1], y, 1e-6);
  EXPECT_NEAR(got[2], z, 1e-6);
}

std::vector<int> Marked(const uint8_t* table, int count) {
  std::vector<int> marked;
  for (int i = 0; i < count; ++i) {
    if (table[i] != 0) marked.push_back(i);
  }
  return marked;
}

TEST_F(NcCheck, RapidOnlyProgramLeavesCuttingExtentsUntouched) {
  ASSERT_TRUE(Check("", "G90 G00 X10 Y10\nG00 Z-5\n"));
  EXPECT_EQ(g_nc.ncError, 0);
  // (10, 10, 0) on X at 166.67 mm/s and 980 mm/s^2: 0.18265 s; 5 mm on Z: 0.12390 s.
  EXPECT_NEAR(g_rapidPathLength, std::sqrt(200.0) + 5.0, 1e-9);
  EXPECT_NEAR(g_rapidLikeLength, std::sqrt(200.0) + 5.0, 1e-9);
  EXPECT_NEAR(g_rapidTime, 0.18265 + 0.12390, 1e-4);
  EXPECT_EQ(g_feedPathLength, 0.0);
  EXPECT_EQ(g_feedTime, 0.0);
  ExpectPoint(g_pathMax, 10, 10, 0);
  ExpectPoint(g_pathMin, 10, 10, -5);
  ExpectPoint(g_cutMax, -E, -E, -E);
  ExpectPoint(g_cutMin, E, E, E);
  EXPECT_EQ(g_maxFeed, -E);
  EXPECT_EQ(g_minFeed, E);
  EXPECT_EQ(g_nc.ncLineNumber, 2);
  EXPECT_EQ(g_nc.ncDataCheckRunning, 0);
}

// The G68 block moves nothing: one rapid of 10, then the feed from (10, 0)
// to the rotated (-10, 10).
TEST_F(NcCheck, RotationBlockAddsNoLength) {
  ASSERT_TRUE(Check("", "G00 X10 Y0 Z0\nG68 X0 Y0 R90.\nG01 X10 Y10 F100\n"));
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_NEAR(g_rapidPathLength, 10.0, 1e-9);
  EXPECT_NEAR(g_feedPathLength, std::sqrt(500.0), 1e-9);
  ExpectPoint(g_pathMin, -10, 0, 0);
  ExpectPoint(g_pathMax, 10, 10, 0);
}

TEST_F(NcCheck, StatisticsOfLinesDwellAndArc) {
  ASSERT_TRUE(Check("",
                    "S2000 M03\n"
                    "G00 X10 Y0 Z0\n"
                    "G01 X20 F600\n"
                    "G01 X30 F1200\n"
                    "G04 P500\n"
                    "G02 X40 Y0 R5 F300\n"));
  EXPECT_EQ(g_nc.ncError, 0);
  // The runs: 10 mm at 10 mm/s ending at the lower feed; 10 mm from 10 to
  // 20 mm/s, stopped by the dwell; the half circle alone.
  const double arc = 5.0 * PI;
  const double feedTime = MoveTimeWithAcceleration(10, 10, 10, 10, 0.3) + MoveTimeWithAcceleration(10, 10, 20, 0, 0.3) +
                          0.5 + MoveTimeWithAcceleration(arc, 0, 5, 0, 0.3);
  EXPECT_NEAR(g_feedTime, feedTime, 1e-6);
  EXPECT_NEAR(g_cuttingTime, feedTime, 1e-6);
  EXPECT_NEAR(g_feedPathLength, 20.0 + arc, 1e-6);
  EXPECT_NEAR(g_cuttingLength, 20.0 + arc, 1e-6);
  EXPECT_NEAR(g_rapidPathLength, 10.0, 1e-9);
  EXPECT_NEAR(g_rapidTime, MoveTimeWithAcceleration(10, 0, 10000.0 / 60.0, 0, 0.1), 1e-6);
  EXPECT_EQ(g_maxSpindleSpeed, 2000.0);
  EXPECT_EQ(g_maxFeed, 1200.0);
  EXPECT_EQ(g_maxCuttingFeed, 1200.0);
  EXPECT_EQ(g_minFeed, 300.0);
  // The clockwise half circle from (30, 0) to (40, 0) passes y = 5.
  ExpectPoint(g_pathMax, 40, 5, 0);
  ExpectPoint(g_pathMin, 10, 0, 0);
  ExpectPoint(g_cutMax, 40, 5, 0);
  ExpectPoint(g_cutMin, 20, 0, 0);
  EXPECT_EQ(Marked(g_nc.usedGCodes, USED_CODE_COUNT), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(Marked(g_nc.usedMCodes, USED_CODE_COUNT), (std::vector<int>{3}));
  EXPECT_EQ(g_runLength, 0.0);
}

TEST_F(NcCheck, ExtentsAreOnTheMachineWithoutTheToolShift) {
  DefineTool(3, 2.0f);
  ASSERT_TRUE(Check("MEMORY G54= (100,0,50)\n", "T3\nG00 X10 Y5 Z1\nG01 Z-2 F100\n"));
  ExpectPoint(g_pathMax, 110, 5, 49);
  ExpectPoint(g_pathMin, 110, 5, 46);
  ExpectPoint(g_cutMax, 110, 5, 46);
  ExpectPoint(g_cutMin, 110, 5, 46);
  // The tools in use before come back.
  EXPECT_EQ(g_activeToolNo, 0);
  EXPECT_EQ(g_selectedToolNo, 0);
}

TEST_F(NcCheck, WaitChangesAtTheM06Block) {
  DefineTool(5);
  g_atcType = ATC_TYPE_WAIT;
  ASSERT_TRUE(Check("", "T5\nG00 X1\nM06\nG00 X1\n"));
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_NEAR(g_rapidTime, 7.0 + MoveTimeWithAcceleration(1, 0, 10000.0 / 60.0, 0, 0.1), 1e-6);
  EXPECT_NEAR(g_rapidLikeTime, g_rapidTime, 1e-12);
  EXPECT_EQ(Marked(g_toolUsed, g_maxMagazine + 1), (std::vector<int>{5}));
}

TEST_F(NcCheck, Wait2MountsThePreviouslySelectedTool) {
  DefineTool(5);
  DefineTool(6);
  g_atcType = ATC_TYPE_WAIT2;
  g_ncToolLengthDefined = 0;
  // T5 waits; T6 M06 mounts 5 and leaves 6 waiting; M06 alone mounts 6.
  ASSERT_TRUE(Check("", "T5\nT6 M06\nM06\n"));
  EXPECT_NEAR(g_rapidTime, 14.0, 1e-9);
}

TEST_F(NcCheck, DirectChangesEveryPresentToolOnly) {
  DefineTool(3);
  // T3 twice: two changes; T4 is missing; T9999 and T-1 lie outside the magazine.
  ASSERT_TRUE(Check("", "T3\nT3\nT4\nT9999\nT-1\nG00 X0\n"));
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_NEAR(g_rapidTime, 14.0, 1e-9);
  EXPECT_EQ(Marked(g_toolUsed, g_maxMagazine + 1), (std::vector<int>{3, 4}));
  EXPECT_EQ(g_activeToolNo, 0);
}

TEST_F(NcCheck, ModalDMarksOnlyItsNumber) {
  std::string program = "G01 D7 H12 X1 F100\n";
  for (int i = 2; i <= 101; ++i) program += "X" + std::to_string(i) + "\n";
  ASSERT_TRUE(Check("", program));
  EXPECT_EQ(Marked(g_usedDNumbers, USED_OFFSET_NUMBERS), (std::vector<int>{7}));
  EXPECT_EQ(Marked(g_usedHNumbers, USED_OFFSET_NUMBERS), (std::vector<int>{12}));
  EXPECT_NEAR(g_feedPathLength, 101.0, 1e-9);
  EXPECT_EQ(g_runLength, 0.0);
}

TEST_F(NcCheck, LineOfLengthZeroAddsNothing) {
  ASSERT_TRUE(Check("", "G01 X0 F100\nG01 F200\n"));
  EXPECT_EQ(g_feedPathLength, 0.0);
  EXPECT_EQ(g_feedTime, 0.0);
  EXPECT_EQ(g_maxFeed, -E);
  ExpectPoint(g_cutMax, -E, -E, -E);
}

TEST_F(NcCheck, ProgramEndingInsideRepeatedCycleTimesEveryHole) {
  // Ended by its end code, and by the end of the file.
  const struct {
    const char* ctl;
    const char* program;
  } cases[] = {{"EOR = %\n", "%\nG00 Z10\nG99 G81 X10 Z-5 R2 K3 F300\n%\n"},
               {"", "G00 Z10\nG99 G81 X10 Z-5 R2 K3 F300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_TRUE(Check(c.ctl, c.program));
    EXPECT_EQ(g_nc.ncError, 0);
    // Three holes (X10, X20, X30) from R2 to Z-5 at 5 mm/s, each a single line on Z.
    EXPECT_NEAR(g_feedPathLength, 21.0, 1e-9);
    EXPECT_NEAR(g_feedTime, 3 * MoveTimeWithAcceleration(7, 0, 5, 0, 0.3), 1e-6);
    ExpectPoint(g_cutMin, 10, 0, -5);
    ExpectPoint(g_cutMax, 30, 0, -5);
  }
}

TEST_F(NcCheck, BottomDwellOfG82) {
  ASSERT_TRUE(Check("", "G00 Z10\nG99 G82 X10 Z-5 R2 P1500 F300\nG80\n"));
  EXPECT_NEAR(g_feedTime, MoveTimeWithAcceleration(7, 0, 5, 0, 0.3) + 1.5, 1e-6);
  EXPECT_NEAR(g_cuttingTime, g_feedTime, 1e-12);
}

TEST_F(NcCheck, MissingStartCodeIsError3) {
  ASSERT_TRUE(Check("EOR = %\n", "S500\nG00 X10\n"));
  EXPECT_EQ(g_nc.ncError, NC_ERROR_NO_START_CODE);
  EXPECT_EQ(g_rapidPathLength, 0.0);
  EXPECT_EQ(g_nc.ncLineNumber, 2);
}

// A move that is not finite or leaves the range of 10^6 mm ends the check
// with NC error 8 at its line; the moves before it are counted.
TEST_F(NcCheck, MoveOutOfRangeIsError8AtItsLine) {
  const std::string tenTo400 = "1" + std::string(400, '0');
  struct Case {
    std::string program;
    int32_t error;
    int32_t line;
  } cases[] = {
      {"G01X10F100\nG01X" + tenTo400 + "\nG01X20\n", NC_ERROR_MOVE_RANGE, 2},
      {"G01X10F100\nG01X" + tenTo400 + "." + tenTo400 + "\n", NC_ERROR_MOVE_RANGE, 2},
      {"G91G01X600000F100\nX600000\n", NC_ERROR_MOVE_RANGE, 2},   // the end leaves the range
      {"G01X-900000F100\nX900000\n", NC_ERROR_MOVE_RANGE, 2},     // the length does
      {"G17G02X0Y0I2000000F100\n", NC_ERROR_MOVE_RANGE, 1},        // an arc's length does
      {"G01X-500000F100\nX500000\nG02X500000Y0I-1000F100\n", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.substr(0, 40));
    ASSERT_TRUE(Check("", c.program));
    EXPECT_EQ(g_nc.ncError, c.error);
    EXPECT_EQ(g_nc.ncLineNumber, c.line);
  }
  EXPECT_NEAR(g_feedPathLength, 1.5e6 + 2000.0 * PI, 1e-3);
}

TEST_F(NcCheck, MissingFileReadsNothing) {
  g_rapidPathLength = 1.0;
  ASSERT_NO_FATAL_FAILURE(ReadCtl(""));
  SetNcPath(Folder().Join("absent.nc"));
  EXPECT_FALSE(CheckNcData(platform::kNoWindow));
  EXPECT_EQ(g_nc.ncLineNumber, 0);
  EXPECT_EQ(g_nc.ncFile, nullptr);
  EXPECT_EQ(g_nc.ncDataCheckRunning, 0);
  EXPECT_EQ(g_rapidPathLength, 0.0);
}

TEST_F(NcCheck, ExtentsModeGivesTheSameCuttingExtents) {
  const std::string program =
      "G00 X-3 Y4 Z20\nG01 Z-1 F500\nG03 X7 Y4 R5\nG00 Z30\nG01 F200\nG01 X-8 Y-2 Z3 F800\nG02 X0 Y-10 I8 J0\n";
  ASSERT_TRUE(Check("", program));
  double max[3], min[3];
  for (int k = 0; k < 3; ++k) {
    max[k] = g_cutMax[k];
    min[k] = g_cutMin[k];
  }
  const double feedLength = g_feedPathLength;
  g_dataCheckMode = DATA_CHECK_EXTENTS;
  ASSERT_TRUE(Check("", program));
  ExpectPoint(g_cutMax, max[0], max[1], max[2]);
  ExpectPoint(g_cutMin, min[0], min[1], min[2]);
  EXPECT_EQ(g_feedPathLength, feedLength);  // the totals are the statistics mode's
  ExpectPoint(g_pathMax, -E, -E, -E);
}

TEST_F(NcCheck, ProgressOnlyWithProgressBar) {
  g_progress.caption.clear();
  g_progressBar = 0;
  ASSERT_TRUE(Check("", "G00 X1\n"));
  EXPECT_TRUE(g_progress.caption.empty());
  g_progressBar = 1;
  ASSERT_TRUE(Check("", "G00 X1\n"));
  EXPECT_EQ(g_progress.caption, "Check Data");
  EXPECT_EQ(g_progress.total, 7u);
  g_dataCheckMode = DATA_CHECK_EXTENTS;
  ASSERT_TRUE(Check("", "G00 X1\n"));
  EXPECT_EQ(g_progress.caption, "Check Min-Max");
  g_progressBar = 0;
}

TEST_F(NcCheck, AlarmListIsClosedAndOpened) {
  std::vector<platform::ProgramStart> starts;
  platform::SetProgramStartRecorder([&](const platform::ProgramStart& s) { starts.push_back(s); });
  g_alarmFile = std::fopen(Folder().Join("alarm.txt").c_str(), "w");
  ASSERT_NE(g_alarmFile, nullptr);
  g_checkRadiusOffsetList = 2;
  ASSERT_TRUE(Check("CHECK RADIUS OFFSET = OPEN\n", "G00 X1\n"));
  EXPECT_EQ(g_alarmFile, nullptr);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].arguments.back(), "alarm.txt");
}

}  // namespace
