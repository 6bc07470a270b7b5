// The search for the first and the last node of a row standing above a
// floor, sixteen nodes at a time, against the node-by-node walk.
#include "cutting/node_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

int32_t WalkFirst(const std::vector<float>& h, int32_t first, int32_t last, float floor) {
  while (first <= last && h[first] <= floor) ++first;
  return first;
}

int32_t WalkLast(const std::vector<float>& h, int32_t first, int32_t last, float floor) {
  while (last >= first && h[last] <= floor) --last;
  return last;
}

// Rows of low nodes with a few high ones (and NaNs, which count as high) at
// every place, searched over every span.
TEST(NodeScanTest, FirstAndLastAboveMatchTheWalk) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int32_t trial = 0; trial < 60; ++trial) {
    std::vector<float> h(70);
    for (float& v : h) v = unit(random);
    const float floor = trial % 3 == 0 ? 0.999f : trial % 3 == 1 ? 0.98f : 0.5f;
    if (trial % 5 == 0) h[random() % h.size()] = std::nanf("");
    if (trial % 7 == 0) h[random() % h.size()] = floor;  // equal: not above
    for (int32_t first = 0; first < 70; ++first) {
      for (int32_t last = first - 1; last < 70; ++last) {
        ASSERT_EQ(FirstNodeAbove(h.data(), first, last, floor), WalkFirst(h, first, last, floor))
            << trial << " " << first << ".." << last;
        ASSERT_EQ(LastNodeAbove(h.data(), first, last, floor), WalkLast(h, first, last, floor))
            << trial << " " << first << ".." << last;
      }
    }
  }
}

}  // namespace
