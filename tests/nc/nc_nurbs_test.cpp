// NURBS block groups: the reader (points, weights, knots, order, feed, the
// end-point rules), the groups it refuses, the zero-feed check, the
// look-ahead, the control-point transform and the data check of a curve.
#include <cmath>
#include <string>
#include <vector>

#include "nc/block_interpreter.h"
#include "nc/data_check.h"
#include "nc/look_ahead.h"
#include "nc/machining_time.h"
#include "nc/transforms.h"
#include "tests/nc/block_fixture.h"
#include "tests/nc/check_fixture.h"
#include "tests/nc/nurbs_fixture.h"

namespace {

class NcNurbs : public BlockFixture {
 protected:
  // Interprets the program's blocks up to and including the first NURBS
  // group (or to the end of the data).
  void ReadToGroup(const std::string& ctl, const std::string& program) {
    ASSERT_NO_FATAL_FAILURE(Start(ctl));
    ASSERT_NO_FATAL_FAILURE(OpenProgram(program));
    while (g_nc.motionMode != 132 && ReadNextNcBlock() == 1) {
      ClearNcBlockCodes();
      InterpretNcBlock(g_lineBuffer);
    }
  }
};

// n point lines "K0. X<i>." (the first with G06.2 P<order>), then knot lines.
std::string Group(int32_t points, int32_t order, int32_t knotLines) {
  std::string text = "G06.2 P" + std::to_string(order);
  for (int32_t i = 0; i < points; ++i) text += " K0. X" + std::to_string(i) + ".\n";
  for (int32_t i = 0; i < knotLines; ++i) text += "K1.\n";
  return text;
}

struct GroupCase {
  const char* what;
  const char* ctl;
  const char* program;
  int32_t lineAfter;  // the line the group ends on
  double feed, modalFeed;
  std::vector<Point3> points;
  std::vector<double> weights;
  std::vector<double> knots;
};

TEST_F(NcNurbs, ReaderTable) {
  const std::vector<double> cubic = {0, 0, 0, 0, 1, 1, 1, 1};
  const std::vector<double> linear = {0, 0, 1, 2, 2};
  const GroupCase cases[] = {
      {"4 points of order 4 take 8 lines; no Y repeats Y, no R is weight 1", "",
       "G01 F100.\nG06.2 P4 K0. X0. Y0. Z0. F200.\nK0. X10. R1.\nK0. Y10.\nK0. X20. R2.\nK1.\nK1.\nK1.\nK1.\nX50.\n",
       9, 200.0, 100.0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, {1, 1, 1, 2}, cubic},
      {"G132 takes Q knots", "", "G132 P4 Q0. X0. Y0. Z0.\nQ0. X10.\nQ0. Y10.\nQ0. X20.\nQ1.\nQ1.\nQ1.\nQ1.\nX5.\n", 8,
       0.0, 0.0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, {1, 1, 1, 1}, cubic},
      {"P and F on a later line are ignored", "",
       "G01 F100.\nG06.2 K0. X0. Y0. Z0.\nK0. X10. P2 F50.\nK0. Y10.\nK0. X20.\nK1.\nK1.\nK1.\nK1.\nX5.\n", 9, 100.0,
       100.0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, {1, 1, 1, 1}, cubic},
      {"G91 adds point by point", "", "G91 G06.2 P2 K0. X1. Y0. Z0.\nK0. X1.\nK1. X1. Y1.\nK2.\nK2.\n", 5, 0.0, 0.0,
       {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}}, {1, 1, 1}, linear},
      {"G51 scales the points", "UNIT(SCALE) = 1/1000\n",
       "G51 X0 Y0 Z0 P2000\nG06.2 P2 K0. X1. Y0. Z0.\nK0. X2.\nK1. Y3.\nK2.\nK2.\n", 6, 0.0, 0.0,
       {{2, 0, 0}, {4, 0, 0}, {4, 6, 0}}, {1, 1, 1}, linear},
      {"X-CODE -X negates them", "X-CODE = -X\n", "G06.2 P2 K0. X1. Y0. Z0.\nK0. X2.\nK1. Y3.\nK2.\nK2.\n", 5, 0.0,
       0.0, {{-1, 0, 0}, {-2, 0, 0}, {-2, 3, 0}}, {1, 1, 1}, linear},
      {"order 1 ends with the line that switches to knots", "", "G06.2 P1 K0. X0.\nK1. X1.\nK2.\nX7.\n", 3, 0.0, 0.0,
       {{0, 0, 0}, {1, 0, 0}}, {1, 1}, {0, 1, 2}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ReadToGroup(c.ctl, c.program));
    EXPECT_EQ(g_nc.motionMode, 132);
    EXPECT_EQ(g_nc.ncLineNumber, c.lineAfter);
    ASSERT_EQ(g_nurbsControlPointCount, static_cast<int32_t>(c.points.size()));
    ASSERT_EQ(g_nurbsKnotCount, static_cast<int32_t>(c.knots.size()));
    EXPECT_EQ(g_nurbsOrder, static_cast<int32_t>(c.knots.size() - c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectNear({g_nurbsControlX[i], g_nurbsControlY[i], g_nurbsControlZ[i]}, c.points[i]);
      EXPECT_EQ(g_nurbsWeights[i], c.weights[i]);
    }
    for (size_t i = 0; i < c.knots.size(); ++i) EXPECT_EQ(g_nurbsKnots[i], c.knots[i]) << "knot " << i;
    EXPECT_EQ(g_nc.feed, c.feed);
    EXPECT_EQ(g_nc.modalFeed, c.modalFeed);
    const Point3& last = c.points.back();
    ExpectNear({g_nc.moveStart[0], g_nc.moveStart[1], g_nc.moveStart[2]}, last);
    ExpectNear({g_nc.moveEnd[0], g_nc.moveEnd[1], g_nc.moveEnd[2]}, last);
    EXPECT_EQ(g_nc.ncEndState, 0);
  }
}

TEST_F(NcNurbs, EndOfDataInsideAGroupLeavesAMoveWithoutSpans) {
  ASSERT_NO_FATAL_FAILURE(ReadToGroup("", "G06.2 P4 K0. X0.\nK0. X10.\n"));
  EXPECT_EQ(g_nc.motionMode, 132);
  EXPECT_EQ(g_nc.ncEndState, 2);
  EXPECT_EQ(g_nurbsControlPointCount, 0);
  EXPECT_EQ(MeasureNurbsLength(), 0.0);
}

// Groups beyond the buffers or with an order outside 1..16 are read to where
// they end, write nothing past the tables and keep no spans. The line after
// the group is read as a block of its own.
TEST_F(NcNurbs, RefusedGroupsEndWhereTheyShould) {
  const struct {
    const char* what;
    std::string group;
    int32_t lines;
  } cases[] = {
      {"1001 points", Group(1001, 4, 4), 1005},
      {"1000 points of order 16: 1016 knots", Group(1000, 16, 16), 1016},
      {"order 17", Group(4, 17, 17), 21},
      {"order 0 ends at the switch", Group(4, 0, 1), 5},
      {"order -3 ends at the switch", Group(4, -3, 1), 5},
      {"a weight of 0", "G06.2 P2 K0. X0.\nK0. X1. R0.\nK1.\nK1.\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ReadToGroup("", c.group + "G01 X500. F100.\n"));
    EXPECT_EQ(g_nc.ncLineNumber, c.lines);
    EXPECT_EQ(g_nurbsControlPointCount, 0);
    int32_t first = 0, end = 0;
    EXPECT_FALSE(NurbsSpanRange(first, end));
    ASSERT_EQ(ReadNextNcBlock(), 1);
    EXPECT_STREQ(g_lineBuffer, "G01 X500. F100.\n");
  }
}

// CHECK F0: a group at feed 0 is error 2 when its last point is not where
// the group started.
TEST_F(NcNurbs, ZeroFeedGroupIsError2) {
  const struct {
    const char* program;
    int32_t error;
  } cases[] = {
      {"G01 F0\nG06.2 P2 K0. X0. Y0. Z0.\nK0. X10.\nK1. Y10.\nK2.\nK2.\n", NC_ERROR_ZERO_FEED},
      {"G01 F0\nG06.2 P2 K0. X10.\nK0. Y10.\nK1. X0. Y0.\nK2.\nK2.\n", 0},  // back at the start
      {"G06.2 P2 K0. X0. Y0. Z0. F100.\nK0. X10.\nK1. Y10.\nK2.\nK2.\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_NO_FATAL_FAILURE(ReadToGroup("CHECK F0 = YES\n", c.program));
    EXPECT_EQ(g_nc.ncError, c.error);
  }
}

TEST_F(NcNurbs, LookAheadStopsAtAGroup) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenProgram("F200\nS1000\nG01 X0\nG06.2 P2 K0. X0. Y0.\nK0. X10.\nK1. Y10.\nK2.\nK2.\nX20.\n"));
  SkipNonMovingBlocks();
  EXPECT_EQ(g_nc.motionMode, 132);
  EXPECT_EQ(g_nc.ncLineNumber, 8);
  EXPECT_EQ(g_nurbsControlPointCount, 3);
}

// G68 by 90 degrees about (5, 0), scaled by G51 to (10, 0): every control
// point turns about it; G51.1 X0 mirrors X; weights and knots stay.
TEST_F(NcNurbs, TransformNurbsPointsRotatesAndMirrors) {
  const std::vector<Point3> points = {{20, 0, 0}, {20, 5, 3}};
  const std::vector<double> weights = {1.0, 3.0};
  const std::vector<double> knots = {0, 0, 1, 1};
  const struct {
    const char* what;
    const char* ctl;
    std::vector<const char*> blocks;
    std::vector<Point3> want;
  } cases[] = {
      {"rotation", "UNIT(SCALE) = 1/1000\n", {"G51 X0 Y0 P2000", "G68 X5 Y0 R90."}, {{10, 10, 0}, {5, 10, 3}}},
      {"mirror", "", {"G51.1 X0"}, {{-20, 0, 0}, {-20, 5, 3}}},
      {"neither", "", {}, points},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Start(c.ctl));
    for (const char* block : c.blocks) Block(block);
    ASSERT_NO_FATAL_FAILURE(SetCurve(2, points, weights, knots));
    TransformNurbsPoints();
    for (size_t i = 0; i < points.size(); ++i) {
      ExpectNear({g_nurbsControlX[i], g_nurbsControlY[i], g_nurbsControlZ[i]}, c.want[i]);
      EXPECT_EQ(g_nurbsWeights[i], weights[i]);
    }
    for (size_t i = 0; i < knots.size(); ++i) EXPECT_EQ(g_nurbsKnots[i], knots[i]);
  }
}

