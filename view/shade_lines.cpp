/*
 * Shades a run of quads in one loop: the size terms and the view are read once before it, so each
 * step needs only the four heights of quad k.
 */
#include "view/shade_lines.h"

#include "view/line_lanes.h"
#include "work/work_grid.h"

LINE_LANES void ShadeQuadLine(const float* h00, const float* h10, const float* h01,
                              const float* h11, int32_t count, int32_t dx, int32_t dy,
                              TriangleShade* first, TriangleShade* second) {
  const QuadNormalTerms terms = QuadNormalTermsOf(dx, dy, g_workPitch);
  const ShadeView view = CurrentShadeView();
  for (int32_t k = 0; k < count; ++k) {
    first[k] = ShadeOfNormal(terms.x(h00[k], h10[k]), h00[k] - h01[k], terms.z, view);
    second[k] = ShadeOfNormal(terms.x(h01[k], h11[k]), h10[k] - h11[k], terms.z, view);
  }
}
