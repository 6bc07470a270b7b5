// Internals shared by the canvas sources: the object structs and the
// rasteriser entry points that work on surface memory directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace platform {

struct Surface {
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // pixels from one row to the next
  uint32_t* pixels = nullptr;
  std::vector<uint32_t> storage;  // empty when the memory is the caller's
  int32_t users = 0;              // contexts drawing on it
};

struct Pen {
  PenStyle style = PenStyle::Solid;
  int32_t width = 1;
  Color color = 0;
  bool stock = false;
  int32_t users = 0;
};

struct Brush {
  Color color = 0;
  bool isNull = false;
  bool stock = false;
  int32_t users = 0;
};

struct Region {
  Rect rect;
};

struct Font {
  FontSpec spec;
  bool stock = false;
  int32_t users = 0;
};

struct DeviceContext {
  Surface* surface = nullptr;
  Pen* pen = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  Color backgroundColor = Rgb(255, 255, 255);
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  Color textColor = 0;
  FillMode fillMode = FillMode::Alternate;
  bool hasClip = false;
  Rect clip;
  Point position;
  int64_t dashPhase = 0;  // pixels of the dash pattern already used
  bool convexFill = true;
  bool recording = false;
  bool drawWhileRecording = true;
  std::vector<CanvasCall> log;
};

// DrawableArea, inline for the fills.
inline Rect AreaOf(const DeviceContext* dc) {
  if (!dc->surface) return Rect{};
  const Rect area{0, 0, dc->surface->width, dc->surface->height};
  return dc->hasClip ? IntersectRects(area, dc->clip) : area;
}

// A call record holding the context's current state.
CanvasCall NewCall(const DeviceContext* dc, CanvasOp op);

// Starts a drawing call: when recording, logs it, with describe adding the
// call's own arguments (so nothing is built when not recording). True when
// the call should draw: a surface is selected and the context is not only
// recording.
template <typename Describe>
bool BeginCall(DeviceContext* dc, CanvasOp op, Describe&& describe) {
  if (!dc->recording) return dc->surface != nullptr;
  CanvasCall call = NewCall(dc, op);
  describe(call);
  dc->log.push_back(std::move(call));
  return dc->drawWhileRecording && dc->surface != nullptr;
}

// Fills the polygons (counts[i] points each) into the surface inside clip
// (already within the surface) with the pixel word.
void FillPolygonsRaw(Surface* surface, const Rect& clip, const Point* points, const int32_t* counts,
                     int32_t polygons, FillMode mode, uint32_t pixel);
// The same fill for polygons the convex fill draws exactly as the general
// one (every polygon of at most four corners convex, within a 2 x 2 pixel
// box, or on one line; several only by the winding rule and where their
// windings agree). False, with nothing drawn, for any other set, which is
// for FillPolygonsRaw.
bool FillConvexPolygonsRaw(Surface* surface, const Rect& clip, const Point* points, const int32_t* counts,
                           int32_t polygons, FillMode mode, uint32_t pixel);
// One polygon of three or four corners within a box of 3 x 3 pixels, filled
// as FillPolygonsRaw fills it; false, with nothing drawn, for any other.
bool FillSmallPolygonRaw(Surface* surface, const Rect& clip, const Point* points, int32_t count, uint32_t pixel);
// Fills clip ∩ rect.
void FillRectRaw(Surface* surface, const Rect& clip, const Rect& rect, uint32_t pixel);

// Draws the line from a to b without its last pixel with the context's pen,
// advancing the dash phase.
void DrawLineSegment(DeviceContext* dc, Point a, Point b);

}  // namespace platform
