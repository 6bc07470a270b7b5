/*
 * Gives the height of a cutter's underside, a recessed middle surrounded by a ring of circular
 * section, and stamps the cutter at the tool position. The ring is measured from its lowest
 * circle, at g_toolCornerCentreRadius.
 */
#include "cutting/radius_stamp.h"

#include <algorithm>
#include <cmath>

#include "config/tool_assembly.h"
#include "cutting/cut_kernel.h"

namespace {

// The ring's height at offset u from its lowest circle; beyond the ring's
// reach the root's radicand is clamped at 0 (the ring's top, zc).
double RingZ(double ringCentreZ, double u) {
  return ringCentreZ - std::sqrt(std::max(0.0, g_toolCornerRadiusSq - u * u));
}

double RecessZ(double tipZ) { return tipZ + g_currentTool.dims[3]; }

}  // namespace

float RadiusMillEnvelopeZ(double tipZ, double ringCentreZ, double r2) {
  if (InsideZone(r2, g_radiusToolBottomRadiusSq)) return static_cast<float>(RecessZ(tipZ));
  return static_cast<float>(RingZ(ringCentreZ, g_toolCornerCentreRadius - std::sqrt(r2)));
}

float RadiusMillGrownEnvelopeZ(double tipZ, double ringCentreZ, double r, double margin) {
  const double rho = g_toolCornerCentreRadius;
  if (r < rho) {
    // The far edge is tested, so the recess height applies only when the whole margin stays in the
    // bottom zone.
    const double reach = r + margin;
    if (InsideZone(reach * reach, g_radiusToolBottomRadiusSq)) return static_cast<float>(RecessZ(tipZ));
    // The margin moves the point towards the lowest circle, stopping there: rho 10, r 6, margin 1
    // and corner radius 5 give u = 3, 4 below ringCentreZ.
    return static_cast<float>(RingZ(ringCentreZ, std::max(0.0, rho - r - margin)));
  }
  return static_cast<float>(RingZ(ringCentreZ, std::max(0.0, r - margin - rho)));
}

void CutAtToolPositionRadiusMill(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                                 int32_t lastColumn, int32_t lastRow, double pitch, double pitchSquared,
                                 int32_t runMode, int32_t drawFlag, double dx, double dy, double, int32_t sweep) {
  // Must precede the stamp, which is not passed the grid arrays.
  SetCutKernelGrid(heights, attributes, lineNumbers, nx, ny, lastColumn, lastRow, pitchSquared);
  CutStampAtToolPosition(nx, ny, lastColumn, lastRow, pitch, runMode, drawFlag, dx, dy, sweep, 1);
}
