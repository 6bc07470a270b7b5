#include "cutting/ball_section.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cutting/vector_lanes.h"

namespace {

// The height of one node and whether it lies within the cutting rim; every
// lane of the AVX2 form takes these operations in this order.
inline bool OnEndBallAt(const BallSection& b, double u) { return b.sigma * (u - (b.eu + b.delta)) >= 0.0; }

inline float NodeHeight(const BallSection& b, double u, bool* valid) {
  const bool endBall = OnEndBallAt(b, u);
  const double du2 = (u - b.eu) * (u - b.eu);
  const double endZ = b.endCentreZ - std::sqrt(std::max(b.cSq - du2, 0.0));
  const double lineZ = b.tangentZ + (u - (b.su + b.delta)) * b.slope;
  *valid = !endBall | (du2 + b.dvSq < b.rimSq);
  return static_cast<float>(endBall ? endZ : lineZ);
}

inline bool CutNode(const BallSection& b, const SectionCut& cut, int32_t n, double pitch, float* z) {
  bool valid;
  *z = NodeHeight(b, n * pitch, &valid);
  if (!valid || !(*z < cut.heights[n])) return false;
  cut.heights[n] = *z;
  cut.attributes[n] = cut.pen;
  if (cut.lines != nullptr) cut.lines[n] = cut.lineValue;
  return true;
}

bool CutSectionRowPlain(const BallSection& b, const SectionCut& cut, int32_t n, int32_t count, double pitch,
                        float* lowZ, float* highZ) {
  bool any = false;
  float z = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    any |= CutNode(b, cut, n + i, pitch, &z);
    if (i == 0) *lowZ = z;
  }
  *highZ = z;
  return any;
}

#if defined(__x86_64__)
// The lanes and bytes of four nodes picked by the bits of a 4-bit mask.
alignas(16) const __m128i kLaneMasks[16] = {
    _mm_setr_epi32(0, 0, 0, 0),   _mm_setr_epi32(-1, 0, 0, 0),   _mm_setr_epi32(0, -1, 0, 0),
    _mm_setr_epi32(-1, -1, 0, 0), _mm_setr_epi32(0, 0, -1, 0),   _mm_setr_epi32(-1, 0, -1, 0),
    _mm_setr_epi32(0, -1, -1, 0), _mm_setr_epi32(-1, -1, -1, 0), _mm_setr_epi32(0, 0, 0, -1),
    _mm_setr_epi32(-1, 0, 0, -1), _mm_setr_epi32(0, -1, 0, -1),  _mm_setr_epi32(-1, -1, 0, -1),
    _mm_setr_epi32(0, 0, -1, -1), _mm_setr_epi32(-1, 0, -1, -1), _mm_setr_epi32(0, -1, -1, -1),
    _mm_setr_epi32(-1, -1, -1, -1)};
constexpr uint32_t ByteMask(int32_t bits) {
  return (bits & 1 ? 0xFFu : 0u) | (bits & 2 ? 0xFF00u : 0u) | (bits & 4 ? 0xFF0000u : 0u) |
         (bits & 8 ? 0xFF000000u : 0u);
}
constexpr uint32_t kByteMasks[16] = {ByteMask(0),  ByteMask(1),  ByteMask(2),  ByteMask(3), ByteMask(4),  ByteMask(5),
                                     ByteMask(6),  ByteMask(7),  ByteMask(8),  ByteMask(9), ByteMask(10), ByteMask(11),
                                     ByteMask(12), ByteMask(13), ByteMask(14), ByteMask(15)};

// The section's constants in four lanes.
struct SectionLanes {
  __m256d zero, p, sigma, endOffset, eu, tangentOffset, tangentZ, slope, endCentreZ, cSq, dvSq, rimSq;
};

__attribute__((target("avx2"))) SectionLanes LanesOf(const BallSection& b, double pitch) {
  return {_mm256_setzero_pd(),           _mm256_set1_pd(pitch),      _mm256_set1_pd(b.sigma),
          _mm256_set1_pd(b.eu + b.delta), _mm256_set1_pd(b.eu),       _mm256_set1_pd(b.su + b.delta),
          _mm256_set1_pd(b.tangentZ),    _mm256_set1_pd(b.slope),    _mm256_set1_pd(b.endCentreZ),
          _mm256_set1_pd(b.cSq),         _mm256_set1_pd(b.dvSq),     _mm256_set1_pd(b.rimSq)};
}

