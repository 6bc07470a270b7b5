#include "view/shade_lines.h"

#include "work/work_grid.h"

// Built twice, for AVX2 and for the baseline, and chosen at run time; the
// lanes round every operation as the scalar code does (no contraction).
// clang makes the run-time choice only where every caller's declaration
// carries the clones, which g++ refuses: a clang build (the fuzz build)
// takes the baseline loop, which gives the same results; so do the sanitizer
// builds (the thread sanitizer cannot take the clones' resolver).
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(__clang__)
#define SHADE_LANES __attribute__((target_clones("avx2", "default")))
#else
#define SHADE_LANES
#endif

SHADE_LANES void ShadeQuadLine(const float* h00, const float* h10, const float* h01,
                               const float* h11, int32_t count, int32_t dx, int32_t dy,
                               TriangleShade* first, TriangleShade* second) {
  const QuadNormalTerms terms = QuadNormalTermsOf(dx, dy, g_workPitch);
  const ShadeView view = CurrentShadeView();
  for (int32_t k = 0; k < count; ++k) {
    first[k] = ShadeOfNormal(terms.x(h00[k], h10[k]), h00[k] - h01[k], terms.z, view);
    second[k] = ShadeOfNormal(terms.x(h01[k], h11[k]), h10[k] - h11[k], terms.z, view);
  }
}
