/*
 * Feeds single NC blocks to the interpreter and checks what each leaves in the shared state g_nc:
 * dwell times, canned cycles, remapped G codes, NURBS and arc modes, and modal settings. A test
 * calls Start with a controller table first, then Block for each line, and compares the reached
 * position with ExpectEnd. Modal state carries over from one Block to the next, and several tests
 * rely on that. Values set by hand in g_nc go in after Start and before the block that should
 * change them.
 */
#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "tests/nc/block_fixture.h"

using NcGCode = BlockFixture;

TEST_F(NcGCode, DwellByDialectMovesNowhere) {
  struct Case {
    const char* ctl;
    const char* block;
    double seconds;
    double feed;
  };
  // A dwell without a decimal point counts thousandths, one with a point counts seconds: P1500 and
  // P1.5 both give 1.5 s, and X500 gives 0.5 s.
  const Case cases[] = {
      {"", "G04 X1.5", 1.5, 0.0},
      {"", "G04 P1500", 1.5, 0.0},
      {"", "G04 P1.5", 1.5, 0.0},
      {"", "G4 X500", 0.5, 0.0},
      {"PRODUCT = OSP\n", "G04 F2.", 2.0, 0.0},  // the F is the dwell, not a feed
      {"PRODUCT = OSP\n", "G04 X1.5", 9.0, 0.0}, // OSP knows no X dwell: X moves
      {"", "G04", 9.0, 0.0},                      // without a letter the dwell stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ctl) + c.block);
    ASSERT_NO_FATAL_FAILURE(Start(c.ctl));
    // No block here programs 9 s, so a row that expects 9.0 shows that the old dwell time was left
    // alone.
    g_nc.dwellTime = 9.0;
    Block(c.block);
    EXPECT_EQ(g_nc.dwellBlock, 1);
    EXPECT_DOUBLE_EQ(g_nc.dwellTime, c.seconds);
    EXPECT_EQ(g_nc.feed, c.feed);
  }
  EXPECT_EQ(g_nc.moveEnd[0], 0.0);
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  Block("G04 X1.5");
  EXPECT_EQ(g_nc.moveEnd[0], 1.5);
  // This dialect still marks the block as a dwell but takes no time from the X word.
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = HEIDENHAIN\n"));
  g_nc.dwellTime = 9.0;
  Block("G04 X1.5");
  EXPECT_EQ(g_nc.dwellBlock, 1);
  EXPECT_EQ(g_nc.dwellTime, 9.0);
}

TEST_F(NcGCode, CannedCycleStaysUntilAMotionCode) {
  ASSERT_NO_FATAL_FAILURE(Start("", 0.0, 0.0, 50.0));
  Block("G81 X10 Y10 Z-5 R2 F100");
  EXPECT_EQ(g_nc.activeCycle, 81);
  EXPECT_EQ(g_nc.cycleBottom, -5.0);
  EXPECT_EQ(g_nc.cycleRPoint, 2.0);
  EXPECT_EQ(g_nc.cycleInitialLevel, 50.0);
  ExpectEnd(10.0, 10.0, 50.0);  // the normal axis word is the hole bottom
  // An axis word alone repeats the active cycle at the new place; Y keeps its 10 and the tool
  // level stays at 50.
  Block("X20");
  EXPECT_EQ(g_nc.activeCycle, 81);
  EXPECT_EQ(g_nc.axisWordInBlock, 1);
  ExpectEnd(20.0, 10.0, 50.0);
  // A motion code ends the cycle and also clears the R point, so that a later cycle can't inherit
  // the 2.0.
  Block("G00 X30");
  EXPECT_EQ(g_nc.activeCycle, NO_CYCLE);
  EXPECT_EQ(g_nc.cycleRPoint, 0.0);
  ExpectEnd(30.0, 10.0, 50.0);
}

TEST_F(NcGCode, CycleCodesThatAreNoCyclesAndG80) {
  for (const char* block : {"G70", "G71", "G72", "G75", "G77", "G78", "G79"}) {
    SCOPED_TRACE(block);
    ASSERT_NO_FATAL_FAILURE(Start());
    // A leftover R point has to be cleared even though none of these codes starts a cycle.
    g_nc.cycleRPoint = 3.0;
    Block(block);
    EXPECT_EQ(g_nc.activeCycle, NO_CYCLE);
    EXPECT_EQ(g_nc.cycleRPoint, 0.0);
  }
  ASSERT_NO_FATAL_FAILURE(Start("", 0.0, 0.0, 50.0));
  Block("G99 G81 Z-5 R2 X1");
  g_nc.moveEnd[2] = 2.0;  // where the cycle left the tool
  // G80 takes the tool's real position as the programmed one. The incremental Z1 below then counts
  // from 2 and ends at 3, not from the initial level 50.
  Block("G80");
  EXPECT_EQ(g_nc.activeCycle, NO_CYCLE);
  EXPECT_EQ(g_nc.programmedPos[2], 2.0);
  Block("G91 Z1");
  ExpectEnd(1.0, 0.0, 3.0);
}

