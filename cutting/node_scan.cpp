#include "cutting/node_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cutting/vector_lanes.h"

namespace {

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
// Whether any of the 16 heights from p stands above the floor.
__attribute__((target("avx2"))) inline bool Any16Above(const float* p, __m256 floor) {
  const __m256 a = _mm256_cmp_ps(_mm256_loadu_ps(p), floor, _CMP_NLE_UQ);
  const __m256 b = _mm256_cmp_ps(_mm256_loadu_ps(p + 8), floor, _CMP_NLE_UQ);
  return _mm256_movemask_ps(_mm256_or_ps(a, b)) != 0;
}

__attribute__((target("avx2"))) int32_t FirstAboveAvx2(const float* heights, int32_t first, int32_t last,
                                                        float floor) {
  const __m256 f = _mm256_set1_ps(floor);
  while (last - first + 1 >= 16 && !Any16Above(heights + first, f)) first += 16;
  return FirstAbovePlain(heights, first, last, floor);
}

__attribute__((target("avx2"))) int32_t LastAboveAvx2(const float* heights, int32_t first, int32_t last,
                                                       float floor) {
  const __m256 f = _mm256_set1_ps(floor);
  while (last - first + 1 >= 16 && !Any16Above(heights + last - 15, f)) last -= 16;
  return LastAbovePlain(heights, first, last, floor);
}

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
