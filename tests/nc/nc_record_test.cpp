/*
 * Checks the short history of block records that lets the interpreter go back to a block already
 * read. LiveLine fills the live state and the offset path, PushBlockRecord stores both and moves
 * the former current records to previous, and the restore functions write a stored record back
 * into the live state. The programmed path lies at Y0 and the offset path at Y5, so the Y value
 * tells which of the two was restored.
 */
#include <gtest/gtest.h>

#include "nc/block_records.h"
#include "tests/nc/nc_fixture.h"

namespace {

class NcRecord : public NcFixture {
 public:
  // A live straight move of the given line from (x0, 0, 0) to (x1, 0, 0),
  // and its offset path shifted by 5 in Y with the feed the offset step chose.
  static void LiveLine(int32_t line, double x0, double x1, double offsetFeed) {
    g_nc.ncLineNumber = line;
    g_nc.motionMode = 1;
    g_nc.moveStart[0] = x0, g_nc.moveStart[1] = 0.0;
    g_nc.moveEnd[0] = x1, g_nc.moveEnd[1] = 0.0;
    g_nc.arcSweep = g_nc.arcLength = 0.0;
    g_nc.feed = 1000.0;
    NcBlockRecord& offset = g_nc.nextOffsetBlockRecord;
    offset.start[0] = x0, offset.start[1] = 5.0;
    offset.end[0] = x1, offset.end[1] = 5.0;
    offset.arcLength = 0.0;
    // The live feed is fixed at 1000, so any other feed found in a record can only have come from
    // here.
    offset.feed = offsetFeed;
  }
};

TEST_F(NcRecord, PushTakesTheOffsetFeed) {
  LiveLine(3, 0.0, 10.0, 1000.0);
  PushBlockRecord();
  EXPECT_EQ(g_nc.currentBlockRecord.line, 3u);
  EXPECT_EQ(g_nc.currentBlockRecord.feed, 1000.0);
  LiveLine(4, 10.0, 20.0, 640.0);  // a concave arc's scaled feed
  PushBlockRecord();
  EXPECT_EQ(g_nc.currentBlockRecord.feed, 640.0);
  EXPECT_EQ(g_nc.previousBlockRecord.line, 3u);
  EXPECT_EQ(g_nc.previousOffsetBlockRecord.end[1], 5.0);
}

TEST_F(NcRecord, RestorePreviousGivesTheFirstBlocksLine) {
  LiveLine(3, 0.0, 10.0, 900.0);
  PushBlockRecord();
  LiveLine(4, 10.0, 20.0, 800.0);
  PushBlockRecord();
  // The plane and machine position are changed after the last push, to show that a restore leaves
  // them alone.
  g_nc.planeCode = 18;
  g_nc.machinePos[0] = 99.0;
  RestorePreviousBlockRecord();
  EXPECT_EQ(g_nc.ncExecLineNumber, 3);
  EXPECT_EQ(g_nc.ncLineNumber, 4);
  EXPECT_EQ(g_nc.moveStart[0], 0.0);
  EXPECT_EQ(g_nc.moveEnd[0], 10.0);
  EXPECT_EQ(g_nc.moveEnd[1], 5.0);  // on its offset path
  EXPECT_EQ(g_nc.feed, 900.0);
  EXPECT_EQ(g_nc.planeCode, 18);
  EXPECT_EQ(g_nc.machinePos[0], 99.0);
}

TEST_F(NcRecord, RestoreOffsetOfAStraightBlock) {
  LiveLine(5, 0.0, 10.0, 700.0);
  PushBlockRecord();
  // Stale arc values and a wrong end that the restore has to overwrite, the arc values with 0
  // since the stored block is straight.
  g_nc.arcSweep = 1.0;
  g_nc.arcLength = 3.0;
  g_nc.moveEnd[1] = -1.0;
  RestoreOffsetBlockRecord();
  EXPECT_EQ(g_nc.moveStart[1], 5.0);
  EXPECT_EQ(g_nc.moveEnd[0], 10.0);
  EXPECT_EQ(g_nc.moveEnd[1], 5.0);
  EXPECT_EQ(g_nc.arcSweep, 0.0);
  EXPECT_EQ(g_nc.arcLength, 0.0);
  EXPECT_EQ(g_nc.ncExecLineNumber, 5);

  // The geometry returns to Y0, but the feed is the 700 of the offset step and not the live 1000.
  RestoreCurrentBlockRecord();
  EXPECT_EQ(g_nc.moveEnd[1], 0.0);  // the programmed geometry
  EXPECT_EQ(g_nc.feed, 700.0);
}

}  // namespace
