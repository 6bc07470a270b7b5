// The canvas: device contexts drawing into 32-bit pixel surfaces with pens,
// solid brushes, rectangular clip regions and fonts, rasterised here in
// software so that every backend produces the same pixels.
//
// Colours at this interface are 0x00BBGGRR values (red in the low byte).
// Surface memory holds one 32-bit word per pixel as 0xFFRRGGBB (the layout
// of Qt's RGB32 images), so a backend can show or paint a surface directly;
// SurfaceRow gives that memory, PixelToColor converts one word.
//
// Coordinates are pixels, x to the right and y down. Rectangles are
// half-open: [left, right) x [top, bottom). Objects are handles created and
// deleted here; selecting an object into a context returns the previous one.
// Drawing is not thread-safe per context; one context is used by one thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Color = uint32_t;  // 0x00BBGGRR

constexpr Color Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr uint32_t ColorRed(Color c) { return c & 0xFF; }
constexpr uint32_t ColorGreen(Color c) { return (c >> 8) & 0xFF; }
constexpr uint32_t ColorBlue(Color c) { return (c >> 16) & 0xFF; }

// What a pixel read returns outside the surface or the clip region.
constexpr Color kInvalidColor = 0xFFFFFFFF;

// Surface words <-> colours.
constexpr uint32_t ColorToPixel(Color c) {
  return 0xFF000000u | (ColorRed(c) << 16) | (ColorGreen(c) << 8) | ColorBlue(c);
}
constexpr Color PixelToColor(uint32_t pixel) {
  return Rgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline bool RectIsEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }
inline Rect IntersectRects(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return RectIsEmpty(r) ? Rect{} : r;
}

// ---------------------------------------------------------------- surfaces
struct Surface;

// A surface owning its memory, every pixel black. Null for a size below 1
// or too large to allocate.
Surface* CreateSurface(int32_t width, int32_t height);
// A surface over pixel memory owned by the caller (for example a window's
// front buffer); stride is the distance between rows in pixels (>= width).
// The memory must outlive the surface.
Surface* WrapSurfaceMemory(uint32_t* pixels, int32_t width, int32_t height, int32_t stride);
// Frees the surface. Refused (false) while a context still draws on it;
// a null surface does nothing (true).
bool DeleteSurface(Surface* surface);

int32_t SurfaceWidth(const Surface* surface);
int32_t SurfaceHeight(const Surface* surface);
// Row y of the surface memory (0xFFRRGGBB words), for bulk reads and for a
// backend that shows the surface; null outside the surface.
uint32_t* SurfaceRow(Surface* surface, int32_t y);
const uint32_t* SurfaceRow(const Surface* surface, int32_t y);
int32_t SurfaceStride(const Surface* surface);

// ------------------------------------------------------------- objects
enum class PenStyle { Solid, Dot, DashDot, Null };
enum class StockPenKind { Null, Black, White };
enum class StockBrushKind { Null, Black, White, Grey };  // grey is RGB(128,128,128)

struct Pen;
struct Brush;
struct Region;
struct Font;

// Width 0 counts as 1; widths above 2 are drawn as 2. A styled pen wider
// than 1 draws solid.
Pen* CreatePen(PenStyle style, int32_t width, Color color);
Brush* CreateSolidBrush(Color color);
Region* CreateRectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom);
Pen* StockPen(StockPenKind kind);
Brush* StockBrush(StockBrushKind kind);

// Deleting a null or stock object does nothing and succeeds. An object still
// selected into a context is not deleted (false), as it stays in use.
bool DeletePen(Pen* pen);
bool DeleteBrush(Brush* brush);
bool DeleteRegion(Region* region);
bool DeleteFont(Font* font);

// Font description: height > 0 is the cell height in pixels (ascent plus
// descent, internal leading included), height < 0 the character height
// without internal leading, 0 the default of 16.
struct FontSpec {
  int32_t height = 0;
  bool bold = false;
  std::string face;  // empty: the backend's default face
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};
Font* CreateFont(const FontSpec& spec);
Font* StockFont();  // the default font of every new context
const FontSpec& FontSpecOf(const Font* font);

