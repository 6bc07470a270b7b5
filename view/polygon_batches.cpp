#include "view/polygon_batches.h"

#include <algorithm>

#include "config/palette.h"

using platform::Point;

namespace {

// Doubled signed area of a triangle or a quadrilateral, its orientation on
// the screen: the cross product of its diagonals (for a triangle, of two
// sides).
int64_t SignedArea(const Point* p, int32_t count) {
  const Point& a = p[0];
  const Point& b = p[1];
  const Point& c = p[2];
  const Point& d = count == 4 ? p[3] : p[0];
  return (int64_t{c.x} - a.x) * (int64_t{d.y} - b.y) - (int64_t{c.y} - a.y) * (int64_t{d.x} - b.x);
}

// True when the polygons turn both ways on the screen.
bool OrientationsMixed(const Point* p, const int32_t* counts, int32_t polygons) {
  int32_t orientation = 0;  // the sign shared by every polygon so far (0: none yet)
  bool mixed = false;
  // Without branches: the orientations of tiny polygons vary at random.
  for (int32_t k = 0; k < polygons; p += counts[k++]) {
    const int64_t area = SignedArea(p, counts[k]);
    const int32_t sign = (area > 0) - (area < 0);
    mixed |= (sign != 0) & (orientation != 0) & (orientation != sign);
    orientation = orientation != 0 ? orientation : sign;
  }
  return mixed;
}

}  // namespace

void PolygonBatches::Reserve(int32_t quads) {
  // A batch holds fewer than POLY_BATCH_POINTS points before its last
  // polygon; each quad adds two polygons and closes two batches at most.
  const size_t polygons = static_cast<size_t>(polygons_) + 2 * static_cast<size_t>(quads) + 1;
  const size_t points = static_cast<size_t>(points_) + 8 * static_cast<size_t>(quads) + 4;
  if (countBuffer_.size() < polygons) countBuffer_.resize(polygons);
  if (fills_.size() < polygons) fills_.resize(polygons);
  if (pointBuffer_.size() < points) pointBuffer_.resize(points);
}

void PolygonBatches::Close() {
  const int32_t polygons = polygons_ - batchPolygon_;
  if (polygons == 0) return;
  // Where they all turn one way the winding rule fills their overlaps too
  // (the alternate rule would leave them empty); polygons of both
  // orientations are filled one at a time.
  const bool asOne = polygons > 1 && !OrientationsMixed(&pointBuffer_[static_cast<size_t>(batchPoint_)],
                                                        &countBuffer_[static_cast<size_t>(batchPolygon_)], polygons);
  fills_[static_cast<size_t>(fillCount_++)] = {g_shadeBrushes[color_], polygons, asOne};
  batchPoint_ = points_;
  batchPolygon_ = polygons_;
}

void PolygonBatches::Draw(platform::DeviceContext* dc) {
  if (fillCount_ > 0) platform::FillPolygons(dc, fills_.data(), fillCount_, pointBuffer_.data(), countBuffer_.data());
  fillCount_ = 0;
  // The open batch moves to the front.
  std::copy(pointBuffer_.begin() + batchPoint_, pointBuffer_.begin() + points_, pointBuffer_.begin());
  std::copy(countBuffer_.begin() + batchPolygon_, countBuffer_.begin() + polygons_, countBuffer_.begin());
  points_ -= batchPoint_, polygons_ -= batchPolygon_;
  batchPoint_ = batchPolygon_ = 0;
}
