// Finding, along a row of heights, the nodes that stand above a height, many
// nodes at a time (AVX2 when the processor has it).
#pragma once

#include <cstdint>

// The first index of first..last (ascending) whose height is not at or below
// floor (a NaN counts as above); last + 1 when there is none.
int32_t FirstNodeAbove(const float* heights, int32_t first, int32_t last, float floor);

// The last index of first..last (descending from last) whose height is not at
// or below floor; first - 1 when there is none.
int32_t LastNodeAbove(const float* heights, int32_t first, int32_t last, float floor);