// Objects created and not yet deleted (stock objects are not counted), for
// checks that a program part gives back everything it made.
struct LiveCanvasObjects {
  int64_t pens = 0;
  int64_t brushes = 0;
  int64_t regions = 0;
  int64_t fonts = 0;
  int64_t surfaces = 0;
  int64_t contexts = 0;
};
LiveCanvasObjects CountLiveCanvasObjects();

// ----------------------------------------------------------- contexts
struct DeviceContext;

// A context drawing on the surface (null: draws nowhere until a surface is
// selected). Initial state: black pen, white brush, stock font, white
// opaque background, black text, alternate fill, no clip, position (0, 0).
DeviceContext* CreateDeviceContext(Surface* surface);
// Deselects everything and frees the context; a null context does nothing.
void DeleteDeviceContext(DeviceContext* dc);

Surface* SelectSurface(DeviceContext* dc, Surface* surface);  // returns the previous one
Surface* SurfaceOf(const DeviceContext* dc);

Pen* SelectPen(DeviceContext* dc, Pen* pen);          // null leaves the pen as is, returns null
Brush* SelectBrush(DeviceContext* dc, Brush* brush);  // null leaves the brush as is, returns null
Font* SelectFont(DeviceContext* dc, Font* font);      // null leaves the font as is, returns null
// Copies the region's rectangle as the clip region; null removes the clip.
void SelectClipRegion(DeviceContext* dc, const Region* region);

enum class BackgroundMode { Opaque, Transparent };
enum class FillMode { Alternate, Winding };

// Each setter returns the previous value.
Color SetBackgroundColor(DeviceContext* dc, Color color);
BackgroundMode SetBackgroundMode(DeviceContext* dc, BackgroundMode mode);
Color SetTextColor(DeviceContext* dc, Color color);
FillMode SetFillMode(DeviceContext* dc, FillMode mode);
// Polygon fills of convex triangles and quadrilaterals take a faster path
// that fills exactly the same pixels (on by default); off sends every fill
// through the general scanline fill, for comparing the two.
bool SetConvexFill(DeviceContext* dc, bool enabled);
Point MoveTo(DeviceContext* dc, int32_t x, int32_t y);  // also restarts the pen's dash pattern

// The area drawing reaches: the surface, cut by the clip region if any.
Rect DrawableArea(const DeviceContext* dc);

// ---------------------------------------------------------------- fills
// Fills [left, right) x [top, bottom) with the brush; the pen plays no part.
void FillRect(DeviceContext* dc, const Rect& rect, const Brush* brush);
// A polygon, closed automatically: filled by the fill mode with the selected
// brush, then outlined with the selected pen. A pixel is filled when its
// centre is inside (left and top edges inside, right and bottom outside).
void Polygon(DeviceContext* dc, const Point* points, int32_t count);
// Several polygons filled as one shape (alternate: areas covered an even
// number of times stay empty), then each outlined.
void PolyPolygon(DeviceContext* dc, const Point* points, const int32_t* counts, int32_t polygons);
// A run of fills in one call, for many small polygons: fill k selects its
// brush and fills its polygons, the next `polygons` of counts with their
// points in turn, as one PolyPolygon by the winding rule (asOne; the fill
// mode is as it was afterwards) or as one Polygon each. Exactly what those
// calls make (a recording context logs them), the brush of the last fill
// left selected.
struct PolygonFill {
  Brush* brush = nullptr;
  int32_t polygons = 0;
  bool asOne = false;
};
void FillPolygons(DeviceContext* dc, const PolygonFill* fills, int32_t count, const Point* points,
                  const int32_t* counts);

