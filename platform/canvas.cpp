// Surfaces, drawing objects, context state, copies, reads and recording.
#include "platform/canvas.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/canvas_internal.h"

namespace platform {

// Live object counts; objects may be made and deleted on several threads.
static std::atomic<int64_t> g_livePens{0};
static std::atomic<int64_t> g_liveBrushes{0};
static std::atomic<int64_t> g_liveRegions{0};
static std::atomic<int64_t> g_liveFonts{0};
static std::atomic<int64_t> g_liveSurfaces{0};
static std::atomic<int64_t> g_liveContexts{0};

// Overloads let DeleteObject pick the counter from the pointer's type. Regions have none, as
// DeleteRegion adjusts its counter itself.
static void CountLive(Pen*, int64_t change) { g_livePens += change; }
static void CountLive(Brush*, int64_t change) { g_liveBrushes += change; }
static void CountLive(Font*, int64_t change) { g_liveFonts += change; }

LiveCanvasObjects CountLiveCanvasObjects() {
  // Each counter is read on its own, so the six values form one consistent picture only while no
  // other thread creates or deletes objects.
  return LiveCanvasObjects{g_livePens.load(), g_liveBrushes.load(), g_liveRegions.load(),
                           g_liveFonts.load(), g_liveSurfaces.load(), g_liveContexts.load()};
}

// ---------------------------------------------------------------- surfaces

Surface* CreateSurface(int32_t width, int32_t height) {
  if (width < 1 || height < 1) return nullptr;
  auto* surface = new (std::nothrow) Surface;
  if (!surface) return nullptr;
  try {
    // The factors are widened before multiplying, since 70000 x 70000 would overflow 32 bits. A
    // size that cannot be allocated throws and ends as null, before the live count is raised.
    surface->storage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), ColorToPixel(0));
  } catch (const std::exception&) {
    delete surface;
    return nullptr;
  }
  surface->width = width;
  surface->height = height;
  surface->stride = width;
  surface->pixels = surface->storage.data();
  ++g_liveSurfaces;
  return surface;
}

Surface* WrapSurfaceMemory(uint32_t* pixels, int32_t width, int32_t height, int32_t stride) {
  if (!pixels || width < 1 || height < 1 || stride < width) return nullptr;
  auto* surface = new (std::nothrow) Surface;
  if (!surface) return nullptr;
  surface->width = width;
  surface->height = height;
  surface->stride = stride;
  // The storage stays empty and pixels points at the caller's memory, which therefore remains the
  // caller's to free.
  surface->pixels = pixels;
  ++g_liveSurfaces;
  return surface;
}

bool DeleteSurface(Surface* surface) {
  if (!surface) return true;
  // The users count is raised by each context the surface is selected into, so it must be
  // deselected or its contexts deleted first.
  if (surface->users > 0) return false;
  delete surface;
  --g_liveSurfaces;
  return true;
}

int32_t SurfaceWidth(const Surface* surface) { return surface ? surface->width : 0; }
int32_t SurfaceHeight(const Surface* surface) { return surface ? surface->height : 0; }
int32_t SurfaceStride(const Surface* surface) { return surface ? surface->stride : 0; }

uint32_t* SurfaceRow(Surface* surface, int32_t y) {
  if (!surface || y < 0 || y >= surface->height) return nullptr;
  // The row offset is computed in ptrdiff_t, because y times stride may exceed 32 bits on a large
  // surface.
  return surface->pixels + static_cast<ptrdiff_t>(y) * surface->stride;
}

const uint32_t* SurfaceRow(const Surface* surface, int32_t y) {
  // The cast selects the non-const overload; without it this function would call itself without
  // end. Only an address is computed, and it is const again on return.
  return SurfaceRow(const_cast<Surface*>(surface), y);
}

// ---------------------------------------------------------------- objects