using NcNurbsCheck = CheckFixture;

// The data check adds the curve's length to the feed path and its control
// points to the extents, and frees the buffers at its end.
TEST_F(NcNurbsCheck, CurveLengthAndControlPointsInTheStatistics) {
  g_dataCheckMode = DATA_CHECK_STATISTICS;
  ASSERT_TRUE(Check("", "G01 X0 Y0 Z0 F100.\nG06.2 P2 K0. X0. Y0. Z5.\nK0. X10.\nK1. Y-10. Z-2.\nK2.\nK2.\nM30\n"));
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_NEAR(g_feedPathLength, 10.0 + std::hypot(10.0, 7.0), 1e-9);
  EXPECT_DOUBLE_EQ(g_pathMax[0], 10.0);
  EXPECT_DOUBLE_EQ(g_pathMin[1], -10.0);
  EXPECT_DOUBLE_EQ(g_pathMax[2], 5.0);
  EXPECT_DOUBLE_EQ(g_pathMin[2], -2.0);
  EXPECT_EQ(g_nurbsBuffersAllocated, 0);
}

// A span beyond the bound of a move is an NC error with the group's line.
TEST_F(NcNurbsCheck, SpanBeyondTheBoundIsAMoveRangeError) {
  ASSERT_TRUE(Check("", "G01 X0 F100.\nG06.2 P2 K0. X0.\nK0. X900000.\nK1. X-900000.\nK2.\nK2.\nM30\n"));
  EXPECT_EQ(g_nc.ncError, NC_ERROR_MOVE_RANGE);
  EXPECT_EQ(g_nc.ncLineNumber, 6);
}

}  // namespace

