// Elementary moves of whole programs: plain moves and arcs, the start code,
// the rapid path models and canned cycles, as the run loop would see them.
#include <cmath>
#include <string>
#include <vector>

#include "config/machine_table.h"
#include "nc/canned_cycles.h"
#include "nc/next_motion.h"
#include "nc/rapid_path.h"
#include "nc/transforms.h"
#include "work/work_grid.h"
#include "tests/nc/motion_fixture.h"

namespace {

using NcMotion = NcMotionFixture;
using NcRapid = NcMotionFixture;
using NcCycle = NcMotionFixture;

// The first call takes the modal line, which is a move of its own, and the second takes the arc.
// From program X0 the centre is X10 and the end X20, so the sweep is a half turn.
TEST_F(NcMotion, ArcInWorkSystemEndsOnMachineWithCentreAndSweep) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("DECIMAL POINT = NORMAL\nMEMORY G54= (100,0,0)\n"));
  ResetNcInterpreter();
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G54 G17 G90\nG02 X20 Y0 I10 F100\n"));
  NextNcMotion();
  NextNcMotion();
  ASSERT_EQ(g_nc.ncError, 0);
  // This fills machinePos from the move's end. The checks add the G54 origin back because
  // machinePos and arcCentre are held without it: 20 + 100 = 120 and 10 + 100 = 110.
  TransformEndPoint();
  EXPECT_EQ(g_nc.motionMode, 2);
  EXPECT_NEAR(g_nc.machinePos[0] + g_nc.workCoordinateOrigin[0], 120.0, 1e-4);
  EXPECT_NEAR(g_nc.arcCentre[0] + g_nc.workCoordinateOrigin[0], 110.0, 1e-4);
  EXPECT_NEAR(g_nc.arcSweep, M_PI, 1e-6);
}

TEST_F(NcMotion, HelixEndsLowerWithHalfTurn) {
  auto moves = Run("", "G17 G90\nG03 X0 Y10 Z-5 J5 F100\n");
  // The line with only modal codes still yields a move at the origin, so the arc is entry 1. Z
  // drops by 5 along the arc and adds nothing to the sweep.
  ExpectMoves(moves, {{0, 0, 0, 0}, {3, 0, 10, -5}});
  EXPECT_NEAR(moves[1].centre[0], 0.0, 1e-4);
  EXPECT_NEAR(moves[1].centre[1], 5.0, 1e-4);
  EXPECT_NEAR(moves[1].sweep, M_PI, 1e-6);
}

TEST_F(NcMotion, StartCodeOpensAndASecondEndsTheProgram) {
  auto moves = Run("EOR = %\n", "G01X5F100\n%\nG01X1\n%\nG01X2\n");
  ExpectMoves(moves, {{1, 1, 0, 0}});
  EXPECT_EQ(moves[0].line, 3);
  EXPECT_EQ(g_nc.ncEndState, 2);
  EXPECT_EQ(g_nc.ncError, 0);
  // A blank before the % does not stop it from opening the program. With no start code configured,
  // as in the run after this one, the first line runs at once.
  moves = Run("EOR = %\n", "G01X5F100\n %\nG01X1\n");
  ExpectMoves(moves, {{1, 1, 0, 0}});
  moves = Run("", "G01X1F100\n");
  ExpectMoves(moves, {{1, 1, 0, 0}});
}

// A line longer than 255 bytes is one block: the word that crosses its
// 255th byte is read as written, and the lines after it keep their numbers,
// also the line an NC error names.
TEST_F(NcMotion, LongLineIsOneBlockAndLaterLinesKeepTheirNumbers) {
  const std::string head = "G01(" + std::string(248, 'C') + ")";  // 253 bytes: X is byte 254
  auto moves = Run("CODE CHECK = YES\n", head + "X12345.678Y2F100\nG01Y5\nG01X1.5.2\n");
  ExpectMoves(moves, {{1, 12345.678, 2, 0}, {1, 12345.678, 5, 0}});
  EXPECT_EQ(moves[0].line, 1);
  EXPECT_EQ(moves[1].line, 2);
  EXPECT_EQ(g_nc.ncError, NC_ERROR_DOUBLE_POINT);
  EXPECT_EQ(g_nc.ncLineNumber, 3);
  // Columns count from 1: in G01X1.5.2 the second point is the eighth character. The faulty block
  // adds no move, so only two are expected above.
  EXPECT_EQ(g_nc.ncErrorColumn, 8);
}

