#include "nc/transforms.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "nc/offsets.h"

namespace {

constexpr double SNAP_LIMIT = 1e-6;

bool IsArc() { return g_nc.motionMode == 2 || g_nc.motionMode == 3; }

// The rotation centre on axis, scaled as the program's coordinates are.
double EffectiveRotationCentre(int32_t axis) {
  double c = g_nc.rotationCentre[axis];
  if (g_nc.scalingOn != 0 && g_nc.gCode != 92 && g_scaleEffect[axis] != 0) {
    c = (c - g_nc.scalingCentre[axis]) * ScalingFactor(axis) + g_nc.scalingCentre[axis];
  }
  return c;
}

// Rotates p by the G68 angle about (c1, c2) in the rotation plane.
void RotateAbout(double p[3], double c1, double c2) {
  int32_t a1 = g_nc.rotationAxis1, a2 = g_nc.rotationAxis2;
  double u = p[a1] - c1, v = p[a2] - c2;
  p[a1] = g_nc.rotationCos * u - g_nc.rotationSin * v + c1;
  p[a2] = g_nc.rotationCos * v + g_nc.rotationSin * u + c2;
}

void Rotate(double p[3]) {
  RotateAbout(p, EffectiveRotationCentre(g_nc.rotationAxis1), EffectiveRotationCentre(g_nc.rotationAxis2));
}

void MirrorAxis(double p[3], int32_t axis) {
  if (g_nc.mirrorAxis[axis] != 0) p[axis] = 2.0 * g_nc.mirrorPosition[axis] - p[axis];
}

void Mirror(double p[3]) {
  for (int32_t axis = 0; axis < 3; ++axis) MirrorAxis(p, axis);
}

// The axes of the plane (17 X and Y, 18 Z and X, 19 Y and Z).
void PlaneAxes(int32_t& first, int32_t& second) {
  int32_t size = std::abs(g_nc.planeCode);
  first = size == 17 ? 0 : (size == 18 ? 2 : 1);
  second = size == 17 ? 1 : (size == 18 ? 0 : 2);
}

// A mirrored arc: centre, start direction and I/J/K mirrored; with exactly
// one plane axis mirrored its direction, the compensation side and the
// rotation angle turn over, once per arc move.
void MirrorArc() {
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (g_nc.mirrorAxis[axis] == 0) continue;
    g_nc.arcStartDirection[axis] = -g_nc.arcStartDirection[axis];
    g_nc.arcCentre[axis] = 2.0 * g_nc.mirrorPosition[axis] - g_nc.arcCentre[axis];
    g_nc.arcOffsetIJK[axis] = -g_nc.arcOffsetIJK[axis];
  }
  int32_t first = 0, second = 0;
  PlaneAxes(first, second);
  bool oneMirrored = (g_nc.mirrorAxis[first] != 0) != (g_nc.mirrorAxis[second] != 0);
  if (oneMirrored && g_nc.mirrorSwapPending != 0) {
    g_rotationAngle = -g_rotationAngle;
    g_nc.radiusCompSide = -g_nc.radiusCompSide;
    g_nc.motionMode = 5 - g_nc.motionMode;
    g_nc.mirrorSwapPending = 0;
  }
}

void SnapEndAxis(int32_t axis) {
  if (std::fabs(g_nc.moveEnd[axis]) < SNAP_LIMIT) g_nc.moveEnd[axis] = 0.0;
}

void OffsetLength() {
  if (g_nc.lengthOffsetMode != 0 && g_toolAxisIndex >= 0 && g_toolAxisIndex < 3) {
    g_nc.machinePos[g_toolAxisIndex] += g_nc.lengthOffset;
  }
}

// G69: the rotation ends; the plane keeps where the rotated program left the
// machine, the third axis moves as any other end point.
void EndRotation() {
  g_nc.rotationState = 0;
  int32_t a1 = g_nc.rotationAxis1, a2 = g_nc.rotationAxis2;
  int32_t third = 3 - a1 - a2;
  g_nc.moveEnd[a1] = g_nc.machinePos[a1];
  g_nc.moveEnd[a2] = g_nc.machinePos[a2];
  SnapEndAxis(third);
  g_nc.machinePos[third] = g_nc.moveEnd[third];
  if (g_nc.lengthOffsetMode != 0 && g_toolAxisIndex == third) g_nc.machinePos[third] += g_nc.lengthOffset;
  if (g_nc.mirrorOn != 0) MirrorAxis(g_nc.machinePos, third);
}

}  // namespace

void TransformEndPoint() {
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.prevMachinePos[axis] = g_nc.machinePos[axis];
  // The rotation starts with the next move: the machine stays where it is.
  if (g_nc.g68Block != 0) return;
  if (g_nc.rotationState == 3) {
    EndRotation();
    return;
  }
  for (int32_t axis = 0; axis < 3; ++axis) {
    SnapEndAxis(axis);
    g_nc.machinePos[axis] = g_nc.moveEnd[axis];
  }
  OffsetLength();
  if (g_nc.rotationState == 2) {
    Rotate(g_nc.machinePos);
    if (IsArc()) {
      Rotate(g_nc.arcCentre);
      RotateAbout(g_nc.arcStartDirection, 0.0, 0.0);
    }
  }
  if (g_nc.mirrorOn != 0) {
    Mirror(g_nc.machinePos);
    if (IsArc()) MirrorArc();
  }
}

bool FollowTransformedMove(double toolPosition[3]) {
  bool goes = false;
  if (g_nc.motionMode == 0 || g_nc.motionMode == 1) {
    for (int32_t axis = 0; axis < 3; ++axis) goes |= g_nc.machinePos[axis] != g_nc.prevMachinePos[axis];
  } else {
    goes = !(IsArc() && g_nc.arcLength == 0.0);
  }
  if (goes) {
    for (int32_t axis = 0; axis < 3; ++axis) toolPosition[axis] = g_nc.machinePos[axis];
  }
  return goes;
}

void TransformPoint(double point[3]) {
  if (g_nc.rotationState == 2) Rotate(point);
  if (g_nc.mirrorOn != 0) Mirror(point);
}

void TransformNurbsPoints() {
  if (g_nurbsBuffersAllocated == 0) return;
  const int32_t count = g_nurbsControlPointCount < NURBS_CONTROL_POINTS ? g_nurbsControlPointCount : NURBS_CONTROL_POINTS;
  for (int32_t i = 0; i < count; ++i) {
    double p[3] = {g_nurbsControlX[i], g_nurbsControlY[i], g_nurbsControlZ[i]};
    TransformPoint(p);
    g_nurbsControlX[i] = p[0];
    g_nurbsControlY[i] = p[1];
    g_nurbsControlZ[i] = p[2];
  }
}
