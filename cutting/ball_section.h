// The section of a sloped ball line in a vertical plane along grid X or Y:
// the heights its lower envelope takes along one line of nodes, and the cut
// of a row of nodes by it in vector lanes.
#pragma once

#include <cstdint>

// One line of nodes of a sloped ball line in a vertical plane along grid X
// (along 0) or Y (along 1): the section circle of radius w moving from the
// start to the end, its lower tangent line and its end circle.
struct BallSection {
  int32_t along, line;  // the axis along the move, the index across it
  double su, eu, sigma, delta;
  double tangentZ, slope;  // the tangent's height at su + delta, its dz/du
  double endCentreZ, cSq;  // the end circle's centre height and radius²
  double dvSq;             // the line's squared distance from the move's plane
  double rimSq;            // the squared radius within which the end ball cuts
};

// SectionHeightAt for the count nodes k, k + step, ... (step +1 or -1),
// neighbours worked out side by side in vector lanes: the section's height at
// each node (at n times the pitch), the tangent line's or, on the end ball,
// the end circle's, and in valid whether the node lies within the rim of the
// end ball.
void SectionHeights(const BallSection& b, int32_t k, int32_t step, int32_t count, double pitch,
                    float* __restrict z, bool* __restrict valid);

// Whether the section's heights along the scan first..last (step +1 or -1)
// never fall, starting from preReject (scale is the pitch's reciprocal).
// Each form alone never falls along a scan away from the lowest point (every
// operation of the heights is monotonic in the node's distance along the
// scan), so only the first node and the node where the tangent line meets the
// end ball can be lower than the one before them, by rounding.
bool SectionNeverFalls(const BallSection& b, int32_t first, int32_t last, int32_t step, double pitch, double scale,
                       float preReject);

// What a cut node of a row records besides its height: the pen and, when the
// line layer is kept (lines not null), the NC line.
struct SectionCut {
  float* heights;  // the row's node 0
  uint8_t* attributes;
  int32_t* lines;
  uint8_t pen;
  int32_t lineValue;
};

// Lowers the count nodes n, n + 1, ... of a row that stand above the
// section's valid heights there, recording pen and line. Every node is cut or
// not by its own height alone, so the nodes are worked out side by side in
// vector lanes (AVX2 when the processor has it), each rounding as one node
// alone would. Returns whether a node was cut, with the heights at nodes n
// and n + count - 1 in lowZ and highZ.
bool CutSectionRow(const BallSection& b, const SectionCut& cut, int32_t n, int32_t count, double pitch,
                   float* lowZ, float* highZ);
