/*
 * Records offset and transform codes and words in g_nc, where the lengthOffset and radiusOffset
 * fields hold signed sums of an offset and its wear. Codes common to the dialects are handled
 * first, and the rest go to the FANUC routine or the one for the other controllers. An H or D word
 * uses the mode or side in force, and selecting a mode or side looks the offset up again, so word
 * and code may come in either order. Scaling and rotation start about the current end point, and
 * SetUpRotation completes a G68 once its angle is known.
 */
#include "nc/offsets.h"

#include <cmath>
#include <numbers>

#include "config/controller_settings.h"
#include "config/tool_records.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "nc/word_values.h"
#include "nc/work_coordinates.h"

namespace {

constexpr int32_t G50_1 = 501;
constexpr int32_t G51_1 = 511;

bool IsFanuc() { return g_controllerProduct == PRODUCT_FANUC; }

// LengthAt and RadiusAt index without a check of their own, so a number passes through here first.
int32_t OffsetNumber(int32_t n) { return n >= 0 && n < TOOL_OFFSET_ENTRIES ? n : 0; }

double LengthAt(int32_t n) {
  return static_cast<double>(g_hOffsetMemory[n]) + static_cast<double>(g_hWearMemory[n]);
}

double RadiusAt(int32_t n) {
  return static_cast<double>(g_dOffsetMemory[n]) + static_cast<double>(g_dWearMemory[n]);
}

void SelectLengthOffset(int32_t mode) {
  g_nc.lengthOffsetMode = mode;
  // With 100.0 in memory, wear -0.2 and mode -1 the offset is -99.8. The kept copy survives
  // SwitchLengthOffsetOff, which clears only the live value.
  g_nc.lengthOffset = g_nc.keptLengthOffset = LengthAt(g_nc.hNumber) * mode;
}

// Off at once, without the KEEP rule (H0, OSP and HEIDENHAIN G53).
void SwitchLengthOffsetOff() {
  g_nc.lengthOffsetMode = 0;
  g_nc.lengthOffset = 0.0;
}

// G41 (+1) or G42 (-1), turned over in a reversed plane.
void SelectRadiusCompensation(int32_t side) {
  g_nc.radiusCompSide = g_nc.planeCode < 0 ? -side : side;
  if (g_controllerProduct == PRODUCT_HEIDENHAIN) {
    // The offset of the tool in use; its diameter when no D offset is set.
    int32_t tool = OffsetNumber(g_activeToolNo);
    if (g_dOffsetMemory[tool] == 0.0f) {
      g_nc.radiusOffset = g_nc.radiusCompSide * static_cast<double>(g_currentTool.dims[0]) * 0.5;
    } else {
      g_nc.radiusOffset = RadiusAt(tool) * g_nc.radiusCompSide;
    }
  } else {
    g_nc.radiusOffset = RadiusAt(g_nc.dNumber) * g_nc.radiusCompSide;
  }
  // Only state 0 starts up, so changing from G41 to G42 under running compensation does not begin
  // a new start-up.
  if (g_nc.radiusCompState == 0) g_nc.radiusCompState = 1;
}

void CancelRadiusCompensation() {
  // radiusOffset keeps its value here, but a D word read while the side is 0 sets it to 0.
  g_nc.radiusCompSide = 0;
  if (g_nc.radiusCompState == 1) g_nc.radiusCompState = 2;
}

void StartScaling() {
  g_nc.scalingOn = 1;
  if (IsFanuc()) {
    g_nc.scaleCommon = 0;
  } else {
    // A factor of 1.0 leaves positions unchanged until another one is set.
    g_nc.scaleFactor = 1.0;
    g_nc.scaleCommon = 1;
  }
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.scalingCentre[axis] = g_nc.moveEnd[axis];
}

void StartRotation() {
  g_nc.rotationState = 1;
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.rotationCentre[axis] = g_nc.moveEnd[axis];
}

void ApplyFanucOffsetCode(int32_t g) {
  if (g == 43) {
    SelectLengthOffset(1);
  } else if (g == 44) {
    SelectLengthOffset(-1);
  } else if (g == 49) {
    CancelLengthOffset();
  } else if (g == 68) {
    StartRotation();
  } else if (g == 69) {
    // G69 leaves its own state 3, whereas a zero angle in SetUpRotation goes straight to 0.
    g_nc.rotationState = 3;
  }
}

void ApplyOtherOffsetCode(int32_t g) {
  if (g == 53) {
    SwitchLengthOffsetOff();
  } else if (g == 56) {
    SelectLengthOffset(1);
  }
}

void ReadHWord(int32_t n) {
  g_nc.hNumber = OffsetNumber(n);
  // H0 also clears the mode, so a later non-zero H gives an offset of 0 until a G code selects a
  // mode again.
  if (g_nc.hNumber == 0) {
    SwitchLengthOffsetOff();
    return;
  }
  g_nc.lengthOffset = g_nc.keptLengthOffset = LengthAt(g_nc.hNumber) * g_nc.lengthOffsetMode;
}

}  // namespace