Pen* CreatePen(PenStyle style, int32_t width, Color color) {
  auto* pen = new (std::nothrow) Pen;
  if (!pen) return nullptr;
  pen->style = style;
  pen->width = std::clamp(width, 1, 2);
  // The top byte is dropped, so a stored colour cannot equal kInvalidColor: 0xFFFFFFFF becomes
  // plain white, 0x00FFFFFF.
  pen->color = color & 0x00FFFFFF;
  ++g_livePens;
  return pen;
}

Brush* CreateSolidBrush(Color color) {
  auto* brush = new (std::nothrow) Brush;
  if (!brush) return nullptr;
  brush->color = color & 0x00FFFFFF;
  ++g_liveBrushes;
  return brush;
}

Region* CreateRectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  auto* region = new (std::nothrow) Region;
  if (!region) return nullptr;
  // A region is normalised like a rectangle given corner by corner.
  region->rect = Rect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                      std::max(top, bottom)};
  ++g_liveRegions;
  return region;
}

Pen* StockPen(StockPenKind kind) {
  // Indexed by the enum value, so the entries must keep the order of StockPenKind. The pens are
  // shared by all contexts and live until the program ends.
  static Pen pens[] = {
      {PenStyle::Null, 1, 0, true, 0},
      {PenStyle::Solid, 1, Rgb(0, 0, 0), true, 0},
      {PenStyle::Solid, 1, Rgb(255, 255, 255), true, 0},
  };
  return &pens[static_cast<int>(kind)];
}

Brush* StockBrush(StockBrushKind kind) {
  // The order must match StockBrushKind: null, black, white, grey.
  static Brush brushes[] = {
      {0, true, true, 0},
      {Rgb(0, 0, 0), false, true, 0},
      {Rgb(255, 255, 255), false, true, 0},
      {Rgb(128, 128, 128), false, true, 0},
  };
  return &brushes[static_cast<int>(kind)];
}

Font* CreateFont(const FontSpec& spec) {
  auto* font = new (std::nothrow) Font;
  if (!font) return nullptr;
  font->spec = spec;
  ++g_liveFonts;
  return font;
}

Font* StockFont() {
  static Font font{FontSpec{}, true, 0};
  return &font;
}

const FontSpec& FontSpecOf(const Font* font) { return font ? font->spec : StockFont()->spec; }

template <typename Object>
static bool DeleteObject(Object* object) {
  // Stock objects return before the users test, so deleting one succeeds even while contexts hold
  // it, and its memory is left alone.
  if (!object || object->stock) return true;
  if (object->users > 0) return false;
  CountLive(object, -1);
  delete object;
  return true;
}

bool DeletePen(Pen* pen) { return DeleteObject(pen); }
bool DeleteBrush(Brush* brush) { return DeleteObject(brush); }
bool DeleteFont(Font* font) { return DeleteObject(font); }
bool DeleteRegion(Region* region) {
  // No check for use is needed: SelectClipRegion copies the rectangle, so no context keeps a
  // pointer to the region.
  if (region) --g_liveRegions;
  delete region;
  return true;
}

// ---------------------------------------------------------------- contexts

template <typename Object>
static Object* Swap(Object*& slot, Object* object) {
  // Null is refused, so a slot once filled cannot become empty again. Reselecting the object
  // already in the slot raises and lowers its count by one, leaving it unchanged.
  if (!object) return nullptr;
  Object* previous = slot;
  ++object->users;
  if (previous) --previous->users;
  slot = object;
  return previous;
}

DeviceContext* CreateDeviceContext(Surface* surface) {
  auto* dc = new (std::nothrow) DeviceContext;
  if (!dc) return nullptr;
  // A null surface leaves the slot empty. Pen, brush and font get stock objects, and since Swap
  // refuses null, the rest of the code may use those three without a null test.
  Swap(dc->surface, surface);
  Swap(dc->pen, StockPen(StockPenKind::Black));
  Swap(dc->brush, StockBrush(StockBrushKind::White));
  Swap(dc->font, StockFont());
  ++g_liveContexts;
  return dc;
}