TEST_F(NcRapid, AsyncBendsWhereEachAxisArrives) {
  // The axes run at equal speed until each arrives: both cover 4, then X goes on alone to 10. Both
  // pieces carry the line number of their one block.
  auto moves = Run("G00MODE = ASYNC\n", "G00 X10 Y4\n");
  ExpectMoves(moves, {{0, 4, 4, 0}, {0, 10, 4, 0}});
  EXPECT_EQ(moves[0].line, 1);
  EXPECT_EQ(moves[1].line, 1);
  // Three different distances give bends at 4 and 7. Equal distances, as in the next case, arrive
  // together and leave a single straight move.
  ExpectMoves(Run("G00MODE = ASYNC\n", "G00 X10 Y4 Z7\n"), {{0, 4, 4, 4}, {0, 7, 4, 7}, {0, 10, 4, 7}});
  ExpectMoves(Run("G00MODE = ASYNC\n", "G00 X10 Y10\n"), {{0, 10, 10, 0}});
  ExpectMoves(Run("G00MODE = LINE\n", "G00 X10 Y4\n"), {{0, 10, 4, 0}});
}

// A block that only moves the origin is modelled from where the tool is, so
// it bends nowhere; the next rapid bends on the machine from there.
TEST_F(NcRapid, OriginBlockMakesNoRapidOfItsOwn) {
  // With the tool at machine (10, 10), the G52 origin makes that program (4, 8). The rapid to
  // program zero then has 4 to go in X and 8 in Y, so it bends after 4, at program (0, 4) or
  // machine (6, 6).
  const std::vector<Move> moves = Run("G00MODE = ASYNC\n", "G00 X10 Y10\nG52 X6 Y2\nG00 X0 Y0\n");
  ExpectMoves(moves, {{0, 10, 10, 0}, {0, 4, 8, 0}, {0, 0, 4, 0}, {0, 0, 0, 0}});
  const double machine[4][2] = {{10, 10}, {10, 10}, {6, 6}, {6, 2}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(moves[i].machine[0], machine[i][0], 1e-9) << i;
    EXPECT_NEAR(moves[i].machine[1], machine[i][1], 1e-9) << i;
  }
}

TEST_F(NcRapid, PathLineInToolTipDisplayIsStraightUnderAnyMode) {
  for (const char* mode : {"ASYNC", "ASYNC2", "UNKNOWN"}) {
    SCOPED_TRACE(mode);
    std::string ctl = std::string("DECIMAL POINT = NORMAL\nG00PATH = LINE\nG00MODE = ") + mode + "\n";
    ASSERT_NO_FATAL_FAILURE(ReadCtl(ctl));
    // The run mode is a global that outlives the pass, so it is set before the program is read and
    // put back to 0 at the end of the loop body.
    g_runMode = 4;
    ResetNcInterpreter();
    ASSERT_NO_FATAL_FAILURE(OpenProgram("G00 X10 Y4 Z-3\n"));
    NextNcMotion();
    // A count of 0 means the rapid was not split, so moveEnd already holds the end of the block
    // after one call.
    EXPECT_EQ(g_nc.rapidSubMoveCount, 0);
    EXPECT_NEAR(g_nc.moveEnd[0], 10.0, 1e-9);
    g_runMode = 0;
  }
}

TEST_F(NcRapid, Async2FollowsEachAxisProfile) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("DECIMAL POINT = NORMAL\nG00MODE = ASYNC2\n"));
  ResetNcInterpreter();
  g_machineRapid[0] = 6000.0f;
  g_machineRapid[1] = 3000.0f;
  g_machineRapidAcceleration[0] = g_machineRapidAcceleration[1] = 1.0f;
  g_movePitch = 10.0;
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G00 X100 Y50\n"));
  std::vector<Move> moves;
  // The bound keeps a path that never finishes from hanging the test. The end state is tested
  // before the push, so the call that meets the end of the data adds no entry.
  for (int i = 0; i < 20; ++i) {
    NextNcMotion();
    if (g_nc.ncEndState >= 2) break;
    moves.push_back({g_nc.ncExecLineNumber, g_nc.motionMode, {g_nc.moveEnd[0], g_nc.moveEnd[1], g_nc.moveEnd[2]}, {}, 0.0, 0.0, 0.0, {}});
  }
  ASSERT_EQ(moves.size(), 10u);
  EXPECT_NEAR(moves[0].end[0], 6.0, 1e-4);
  EXPECT_NEAR(moves[0].end[1], 4.25, 1e-4);
  EXPECT_NEAR(moves[4].end[0], 50.0, 1e-4);
  EXPECT_NEAR(moves[4].end[1], 26.25, 1e-4);
  EXPECT_NEAR(moves[8].end[0], 94.0, 1e-4);
  EXPECT_NEAR(moves[8].end[1], 48.25, 1e-4);
  // Exact comparison is intended here: the last step must land on the programmed end itself,
  // without rounding left over from the profile.
  EXPECT_EQ(moves[9].end[0], 100.0);
  EXPECT_EQ(moves[9].end[1], 50.0);
}

