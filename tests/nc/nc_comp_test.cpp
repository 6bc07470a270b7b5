// Cutter-radius compensation on whole programs (radius 5 in D1, 2 in D2):
// corners joined by trimming, corner points or a connecting move, arcs on
// both sides, tool-axis moves held back, the cancel, the end of the text,
// the frame switch and the "alarm.txt" list.
#include <cmath>
#include <string>
#include <vector>

#include "nc/alarm_list.h"
#include "nc/look_ahead.h"
#include "nc/nc_state.h"
#include "nc/radius_compensation.h"
#include "platform/files.h"
#include "tests/nc/motion_fixture.h"

namespace {

const char* const kOffsets = "MEMORY D1 = 5\nMEMORY D2 = 2\n";

class NcComp : public NcMotionFixture {
 protected:
  std::vector<Move> RunComp(const std::string& ctl, const std::string& program) {
    return Run(kOffsets + ctl, program);
  }

  // Runs in the test's folder, where "alarm.txt" is written, and closes the
  // list as the end of a run does; returns the list ("" when none).
  std::string RunListed(const std::string& ctl, const std::string& program) {
    const std::string before = platform::CurrentFolder();
    EXPECT_TRUE(platform::SetCurrentFolder(Folder().Path()));
    moves_ = RunComp(ctl, program);
    const bool open = g_alarmFile != nullptr;
    CloseAlarmList();
    platform::SetCurrentFolder(before);
    return open ? ReadBytes(Folder().Join("alarm.txt")) : "";
  }

  std::vector<Move> moves_;
};

// The contour (0, -10) -> (0, 0) -> (10, 0) -> (10, 10) started with G41/G42
// on the second block and cancelled towards (0, 20).
const char* const kCorner = "G17 G90 G01 X0 Y-10 F100\n%s D1 X0 Y0\nX10 Y0\nX10 Y10\nG40 X0 Y20\n";

std::string Corner(const char* side) {
  char text[128];
  std::snprintf(text, sizeof text, kCorner, side);
  return text;
}

TEST_F(NcComp, InnerCornerIsTrimmedWhereTheOffsetLinesMeet) {
  const std::vector<Move> moves = RunComp("", Corner("G41"));
  ExpectMoves(moves, {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 5, 5, 0}, {1, 5, 10, 0}, {1, 0, 20, 0}});
  EXPECT_EQ(moves[2].line, 3);  // the first element, served while line 4 is read ahead
  EXPECT_EQ(moves[3].line, 4);
}

TEST_F(NcComp, OuterCornerGetsOneCornerPointThenTheNextElement) {
  const std::vector<Move> moves = RunComp("", Corner("G42"));
  ExpectMoves(moves, {{1, 0, -10, 0},
                      {1, 0, -5, 0},
                      {1, 10, -5, 0},
                      {1, 15, -5, 0},
                      {1, 15, 0, 0},
                      {1, 15, 10, 0},
                      {1, 0, 20, 0}});
}

TEST_F(NcComp, ReversalCornerPointsOfTheTangentBuilder) {
  const double p1[3] = {10, 5, 0}, p2[3] = {10, -5, 0}, v[3] = {10, 0, 0};
  double points[4][3] = {};
  int32_t count = 0, flag = 7;
  BuildCornerTangentMoves(2, p1, p2, v, 5.0, 0, 1, count, points, flag);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(flag, 0);
  const double want[3][2] = {{15, 5}, {15, -5}, {10, -5}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(points[i][0], want[i][0], 1e-9);
    EXPECT_NEAR(points[i][1], want[i][1], 1e-9);
  }
}

TEST_F(NcComp, ReversalThroughTheMoveGenerationIsAConnectingMoveAndListed) {
  const std::string program = "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nX0 Y0\nG40 X0 Y-10\n";
  const std::string list = RunListed("CHECK RADIUS OFFSET = LIST\n", program);
  ExpectMoves(moves_, {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 10, 5, 0}, {1, 10, -5, 0}, {1, 0, -5, 0}, {1, 0, -10, 0}});
  EXPECT_EQ(list, "<<< ALARM INFORMATION >>>\n--------------\nINTERFERENCE IN RADIUS(5.000) OFFSET\n4:X0 Y0\n");
}

