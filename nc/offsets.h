// Offsets and transforms as the block interpreter records them: tool length
// offset (FANUC G43/G44/G49 and H; OSP and HEIDENHAIN G53/G56), cutter-radius
// compensation words (G40/G41/G42 and D), scaling (G50/G51), mirror
// (G50.1/G51.1) and rotation (G68/G69). The moves themselves are offset and
// transformed later, by the move generation and TransformEndPoint.
#pragma once

#include <cstdint>

// Applies the offset or transform G code g (40..44, 49, 50, 51, 501 G50.1,
// 511 G51.1, 68, 69; OSP and HEIDENHAIN 53 and 56) in the configured dialect.
void ApplyOffsetGCode(int32_t g);

// G49: the length offset off; under G49MODE KEEP a non-zero offset's cancel
// is left pending (g_lengthCancelState 1) for the next move.
void CancelLengthOffset();

// The D or H word (letter) whose value text starts at index. An OSP H word
// after G15 or G16 selects the work system instead. Numbers outside 0..999
// count as 0.
void ReadOffsetWord(char letter, int32_t index, const char* line);

// An axis word of a G50.1 or G51.1 block: the mirror position on axis, and
// the axis mirrored (G51.1) or not (G50.1).
void SetMirrorPosition(int32_t axis, double value);

// After the scan of a G68 block: rotation on with the plane axes and the
// sine and cosine of g_rotationAngle, or off for an angle of 0.
void SetUpRotation();

// Scales value on axis about the scaling centre when SCALE EFFECT of the
// axis is on: by g_scaleFactor when g_scaleCommon is 1, else by SCALE of the
// axis.
void ApplyScaling(int32_t axis, double& value);

// The scaling factor of axis while scaling is on.
double ScalingFactor(int32_t axis);