TEST_F(NcRapid, Async2StraightWithEqualDrivesOrNoRate) {
  const double start[3] = {0, 0, 0};
  const double end[3] = {10, 10, 0};
  const double other[3] = {100, 50, 0};
  double points[RAPID_SUB_MOVE_CAPACITY][3];
  g_movePitch = 1.0;
  g_machineRapid[0] = g_machineRapid[1] = 10000.0f;
  g_machineRapidAcceleration[0] = g_machineRapidAcceleration[1] = 1.0f;
  int32_t count = 0;
  // Equal distances and equal drives keep both axes in step, so there is no point between start
  // and end to store and the count is 0.
  BuildRapidPath(2, start, end, count, points);
  EXPECT_EQ(count, 0);
  // The distances now differ, so equal drives cannot explain a straight path; the zero rate of Y
  // alone must make the model fall back to one.
  g_machineRapid[1] = 0.0f;
  BuildRapidPath(2, start, other, count, points);
  EXPECT_EQ(count, 0);
}

TEST_F(NcRapid, UnknownOrderGoesDownFirstThenBothRoutes) {
  // After Z has dropped to 5, the path goes Y first to the end, returns to (0, 0, 5) and goes X
  // first to the same end, so both possible corners are swept.
  ExpectMoves(Run("G00MODE = UNKNOWN\n", "G00 Z50\nG00 X20 Y30 Z5\n"),
              {{0, 0, 0, 50}, {0, 0, 0, 5}, {0, 0, 30, 5}, {0, 20, 30, 5}, {0, 0, 0, 5}, {0, 20, 0, 5},
               {0, 20, 30, 5}});
  ExpectMoves(Run("G00MODE = UNKNOWN\n", "G00 Z5\nG00 Z50\n"), {{0, 0, 0, 5}, {0, 0, 0, 50}});
}

// A work of 31 x 31 nodes at pitch 1 over program (0, 0), flat at 0 but for
// a spike of 20 at (10, 10): the unknown-order rapid crosses it.
TEST_F(NcRapid, UnknownOrderCrossesTheWorkAboveTheEndHeight) {
  std::vector<float> heights(31 * 31, 0.0f);
  std::vector<double> coords(31);
  for (int i = 0; i < 31; ++i) coords[i] = i;
  // Row and column are both 10, so the spike sits at (10, 10) whichever index runs fastest.
  heights[10 * 31 + 10] = 20.0f;
  g_workNx = g_workNy = 31;
  g_workLastIx = g_workLastIy = 30;
  g_workCellCount = heights.size();
  g_workPitch = 1.0;
  g_workPitchSquared = 1.0;
  g_workHeights = heights.data();
  g_cellCoord = coords.data();
  for (double& v : g_workOrigin) v = 0.0;
  g_workState = 2;
  auto moves = Run("G00MODE = UNKNOWN\n", "G00 Z50\nG00 X20 Y30 Z5\n");
  // The globals point into local vectors, so they are cleared before those vectors are destroyed
  // at the end of the test.
  g_workState = 0;
  g_workHeights = nullptr;
  g_cellCoord = nullptr;
  // The spike of 20 stands above the end height of 5, so one route through (10, 10) replaces the
  // two cornered routes of the previous test.
  ExpectMoves(moves, {{0, 0, 0, 50}, {0, 0, 0, 5}, {0, 10, 10, 5}, {0, 20, 30, 5}});
}

