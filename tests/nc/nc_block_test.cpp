/*
 * Feeds single NC blocks to the interpreter and checks the modal state, end points and tables they
 * leave behind. Start applies controller settings and an optional start position, Block interprets
 * one line, and ExpectEnd compares the resulting tool position. State carries over from block to
 * block, so the order of blocks within a test matters, and a test calls Start again where it needs
 * fresh settings. Plugin records take another path: the test fills the record fields in g_nc and
 * calls InterpretNcBlock directly.
 */
#include <cstring>

#include "config/controller_settings.h"
#include "cutting/interference_list.h"
#include "nc/nc_state.h"
#include "tests/nc/block_fixture.h"
#include "tests/nc/fake_plugins.h"

using NcBlock = BlockFixture;

TEST_F(NcBlock, IncrementalAndAbsoluteEndPoints) {
  ASSERT_NO_FATAL_FAILURE(Start("", 10.0, 0.0, 0.0));
  Block("G00 G91 X5");
  EXPECT_EQ(g_nc.moveStart[0], 10.0);
  ExpectEnd(15.0, 0.0, 0.0);
  Block("G90 X5");
  EXPECT_EQ(g_nc.moveStart[0], 15.0);
  ExpectEnd(5.0, 0.0, 0.0);
  EXPECT_EQ(g_nc.programmedPos[0], 5.0);
  EXPECT_EQ(g_nc.axisWordInBlock, 1);
  Block("M05");
  EXPECT_EQ(g_nc.axisWordInBlock, 0);
}

TEST_F(NcBlock, ReversedAxisNegatesTheEndPoint) {
  ASSERT_NO_FATAL_FAILURE(Start("X-CODE = -X\n"));
  Block("G01 X10 F100");
  ExpectEnd(-10.0, 0.0, 0.0);
  Block("G91 X2");  // incremental on the programmed (negated) position
  ExpectEnd(-12.0, 0.0, 0.0);
}

// X1 after G65 is an argument of the macro, not an axis word, so nothing moves. The H flag set
// beforehand shows that the clean-up at the end of the block is still reached.
TEST_F(NcBlock, MacroCallEndsTheScanAndTheEndStepsStillRun) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_nc.hSelectsWorkSystem = 1;
  Block("G65 P9000 X1");
  ExpectEnd(0.0, 0.0, 0.0);
  EXPECT_EQ(g_nc.axisWordInBlock, 0);
  EXPECT_EQ(g_nc.dwellTime, 0.0);
  EXPECT_EQ(g_nc.hSelectsWorkSystem, 0);
}

TEST_F(NcBlock, AxisWordsFollowTheLastGWordReadSoFar) {
  ASSERT_NO_FATAL_FAILURE(Start());
  int32_t row = g_nc.workSystem;
  Block("G52 X10");
  EXPECT_EQ(g_localOffsets[row][0], 10.0);
  EXPECT_EQ(g_nc.g52Block, 1);
  ExpectEnd(-10.0, 0.0, 0.0);  // no move: the tool stays, expressed in the shifted system
  // Zeroed directly so that a write by the next block would show. There G00 follows G52, so X10 is
  // a move and not an offset.
  g_localOffsets[row][0] = 0.0;
  Block("G52 G00 X10");
  EXPECT_EQ(g_localOffsets[row][0], 0.0);
  ExpectEnd(10.0, 0.0, 0.0);
}

// The error needs CHECK F0, a cutting motion and a distance to travel. With the feed still 0,
// repeating X10 covers no distance and G00 does not cut, so neither raises it.
TEST_F(NcBlock, ZeroFeedIsErrorTwoOnlyForAMovingCut) {
  ASSERT_NO_FATAL_FAILURE(Start("CHECK F0 = YES\n"));
  Block("G01 X10 F0");
  EXPECT_EQ(g_nc.ncError, NC_ERROR_ZERO_FEED);
  ExpectEnd(10.0, 0.0, 0.0);  // the move is still complete
  EXPECT_EQ(g_nc.motionMode, 1);
  g_nc.ncError = 0;
  Block("G01 X10");
  EXPECT_EQ(g_nc.ncError, 0);
  Block("G00 X20");
  EXPECT_EQ(g_nc.ncError, 0);
  ASSERT_NO_FATAL_FAILURE(Start());  // without CHECK F0
  Block("G01 X10 F0");
  EXPECT_EQ(g_nc.ncError, 0);
}

