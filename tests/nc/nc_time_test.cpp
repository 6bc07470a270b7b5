// The machining time: the speed profile, the merging of feed moves into runs
// and the timing of rapid moves, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "nc/machining_time.h"
#include "nc/nc_state.h"

namespace {

class NcTime : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nc = NcState{};
    ResetMachiningTotals();
    saved_ = {g_rapidFeedrate, g_smoothAngle};
    g_rapidFeedrate = 999999999.0;
    g_smoothAngle = 2.0f;
    for (int k = 0; k < 3; ++k) {
      g_machineAcceleration[k] = 0.3f;
      g_machineRapid[k] = 10000.0f;
      g_machineRapidAcceleration[k] = 0.1f;
    }
  }
  void TearDown() override {
    g_rapidFeedrate = saved_.rapidFeedrate;
    g_smoothAngle = saved_.smoothAngle;
    ResetMachiningTotals();
  }

  // A G01 move from the last end to `to` at feed, offered to the pending run.
  static void Line(double x, double y, double z, double feed) {
    const double to[3] = {x, y, z};
    double d[3], length2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      g_nc.prevMachinePos[k] = g_nc.machinePos[k];
      g_nc.machinePos[k] = to[k];
      d[k] = to[k] - g_nc.prevMachinePos[k];
      length2 += d[k] * d[k];
    }
    g_nc.motionMode = 1;
    g_nc.feed = feed;
    AccumulateMachiningTime(std::sqrt(length2), d);
  }

  struct Saved {
    double rapidFeedrate;
    float smoothAngle;
  } saved_{};
};

TEST_F(NcTime, SpeedProfiles) {
  struct Case {
    double length, entry, vmax, exit, g, seconds;
  } cases[] = {
      {100.0, 0.0, 100.0, 0.0, 0.3, 1.02755},     // trapezoid from and to rest (10 mm/s)
      {1.0, 0.0, 100.0, 0.0, 0.3, 0.03070},       // triangle
      {10.0, 0.0, 10000.0 / 60.0, 0.0, 0.1, 0.18265},
      {50.0, 100.0, 100.0, 100.0, 0.3, 0.5},      // cruising throughout
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MoveTimeWithAcceleration(c.length, c.entry, c.vmax, c.exit, c.g), c.seconds, 5e-5)
        << c.length << " mm at " << c.vmax;
  }
  // Without acceleration in the machine table the move runs at its speed.
  EXPECT_DOUBLE_EQ(MoveTimeWithAcceleration(100.0, 0.0, 100.0, 0.0, 0.0), 1.0);
}

TEST_F(NcTime, SingleLineIsTimedOnItsDominantAxis) {
  // (30, 40): Y dominates with k = 0.8; Y has its own acceleration.
  g_machineAcceleration[1] = 0.6f;
  Line(30.0, 40.0, 0.0, 6000.0);
  FinishMachiningRun();
  const double expected = MoveTimeWithAcceleration(40.0, 0.0, 80.0, 0.0, 0.6);
  EXPECT_NEAR(g_feedTime, expected, 1e-6);
  EXPECT_NEAR(g_cuttingTime, expected, 1e-6);
  EXPECT_NEAR(g_feedPathLength, 50.0, 1e-12);
  EXPECT_NEAR(g_cuttingLength, 50.0, 1e-12);
  EXPECT_EQ(g_runLength, 0.0);
  EXPECT_EQ(g_runMoveCount, 0);
}

TEST_F(NcTime, CollinearMovesMergeIntoOneRun) {
  Line(10.0, 0.0, 0.0, 6000.0);
  Line(20.0, 0.0, 0.0, 6000.0);
  EXPECT_EQ(g_runMoveCount, 2);
  EXPECT_EQ(g_feedTime, 0.0);  // still pending
  FinishMachiningRun();
  EXPECT_NEAR(g_feedTime, 0.22755, 5e-5);
  EXPECT_NEAR(g_feedPathLength, 20.0, 1e-12);
}

