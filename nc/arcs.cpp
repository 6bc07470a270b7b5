#include "nc/arcs.h"
#include "nc/offsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "nc/word_values.h"

namespace {

constexpr double FULL_TURN = 2.0 * std::numbers::pi;

// True when machine axis is driven reversed by its letter.
bool IsAxisReversed(int32_t axis) {
  const int32_t reversed[3] = {g_axisSignX, g_axisSignY, g_axisSignZ};
  return reversed[axis] == 1;
}

bool EndIsStartInPlane() {
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  return g_nc.moveEnd[a1] == g_nc.moveStart[a1] && g_nc.moveEnd[a2] == g_nc.moveStart[a2];
}

// No arc: a block that does not move in the plane.
void ClearArcSweep() {
  g_nc.arcSweep = 0.0;
  g_nc.arcLength = 0.0;
}

// The unit vector of (x, y) into direction; a zero vector stays zero.
void StoreDirection(double x, double y, double radius, double direction[3]) {
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  direction[a1] = radius > 0.0 ? x / radius : 0.0;
  direction[a2] = radius > 0.0 ? y / radius : 0.0;
}

// Radii, unit vectors, sweep and length from the start vector (s1, s2) and
// arcCentre.
void SetArcFields(double s1, double s2, int32_t direction) {
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  double e1 = g_nc.moveEnd[a1] - g_nc.arcCentre[a1];
  double e2 = g_nc.moveEnd[a2] - g_nc.arcCentre[a2];
  double r1 = std::hypot(s1, s2);
  double r2 = std::hypot(e1, e2);
  g_nc.arcStartRadius = r1;
  g_nc.arcEndRadius = r2;
  StoreDirection(s1, s2, r1, g_nc.arcStartDirection);
  StoreDirection(e1, e2, r2, g_nc.arcEndDirection);
  double sweep = FULL_TURN;
  if (!EndIsStartInPlane()) {
    const double* u1 = g_nc.arcStartDirection;
    const double* u2 = g_nc.arcEndDirection;
    double cosine = std::clamp(u1[a1] * u2[a1] + u1[a2] * u2[a2], -1.0, 1.0);
    sweep = std::acos(cosine);
    double turn = u1[a1] * u2[a2] - u1[a2] * u2[a1];
    if ((direction == 2 && turn > 0.0) || (direction == 3 && turn < 0.0)) sweep = FULL_TURN - sweep;
    if (sweep == 0.0) sweep = FULL_TURN;
  }
  g_nc.arcSweep = sweep;
  g_nc.arcLength = (r1 + r2) * sweep / 2.0;
}

// The arc fields, and error 1 when start and end radius differ by
// R-TOLERANCE or more.
void CompleteArc(double s1, double s2, int32_t direction) {
  SetArcFields(s1, s2, direction);
  const double difference = std::fabs(g_nc.arcStartRadius - g_nc.arcEndRadius);
  if (!(difference < static_cast<double>(g_rTolerance))) g_nc.ncError = NC_ERROR_ARC_RADII;
}

// The R form: the centre on the chord's normal; a negative R takes the arc
// over 180 degrees, an R shorter than half the chord the chord's middle.
void ComputeRadiusArc() {
  if (EndIsStartInPlane()) {
    ClearArcSweep();
    return;
  }
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  double radius = g_nc.arcStartRadius;
  double* half = g_nc.moveDelta;
  half[a1] = (g_nc.moveEnd[a1] - g_nc.moveStart[a1]) / 2.0;
  half[a2] = (g_nc.moveEnd[a2] - g_nc.moveStart[a2]) / 2.0;
  double chordSquared = half[a1] * half[a1] + half[a2] * half[a2];
  double rest = radius * radius - chordSquared;
  double distance = rest > 0.0 ? std::sqrt(rest) : 0.0;
  double halfChord = std::sqrt(chordSquared);
  double n1 = half[a2] / halfChord, n2 = -half[a1] / halfChord;
  int32_t motion = g_nc.programmedMotion;
  if ((motion == 3 && radius > 0.0) || (motion == 2 && radius < 0.0)) {
    n1 = -n1;
    n2 = -n2;
  }
  g_nc.arcCentre[a1] = g_nc.moveStart[a1] + half[a1] + distance * n1;
  g_nc.arcCentre[a2] = g_nc.moveStart[a2] + half[a2] + distance * n2;
  CompleteArc(g_nc.moveStart[a1] - g_nc.arcCentre[a1], g_nc.moveStart[a2] - g_nc.arcCentre[a2],
              motion);
}

// The I/J/K form of FANUC and OSP: the centre relative to the start. A block
// without any I, J or K word has no centre of its own: it is refused with
// error 1 when it moves in the plane and is no arc when it does not.
void ComputeOffsetArc() {
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  if (g_nc.ijkGiven == 0) {
    if (!EndIsStartInPlane()) g_nc.ncError = NC_ERROR_ARC_RADII;
    ClearArcSweep();
    return;
  }
  g_nc.arcCentre[a1] = g_nc.moveStart[a1] + g_nc.arcOffsetIJK[a1];
  g_nc.arcCentre[a2] = g_nc.moveStart[a2] + g_nc.arcOffsetIJK[a2];
  CompleteArc(-g_nc.arcOffsetIJK[a1], -g_nc.arcOffsetIJK[a2], g_nc.programmedMotion);
}

}  // namespace

void ReadArcCentreWord(int32_t axis, int32_t& index, const char* line) {
  g_nc.ijkGiven = 1;
  g_nc.arcCentreMode = 1;
  double value = 0.0;
  ReadCoordinateWord(index, line, value);
  if (IsAxisReversed(axis)) value = -value;
  if (g_nc.scalingOn != 0 && g_scaleEffect[axis] != 0 && g_nc.gCode != 51) {
    value *= ScalingFactor(axis);
  }
  g_nc.arcOffsetIJK[axis] = value;
}

void TakeHeidenhainArcCentre() {
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  g_nc.arcCentre[a1] = g_nc.arcOffsetIJK[a1];
  g_nc.arcCentre[a2] = g_nc.arcOffsetIJK[a2];
  if (g_nc.incrementalMode == 1) {
    g_nc.arcCentre[a1] += g_nc.moveStart[a1];
    g_nc.arcCentre[a2] += g_nc.moveStart[a2];
  }
  g_nc.ijkGiven = 2;
}

void ComputeBlockArc() {
  if (g_nc.arcCentreMode != 1) {
    ComputeRadiusArc();
  } else if (g_controllerProduct == PRODUCT_HEIDENHAIN) {
    ComputeArcAboutCentre(g_nc.programmedMotion);
  } else {
    ComputeOffsetArc();
  }
}

void ComputeArcAboutCentre(int32_t direction) {
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  CompleteArc(g_nc.moveStart[a1] - g_nc.arcCentre[a1], g_nc.moveStart[a2] - g_nc.arcCentre[a2],
              direction);
}

void ComputeCornerArc(int32_t direction) {
  int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  SetArcFields(g_nc.moveStart[a1] - g_nc.arcCentre[a1], g_nc.moveStart[a2] - g_nc.arcCentre[a2], direction);
}

double DirectionFromCentre(const double centre[3], const double x[3], double direction[3]) {
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  const double d1 = x[a1] - centre[a1], d2 = x[a2] - centre[a2];
  const double length = std::hypot(d1, d2);
  if (length > 0.0) {
    direction[a1] = d1 / length;
    direction[a2] = d2 / length;
  }
  return length;
}