// AUTO1 looks up one-digit F numbers in the table and AUTO2 two-digit ones; longer numbers are the
// feed itself. INDIRECT looks up the whole number after truncation, 30.7 becoming row 30, and a
// number it refuses leaves the feed as it was.
TEST_F(NcBlock, FeedWordsByFeedrateMode) {
  struct Case {
    const char* ctl;
    const char* block;
    double feed;
  };
  const Case cases[] = {
      {"FEEDRATE = DIRECT\n", "G01 F3", 3.0},
      {"FEEDRATE = AUTO1\n", "G01 F3", 333.0},
      {"FEEDRATE = AUTO1\n", "G01 F3 X10", 333.0},  // trailing blanks do not count
      {"FEEDRATE = AUTO1\n", "G01 F30", 30.0},
      {"FEEDRATE = AUTO2\n", "G01 F30", 3030.0},
      {"FEEDRATE = AUTO2\n", "G01 F300", 300.0},
      {"FEEDRATE = INDIRECT\n", "G01 F30.7", 3030.0},  // truncated
      {"FEEDRATE = INDIRECT\n", "G01 F1005", 50.0},    // refused: stays
      {"FEEDRATE = INDIRECT\n", "G01 F-3", 50.0},
      {"FEEDRATE = INDIRECT\n", "G01 F99999999999999999999", 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ctl) + c.block);
    ASSERT_NO_FATAL_FAILURE(Start(c.ctl));
    // Three distinct values tell the outcomes apart: 333 and 3030 come from the table, 50 means
    // that the old modal feed was kept.
    g_feedrateTable[3] = 333.0f;
    g_feedrateTable[30] = 3030.0f;
    g_nc.modalFeed = 50.0;
    Block(c.block);
    EXPECT_EQ(g_nc.feed, c.feed);
    EXPECT_EQ(g_nc.modalFeed, c.feed);
    Block("X1");  // every block starts from the modal feed
    EXPECT_EQ(g_nc.feed, c.feed);
  }
}

// Z20 after G71 sets the return level, so the tool stays at its start height of 50. M52, M53 and
// M54 then choose the level mode 1, 2 and 0.
TEST_F(NcBlock, OspReturnLevels) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n", 0.0, 0.0, 50.0));
  Block("G71 Z20 G91");
  EXPECT_EQ(g_nc.ospReturnLevelZ, 20.0);
  EXPECT_EQ(g_nc.ospReturnLevelPending, 0);
  ExpectEnd(0.0, 0.0, 50.0);          // the level is no move
  EXPECT_EQ(g_nc.programmedPos[2], 50.0);
  EXPECT_EQ(g_nc.activeCycle, NO_CYCLE);
  Block("M53");
  EXPECT_EQ(g_nc.cycleReturnLevel, 2);
  Block("M52");
  EXPECT_EQ(g_nc.cycleReturnLevel, 1);
  Block("M54");
  EXPECT_EQ(g_nc.cycleReturnLevel, 0);
}

// K changes only the copy in g_nc. The reset loads that copy from the table again, which brings
// back 1.5.
TEST_F(NcBlock, OspKWordWritesTheRunsCycleValues) {
  g_cycleG83D = 1.5f;
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  Block("G83 X1 Z-5 R2 K0.7");
  EXPECT_EQ(g_nc.cycleG83D, 0.7);
  EXPECT_EQ(g_cycleG83D, 1.5f);  // the table's value stays
  Block("G73 X1 K0.3");
  EXPECT_EQ(g_nc.cycleG73D, 0.3);
  ResetNcInterpreter();
  EXPECT_EQ(g_nc.cycleG83D, 1.5f);
}