TEST_F(NcComp, OffsetArcsTurnReversedOrSlowedOnTheConcaveSide) {
  // G03 of radius 4 under G41 (+5): the offset radius is -1.
  const std::string inside = "G17 G90 G01 X-4 Y-10 F100\nG41 D1 X-4 Y0\nG03 X4 Y0 I4 J0\nG01 X4 Y-10\nG40 X0 Y-10\n";
  std::vector<Move> moves = RunComp("CHECK REVERSE ARC = YES\n", inside);
  EXPECT_EQ(g_nc.ncError, NC_ERROR_OVER_OFFSET);
  EXPECT_EQ(moves.size(), 1u);
  moves = RunComp("", inside);
  EXPECT_EQ(g_nc.ncError, 0);
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves[2].motion, 3);
  EXPECT_NEAR(moves[2].startRadius, -1.0, 1e-4);
  EXPECT_NEAR(moves[2].end[0], -1.0, 1e-4);

  // G02 of radius 10 under G42 D2: radius 8 at feed 800, or 1000 under KEEP.
  const std::string concave = "G17 G90 G01 X-10 Y-10 F1000\nG42 D2 X-10 Y0\nG02 X10 Y0 I10 J0\nG01 X10 Y-10\n";
  for (const auto& [ctl, feed] : {std::pair<std::string, double>{"", 800.0}, {"CONCAVE-ARC FEED = KEEP\n", 1000.0}}) {
    SCOPED_TRACE(ctl);
    moves = RunComp(ctl, concave);
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[2].motion, 2);
    EXPECT_NEAR(moves[2].startRadius, 8.0, 1e-4);
    EXPECT_NEAR(moves[2].feed, feed, 1e-4);
    EXPECT_NEAR(moves[2].end[0], 8.0, 1e-4);
  }
}

TEST_F(NcComp, OffsetLinesThatDoNotMeetAreConnectedAndListedOutsideTheDataCheck) {
  // The second line turns back sharply: its offset starts beyond the first.
  const std::string program = "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nX0 Y1\nG40 X0 Y-10\n";
  const std::string list = RunListed("CHECK RADIUS OFFSET = LIST\n", program);
  ASSERT_GE(moves_.size(), 4u);
  EXPECT_NEAR(moves_[2].end[0], 10.0, 1e-4);  // the first line untrimmed
  EXPECT_NEAR(moves_[2].end[1], 5.0, 1e-4);
  EXPECT_EQ(moves_[3].motion, 1);             // then the connecting move to the second's offset start
  const double k = 5.0 / std::sqrt(101.0);
  EXPECT_NEAR(moves_[3].end[0], 10.0 - k * 1.0, 1e-4);
  EXPECT_NEAR(moves_[3].end[1], -k * 10.0, 1e-4);
  EXPECT_EQ(list, "<<< ALARM INFORMATION >>>\n--------------\nINTERFERENCE IN RADIUS(5.000) OFFSET\n4:X0 Y1\n");

  // The flag is set even without LIST; nothing is written.
  EXPECT_EQ(RunListed("CHECK RADIUS OFFSET = STOP\n", program), "");
  // During the data check nothing is listed.
  const std::string before = platform::CurrentFolder();
  ASSERT_TRUE(platform::SetCurrentFolder(Folder().Path()));
  std::remove("alarm.txt");
  ASSERT_NO_FATAL_FAILURE(ReadCtl(std::string("DECIMAL POINT = NORMAL\nCHECK RADIUS OFFSET = LIST\n") + kOffsets));
  ResetNcInterpreter();
  g_nc.ncDataCheckRunning = 1;
  ASSERT_NO_FATAL_FAILURE(OpenProgram(program));
  for (int guard = 0; guard < 100 && g_nc.ncEndState < 2 && g_nc.ncError == 0; ++guard) NextNcMotion();
  EXPECT_EQ(g_alarmFile, nullptr);
  EXPECT_EQ(g_nc.radiusOffsetInterference, 0);
  platform::SetCurrentFolder(before);
}