void ApplyOffsetGCode(int32_t g) {
  if (g == 41 || g == 42) {
    SelectRadiusCompensation(g == 41 ? 1 : -1);
  } else if (g == 40) {
    CancelRadiusCompensation();
  } else if (g == 50) {
    g_nc.scalingOn = 0;
  } else if (g == 51) {
    StartScaling();
  } else if (g == G50_1 || g == G51_1) {
    // The axis words of the block set the mirror (SetMirrorPosition).
  } else if (IsFanuc()) {
    ApplyFanucOffsetCode(g);
  } else {
    ApplyOtherOffsetCode(g);
  }
}

void CancelLengthOffset() {
  // This test has to precede the switch-off, which clears the mode it reads.
  if (g_nc.lengthOffsetMode != 0 && g_g49Mode == 1) g_nc.lengthCancelState = 1;
  SwitchLengthOffsetOff();
}

void ReadOffsetWord(char letter, int32_t index, const char* line) {
  int32_t at = index;
  int32_t n = ReadIntegerWord(at, line);
  if (letter == 'D') {
    g_nc.dNumber = OffsetNumber(n);
    g_nc.radiusOffset = RadiusAt(g_nc.dNumber) * g_nc.radiusCompSide;
  } else if (g_controllerProduct == PRODUCT_OSP && g_nc.hSelectsWorkSystem >= 1) {
    SelectOspWorkSystem(n);
  } else {
    ReadHWord(n);
  }
}

void SetMirrorPosition(int32_t axis, double value) {
  g_nc.mirrorPosition[axis] = value;
  // gCode must already hold the block's G code. G50.1 on X clears X alone, and mirrorOn stays 1
  // while another axis is mirrored.
  g_nc.mirrorAxis[axis] = g_nc.gCode == G51_1 ? 1 : 0;
  g_nc.mirrorOn = (g_nc.mirrorAxis[0] | g_nc.mirrorAxis[1] | g_nc.mirrorAxis[2]) != 0 ? 1 : 0;
}

void SetUpRotation() {
  if (g_rotationAngle == 0.0) {
    g_nc.rotationState = 0;
    return;
  }
  g_nc.rotationState = 2;
  // The axes are stored with the angle's sine and cosine, so a later change of the plane axes does
  // not alter these copies.
  g_nc.rotationAxis1 = g_nc.planeAxis1;
  g_nc.rotationAxis2 = g_nc.planeAxis2;
  double radians = g_rotationAngle * std::numbers::pi / 180.0;
  g_nc.rotationSin = std::sin(radians);
  g_nc.rotationCos = std::cos(radians);
}

double ScalingFactor(int32_t axis) { return g_nc.scaleCommon == 1 ? g_nc.scaleFactor : g_scale[axis]; }

void ApplyScaling(int32_t axis, double& value) {
  if (g_scaleEffect[axis] == 0) return;
  // With centre 10 and factor 2, a value of 15 becomes (15 - 10) * 2 + 10 = 20.
  value = (value - g_nc.scalingCentre[axis]) * ScalingFactor(axis) + g_nc.scalingCentre[axis];
}