TEST_F(NcTime, TurnBeyondSmoothAngleEndsTheRunAtRest) {
  const double rad = 3.0 * 3.14159265358979323846 / 180.0;
  Line(10.0, 0.0, 0.0, 6000.0);
  Line(10.0 + 10.0 * std::cos(rad), 10.0 * std::sin(rad), 0.0, 6000.0);
  EXPECT_EQ(g_runMoveCount, 1);  // the second move started a new run
  EXPECT_NEAR(g_feedTime, 0.12755, 5e-5);  // 10 mm from rest to rest
  EXPECT_EQ(g_runEntryFeed, 0.0);
  FinishMachiningRun();
  EXPECT_NEAR(g_feedTime, 2 * 0.12755, 1e-4);
  // Within 2 degrees the same moves are one run.
  ResetMachiningTotals();
  g_nc = NcState{};
  g_smoothAngle = 3.5f;
  Line(10.0, 0.0, 0.0, 6000.0);
  Line(10.0 + 10.0 * std::cos(rad), 10.0 * std::sin(rad), 0.0, 6000.0);
  EXPECT_EQ(g_runMoveCount, 2);
}

TEST_F(NcTime, FeedChangeStraightOnHandsOverAtTheLowerFeed) {
  Line(10.0, 0.0, 0.0, 6000.0);
  Line(20.0, 0.0, 0.0, 3000.0);
  // The first run ended at 50 mm/s, the second starts at it.
  const double first = MoveTimeWithAcceleration(10.0, 0.0, 100.0, 50.0, 0.3);
  EXPECT_NEAR(g_feedTime, first, 1e-6);
  EXPECT_EQ(g_runEntryFeed, 3000.0);
  EXPECT_EQ(g_runEnd[0], 20.0);
  FinishMachiningRun();
  EXPECT_NEAR(g_feedTime, first + MoveTimeWithAcceleration(10.0, 50.0, 50.0, 0.0, 0.3), 1e-6);
}

TEST_F(NcTime, ArcsAlwaysEndTheRun) {
  static constexpr double ZERO[3] = {};
  Line(10.0, 0.0, 0.0, 6000.0);
  g_nc.motionMode = 2;
  AccumulateMachiningTime(15.0, ZERO);
  EXPECT_EQ(g_runMoveCount, 1);
  EXPECT_EQ(g_runMotion, 2);
  EXPECT_NEAR(g_feedPathLength, 10.0, 1e-12);
  FinishMachiningRun();
  // The arc alone: its length with ACCELERATION(X).
  const double line = MoveTimeWithAcceleration(10.0, 0, 100, 0, 0.3);
  EXPECT_NEAR(g_feedTime, line + MoveTimeWithAcceleration(15.0, 0, 100, 0, 0.3), 1e-6);
}

TEST_F(NcTime, RapidMoveOnTheAxisOfItsLargestComponent) {
  g_machineRapid[1] = 20000.0f;  // a tie goes to X, so Y's rate must not count
  g_nc.machinePos[0] = g_nc.machinePos[1] = 10.0;
  AddRapidMoveTime();
  EXPECT_NEAR(g_rapidTime, 0.18265, 5e-5);
  EXPECT_NEAR(g_rapidLikeTime, 0.18265, 5e-5);
  EXPECT_NEAR(g_rapidPathLength, std::sqrt(200.0), 1e-12);
  EXPECT_NEAR(g_rapidLikeLength, std::sqrt(200.0), 1e-12);
  // A move of length 0 adds nothing.
  g_nc.prevMachinePos[0] = g_nc.prevMachinePos[1] = 10.0;
  AddRapidMoveTime();
  EXPECT_NEAR(g_rapidTime, 0.18265, 5e-5);
}

TEST_F(NcTime, FeedOfRapidFeedrateIsRapidLike) {
  g_rapidFeedrate = 6000.0;
  Line(100.0, 0.0, 0.0, 6000.0);
  FinishMachiningRun();
  EXPECT_NEAR(g_rapidLikeTime, 1.02755, 5e-5);
  EXPECT_NEAR(g_rapidLikeLength, 100.0, 1e-12);
  EXPECT_EQ(g_cuttingTime, 0.0);
  EXPECT_EQ(g_cuttingLength, 0.0);
  EXPECT_NEAR(g_feedTime, 1.02755, 5e-5);
  EXPECT_NEAR(g_feedPathLength, 100.0, 1e-12);
  EXPECT_EQ(g_rapidTime, 0.0);
}

}  // namespace