TEST_F(NcComp, InterferenceFlagWithoutAList) {
  const std::string program = "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nX0 Y1\n";
  ASSERT_NO_FATAL_FAILURE(ReadCtl(std::string("DECIMAL POINT = NORMAL\nCHECK RADIUS OFFSET = STOP\n") + kOffsets));
  ResetNcInterpreter();
  ASSERT_NO_FATAL_FAILURE(OpenProgram(program));
  int32_t flagged = 0;
  for (int guard = 0; guard < 100 && g_nc.ncEndState < 2 && g_nc.ncError == 0; ++guard) {
    NextNcMotion();
    flagged |= g_nc.radiusOffsetInterference;
  }
  EXPECT_EQ(flagged, 1);
  EXPECT_EQ(g_alarmFile, nullptr);
}

TEST_F(NcComp, ToolAxisBlockIsServedAfterTheFirstMoveThenTheCornerAtTheNewHeight) {
  const std::string program = "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nZ-5\nX10 Y-10\nG40 X20 Y-10\n";
  ExpectMoves(RunComp("", program), {{1, 0, -10, 0},
                                     {1, 0, 5, 0},
                                     {1, 10, 5, 0},
                                     {1, 10, 5, -5},
                                     {1, 15, 5, -5},
                                     {1, 15, 0, -5},
                                     {1, 15, -10, -5},
                                     {1, 20, -10, -5}});
}

TEST_F(NcComp, CancelWithAMoveAndWithOnlyG40Reset) {
  // The block before G40 on its offset path, untrimmed, then the G40 block to
  // its programmed end.
  ExpectMoves(RunComp("", "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nG40 X20 Y-10\n"),
              {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 10, 5, 0}, {1, 20, -10, 0}});
  const std::string program = "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nG40\nG00 Z10\nX20 Y0\n";
  // RESET: the cancel is carried out with the non-moving block after G40.
  const std::vector<Move> reset = RunComp("ONLY G40 = RESET\n", program);
  ExpectMoves(reset, {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 10, 5, 0}, {0, 10, 5, 10}, {0, 10, 0, 10}, {0, 20, 0, 10}});
  EXPECT_EQ(reset[4].line, 5);
  // OFFSET: the cancel waits for the next block that moves in the plane.
  ExpectMoves(RunComp("", program), {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 10, 5, 0}, {0, 10, 5, 10}, {0, 20, 0, 10}});
}

TEST_F(NcComp, TwelveToolAxisBlocksInARowAreAllServedInOrder) {
  std::string program = "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\n";
  for (int z = 1; z <= 12; ++z) program += "Z-" + std::to_string(z) + "\n";
  program += "X10 Y10\nG40 X0 Y20\n";
  const std::vector<Move> moves = RunComp("", program);
  ASSERT_EQ(moves.size(), 17u);
  for (int z = 1; z <= 12; ++z) {
    SCOPED_TRACE(z);
    EXPECT_NEAR(moves[2 + z].end[2], -z, 1e-9);
    EXPECT_NEAR(moves[2 + z].end[0], 5.0, 1e-4);
    EXPECT_NEAR(moves[2 + z].end[1], 5.0, 1e-4);
  }
  EXPECT_NEAR(moves[15].end[1], 10.0, 1e-4);
  EXPECT_NEAR(moves[15].end[2], -12.0, 1e-9);
}

TEST_F(NcComp, ProgramEndingUnderCompensationServesItsLastBlock) {
  // At the end of the text, then at the closing start code.
  ExpectMoves(RunComp("", "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nX10 Y10\n"),
              {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 5, 5, 0}, {1, 5, 10, 0}});
  ExpectMoves(RunComp("EOR = %\n", "%\nG17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nX10 Y10\n%\nX50\n"),
              {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 5, 5, 0}, {1, 5, 10, 0}});
  // Tool-axis moves read after the last block follow it; the end state is 1
  // while they are served and 2 after.
  const std::vector<Move> moves = RunComp("", "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nX10 Y10\nZ5\n");
  ExpectMoves(moves, {{1, 0, -10, 0}, {1, 0, 5, 0}, {1, 5, 5, 0}, {1, 5, 10, 0}, {1, 5, 10, 5}});
  ResetNcInterpreter();
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nX10 Y10\nZ5\n"));
  std::vector<int32_t> endStates;
  for (int guard = 0; guard < 100 && g_nc.ncEndState < 2; ++guard) {
    NextNcMotion();
    endStates.push_back(g_nc.ncEndState);
  }
  EXPECT_EQ(endStates, (std::vector<int32_t>{0, 0, 0, 1, 1, 2}));
  // A start-up block that is the program's last, and one that stands before
  // the closing start code.
  ExpectMoves(RunComp("", "G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\n"), {{1, 0, -10, 0}, {1, -5, 0, 0}});
  ExpectMoves(RunComp("EOR = %\n", "%\nG17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nF200\n%\nX50\n"),
              {{1, 0, -10, 0}, {1, -5, 0, 0}});
}