namespace {

// The run evaluates each step into g_nc.moveEnd through the axis mapping and
// transforms it; G01 moves through the same programmed points are the
// reference. With the plain mapping both reach the same machine positions;
// under Y-CODE Z with Z-CODE Y (plane axes 2, 0, 1) the evaluation puts the
// stored machine X on axis 2, Y on 0 and Z on 1, so the curve's points come
// out permuted against the lines.
TEST_F(NcNurbs, RunPointsAgainstLinesUnderTheAxisMapping) {
  const char* group = "G06.2 P2 K0. X1. Y2. Z3. F100.\nK0. X10. Y20. Z30.\nK1. X15. Y25. Z35.\nK2.\nK2.\n";
  const char* lines[] = {"G01 X10. Y20. Z30. F100.", "G01 X15. Y25. Z35."};
  const struct {
    const char* ctl;
    std::vector<int32_t> order;  // machine axis a of the curve's point holds the line's axis order[a]
  } cases[] = {{"", {0, 1, 2}}, {"Y-CODE = Z\nZ-CODE = Y\n", {1, 2, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ctl);
    ASSERT_NO_FATAL_FAILURE(ReadToGroup(c.ctl, group));
    std::vector<Point3> curve;
    for (int32_t span = 1; span <= 2; ++span) {
      EvaluateNurbsPoint(g_nurbsOrder, g_nurbsControlPointCount, g_nurbsKnots, span, g_nurbsKnots[span + 1],
                         g_nc.moveEnd);
      TransformEndPoint();
      curve.push_back({g_nc.machinePos[0], g_nc.machinePos[1], g_nc.machinePos[2]});
    }
    ASSERT_NO_FATAL_FAILURE(Start(c.ctl));
    for (size_t k = 0; k < 2; ++k) {
      Block(lines[k]);
      TransformEndPoint();
      for (int32_t a = 0; a < 3; ++a) EXPECT_NEAR(curve[k][a], g_nc.machinePos[c.order[a]], 1e-9) << k << " " << a;
    }
  }
}

}  // namespace
