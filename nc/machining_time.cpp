/*
 * Turns path lengths into machining time, with speeding up and slowing down. Successive feed moves
 * are gathered in the g_run variables as one run, which is timed as a whole when it ends.
 * AccumulateMachiningTime takes each feed move, and FinishMachiningRun must be called before a
 * rapid or dwell and after the last move, or the open run is missing from the totals. Totals are
 * split in two ways: by G00 against other motion, and by feed against g_rapidFeedrate.
 */
#include "nc/machining_time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/controller_settings.h"
#include "config/geometry.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "nc/nc_state.h"

double g_rapidPathLength = 0.0;
double g_feedPathLength = 0.0;
double g_rapidLikeLength = 0.0;
double g_cuttingLength = 0.0;
double g_rapidTime = 0.0;
double g_feedTime = 0.0;
double g_rapidLikeTime = 0.0;
double g_cuttingTime = 0.0;

double g_runLength = 0.0;
int32_t g_runMoveCount = 0;
int32_t g_runMotion = 0;
double g_runFeed = 0.0;
double g_runEntryFeed = 0.0;
double g_runStart[3] = {};
double g_runEnd[3] = {};
double g_runLastDirection[3] = {};

namespace {

constexpr double G_TO_MM_PER_S2 = 9800.0;
constexpr double STANDSTILL_SPEED = 10.0;  // mm/s taken for a speed of exactly 0

double SpeedOrStandstill(double v) { return v == 0.0 ? STANDSTILL_SPEED : v; }

bool IsZero(const double v[3]) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

// The axis of the largest |component| of d; ties go to the earlier axis.
int32_t DominantAxis(const double d[3]) {
  int32_t axis = 0;
  for (int32_t k = 1; k < 3; ++k) {
    if (std::fabs(d[k]) > std::fabs(d[axis])) axis = k;
  }
  return axis;
}

bool IsCuttingFeed(double feed) { return feed < g_rapidFeedrate; }

// Turn between two non-zero directions, in degrees.
double TurnAngle(const double a[3], const double b[3]) {
  // Both directions must have a length above 0; AccumulateMachiningTime tests this first.
  const double c = DotVector3(a, b) / (LengthVector3(a) * LengthVector3(b));
  // Rounding can push the cosine just past 1, where acos has no result.
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

void FinishRun(double exitFeed) {
  AddMoveTime(g_runMotion, g_runLength, g_runEntryFeed, g_runFeed, exitFeed);
  g_feedPathLength += g_runLength;
  if (IsCuttingFeed(g_runFeed)) {
    g_cuttingLength += g_runLength;
  } else {
    g_rapidLikeLength += g_runLength;
  }
}

void StartRun(double length, const double direction[3], double entryFeed) {
  g_runLength = length;
  g_runMoveCount = 1;
  CopyPoint(g_nc.prevMachinePos, g_runStart);
  CopyPoint(g_nc.machinePos, g_runEnd);
  g_runFeed = g_nc.feed;
  g_runEntryFeed = entryFeed;
  g_runMotion = g_nc.motionMode;
  CopyPoint(direction, g_runLastDirection);
}

// Leaves g_runFeed and g_runEntryFeed as they are, since a joined move has the feed of the run.
void ExtendRun(double length, const double direction[3]) {
  g_runMoveCount += 1;
  g_runLength += length;
  CopyPoint(g_nc.machinePos, g_runEnd);
  g_runMotion = g_nc.motionMode;
  CopyPoint(direction, g_runLastDirection);
}

void ClearRun() {
  g_runLength = g_runFeed = g_runEntryFeed = 0.0;
  g_runMoveCount = g_runMotion = 0;
  for (int32_t k = 0; k < 3; ++k) g_runStart[k] = g_runEnd[k] = g_runLastDirection[k] = 0.0;
}

}  // namespace

double MoveTimeWithAcceleration(double length, double entrySpeed, double maxSpeed, double exitSpeed,
                                double acceleration) {
  const double ve = SpeedOrStandstill(entrySpeed);
  const double vmax = SpeedOrStandstill(maxSpeed);
  const double vx = SpeedOrStandstill(exitSpeed);
  const double a = acceleration * G_TO_MM_PER_S2;
  // A machine table without acceleration: the move runs at its speed throughout.
  if (!(a > 0.0)) return length / vmax;
  // Speed rises from entry to maximum, holds, then falls to exit. With speeds 10, 100 and 10 mm/s
  // and 980 mm/s2, each ramp covers about 5.05 mm, so 20 mm take about 0.28 s.
  const double tUp = (vmax - ve) / a;
  const double tDown = (vmax - vx) / a;
  const double dUp = (ve + vmax) / 2.0 * tUp;
  const double dDown = (vmax + vx) / 2.0 * tDown;
  if (length > dUp + dDown) return (length - dUp - dDown) / vmax + tUp + tDown;
  // Too short to reach full speed: the two ramps meet at a peak. In the same example, 5 mm give a
  // peak of about 70.7 mm/s and a time of about 0.12 s.
  const double peak = std::sqrt(ve * ve / 2.0 + a * length + vx * vx / 2.0);
  return (peak - vx) / a + (peak - ve) / a;
}

void AddMoveTime(int32_t motion, double length, double entryFeed, double runFeed, double exitFeed) {
  double t = 0.0;
  // A single line is timed on its dominant axis with that axis's acceleration. For a line of 30 in
  // X and 40 in Y, k is 0.8, so 50 mm/s along the path is 40 mm/s in Y. Longer runs and curves use
  // the path length and the first axis's acceleration.
  if (motion == 1 && g_runMoveCount == 1 && length > 0.0) {
    double d[3];
    for (int32_t k = 0; k < 3; ++k) d[k] = g_runEnd[k] - g_runStart[k];
    const int32_t axis = DominantAxis(d);
    const double displacement = std::fabs(d[axis]);
    const double k = displacement / length;
    t = MoveTimeWithAcceleration(displacement, k * entryFeed / 60.0, k * runFeed / 60.0, k * exitFeed / 60.0,
                                 g_machineAcceleration[axis]);
  } else {
    t = MoveTimeWithAcceleration(length, entryFeed / 60.0, runFeed / 60.0, exitFeed / 60.0,
                                 g_machineAcceleration[0]);
  }
  g_feedTime += t;
  if (IsCuttingFeed(runFeed)) {
    g_cuttingTime += t;
  } else {
    g_rapidLikeTime += t;
  }
}

void AccumulateMachiningTime(double length, const double direction[3]) {
  // Length 0 marks an empty run. ClearRun has left the move count and entry feed at 0, so
  // ExtendRun makes this move number 1, starting from rest.
  if (g_runLength == 0.0) {
    g_runFeed = g_nc.feed;
    CopyPoint(g_nc.prevMachinePos, g_runStart);
    ExtendRun(length, direction);
    return;
  }
  // Arcs and NURBS moves have no single direction, so the tool is taken to stop before and after
  // them.
  if (IsZero(direction) || IsZero(g_runLastDirection)) {
    FinishRun(0.0);
    StartRun(length, direction, 0.0);
    return;
  }
  // A corner sharper than g_smoothAngle also means a full stop; gentler turns are passed at speed.
  if (TurnAngle(g_runLastDirection, direction) > g_smoothAngle) {
    FinishRun(0.0);
    StartRun(length, direction, 0.0);
    return;
  }
  if (g_nc.feed == g_runFeed) {
    ExtendRun(length, direction);
    return;
  }
  // Straight on at another feed: the run ends and the next starts at the lower feed.
  const double lower = std::min(g_runFeed, g_nc.feed);
  CopyPoint(g_nc.prevMachinePos, g_runEnd);
  // With feed 1000 followed by 400, the old run slows to 400 and the new one enters at 400.
  FinishRun(lower);
  StartRun(length, direction, lower);
}

void FinishMachiningRun() {
  // A second call adds nothing, because ClearRun has set the length to 0.
  if (g_runLength != 0.0) FinishRun(0.0);
  ClearRun();
}

bool AddRapidMoveTime() {
  double d[3];
  SubtractVector3(g_nc.prevMachinePos, g_nc.machinePos, d);
  const double length = LengthVector3(d);
  if (length == 0.0) return false;
  g_rapidPathLength += length;
  g_rapidLikeLength += length;
  const int32_t axis = DominantAxis(d);
  // Only the axis with the longest travel is timed, from rest to rest: for 300 in X and 40 in Y, X
  // alone decides.
  const double t = MoveTimeWithAcceleration(std::fabs(d[axis]), 0.0, g_machineRapid[axis] / 60.0, 0.0,
                                            g_machineRapidAcceleration[axis]);
  g_rapidTime += t;
  g_rapidLikeTime += t;
  return true;
}

void ResetMachiningTotals() {
  g_rapidPathLength = g_feedPathLength = g_rapidLikeLength = g_cuttingLength = 0.0;
  g_rapidTime = g_feedTime = g_rapidLikeTime = g_cuttingTime = 0.0;
  ClearRun();
}