void DeleteDeviceContext(DeviceContext* dc) {
  if (!dc) return;
  // Giving back the counts is what lets the selected objects be deleted afterwards. Only the
  // surface may be missing; the objects themselves are not freed here.
  if (dc->surface) --dc->surface->users;
  --dc->pen->users;
  --dc->brush->users;
  --dc->font->users;
  delete dc;
  --g_liveContexts;
}

Surface* SelectSurface(DeviceContext* dc, Surface* surface) {
  Surface* previous = dc->surface;
  // Does not go through Swap, because null is a valid choice here: it detaches the surface, which
  // DeleteSurface needs before it will free it.
  if (surface) ++surface->users;
  if (previous) --previous->users;
  dc->surface = surface;
  return previous;
}

Surface* SurfaceOf(const DeviceContext* dc) { return dc->surface; }

Pen* SelectPen(DeviceContext* dc, Pen* pen) { return Swap(dc->pen, pen); }
Brush* SelectBrush(DeviceContext* dc, Brush* brush) { return Swap(dc->brush, brush); }
Font* SelectFont(DeviceContext* dc, Font* font) { return Swap(dc->font, font); }

void SelectClipRegion(DeviceContext* dc, const Region* region) {
  // The flag keeps a selected empty region apart from no clip at all, as both leave an empty
  // rectangle in clip.
  dc->hasClip = region != nullptr;
  dc->clip = region ? region->rect : Rect{};
}

Color SetBackgroundColor(DeviceContext* dc, Color color) {
  return std::exchange(dc->backgroundColor, color & 0x00FFFFFF);
}
BackgroundMode SetBackgroundMode(DeviceContext* dc, BackgroundMode mode) {
  return std::exchange(dc->backgroundMode, mode);
}
Color SetTextColor(DeviceContext* dc, Color color) { return std::exchange(dc->textColor, color & 0x00FFFFFF); }
FillMode SetFillMode(DeviceContext* dc, FillMode mode) { return std::exchange(dc->fillMode, mode); }
bool SetConvexFill(DeviceContext* dc, bool enabled) { return std::exchange(dc->convexFill, enabled); }

Point MoveTo(DeviceContext* dc, int32_t x, int32_t y) {
  dc->dashPhase = 0;
  return std::exchange(dc->position, Point{x, y});
}

Rect DrawableArea(const DeviceContext* dc) { return AreaOf(dc); }

// ---------------------------------------------------------------- recording

CanvasCall NewCall(const DeviceContext* dc, CanvasOp op) {
  // State is copied by value, so a logged call stays as it was when pens, brushes or fonts are
  // later reselected or deleted.
  CanvasCall call;
  call.op = op;
  call.penStyle = dc->pen->style;
  call.penWidth = dc->pen->width;
  call.penColor = dc->pen->color;
  call.brushNull = dc->brush->isNull;
  call.brushColor = dc->brush->color;
  call.textColor = dc->textColor;
  call.backgroundColor = dc->backgroundColor;
  call.backgroundMode = dc->backgroundMode;
  call.fillMode = dc->fillMode;
  call.fontHeight = dc->font->spec.height;
  call.clipped = dc->hasClip;
  call.clip = dc->clip;
  return call;
}

void StartRecording(DeviceContext* dc, bool draw) {
  dc->recording = true;
  dc->drawWhileRecording = draw;
  // Starting again while a recording runs discards the calls logged so far.
  dc->log.clear();
}

std::vector<CanvasCall> StopRecording(DeviceContext* dc) {
  dc->recording = false;
  // Restored so that a log-only recording does not carry its setting over to the next use. The
  // exchange hands out the log and leaves an empty one behind.
  dc->drawWhileRecording = true;
  return std::exchange(dc->log, {});
}

static const char* OpName(CanvasOp op) {
  // Indexed by the enum value: a new CanvasOp needs its name at the same position here.
  static const char* const names[] = {"FillRect", "Polygon", "PolyPolygon", "Polyline",  "LineTo",
                                      "Arc",      "SetPixel", "CopyPixels", "Text", "StatusText"};
  return names[static_cast<int>(op)];
}

static std::string Hex(Color c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(c));
  return text;
}