// A count of 0 is kept as 0 unless the matching IGNORE setting turns it into 1. Under HEIDENHAIN
// the L word is not taken as a count, so L5 leaves 1.
TEST_F(NcBlock, RepeatCountsOfKAndL) {
  struct Case {
    const char* ctl;
    const char* block;
    int32_t repeat;
  };
  const Case cases[] = {
      {"", "G81 X1 Z-5 R2 K3", 3},
      {"", "G81 X1 Z-5 R2 K0", 0},
      {"CYCLE(K0) = IGNORE\n", "G81 X1 Z-5 R2 K0", 1},
      {"", "G81 X1 Z-5 R2 L0", 0},
      {"CYCLE(L0) = IGNORE\n", "G81 X1 Z-5 R2 L0", 1},
      {"PRODUCT = HEIDENHAIN\n", "G81 X1 L5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ctl) + c.block);
    ASSERT_NO_FATAL_FAILURE(Start(c.ctl));
    Block(c.block);
    EXPECT_EQ(g_nc.cycleRepeat, c.repeat);
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G02 X10 K5");  // no cycle: K is the arc centre
  EXPECT_EQ(g_nc.arcOffsetIJK[2], 5.0);
}

// A HEIDENHAIN cycle block only stores its parameters; M99 runs the cycle at the current position.
// That is why M99 counts as an axis word, takes the present Z of 30 as initial level and switches
// to the cycle's own feed.
TEST_F(NcBlock, HeidenhainCommentAndCycleCall) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = HEIDENHAIN\n", 0.0, 0.0, 30.0));
  Block("G01 X5 ; X99 M99");
  ExpectEnd(5.0, 0.0, 30.0);
  EXPECT_EQ(g_nc.mCode, -1);
  Block("G81 P01 2 P02 -10");
  EXPECT_EQ(g_nc.lastCycleCode, 81);
  EXPECT_EQ(g_nc.activeCycle, NO_CYCLE);  // defined, not active
  EXPECT_EQ(g_nc.heidenhainCycleClearance, 2.0);
  EXPECT_EQ(g_nc.heidenhainCycleDepth, -10.0);
  // The G81 block above gives no feed, so the test supplies one.
  g_nc.heidenhainCycleFeed = 120.0;
  Block("M99");
  EXPECT_EQ(g_nc.activeCycle, 81);
  EXPECT_EQ(g_nc.cycleRepeat, 1);
  EXPECT_EQ(g_nc.axisWordInBlock, 1);
  EXPECT_EQ(g_nc.mCode, 0);
  EXPECT_EQ(g_nc.cycleInitialLevel, 30.0);
  EXPECT_EQ(g_nc.feed, 120.0);
}

TEST_F(NcBlock, ToolWordsAndTheOffsetDigitForm) {
  ASSERT_NO_FATAL_FAILURE(Start("MEMORY H05= 10.5\n"));
  Block("T12 M06");
  EXPECT_EQ(g_nc.tWord, 12);
  EXPECT_EQ(g_nc.tNumber, 12);
  EXPECT_EQ(g_nc.mCode, 6);
  g_tCodeFormat = 4;
  g_tCodeOffsetDigits = 2;
  // With two offset digits 1205 splits into tool 1205 / 100 = 12 and offset 1205 % 100 = 5, whose
  // length is the 10.5 from MEMORY H05.
  Block("T1205");
  EXPECT_EQ(g_nc.tWord, 12);
  EXPECT_EQ(g_nc.tNumber, 12);
  EXPECT_EQ(g_nc.hNumber, 5);
  EXPECT_EQ(g_nc.lengthOffsetMode, 1);
  EXPECT_EQ(g_nc.lengthOffset, 10.5);
  Block("T1300");  // offset part 0 cancels the length offset
  EXPECT_EQ(g_nc.tNumber, 13);
  EXPECT_EQ(g_nc.lengthOffsetMode, 0);
  EXPECT_EQ(g_nc.lengthOffset, 0.0);
  g_tCodeOffsetDigits = 40;  // more digits than any T holds: no offset part
  Block("T2147483647");
  EXPECT_EQ(g_nc.tNumber, 0);
  EXPECT_EQ(g_nc.hNumber, 0);
  g_tCodeOffsetDigits = 2;
  Block("T-1205");  // a negative T neither indexes the offsets nor names a tool
  EXPECT_EQ(g_nc.hNumber, 0);
  EXPECT_EQ(g_nc.tNumber, 0);
}

TEST_F(NcBlock, OtherWordsCommentsAndLowerCase) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  FakeToolArrays tools;
  FakePlugins plugins;
  plugins.Load("fake_nccom_full", "rizavar");
  Block("N10 O1234 S8000 (T5 TOOL) x5 X1");
  EXPECT_EQ(g_nc.sequenceNumber, 10);
  EXPECT_EQ(g_nc.programNumber, 1234);
  EXPECT_EQ(g_nc.spindleSpeed, 8000);
  EXPECT_EQ(g_nc.tWord, 0);  // inside the comment
  EXPECT_EQ(plugins.Count("rizavar:TOOL "), 1u);
  ExpectEnd(1.0, 0.0, 0.0);
  Block("NCYL X2");
  EXPECT_EQ(g_nc.noCycleBlock, 1);
  ExpectEnd(2.0, 0.0, 0.0);
  Block("G01 X3 (no closing");
  ExpectEnd(3.0, 0.0, 0.0);
}

// The expectation is only that each malformed word or huge number is survived; what state it
// leaves is not checked.
TEST_F(NcBlock, BrokenWordsGiveNoMoveAndNoCrash) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const char* blocks[] = {"G", "X", "G01 X", "X-", "F", "T", "M", "(", "R", "P", "L", "N", "G04",
                          "X1.2.3", "G01 X1e999999 Y-", "G02 R", "G02 I J", "X999999999999999999999999999999"};
  for (const char* text : blocks) {
    SCOPED_TRACE(text);
    Block(text);
  }
  SUCCEED();  // under the sanitizers: no read outside the line, no overflow trap
  // Absolute words on all three axes give a known end point whatever the blocks above left behind.
  Block("X0 Y0 Z0 G90");
  ExpectEnd(0.0, 0.0, 0.0);
}