// The heights of nodes n .. n + 3 and the bits of those within the rim,
// each lane by NodeHeight's operations in its order: std::max(x, 0.0) is
// max(0, x) in lane order (a NaN stays), the float conversion rounds to
// nearest as static_cast does.
__attribute__((target("avx2"))) inline __m128 GroupHeights(const SectionLanes& c, int32_t n, int32_t* validBits) {
  const __m256d u = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(n), _mm_setr_epi32(0, 1, 2, 3))), c.p);
  const __m256d endBall = _mm256_cmp_pd(_mm256_mul_pd(c.sigma, _mm256_sub_pd(u, c.endOffset)), c.zero, _CMP_GE_OQ);
  const __m256d d = _mm256_sub_pd(u, c.eu);
  const __m256d du2 = _mm256_mul_pd(d, d);
  const __m256d endZ = _mm256_sub_pd(c.endCentreZ, _mm256_sqrt_pd(_mm256_max_pd(c.zero, _mm256_sub_pd(c.cSq, du2))));
  const __m256d lineZ = _mm256_add_pd(c.tangentZ, _mm256_mul_pd(_mm256_sub_pd(u, c.tangentOffset), c.slope));
  const __m256d inside = _mm256_cmp_pd(_mm256_add_pd(du2, c.dvSq), c.rimSq, _CMP_LT_OQ);
  *validBits = ~_mm256_movemask_pd(endBall) | _mm256_movemask_pd(inside);
  return _mm256_cvtpd_ps(_mm256_blendv_pd(lineZ, endZ, endBall));
}

// The last one to three nodes of a row from node n: only the lanes within
// the row are read, and only those cut are written. Returns the cut bits,
// with the heights of the first and the last node.
__attribute__((target("avx2"))) int32_t CutTail(const SectionLanes& c, const SectionCut& cut, int32_t n,
                                                int32_t count, float* firstZ, float* lastZ) {
  const __m128i inRow = _mm_load_si128(&kLaneMasks[(1 << count) - 1]);
  int32_t validBits;
  const __m128 z = GroupHeights(c, n, &validBits);
  alignas(16) float zs[4];
  _mm_store_ps(zs, z);
  *firstZ = zs[0];
  *lastZ = zs[count - 1];
  const __m128 heights = _mm_maskload_ps(cut.heights + n, inRow);
  const int32_t cutBits = _mm_movemask_ps(_mm_cmp_ps(z, heights, _CMP_LT_OQ)) & validBits & ((1 << count) - 1);
  const __m128i mask = _mm_load_si128(&kLaneMasks[cutBits]);
  _mm_maskstore_ps(cut.heights + n, mask, z);
  if (cut.lines != nullptr) _mm_maskstore_epi32(cut.lines + n, mask, _mm_set1_epi32(cut.lineValue));
  for (int32_t lane = 0; lane < count; ++lane) {
    if (cutBits & (1 << lane)) cut.attributes[n + lane] = cut.pen;
  }
  return cutBits;
}