TEST_F(NcGCode, DecimalPartsAndOspCodes) {
  struct Case {
    const char* ctl;
    const char* block;
    int32_t gCode;
  };
  // A decimal part is folded into the number, so G50.1 becomes 501, with or without blanks and
  // tabs after it. OSP codes such as G283 lose 200 and become 83; without OSP, 283 stays as it is.
  const Case cases[] = {
      {"", "G50.1 X0", 501},   {"", "G51.1 X0", 511},   {"", "G50.1  \tX0", 501},
      {"", "G50 X0", 50},      {"", "G51", 51},         {"", "G51.1", 511},
      {"PRODUCT = OSP\n", "G283", 83}, {"PRODUCT = OSP\n", "G274", 74},
      {"PRODUCT = OSP\n", "G284", 84}, {"", "G283", 283},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ctl) + c.block);
    ASSERT_NO_FATAL_FAILURE(Start(c.ctl));
    Block(c.block);
    EXPECT_EQ(g_nc.gCode, c.gCode);
  }
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  // The remapped number must also reach the cycle selection, not just gCode.
  Block("G283 X1 Z-5 R2");
  EXPECT_EQ(g_nc.activeCycle, 83);
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G50.1 X3");  // the mirror position, no move
  EXPECT_EQ(g_nc.mirrorPosition[0], 3.0);
  ExpectEnd(0.0, 0.0, 0.0);
}

// The rest of the line is the NURBS group's first point (here the data
// ends inside the group), read with the knot letter of the code.
TEST_F(NcGCode, NurbsBlocksEndTheScan) {
  // The spellings share motion mode 132 and differ in the knot letter: K for G06.2, Q for G132.
  const struct {
    const char* block;
    char knotLetter;
  } cases[] = {{"G06.2 K0 X1", 'K'}, {"G6.2 X1", 'K'}, {"G132 X1", 'Q'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    ASSERT_NO_FATAL_FAILURE(Start());
    Block(c.block);
    EXPECT_EQ(g_nc.motionMode, 132);
    EXPECT_EQ(g_nurbsKnotLetter, c.knotLetter);
    ExpectEnd(1.0, 0.0, 0.0);
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G06 X1");  // G06 without .2 is nothing
  EXPECT_EQ(g_nc.motionMode, 0);
  ExpectEnd(1.0, 0.0, 0.0);
}

TEST_F(NcGCode, PlaneReversalSwapsTheArcDirection) {
  // Reversing X alone mirrors the XY plane, so a clockwise arc runs counterclockwise: G02 is
  // stored as 3 and the plane code turns negative.
  ASSERT_NO_FATAL_FAILURE(Start("X-CODE = -X\n"));
  Block("G17 G02 X10 R10");
  EXPECT_EQ(g_nc.planeCode, -17);
  EXPECT_EQ(g_nc.motionMode, 3);
  EXPECT_EQ(g_nc.programmedMotion, 3);
  EXPECT_EQ(g_nc.mirrorSwapPending, 1);
  // The reversal outlasts the block with G17: G03 alone is still swapped to 2.
  Block("G03 X0");
  EXPECT_EQ(g_nc.motionMode, 2);
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G18 G02 X10 R10");
  EXPECT_EQ(g_nc.planeCode, 18);
  EXPECT_EQ(g_nc.planeNormalAxis, 1);
  EXPECT_EQ(g_nc.motionMode, 2);
}

TEST_F(NcGCode, ModalCodesAndCodesWithoutEffect) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G28 X10");
  EXPECT_EQ(g_nc.motionMode, 0);
  ExpectEnd(10.0, 0.0, 0.0);
  // The unit and feed codes between G01 and X11 must disturb neither the motion mode nor the axis
  // word.
  Block("G01 G20 G21 G94 G95 X11");
  EXPECT_EQ(g_nc.motionMode, 1);
  ExpectEnd(11.0, 0.0, 0.0);
  Block("G91 G98");
  EXPECT_EQ(g_nc.incrementalMode, 1);
  EXPECT_EQ(g_nc.cycleReturnLevel, 1);
  Block("G90 G99 G39");
  EXPECT_EQ(g_nc.incrementalMode, 0);
  EXPECT_EQ(g_nc.cycleReturnLevel, 0);
  EXPECT_EQ(g_nc.g39Block, 1);
  Block("G55 G43 H1 D2");
  EXPECT_EQ(g_nc.workSystem, 2);
  EXPECT_EQ(g_nc.lengthOffsetMode, 1);
  EXPECT_EQ(g_nc.hNumber, 1);
  EXPECT_EQ(g_nc.dNumber, 2);
}

TEST_F(NcGCode, UsedGCodesMarkedBeforeRemapping) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  g_nc.ncDataCheckRunning = 1;
  // G50.1 is marked as 50, not as the remapped 501. G200 and G-1 leave no mark, so the sum over
  // the table is 3: 50, 17 and 199.
  Block("G50.1 G17 G199 G200 G-1");
  EXPECT_EQ(g_nc.usedGCodes[50], 1);
  EXPECT_EQ(g_nc.usedGCodes[17], 1);
  EXPECT_EQ(g_nc.usedGCodes[199], 1);
  int32_t marked = 0;
  for (uint8_t used : g_nc.usedGCodes) marked += used;
  EXPECT_EQ(marked, 3);
}