static std::string RectText(const Rect& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "]";
}

std::string DescribeCanvasCall(const CanvasCall& call) {
  // The order must match PenStyle. The null entry only keeps the table complete, as null pens take
  // the branch below, which leaves out width and colour.
  static const char* const styles[] = {"solid", "dot", "dashdot", "null"};
  std::string line = OpName(call.op);
  if (call.penStyle == PenStyle::Null) {
    line += " pen=null";
  } else {
    line += std::string(" pen=") + styles[static_cast<int>(call.penStyle)] + "/" + std::to_string(call.penWidth) +
            "/" + Hex(call.penColor);
  }
  line += call.brushNull ? " brush=null" : " brush=" + Hex(call.brushColor);
  line += call.fillMode == FillMode::Alternate ? " fill=alternate" : " fill=winding";
  line += call.backgroundMode == BackgroundMode::Opaque ? " bk=opaque/" + Hex(call.backgroundColor)
                                                        : std::string(" bk=transparent");
  if (call.op == CanvasOp::Text || call.op == CanvasOp::StatusText) {
    line += " text=" + Hex(call.textColor) + " font=" + std::to_string(call.fontHeight) + " option=" +
            std::to_string(call.option) + " \"" + call.text + "\"";
  }
  if (call.clipped) line += " clip=" + RectText(call.clip);
  // The rectangle is printed just for the calls that carry one; the others are described by their
  // points.
  if (call.op == CanvasOp::FillRect || call.op == CanvasOp::Arc || call.op == CanvasOp::CopyPixels ||
      call.op == CanvasOp::Text || call.op == CanvasOp::StatusText) {
    line += " rect=" + RectText(call.rect);
  }
  if (!call.counts.empty()) {
    line += " counts=";
    for (size_t i = 0; i < call.counts.size(); ++i) line += (i ? "," : "") + std::to_string(call.counts[i]);
  }
  for (const Point& p : call.points) line += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return line;
}

// ---------------------------------------------------------- fills and copies

void FillRectRaw(Surface* surface, const Rect& clip, const Rect& rect, uint32_t pixel) {
  // Without overlap the intersection is an all-zero rectangle and the loop does not run. The clip
  // must lie inside the surface, as the writes below check nothing further.
  Rect r = IntersectRects(clip, rect);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint32_t* row = surface->pixels + static_cast<ptrdiff_t>(y) * surface->stride;
    std::fill(row + r.left, row + r.right, pixel);
  }
}

void FillRect(DeviceContext* dc, const Rect& rect, const Brush* brush) {
  if (!brush) return;
  // BeginCall is evaluated before the isNull test, so a null brush still reaches the log although
  // it paints nothing; a null pointer does not. The brush logged is the argument, not the selected
  // one.
  if (!BeginCall(dc, CanvasOp::FillRect, [&](CanvasCall& call) {
    call.rect = rect;
    call.brushNull = brush->isNull;
    call.brushColor = brush->color;
  }) || brush->isNull) return;
  FillRectRaw(dc->surface, DrawableArea(dc), rect, ColorToPixel(brush->color));
}

void Polygon(DeviceContext* dc, const Point* points, int32_t count) {
  if (count < 1) return;
  // The single count is passed by address as an array of one, so both calls share the same fill
  // and outline code.
  PolyPolygon(dc, points, &count, 1);
}

static bool CountsValid(const int32_t* counts, int32_t polygons) {
  for (int32_t i = 0; i < polygons; ++i) {
    // Zero is allowed and draws nothing. A negative count would move the point pointer backwards
    // and spoil the total of points to log.
    if (counts[i] < 0) return false;
  }
  return true;
}

// The fill of a PolyPolygon with the selected brush by the fill mode.
static void FillPolygonsWithBrush(DeviceContext* dc, const Rect& area, const Point* points, const int32_t* counts,
                                  int32_t polygons, FillMode mode) {
  if (dc->brush->isNull) return;
  const uint32_t pixel = ColorToPixel(dc->brush->color);
  // When the convex path is switched off or returns false for these polygons, the general fill
  // does the work.
  if (!dc->convexFill || !FillConvexPolygonsRaw(dc->surface, area, points, counts, polygons, mode, pixel))
    FillPolygonsRaw(dc->surface, area, points, counts, polygons, mode, pixel);
}

