/*
 * Scans a row of heights from either end for the first node above a floor. With AVX2 it tests
 * blocks of 16 and leaves the remainder to the plain loop, which also serves other processors;
 * both paths give the same index.
 */
#include "cutting/node_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cutting/vector_lanes.h"

namespace {

// Negated so that a NaN counts as above; h > floor would skip it.
bool Above(float h, float floor) { return !(h <= floor); }

int32_t FirstAbovePlain(const float* heights, int32_t first, int32_t last, float floor) {
  while (first <= last && !Above(heights[first], floor)) ++first;
  return first;
}

int32_t LastAbovePlain(const float* heights, int32_t first, int32_t last, float floor) {
  while (last >= first && !Above(heights[last], floor)) --last;
  return last;
}

#if defined(__x86_64__)
// The bits of the 16 heights from p that stand above the floor (bit i for
// p[i]; a NaN counts as above).
__attribute__((target("avx2"))) inline uint32_t Above16(const float* p, __m256 floor) {
  // Not less-or-equal, true for unordered values: the same test as Above.
  const __m256 a = _mm256_cmp_ps(_mm256_loadu_ps(p), floor, _CMP_NLE_UQ);
  const __m256 b = _mm256_cmp_ps(_mm256_loadu_ps(p + 8), floor, _CMP_NLE_UQ);
  return static_cast<uint32_t>(_mm256_movemask_ps(a)) | static_cast<uint32_t>(_mm256_movemask_ps(b)) << 8;
}

__attribute__((target("avx2"))) int32_t FirstAboveAvx2(const float* heights, int32_t first, int32_t last,
                                                        float floor) {
  const __m256 f = _mm256_set1_ps(floor);
  // Only full blocks are loaded, so nothing beyond last is read.
  for (; last - first + 1 >= 16; first += 16) {
    const uint32_t bits = Above16(heights + first, f);
    // Bits 0x0030 give first + 4, the lowest set bit.
    if (bits != 0) return first + __builtin_ctz(bits);
  }
  return FirstAbovePlain(heights, first, last, floor);
}

__attribute__((target("avx2"))) int32_t LastAboveAvx2(const float* heights, int32_t first, int32_t last,
                                                       float floor) {
  const __m256 f = _mm256_set1_ps(floor);
  for (; last - first + 1 >= 16; last -= 16) {
    const uint32_t bits = Above16(heights + last - 15, f);
    // Bits 0x0030 have 26 leading zeros, so the highest is bit 5 and the result last - 10.
    if (bits != 0) return last - 15 + (31 - __builtin_clz(bits));
  }
  return LastAbovePlain(heights, first, last, floor);
}

// Zero until its initialiser has run, so an earlier call takes the plain path.
const bool kAvx2 = ProcessorHasAvx2();
#endif

}  // namespace

int32_t FirstNodeAbove(const float* heights, int32_t first, int32_t last, float floor) {
#if defined(__x86_64__)
  if (kAvx2) return FirstAboveAvx2(heights, first, last, floor);
#endif
  return FirstAbovePlain(heights, first, last, floor);
}

int32_t LastNodeAbove(const float* heights, int32_t first, int32_t last, float floor) {
#if defined(__x86_64__)
  if (kAvx2) return LastAboveAvx2(heights, first, last, floor);
#endif
  return LastAbovePlain(heights, first, last, floor);
}