TEST_F(NcCycle, DrillReturnsToRLevelOrInitialLevel) {
  ExpectMoves(Run("", "G00 Z50\nG90 G99 G81 X10 Y0 Z-5 R2 F100\n"),
              {{0, 0, 0, 50}, {0, 10, 0, 50}, {0, 10, 0, 2}, {1, 10, 0, -5}, {0, 10, 0, 2}});
  ExpectMoves(Run("", "G00 Z50\nG90 G98 G81 X10 Y0 Z-5 R2 F100\n"),
              {{0, 0, 0, 50}, {0, 10, 0, 50}, {0, 10, 0, 2}, {1, 10, 0, -5}, {0, 10, 0, 50}});
  // G85 differs from G81 only in the way out: the last move to R is a feed, code 1, not a rapid.
  ExpectMoves(Run("", "G00 Z50\nG90 G99 G85 X10 Y0 Z-5 R2 F100\n"),
              {{0, 0, 0, 50}, {0, 10, 0, 50}, {0, 10, 0, 2}, {1, 10, 0, -5}, {1, 10, 0, 2}});
}

TEST_F(NcCycle, PeckLoopsOfG83AndG73) {
  // Pecks of 3 from R2 reach -1, -4, -7 and -10. After each one the tool returns to R, then goes
  // down by rapid to 1.0 above the last bottom, for example to 0 after -1.
  ExpectMoves(Run("G83_D = 1.0\n", "G00 Z50\nG90 G99 G83 X0 Y0 Z-10 R2 Q3 F100\n"),
              {{0, 0, 0, 50}, {0, 0, 0, 2}, {1, 0, 0, -1}, {0, 0, 0, 2}, {0, 0, 0, 0}, {1, 0, 0, -4},
               {0, 0, 0, 2}, {0, 0, 0, -3}, {1, 0, 0, -7}, {0, 0, 0, 2}, {0, 0, 0, -6}, {1, 0, 0, -10},
               {0, 0, 0, 2}});
  // G73 does not return to R between pecks; it only lifts 0.5 off the last bottom, from -1 to
  // -0.5, and feeds on.
  ExpectMoves(Run("G73_D = 0.5\n", "G00 Z50\nG90 G99 G73 X0 Y0 Z-7 R2 Q3 F100\n"),
              {{0, 0, 0, 50}, {0, 0, 0, 2}, {1, 0, 0, -1}, {0, 0, 0, -0.5}, {1, 0, 0, -4}, {0, 0, 0, -3.5},
               {1, 0, 0, -7}, {0, 0, 0, 2}});
}

TEST_F(NcCycle, NegativeQPecksLikePositiveAndZeroQFeedsOnce) {
  auto positive = Run("", "G00 Z50\nG90 G99 G83 Z-10 R2 Q3 F100\n");
  auto negative = Run("", "G00 Z50\nG90 G99 G83 Z-10 R2 Q-3 F100\n");
  ASSERT_EQ(positive.size(), negative.size());
  for (size_t i = 0; i < positive.size(); ++i) EXPECT_NEAR(positive[i].end[2], negative[i].end[2], 1e-9);
  ExpectMoves(Run("", "G00 Z50\nG90 G99 G83 Z-10 R2 Q0 F100\n"),
              {{0, 0, 0, 50}, {0, 0, 0, 2}, {1, 0, 0, -10}, {0, 0, 0, 2}});
  // In run mode 3 the pecks are left out: the same Q3 block gives one feed to the bottom, just as
  // Q0 does.
  g_runMode = 3;
  ExpectMoves(Run("", "G00 Z50\nG90 G99 G83 Z-10 R2 Q3 F100\n"),
              {{0, 0, 0, 50}, {0, 0, 0, 2}, {1, 0, 0, -10}, {0, 0, 0, 2}});
  g_runMode = 0;
}

TEST_F(NcCycle, RepeatsAdvanceTheHoleAndAllReturnToInitialLevel) {
  // Under G91, R-48 counts from the initial level, 50 - 48 = 2, and Z-5 counts from R, 2 - 5 = -3.
  // X10 is added again for each of the three holes.
  auto moves = Run("", "G00 Z50\nG91 G81 X10 Z-5 R-48 K3 F100\nG90 G00 X0\n");
  ExpectMoves(moves, {{0, 0, 0, 50},
                      {0, 10, 0, 50}, {0, 10, 0, 2}, {1, 10, 0, -3}, {0, 10, 0, 50},
                      {0, 20, 0, 50}, {0, 20, 0, 2}, {1, 20, 0, -3}, {0, 20, 0, 50},
                      {0, 30, 0, 50}, {0, 30, 0, 2}, {1, 30, 0, -3}, {0, 30, 0, 50},
                      {0, 0, 0, 50}});
  for (size_t i = 1; i < 13; ++i) EXPECT_EQ(moves[i].line, 2);
  // K0 drills nothing but still moves to the hole position at the initial level.
  ExpectMoves(Run("", "G00 Z50\nG91 G81 X10 Z-5 R-48 K0 F100\n"), {{0, 0, 0, 50}, {0, 10, 0, 50}});
}

