// HEIDENHAIN cycle parameters P01..P05 of a defined cycle and the M99 call
// that runs it.
#include <string>

#include "tests/nc/block_fixture.h"
#include "tests/nc/motion_fixture.h"

namespace {

class NcHeidenhain : public BlockFixture {
 protected:
  static void ExpectCycle(double clearance, double depth, double plunge, double dwell, double feed) {
    EXPECT_DOUBLE_EQ(g_nc.heidenhainCycleClearance, clearance);
    EXPECT_DOUBLE_EQ(g_nc.heidenhainCycleDepth, depth);
    EXPECT_DOUBLE_EQ(g_nc.heidenhainCyclePlunge, plunge);
    EXPECT_DOUBLE_EQ(g_nc.heidenhainCycleDwell, dwell);
    EXPECT_DOUBLE_EQ(g_nc.heidenhainCycleFeed, feed);
  }
};

TEST_F(NcHeidenhain, ParametersByCycle) {
  const struct {
    const char* block;
    double clearance, depth, plunge, dwell, feed;
  } cases[] = {
      {"G83 P01 2. P02 -20. P03 5. P04 0.5 P05 100", 2, -20, 5, 0.5, 100},
      {"G73 P1 2. P2 -20. P3 5. P4 500 P5 100", 2, -20, 5, 0.5, 100},  // P01 = P1; dwell in ms
      {"G81 P03 1500 P04 120", 0, 0, 0, 1.5, 120},                     // other cycles: P3 dwell, P4 feed
      {"G81 P05 99 P6 7 P001 5", 0, 0, 0, 0, 0},                       // P5, P6 and digit 0 select nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    g_nc = NcState{};
    ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = HEIDENHAIN\n"));
    Block(c.block);
    ExpectCycle(c.clearance, c.depth, c.plunge, c.dwell, c.feed);
    EXPECT_EQ(g_nc.axisWordInBlock, c.depth != 0.0 ? 1 : 0) << "P2 counts as an axis word";
    ExpectEnd(0.0, 0.0, 0.0);  // the values were stepped over, not read as words
  }
}

// Without DECIMAL POINT NORMAL, P1 without a point counts thousandths (not
// the least input increment) and P2 follows the DECIMAL POINT rule.
TEST_F(NcHeidenhain, ClearanceWithoutAPointIsInThousandths) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("PRODUCT = HEIDENHAIN\nDECIMAL POINT = YES\nUNIT = 1/10000\n"));
  ResetNcInterpreter();
  Block("G83 P01 2 P02 -20.");
  EXPECT_DOUBLE_EQ(g_nc.heidenhainCycleClearance, 0.002);
  EXPECT_DOUBLE_EQ(g_nc.heidenhainCycleDepth, -20.0);
  Block("G83 P02 -20");
  EXPECT_DOUBLE_EQ(g_nc.heidenhainCycleDepth, -0.002);
}

using NcHeidenhainCall = NcMotionFixture;

// The M99 call drills the defined G81 at the P04 feed from the initial
// level 50 to 50 - P01 + P02 = 38.
TEST_F(NcHeidenhainCall, M99RunsTheCycleAtItsFeed) {
  const std::vector<Move> moves =
      Run("PRODUCT = HEIDENHAIN\n", "G00 X10. Y10. Z50.\nG81 P01 2. P02 -10. P04 150\nM99\n");
  ASSERT_GE(moves.size(), 3u);
  const Move* drill = nullptr;
  for (const Move& m : moves) {
    if (m.line == 3 && m.motion == 1) drill = &m;
  }
  ASSERT_NE(drill, nullptr);
  EXPECT_DOUBLE_EQ(drill->feed, 150.0);
  EXPECT_NEAR(drill->end[2], 38.0, 1e-9);
}

}  // namespace
