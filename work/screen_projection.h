// The one world-to-screen projection of the view. World points are (x, y, z)
// with x and y relative to the grid origin and z absolute; screen points are
// client pixels. The projection is parallel, or perspective when
// g_perspective is set, except at an applied A of exactly 0, 90, 180 or 270
// and at an applied B of exactly 0 or 90. Its coefficients are the camera's
// (view_camera.h), which the view sets.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "config/settings.h"
#include "work/view_camera.h"

// Truncation toward zero into the i32 range, saturating at its limits; NaN
// gives the lower limit. Every float-to-int conversion of the view goes
// through these two, so that no out-of-range value is undefined. Inline:
// the grid projection converts every node.
inline int32_t TruncateToScreen32(double value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
// The same, saturating at the i16 limits.
inline int16_t TruncateToScreen16(double value) {
  if (std::isnan(value)) return std::numeric_limits<int16_t>::min();
  if (value >= 32767.0) return std::numeric_limits<int16_t>::max();
  if (value <= -32768.0) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(value);
}

// Projects one point. Reads only the view state (no scratch), so the
// cutting kernel's workers may call it concurrently.
void ProjectPointToScreen16(double x, double y, double z, int16_t* screenX, int16_t* screenY);
void ProjectPointToScreen32(double x, double y, double z, int32_t* screenX, int32_t* screenY);

// True at an applied A of exactly 0, 90, 180 or 270, where the perspective
// does not apply.
inline bool ExactQuarterA() {
  const double a = g_view.appliedA;
  return a == 0.0 || a == 90.0 || a == 180.0 || a == 270.0;
}

// Screen position (as doubles, before truncation) of a point at dx, dz from
// the rotation centre whose row terms sin A * dy and cos A * dy are given.
// The grid projection hoists the row terms; both paths share this code so
// that they give bit-identical results.
inline void ProjectRelative(double dx, double sinADy, double cosADy, double dz, double* sx,
                            double* sy) {
  const ViewState& v = g_view;
  const double s = v.scale;
  const double u = v.cosA * dx - sinADy;
  const double w = v.sinA * dx + cosADy;
  if (v.appliedB == 0.0) {
    *sx = v.screenOrigin[0] + s * u;
    *sy = v.screenOrigin[1] - s * w;
    return;
  }
  if (v.appliedB == 90.0) {
    *sx = v.screenOrigin[0] + s * u;
    *sy = v.screenOrigin[1] - s * dz;
    return;
  }
  const double sinB = -v.minusSinB;
  const double vv = v.cosB * w + sinB * dz;
  double f = s;
  if (g_perspective && !ExactQuarterA()) {
    const double d = v.cosB * dz - sinB * w;
    f = g_eyeDistance * s / (g_eyeDistance - d);
  }
  *sx = v.screenOrigin[0] + f * u;
  *sy = v.screenOrigin[1] - f * vv;
}
