/*
 * Turns one G00 into the path its axes really take when they do not run in step. BuildRapidPath
 * passes the absolute travel of each axis to one model: two of them append break points to the
 * caller's array, the third leaves a time profile in g_nc and only a step count in count.
 * RapidAxisPositionAtStep reads that profile later, so the steps of one rapid must be served
 * before the next profile is built. A builder that returns early leaves count alone, which means a
 * straight move.
 */
#include "nc/rapid_path.h"

#include <cmath>

#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "nc/grid_frame.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"

namespace {

// Absorbs the rounding of summed phase lengths: an axis this close to its end counts as arrived
// and takes the end exactly.
constexpr double ARRIVAL_SNAP = 1e-5;
// Bound on the time steps of one ASYNC2 rapid, so that a tiny pitch on a
// long move cannot overflow the step count.
constexpr double RAPID_STEP_LIMIT = 1000000.0;

void SetPoint(double point[3], double x, double y, double z) {
  point[0] = x;
  point[1] = y;
  point[2] = z;
}

int32_t MovingAxes(const double d[3]) {
  return (d[0] != 0.0) + (d[1] != 0.0) + (d[2] != 0.0);
}

// Every axis runs at the same speed: a bend where each axis arrives.
void BuildAsyncPath(const double start[3], const double end[3], const double d[3], int32_t& count,
                    double points[][3]) {
  if (MovingAxes(d) <= 1) return;
  double travel = 0.0;
  bool equal = true;
  for (int k = 0; k < 3; ++k) {
    if (d[k] == 0.0) continue;
    if (travel != 0.0 && d[k] != travel) equal = false;
    travel = d[k];
  }
  if (equal) return;
  double smallest = std::fmin(d[0], std::fmin(d[1], d[2]));
  double largest = std::fmax(d[0], std::fmax(d[1], d[2]));
  // Starting from smallest covers two equal travels: 10, 10 and 30 leave middle at 10, so the
  // second phase is 0 and is skipped.
  double middle = smallest;
  for (int k = 0; k < 3; ++k) {
    if (d[k] != smallest && d[k] != largest) {
      middle = d[k];
      break;
    }
  }
  // Each phase lasts until the next axis arrives. Travels 10, 30 and 20 give phases 10, 10 and 10,
  // and from the origin towards positive ends the points (10, 10, 10), (10, 20, 20) and (10, 30,
  // 20).
  const double phases[3] = {smallest, middle - smallest, largest - middle};
  double current[3] = {start[0], start[1], start[2]};
  bool finished[3] = {false, false, false};
  for (double length : phases) {
    if (length == 0.0) continue;
    for (int k = 0; k < 3; ++k) {
      if (finished[k]) {
        current[k] = end[k];
        continue;
      }
      if (start[k] == end[k]) continue;
      current[k] += end[k] > current[k] ? length : -length;
      if (std::fabs(current[k] - end[k]) <= ARRIVAL_SNAP) {
        current[k] = end[k];
        finished[k] = true;
      }
    }
    SetPoint(points[count++], current[0], current[1], current[2]);
  }
  // Removes any rounding left in the last point. Unequal travels give at least one phase above 0,
  // so count - 1 is a point added here.
  SetPoint(points[count - 1], end[0], end[1], end[2]);
}

bool SameDrive(int a, int b) {
  return g_machineRapid[a] == g_machineRapid[b] && g_machineRapidAcceleration[a] == g_machineRapidAcceleration[b];
}

// The five cases in which equal drives make the move straight.
bool Async2Straight(const double d[3]) {
  if (MovingAxes(d) <= 1) return true;
  if (d[0] == d[1] && d[2] == 0.0) return SameDrive(0, 1);
  if (d[0] == d[1]) return SameDrive(0, 1) && SameDrive(1, 2);
  if (d[1] == d[2]) return SameDrive(1, 2);
  if (d[2] == d[0]) return SameDrive(2, 0);
  return false;
}

// The profile of one axis; false when the axis moves without a usable rate
// or acceleration.
bool BuildAxisProfile(int k, double distance, RapidAxisProfile& p) {
  p = RapidAxisProfile{};
  p.distance = distance;
  if (distance == 0.0) return true;
  p.speed = g_machineRapid[k] / 60.0;
  p.acceleration = g_machineRapidAcceleration[k] * 1000.0;
  if (!(p.speed > 0.0) || !(p.acceleration > 0.0)) return false;
  // Speeding up and braking each take half of speed * speed / acceleration. With speed 100 and
  // acceleration 1000 that is 10 together: a distance of 50 cruises for 40 and takes 0.6, while
  // 2.5 never reaches full speed and takes 0.1.
  p.cruiseLength = distance - p.speed * p.speed / p.acceleration;
  if (p.cruiseLength > 0.0) {
    p.accelerationEnd = p.speed / p.acceleration;
    p.cruiseEnd = p.cruiseLength / p.speed + p.accelerationEnd;
    p.totalTime = 2.0 * p.accelerationEnd + p.cruiseLength / p.speed;
    p.accelerationDistance = p.accelerationEnd * p.accelerationEnd * p.acceleration * 0.5;
  } else {
    p.accelerationEnd = std::sqrt(distance / p.acceleration);
    p.totalTime = 2.0 * p.accelerationEnd;
  }
  return true;
}

// Each axis at its own rate and acceleration: a time profile per axis,
// sampled in steps of about PITCH(MOVE) along the slowest axis.
void BuildAsync2Profile(const double start[3], const double end[3], const double d[3], int32_t& count) {
  if (Async2Straight(d)) return;
  for (int k = 0; k < 3; ++k) {
    if (!BuildAxisProfile(k, d[k], g_nc.rapidAxisProfiles[k])) return;
  }
  int slowest = 0;
  for (int k = 1; k < 3; ++k) {
    if (g_nc.rapidAxisProfiles[k].totalTime > g_nc.rapidAxisProfiles[slowest].totalTime) slowest = k;
  }
  // A pitch of 0 or less gives one step, thus a straight move; a travel of 25 at pitch 10 gives 3
  // steps.
  double steps = g_movePitch > 0.0 ? std::ceil(d[slowest] / g_movePitch) : 1.0;
  if (!(steps > 1.0)) return;
  int32_t n = static_cast<int32_t>(std::fmin(steps, RAPID_STEP_LIMIT));
  // Divided by the capped n, so that the steps still span the whole time.
  g_nc.rapidTimeStep = g_nc.rapidAxisProfiles[slowest].totalTime / n;
  for (int k = 0; k < 3; ++k) {
    g_nc.rapidProfileStart[k] = start[k];
    g_nc.rapidProfileTarget[k] = end[k];
  }
  count = n;
}

// The axis order is unknown: Z first, then across the material when the
// work stands above the end height in the move's box, else both L routes.
void BuildUnknownPath(const double start[3], const double end[3], const double d[3], int32_t& count,
                      double points[][3]) {
  if (MovingAxes(d) <= 1) return;
  const double z = end[2];
  if (d[2] != 0.0) SetPoint(points[count++], start[0], start[1], z);
  double position[2] = {};
  if (FindWorkAboveZInBox(start, end, z, position) == 1) {
    SetPoint(points[count++], position[0], position[1], z);
  } else if (d[0] != 0.0 && d[1] != 0.0) {
    SetPoint(points[count++], start[0], end[1], z);
    SetPoint(points[count++], end[0], end[1], z);
    // Returns to the start corner at the end height, so that the second route, X before Y, can
    // follow the first in the same list.
    SetPoint(points[count++], start[0], start[1], z);
    SetPoint(points[count++], end[0], start[1], z);
  }
  SetPoint(points[count++], end[0], end[1], end[2]);
}

}  // namespace