// G52 X5 and G10 L2 P1 X5 (G54 at machine zero) move the origin alike.
TEST_F(NcComp, FrameSwitchOfAnOriginBlockKeepsTheMachinePosition) {
  for (const char* frame : {"G52 X5 Y0", "G10 L2 P1 X5"}) {
    SCOPED_TRACE(frame);
    const std::vector<Move> moves = RunComp(
        "", std::string("G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\n") + frame + "\nX5 Y10\nG40 X0 Y20\n");
    ASSERT_GE(moves.size(), 6u);
    // The block before G52 ends at (10, 5) on the machine; the machine stays
    // there across the switch, and the next element runs at X 5 + 5 - 5.
    EXPECT_NEAR(moves[2].machine[0], 10.0, 1e-4);
    EXPECT_NEAR(moves[2].machine[1], 5.0, 1e-4);
    for (size_t i = 3; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(moves[i].machine[0], 10.0, 1e-4);
      EXPECT_NEAR(moves[i].machine[1], 5.0, 1e-4);
    }
    EXPECT_NEAR(moves.back().machine[0], 5.0, 1e-4);
    EXPECT_NEAR(moves.back().machine[1], 20.0, 1e-4);
    EXPECT_NEAR(g_nc.workCoordinateOrigin[0], 5.0, 1e-9);
  }
}

TEST_F(NcComp, G53RetractAndAnotherWorkSystemKeepTheMachinePath) {
  // G54 lies at X 100. The retract runs on the machine from the offset end
  // of the block before it; back in G54 the next block leads from there.
  const std::vector<Move> moves =
      RunComp("MEMORY G54= (100,0,0)\n",
              "G54 G17 G90 G01 X0 Y-10 F100\nG41 D1 X0 Y0\nX10 Y0\nG53 Z50\nG54 X10 Y10\nG40 X0 Y20\n");
  const std::vector<std::vector<double>> machine = {{100, -10, 0}, {100, 5, 0},  {110, 5, 0},  {110, 5, 50},
                                                    {110, 5, 50},  {110, 5, 50}, {105, 10, 50}, {100, 20, 50}};
  ASSERT_EQ(moves.size(), machine.size());
  for (size_t i = 0; i < machine.size(); ++i) {
    SCOPED_TRACE(i);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(moves[i].machine[k], machine[i][k], 1e-4);
  }
}

using NcLookAhead = NcMotionFixture;

TEST_F(NcLookAhead, PassesOverBlocksThatDoNotMoveAndStopsAtAnArc) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("DECIMAL POINT = NORMAL\n"));
  ResetNcInterpreter();
  ASSERT_NO_FATAL_FAILURE(OpenProgram("F200\nS1000\nG01 X0\nG02 X10 Y0 I5\nG01 X20\n"));
  SkipNonMovingBlocks();
  EXPECT_EQ(g_nc.ncLineNumber, 4);
  EXPECT_EQ(g_nc.motionMode, 2);
  EXPECT_DOUBLE_EQ(g_nc.modalFeed, 200.0);
  // A Z move stops it too; at the end of the text it stops with the last block.
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G01 F100\nZ-1\n"));
  SkipNonMovingBlocks();
  EXPECT_DOUBLE_EQ(g_nc.moveEnd[2], -1.0);
  SkipNonMovingBlocks();
  EXPECT_EQ(g_nc.ncEndState, 2);
  // The closing start code ends it; what follows is not read.
  ASSERT_NO_FATAL_FAILURE(ReadCtl("DECIMAL POINT = NORMAL\nEOR = %\n"));
  ASSERT_NO_FATAL_FAILURE(OpenProgram("G01 F100\n%\nX5\n"));
  const double x = g_nc.moveEnd[0];
  SkipNonMovingBlocks();
  EXPECT_STREQ(g_lineBuffer, "%\n");
  EXPECT_DOUBLE_EQ(g_nc.moveEnd[0], x);
}

}  // namespace