// The first block runs with the check off and must mark nothing, which is why M3 is still 0 at the
// end.
TEST_F(NcBlock, UsedCodesAreMarkedOnlyDuringTheDataCheck) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  Block("G283 M3");
  EXPECT_EQ(g_nc.usedGCodes[83], 0);
  g_nc.ncDataCheckRunning = 1;
  Block("G01 G283 G-5 M8 M250 X1");
  EXPECT_EQ(g_nc.usedGCodes[1], 1);
  EXPECT_EQ(g_nc.usedGCodes[83], 0);  // marked before the OSP remapping: 283 is beyond the table
  EXPECT_EQ(g_nc.usedMCodes[8], 1);
  EXPECT_EQ(g_nc.usedMCodes[3], 0);
}

TEST_F(NcBlock, PluginRecords) {
  ASSERT_NO_FATAL_FAILURE(Start());
  FakeToolArrays tools;
  FakePlugins plugins;
  plugins.Load("fake_nccom_full", "rizavar");
  g_nc.activeReadPlugin = 0;
  g_ncToolLengthDefined = 1;
  g_nc.pluginRecordMotion = 1005;
  // A motion of 1005 selects tool 5 and moves nothing, so this end value must not reach moveEnd.
  g_nc.pluginRecordEnd[0] = 99.0;
  InterpretNcBlock(g_lineBuffer);
  EXPECT_EQ(g_nc.tWord, 5);
  EXPECT_EQ(g_nc.tNumber, 5);
  EXPECT_EQ(g_ncToolLengthDefined, 0);
  ExpectEnd(0.0, 0.0, 0.0);

  g_nc.pluginRecordMotion = 2;
  g_nc.pluginRecordPlane = 17;
  // The record's centre is a position, not an offset. From (0, 0) about (10, 0) to (20, 0) is a
  // half turn of radius 10, and the drop of 1 in Z does not enter arcLength.
  double end[3] = {20.0, 0.0, -1.0}, centre[3] = {10.0, 0.0, 0.0};
  std::memcpy(g_nc.pluginRecordEnd, end, sizeof end);
  std::memcpy(g_nc.pluginRecordCentre, centre, sizeof centre);
  g_nc.pluginRecordFeed = 250.0;
  InterpretNcBlock(g_lineBuffer);
  EXPECT_EQ(g_nc.motionMode, 2);
  ExpectEnd(20.0, 0.0, -1.0);
  EXPECT_EQ(g_nc.feed, 250.0);
  EXPECT_NEAR(g_nc.arcStartRadius, 10.0, 1e-12);
  EXPECT_NEAR(g_nc.arcSweep, PI, 1e-12);
  EXPECT_NEAR(g_nc.arcLength, 10.0 * PI, 1e-9);
  EXPECT_EQ(plugins.Count("rizavar:TOOL "), 0u);

  g_nc.pluginRecordMotion = 77;  // no motion code: nothing moves
  g_nc.pluginRecordEnd[0] = 5.0;
  InterpretNcBlock(g_lineBuffer);
  ExpectEnd(20.0, 0.0, -1.0);
}

TEST_F(NcBlock, G10AxisWordsWriteTheWorkRow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G55");
  Block("G10 L2 P2 X50");  // the active row: the origin follows, the tool stays
  EXPECT_EQ(g_workOffsets[2][0], 50.0f);
  EXPECT_EQ(g_nc.workCoordinateOrigin[0], 50.0);
  ExpectEnd(-50.0, 0.0, 0.0);
  EXPECT_EQ(g_nc.g10L, 0);  // cleared at the end of the block
  // L20 numbers the additional work systems, whose rows come after the first six: P3 is row 6 + 3
  // = 9.
  Block("G10 L20 P3 Y1");
  EXPECT_EQ(g_workOffsets[9][1], 1.0f);
  Block("G10 L2 P5000 Z7");  // no such row: nothing is written
  Block("G10 L2 P-1 Z7");
  // Looks through the whole table, so a refused P number that landed in some other row would show
  // as well.
  for (const float(&row)[3] : g_workOffsets) EXPECT_NE(row[2], 7.0f);
  ExpectEnd(-50.0, 0.0, 0.0);
}

// Both the flag and the state are set beforehand, since a leftover from an earlier block would
// otherwise be blamed on this one.
TEST_F(NcBlock, EachBlockStartsWithoutARecordedInterference) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_interferenceState = 2;
  g_nc.radiusOffsetInterference = 1;
  Block("G01 X10 F100");
  EXPECT_EQ(g_interferenceState, 0);
  EXPECT_EQ(g_nc.radiusOffsetInterference, 0);
  g_interferenceState = 2;
  ResetNcInterpreter();
  EXPECT_EQ(g_interferenceState, 0);
}