TEST_F(NcCycle, LongRepeatStaysWithinTheList) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("DECIMAL POINT = NORMAL\n"));
  ResetNcInterpreter();
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G00 Z50\nG91 G81 X1 Z-5 R-48 K400 F100\n"));
  NextNcMotion();
  NextNcMotion();
  EXPECT_LE(g_nc.subMoveCount, SUB_MOVE_CAPACITY);
  // 400 holes of four moves would need 1600 entries; the list stops at 1000, which is 250 whole
  // holes.
  EXPECT_EQ(g_nc.subMoveCount, 1000);
}

TEST_F(NcCycle, ClearanceAndModalHolesAndCancel) {
  ExpectMoves(Run("G81 CLEARANCE = 1.0\n", "G00 Z50\nG90 G99 G81 X10 Z-5 R2 F100\n"),
              {{0, 0, 0, 50}, {0, 10, 0, 50}, {0, 10, 0, 2}, {0, 10, 0, 1}, {1, 10, 0, -5}, {0, 10, 0, 2}});
  // X20 alone drills a second hole because the cycle is modal, and G00 cancels it, so X30 is a
  // plain rapid. Counting feeds therefore gives 2.
  auto moves = Run("", "G00 Z50\nG90 G99 G81 X10 Z-5 R2 F100\nX20\nG00 X30\n");
  ASSERT_EQ(moves.back().end[0], 30.0);
  int feeds = 0;
  for (const Move& m : moves) feeds += m.motion == 1;
  EXPECT_EQ(feeds, 2);
}

}  // namespace

namespace {

TEST_F(NcMotion, KeptLengthOffsetIsTakenOutOnceOnTheToolAxis) {
  g_nc.lengthCancelState = 1;
  g_nc.keptLengthOffset = 5.0;
  g_nc.prevMachinePos[2] = 10.0;
  g_nc.machinePos[2] = 20.0;
  // The kept 5 is added to both ends of the move and to both machine positions, then set to 0, so
  // the second call below finds nothing to take out.
  EXPECT_EQ(TakeOutKeptLengthOffset(), 1);
  EXPECT_EQ(g_nc.moveStart[2], 15.0);
  EXPECT_EQ(g_nc.moveEnd[2], 25.0);
  EXPECT_EQ(g_nc.machinePos[2], 25.0);
  EXPECT_EQ(g_nc.prevMachinePos[2], 15.0);
  EXPECT_EQ(g_nc.keptLengthOffset, 0.0);
  EXPECT_EQ(TakeOutKeptLengthOffset(), 0);
}

}  // namespace

namespace {

// HEIDENHAIN levels: R at the initial level, the bottom at I - P01 + P02,
// the retract 0.6 for a peck of at most 30.
TEST_F(NcCycle, HeidenhainLevelsAndRetract) {
  g_controllerProduct = PRODUCT_HEIDENHAIN;
  CannedCycleArguments a{};
  a.code = 83;
  // The start is already over the hole and at the R level of 50, so the list opens with a feed and
  // has no positioning move.
  a.start[2] = a.hole[2] = 50.0;
  // The bottom is 50 - 2 - 10 = 38, reached in four pecks of 3. Four feeds, four retracts to 50
  // and three rapids back to 0.6 above the last bottom make 11 moves.
  a.depthWord = -10.0;
  a.rWord = 2.0;
  a.peckDepth = 3.0;
  a.repeatCount = 1;
  a.initialLevel = 50.0;
  a.planeAxis1 = 0;
  a.planeAxis2 = 1;
  int32_t count = 0;
  int32_t codes[SUB_MOVE_CAPACITY];
  static double points[SUB_MOVE_CAPACITY][3];
  EXPECT_EQ(ExpandCannedCycle(a, SUB_MOVE_CAPACITY, count, codes, points), 0);
  const double want[][2] = {{1, 47}, {0, 50}, {0, 47.6}, {1, 44}, {0, 50}, {0, 44.6},
                            {1, 41}, {0, 50}, {0, 41.6}, {1, 38}, {0, 50}};
  ASSERT_EQ(count, 11);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(codes[i], want[i][0]) << i;
    EXPECT_NEAR(points[i][2], want[i][1], 1e-9) << i;
  }
}

}  // namespace