void PolyPolygon(DeviceContext* dc, const Point* points, const int32_t* counts, int32_t polygons) {
  if (polygons < 1 || !CountsValid(counts, polygons)) return;
  if (!BeginCall(dc, polygons == 1 ? CanvasOp::Polygon : CanvasOp::PolyPolygon, [&](CanvasCall& call) {
    // Summed in 64 bits, since several counts may together exceed 32. The counts were checked
    // above, so the sum is not negative.
    int64_t total = 0;
    for (int32_t i = 0; i < polygons; ++i) total += counts[i];
    call.points.assign(points, points + total);
    if (polygons > 1) call.counts.assign(counts, counts + polygons);
  })) return;
  FillPolygonsWithBrush(dc, AreaOf(dc), points, counts, polygons, dc->fillMode);
  // Outlines come after the fill of all the polygons, so they lie on top where the two meet.
  if (dc->pen->style == PenStyle::Null) return;
  const Point* polygon = points;
  for (int32_t i = 0; i < polygons; ++i) {
    dc->dashPhase = 0;
    for (int32_t k = 0; k < counts[i]; ++k) {
      // The modulo closes the shape: four points give the segments 0-1, 1-2, 2-3 and 3-0. A count
      // of zero skips the loop, so there is no division by zero.
      DrawLineSegment(dc, polygon[k], polygon[(k + 1) % counts[i]]);
    }
    polygon += counts[i];
  }
}

// The fills' calls one by one.
static void MakeFillCalls(DeviceContext* dc, const PolygonFill* fills, int32_t count, const Point* points,
                          const int32_t* counts) {
  for (int32_t k = 0; k < count; ++k) {
    const PolygonFill& fill = fills[k];
    // A null brush pointer changes nothing here, so such a fill uses the brush of the one before
    // it.
    SelectBrush(dc, fill.brush);
    if (fill.asOne) {
      const FillMode mode = SetFillMode(dc, FillMode::Winding);
      PolyPolygon(dc, points, counts, fill.polygons);
      SetFillMode(dc, mode);
    }
    for (int32_t i = 0; i < fill.polygons; ++i) {
      if (!fill.asOne) Polygon(dc, points, counts[i]);
      // Moves past this polygon in both forms, whether or not it was drawn. Counts of 4, -1 and 3
      // advance by 4, 0 and 3, so a bad count does not shift the polygons after it.
      points += std::max(counts[i], 0);
    }
    counts += fill.polygons;
  }
}

void FillPolygons(DeviceContext* dc, const PolygonFill* fills, int32_t count, const Point* points,
                  const int32_t* counts) {
  // Logged, outlined or drawn nowhere: as the calls themselves.
  if (dc->recording || dc->surface == nullptr || dc->pen->style != PenStyle::Null) {
    MakeFillCalls(dc, fills, count, points, counts);
    return;
  }
  // Computed once for the whole run; nothing in the loop changes the surface or the clip.
  const Rect area = AreaOf(dc);
  for (int32_t k = 0; k < count; ++k) {
    const PolygonFill& fill = fills[k];
    SelectBrush(dc, fill.brush);
    if (fill.asOne) {
      // Repeats the checks PolyPolygon makes, because this path bypasses it. Winding is passed as
      // an argument, so the context's fill mode need not be changed and restored.
      if (fill.polygons >= 1 && CountsValid(counts, fill.polygons))
        FillPolygonsWithBrush(dc, area, points, counts, fill.polygons, FillMode::Winding);
    }
    for (int32_t i = 0; i < fill.polygons; ++i) {
      const bool single = !fill.asOne && counts[i] >= 1;
      // The small-polygon fill is tried first, and FillPolygonsWithBrush takes over when it
      // returns false. A null brush also goes there and ends at its first test without painting.
      if (single && (dc->brush->isNull || !dc->convexFill ||
                     !FillSmallPolygonRaw(dc->surface, area, points, counts[i], ColorToPixel(dc->brush->color))))
        FillPolygonsWithBrush(dc, area, points, &counts[i], 1, dc->fillMode);
      points += std::max(counts[i], 0);
    }
    counts += fill.polygons;
  }
}