void BuildRapidPath(int32_t mode, const double start[3], const double end[3], int32_t& count,
                    double points[][3]) {
  if (g_g00Path == 1 && (g_runMode == 4 || g_runMode == 5)) return;
  const double d[3] = {std::fabs(start[0] - end[0]), std::fabs(start[1] - end[1]), std::fabs(start[2] - end[2])};
  if (mode == 1) BuildAsyncPath(start, end, d, count, points);
  if (mode == 2) BuildAsync2Profile(start, end, d, count);
  if (mode == 9) BuildUnknownPath(start, end, d, count, points);
}

void RapidAxisPositionAtStep(int32_t n, int32_t i, double point[3]) {
  for (int k = 0; k < 3; ++k) {
    const double from = g_nc.rapidProfileStart[k];
    const double to = g_nc.rapidProfileTarget[k];
    const RapidAxisProfile& p = g_nc.rapidAxisProfiles[k];
    if (i >= n) {
      point[k] = to;
      continue;
    }
    if (p.distance == 0.0) {
      point[k] = from;
      continue;
    }
    // One clock serves all axes: an axis whose totalTime has passed matches no branch below and
    // keeps its full distance, waiting at its target for the slowest.
    const double t = i * g_nc.rapidTimeStep;
    double s = p.distance;
    if (t <= p.accelerationEnd) {
      s = t * t * p.acceleration * 0.5;
    } else if (p.cruiseLength > 0.0 && t <= p.cruiseEnd) {
      s = (t - p.accelerationEnd) * p.speed + p.accelerationDistance;
    } else if (t < p.totalTime) {
      // Braking is measured back from the end, so the speed reaches 0 just at the full distance;
      // this also serves short moves without a cruise.
      s = p.distance - (p.totalTime - t) * (p.totalTime - t) * p.acceleration * 0.5;
    }
    point[k] = to > from ? from + s : from - s;
  }
}