// Four nodes a step, the last one to three nodes masked.
__attribute__((target("avx2"))) bool CutSectionRowAvx2(const BallSection& b, const SectionCut& cut, int32_t n,
                                                        int32_t count, double pitch, float* lowZ, float* highZ) {
  const SectionLanes c = LanesOf(b, pitch);
  const __m128i lineValue = _mm_set1_epi32(cut.lineValue);
  const uint32_t pens = cut.pen * 0x01010101u;
  int32_t anyBits = 0;
  int32_t i = 0;
  __m128 z = _mm_setzero_ps();
  for (; i + 4 <= count; i += 4) {
    int32_t validBits;
    z = GroupHeights(c, n + i, &validBits);
    if (i == 0) *lowZ = _mm_cvtss_f32(z);
    float* h = cut.heights + n + i;
    const __m128 heights = _mm_loadu_ps(h);
    const int32_t cutBits = _mm_movemask_ps(_mm_cmp_ps(z, heights, _CMP_LT_OQ)) & validBits & 0xF;
    anyBits |= cutBits;
    // Blended and stored whole: the sweep alone writes the grid.
    const __m128i mask = _mm_load_si128(&kLaneMasks[cutBits]);
    _mm_storeu_ps(h, _mm_blendv_ps(heights, z, _mm_castsi128_ps(mask)));
    if (cut.lines != nullptr) {
      __m128i* lines = reinterpret_cast<__m128i*>(cut.lines + n + i);
      _mm_storeu_si128(lines, _mm_blendv_epi8(_mm_loadu_si128(lines), lineValue, mask));
    }
    uint32_t attributes;
    std::memcpy(&attributes, cut.attributes + n + i, 4);
    attributes = (attributes & ~kByteMasks[cutBits]) | (pens & kByteMasks[cutBits]);
    std::memcpy(cut.attributes + n + i, &attributes, 4);
  }
  if (i > 0) *highZ = _mm_cvtss_f32(_mm_shuffle_ps(z, z, 3));
  if (i < count) {
    float tailLow;
    anyBits |= CutTail(c, cut, n + i, count - i, &tailLow, highZ);
    if (i == 0) *lowZ = tailLow;
  }
  return anyBits != 0;
}

const bool kAvx2 = ProcessorHasAvx2();
#endif

// The clones stay inside this file: a multiversioned function must carry its
// attribute wherever it is declared.
VORNAK_LANES void SectionHeightsInLanes(const BallSection& b, int32_t k, int32_t step, int32_t count, double pitch,
                                        float* __restrict z, bool* __restrict valid) {
  for (int32_t i = 0; i < count; ++i) z[i] = NodeHeight(b, (k + i * step) * pitch, &valid[i]);
}

}  // namespace

void SectionHeights(const BallSection& b, int32_t k, int32_t step, int32_t count, double pitch,
                    float* __restrict z, bool* __restrict valid) {
  SectionHeightsInLanes(b, k, step, count, pitch, z, valid);
}

namespace {

float SectionHeightAt(const BallSection& b, int32_t n, double pitch) {
  bool valid;
  return NodeHeight(b, n * pitch, &valid);
}

bool OnEndBall(const BallSection& b, int32_t n, double pitch) { return OnEndBallAt(b, n * pitch); }

// The node where a section passes from one form to the other between nodes
// first and last (whose forms differ), the first one on the last one's form.
int32_t SectionFormChange(const BallSection& b, int32_t first, int32_t last, int32_t step, double pitch,
                          double scale) {
  const bool lastOnBall = OnEndBall(b, last, pitch);
  // Near where the end ball begins (any node between first and last would
  // do: the forms change once along a line, and the walks below find where).
  const double guess = (b.eu + b.delta) * scale;
  int32_t k = static_cast<int32_t>(std::clamp(guess, static_cast<double>(std::min(first, last)),
                                              static_cast<double>(std::max(first, last))));
  while (k != first && OnEndBall(b, k - step, pitch) == lastOnBall) k -= step;
  while (OnEndBall(b, k, pitch) != lastOnBall) k += step;
  return k;
}

}  // namespace

bool SectionNeverFalls(const BallSection& b, int32_t first, int32_t last, int32_t step, double pitch, double scale,
                       float preReject) {
  if (SectionHeightAt(b, first, pitch) < preReject) return false;
  if (OnEndBall(b, last, pitch) == OnEndBall(b, first, pitch)) return true;
  const int32_t change = SectionFormChange(b, first, last, step, pitch, scale);
  return SectionHeightAt(b, change - step, pitch) <= SectionHeightAt(b, change, pitch);
}

bool CutSectionRow(const BallSection& b, const SectionCut& cut, int32_t n, int32_t count, double pitch,
                   float* lowZ, float* highZ) {
#if defined(__x86_64__)
  if (kAvx2) return CutSectionRowAvx2(b, cut, n, count, pitch, lowZ, highZ);
#endif
  return CutSectionRowPlain(b, cut, n, count, pitch, lowZ, highZ);
}
