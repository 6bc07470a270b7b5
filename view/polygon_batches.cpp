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

template <typename T>
void Grow(std::vector<T>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
}

}  // namespace

void DrawFillPage(platform::DeviceContext* dc, const FillPage& page) {
  if (page.fillCount > 0) platform::FillPolygons(dc, page.fills.data(), page.fillCount, page.points.data(), page.counts.data());
}

void PolygonBatches::Reserve(int32_t quads) {
  // A batch holds fewer than POLY_BATCH_POINTS points before its last
  // polygon; each quad adds two polygons and closes two batches at most.
  const size_t more = static_cast<size_t>(quads);
  Grow(page_->counts, static_cast<size_t>(polygons_) + 2 * more + 1);
  Grow(page_->fills, static_cast<size_t>(page_->fillCount) + 2 * more + 1);
  Grow(page_->points, static_cast<size_t>(points_) + 8 * more + 4);
  pointData_ = page_->points.data();
  countData_ = page_->counts.data();
}

void PolygonBatches::Close() {
  const int32_t polygons = polygons_ - batchPolygon_;
  if (polygons == 0) return;
  // Where they all turn one way the winding rule fills their overlaps too
  // (the alternate rule would leave them empty); polygons of both
  // orientations are filled one at a time.
  const bool asOne = polygons > 1 && !OrientationsMixed(pointData_ + batchPoint_, countData_ + batchPolygon_, polygons);
  page_->fills[static_cast<size_t>(page_->fillCount++)] = {g_shadeBrushes[color_], polygons, asOne};
  batchPoint_ = points_;
  batchPolygon_ = polygons_;
}

void PolygonBatches::TurnPage(FillPage* next) {
  next->fillCount = 0;
  const int32_t points = points_ - batchPoint_, polygons = polygons_ - batchPolygon_;
  Grow(next->points, static_cast<size_t>(points) + 4);
  Grow(next->counts, static_cast<size_t>(polygons) + 1);
  std::copy(pointData_ + batchPoint_, pointData_ + points_, next->points.begin());
  std::copy(countData_ + batchPolygon_, countData_ + polygons_, next->counts.begin());
  page_ = next;
  pointData_ = next->points.data();
  countData_ = next->counts.data();
  points_ = points, polygons_ = polygons;
  batchPoint_ = batchPolygon_ = 0;
}
