// The polygons of a full render in batches of one colour: each batch
// becomes one fill of the canvas (one PolyPolygon by the winding rule where
// its polygons all turn one way, else one Polygon each). The fills of a
// line of quads gather on a page, which goes to the canvas in one call; the
// batch still open at the end of a line goes on into the next page.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

// Points from which a batch is drawn before the next polygon joins it.
inline constexpr int32_t POLY_BATCH_POINTS = 300;

// The fills closed on one page, their polygons' points and counts first in
// the buffers.
struct FillPage {
  std::vector<platform::Point> points;
  std::vector<int32_t> counts;
  std::vector<platform::PolygonFill> fills;
  int32_t fillCount = 0;
};

// Draws the page's fills into dc.
void DrawFillPage(platform::DeviceContext* dc, const FillPage& page);

class PolygonBatches {
 public:
  explicit PolygonBatches(FillPage* page) : page_(page) { page->fillCount = 0; }
  // Room on the page for the polygons of `quads` more quads (two each at most).
  void Reserve(int32_t quads);
  bool Empty() const { return polygons_ == batchPolygon_; }
  bool Full() const { return points_ - batchPoint_ >= POLY_BATCH_POINTS; }
  int32_t Color() const { return color_; }
  // Adds a polygon of colour index color to the open batch: the corners
  // a, b, c and d of a quadrilateral, or a, b and c of a triangle (d = c).
  void Append(platform::Point a, platform::Point b, platform::Point c, platform::Point d, int32_t count,
              int32_t color) {
    // Four points are copied for a triangle too, so that the copy does not
    // branch; Reserve leaves room for it.
    platform::Point* out = pointData_ + points_;
    out[0] = a, out[1] = b, out[2] = c, out[3] = d;
    countData_[polygons_++] = count;
    points_ += count;
    color_ = color;
  }
  // The open batch becomes a fill (nothing when it is empty).
  void Close();
  // Leaves the page with the fills closed so far; the open batch moves to
  // next, which becomes the page written.
  void TurnPage(FillPage* next);

 private:
  FillPage* page_;
  platform::Point* pointData_ = nullptr;
  int32_t* countData_ = nullptr;
  int32_t points_ = 0, polygons_ = 0;
  int32_t batchPoint_ = 0, batchPolygon_ = 0;  // where the open batch begins
  int32_t color_ = 0;
};