void SetPixel(DeviceContext* dc, int32_t x, int32_t y, Color color) {
  if (!BeginCall(dc, CanvasOp::SetPixel, [&](CanvasCall& call) {
    call.points = {Point{x, y}};
    call.brushColor = color & 0x00FFFFFF;
  })) return;
  Rect area = DrawableArea(dc);
  // Right and bottom are exclusive: with a width of 10, x = 9 is the last pixel drawn.
  if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return;
  SurfaceRow(dc->surface, y)[x] = ColorToPixel(color);
}

void CopyPixels(DeviceContext* dst, int32_t x, int32_t y, int32_t width, int32_t height, const DeviceContext* src,
                int32_t srcX, int32_t srcY) {
  if (!BeginCall(dst, CanvasOp::CopyPixels, [&](CanvasCall& call) {
    call.points = {Point{x, y}, Point{srcX, srcY}};
    call.rect = Rect{0, 0, width, height};
  }) || !src->surface || width <= 0 || height <= 0) return;
  // Work in 64 bits: the offsets between the two places may exceed 32 bits.
  int64_t shiftX = static_cast<int64_t>(srcX) - x;
  int64_t shiftY = static_cast<int64_t>(srcY) - y;
  auto blockEnd = [](int32_t start, int32_t size) {
    // Limits the end to INT32_MAX: a block at 2147483640 with width 100 would otherwise wrap to a
    // negative edge and vanish.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{start} + size, INT32_MAX));
  };
  Rect target = IntersectRects(DrawableArea(dst), Rect{x, y, blockEnd(x, width), blockEnd(y, height)});
  // A target column reads source column + shiftX, which must lie inside the source. Copying 20
  // columns to x = 0 from srcX = -5 of a source 10 wide gives shiftX = -5, left = 5 and right =
  // 15, so source columns 0 to 9 land at 5 to 14.
  int64_t left = std::max<int64_t>(target.left, -shiftX);
  int64_t right = std::min<int64_t>(target.right, src->surface->width - shiftX);
  int64_t top = std::max<int64_t>(target.top, -shiftY);
  int64_t bottom = std::min<int64_t>(target.bottom, src->surface->height - shiftY);
  // Must come before the byte count, where a negative width cast to size_t would become huge.
  if (left >= right || top >= bottom) return;
  size_t bytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
  // Rows go bottom-up when the source lies below within the same memory, so
  // an overlapping copy reads each row before it is overwritten.
  bool upwards = src->surface->pixels == dst->surface->pixels && shiftY < 0;
  for (int64_t i = 0; i < bottom - top; ++i) {
    // With shiftY = -1 and target rows 1 to 4, row 4 is written first from row 3, which is still
    // intact. Going down instead, row 2 would read row 1 after it had been overwritten.
    int64_t row = upwards ? bottom - 1 - i : top + i;
    uint32_t* to = SurfaceRow(dst->surface, static_cast<int32_t>(row)) + left;
    const uint32_t* from = SurfaceRow(src->surface, static_cast<int32_t>(row + shiftY)) + left + shiftX;
    // The row order does not help when source and target share the same row, so memmove handles
    // the sideways overlap.
    std::memmove(to, from, bytes);
  }
}

Color GetPixel(const DeviceContext* dc, int32_t x, int32_t y) {
  Rect area = DrawableArea(dc);
  // Reads obey the clip region as drawing does. The result cannot be mistaken for a real colour,
  // because PixelToColor leaves the top byte zero.
  if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return kInvalidColor;
  return PixelToColor(SurfaceRow(dc->surface, y)[x]);
}

}  // namespace platform