// ---------------------------------------------------------------- lines
// Lines with the selected pen. The last point of a line is not drawn, the
// interior vertices of a polyline are; a dash pattern runs on across
// segments; gaps take the background colour when it is opaque.
void Polyline(DeviceContext* dc, const Point* points, int32_t count);
void LineTo(DeviceContext* dc, int32_t x, int32_t y);  // from the current position, which moves
// The part of the ellipse inscribed in box that runs counter-clockwise (as
// seen on the screen) from the ray towards start to the ray towards end; a
// start ray equal to the end ray draws the whole ellipse. Arcs are drawn
// solid in the pen's colour and width.
void Arc(DeviceContext* dc, const Rect& box, Point start, Point end);
void SetPixel(DeviceContext* dc, int32_t x, int32_t y, Color color);

// ------------------------------------------------------- copies and reads
// Copies a width x height block from src at (srcX, srcY) to dst at (x, y),
// clipped to both surfaces and to dst's clip region; pixels whose source
// lies outside the source surface are left alone.
void CopyPixels(DeviceContext* dst, int32_t x, int32_t y, int32_t width, int32_t height,
                const DeviceContext* src, int32_t srcX, int32_t srcY);
// The colour at (x, y), kInvalidColor outside the surface or the clip region.
Color GetPixel(const DeviceContext* dc, int32_t x, int32_t y);

// ----------------------------------------------------------------- text
enum class TextAlign { Left, Center, Right };
enum class CellEdge { None, Raised, Sunken };

// The platform's colours of status-text cells.
constexpr Color kCellFaceColor = Rgb(240, 240, 240);
constexpr Color kCellHighlightColor = Rgb(255, 255, 255);
constexpr Color kCellShadowColor = Rgb(160, 160, 160);
constexpr Color kCellTextColor = Rgb(0, 0, 0);  // the button text on the face

struct FontMetrics {
  int32_t height = 0;  // ascent + descent
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internalLeading = 0;
  int32_t averageCharWidth = 0;
};
FontMetrics GetFontMetrics(const DeviceContext* dc);  // of the selected font
int32_t TextWidth(const DeviceContext* dc, std::string_view utf8);

// One line of UTF-8 text in the rectangle, aligned horizontally, centred
// vertically, cut at the rectangle, in the selected font and text colour; an
// opaque background fills the text's box. Returns the font height.
int32_t DrawTextInRect(DeviceContext* dc, const Rect& rect, std::string_view utf8, TextAlign align);
// A status-text cell: the face filled, a 1-pixel edge, the text split at
// tabs: before the first tab left-aligned, then centred, after the second
// tab right-aligned. Drawn in the text colour on the face.
void DrawStatusText(DeviceContext* dc, const Rect& rect, std::string_view utf8, CellEdge edge);

// ------------------------------------------------------------- recording
// A context can log each drawing call with the state it drew with, for
// structural tests of painters. With draw = false the calls are only logged.
enum class CanvasOp { FillRect, Polygon, PolyPolygon, Polyline, LineTo, Arc, SetPixel, CopyPixels, Text, StatusText };

struct CanvasCall {
  CanvasOp op = CanvasOp::FillRect;
  std::vector<Point> points;    // vertices; LineTo: from, to; Arc: start, end; CopyPixels: dst, src
  std::vector<int32_t> counts;  // PolyPolygon: points per polygon
  Rect rect;                    // FillRect, Arc box, CopyPixels size (0, 0, w, h), text rectangle
  std::string text;
  int32_t option = 0;           // TextAlign or CellEdge as int
  PenStyle penStyle = PenStyle::Solid;
  int32_t penWidth = 1;
  Color penColor = 0;
  bool brushNull = false;
  Color brushColor = 0;         // FillRect: the brush argument; SetPixel: the colour
  Color textColor = 0;
  Color backgroundColor = 0;
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  FillMode fillMode = FillMode::Alternate;
  int32_t fontHeight = 0;
  bool clipped = false;
  Rect clip;
};

void StartRecording(DeviceContext* dc, bool draw);
std::vector<CanvasCall> StopRecording(DeviceContext* dc);  // the log; recording ends
// One line describing a call, e.g. "Polygon pen=null brush=0x00102030 fill=alternate (0,0) (4,0) (4,4)".
std::string DescribeCanvasCall(const CanvasCall& call);

}  // namespace platform
