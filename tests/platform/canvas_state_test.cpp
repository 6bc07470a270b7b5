// Context state and objects, copies, reads, and the recording mode.
#include <gtest/gtest.h>

#include <vector>

#include "platform/canvas.h"
#include "tests/platform/canvas_test_support.h"

using namespace platform;
using canvas_test::BoxPixels;
using canvas_test::Canvas;

// Follows objects through selection and deletion: a delete returns false while the object is
// selected, and true once it is deselected. Comparing pointers works because the stock getters
// return the same object on every call.
TEST(CanvasObjects, SelectReturnsThePreviousAndDeleteIsSafe) {
  Canvas canvas(4, 4);
  Pen* red = CreatePen(PenStyle::Solid, 1, Rgb(255, 0, 0));
  // The values returned by these first selections also pin the defaults of a new context: black
  // pen, white brush, stock font.
  EXPECT_EQ(SelectPen(canvas.dc, red), StockPen(StockPenKind::Black));
  EXPECT_EQ(SelectPen(canvas.dc, StockPen(StockPenKind::Null)), red);
  Brush* brush = CreateSolidBrush(Rgb(1, 2, 3));
  EXPECT_EQ(SelectBrush(canvas.dc, brush), StockBrush(StockBrushKind::White));
  Font* font = CreateFont(FontSpec{13, false, {}});
  EXPECT_EQ(SelectFont(canvas.dc, font), StockFont());
  EXPECT_EQ(SelectPen(canvas.dc, nullptr), nullptr);  // null selects nothing
  // The null pen comes back here, which proves that the null selection before it changed nothing.
  EXPECT_EQ(SelectPen(canvas.dc, red), StockPen(StockPenKind::Null));

  // Objects still selected are kept; deleting null or stock objects does nothing.
  EXPECT_FALSE(DeletePen(red));
  EXPECT_FALSE(DeleteBrush(brush));
  EXPECT_FALSE(DeleteFont(font));
  // The surface is refused because the context still draws on it.
  EXPECT_FALSE(DeleteSurface(canvas.surface));
  EXPECT_TRUE(DeletePen(nullptr));
  EXPECT_TRUE(DeleteBrush(nullptr));
  EXPECT_TRUE(DeleteRegion(nullptr));
  EXPECT_TRUE(DeleteFont(nullptr));
  EXPECT_TRUE(DeletePen(StockPen(StockPenKind::White)));
  EXPECT_TRUE(DeleteBrush(StockBrush(StockBrushKind::Grey)));
  // Stock objects must take the places of the three created ones first, or the deletes below would
  // be refused again.
  SelectPen(canvas.dc, StockPen(StockPenKind::Null));
  SelectBrush(canvas.dc, StockBrush(StockBrushKind::Null));
  SelectFont(canvas.dc, StockFont());
  EXPECT_TRUE(DeletePen(red));
  EXPECT_TRUE(DeleteBrush(brush));
  EXPECT_TRUE(DeleteFont(font));
  // The stock objects still work after a delete attempt.
  FillRect(canvas.dc, Rect{0, 0, 4, 4}, StockBrush(StockBrushKind::Grey));
  EXPECT_EQ(canvas.At(2, 2), Rgb(128, 128, 128));
}

// The first call of each setter reveals the default of a new context: white opaque background,
// black text, alternate fill and a position at the origin.
TEST(CanvasObjects, SettersReturnThePreviousValue) {
  Canvas canvas(2, 2);
  EXPECT_EQ(SetBackgroundColor(canvas.dc, Rgb(1, 1, 1)), Rgb(255, 255, 255));
  EXPECT_EQ(SetBackgroundColor(canvas.dc, 0), Rgb(1, 1, 1));
  EXPECT_EQ(SetBackgroundMode(canvas.dc, BackgroundMode::Transparent), BackgroundMode::Opaque);
  EXPECT_EQ(SetTextColor(canvas.dc, Rgb(0, 255, 255)), Rgb(0, 0, 0));
  EXPECT_EQ(SetFillMode(canvas.dc, FillMode::Winding), FillMode::Alternate);
  EXPECT_EQ(MoveTo(canvas.dc, 5, 6), (Point{0, 0}));
  EXPECT_EQ(MoveTo(canvas.dc, 0, 0), (Point{5, 6}));
}

TEST(CanvasRead, PixelReadsAndInvalidOutside) {
  Canvas canvas(6, 4);
  SetPixel(canvas.dc, 5, 3, Rgb(10, 20, 30));
  EXPECT_EQ(canvas.At(5, 3), Rgb(10, 20, 30));
  EXPECT_EQ(canvas.At(0, 0), Rgb(0, 0, 0));
  // One point just beyond each edge; valid coordinates are 0 to 5 across and 0 to 3 down.
  for (Point p : {Point{-1, 0}, Point{6, 0}, Point{0, 4}, Point{0, -1}}) {
    EXPECT_EQ(canvas.At(p.x, p.y), kInvalidColor);
  }
  // Outside the clip region a read is invalid too, and nothing is drawn.
  Region* region = CreateRectRegion(0, 0, 3, 3);
  SelectClipRegion(canvas.dc, region);
  // The region can go as soon as it is selected: the invalid read that follows shows that the clip
  // still holds without it.
  DeleteRegion(region);
  EXPECT_EQ(canvas.At(5, 3), kInvalidColor);
  SetPixel(canvas.dc, 4, 1, Rgb(9, 9, 9));
  // The clip must be lifted before the check, since inside it the read at (4, 1) would be invalid
  // whether or not the pixel was drawn.
  SelectClipRegion(canvas.dc, nullptr);
  EXPECT_EQ(canvas.At(4, 1), Rgb(0, 0, 0));
  // Row access gives the memory layout the backends show.
  EXPECT_EQ(SurfaceRow(canvas.surface, 3)[5], 0xFF0A141Eu);
  // A stored pixel has alpha on top, then red, green and blue: 0A, 14, 1E are 10, 20, 30. A Color
  // keeps red in its lowest byte instead, so a conversion is needed.
  EXPECT_EQ(PixelToColor(SurfaceRow(canvas.surface, 3)[5]), Rgb(10, 20, 30));
  EXPECT_EQ(SurfaceRow(canvas.surface, 4), nullptr);
}

TEST(CanvasCopy, CopyIsClippedAtBothEdges) {
  Canvas source(6, 5);
  for (int32_t y = 0; y < 5; ++y) {
    // Each colour encodes its own source position plus one, so a copied pixel tells where it came
    // from and is never black.
    for (int32_t x = 0; x < 6; ++x) SetPixel(source.dc, x, y, Rgb(x + 1, y + 1, 77));
  }
  Canvas target(8, 7);
  target.Clear(Rgb(200, 200, 200));
  // The block starts above-left of the target and reaches past the source's right and bottom.
  CopyPixels(target.dc, -2, -1, 10, 10, source.dc, 1, 2);
  for (int32_t y = 0; y < 7; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      // The target origin of -2, -1 and the source origin of 1, 2 add up to an offset of 3 both
      // ways. Target (0, 0) gets source (3, 3), and only columns 0 to 2 of rows 0 and 1 are
      // covered; the rest stays grey.
      int32_t sx = x + 2 + 1, sy = y + 1 + 2;
      Color expected = sx < 6 && sy < 5 ? Rgb(sx + 1, sy + 1, 77) : Rgb(200, 200, 200);
      EXPECT_EQ(target.At(x, y), expected) << x << "," << y;
    }
  }
  // The target's clip region cuts the copy as well; a source far away copies nothing.
  Canvas clipped(8, 7);
  Region* region = CreateRectRegion(2, 2, 4, 3);
  SelectClipRegion(clipped.dc, region);
  DeleteRegion(region);
  CopyPixels(clipped.dc, 0, 0, 8, 7, source.dc, 0, 0);
  // Runs after the real copy, so anything it wrote would spoil the results checked below.
  CopyPixels(clipped.dc, 0, 0, 8, 7, source.dc, 2147483000, -2147483000);
  SelectClipRegion(clipped.dc, nullptr);
  // The region is 2 x 1, so all but two of the 56 pixels are still black.
  EXPECT_EQ(clipped.PixelsOf(Rgb(0, 0, 0)).size(), 8u * 7 - 2);
  EXPECT_EQ(clipped.At(2, 2), Rgb(3, 3, 77));
  EXPECT_EQ(clipped.At(3, 2), Rgb(4, 3, 77));
}

TEST(CanvasCopy, OverlappingCopyWithinOneSurface) {
  Canvas canvas(5, 5);
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 5; ++x) SetPixel(canvas.dc, x, y, Rgb(x, y, 1));
  }
  // A plain top-left to bottom-right loop would fail here: (1, 1) would be overwritten with (0, 0)
  // and then read again as the source of (2, 2), smearing one colour down the diagonal.
  CopyPixels(canvas.dc, 1, 1, 4, 4, canvas.dc, 0, 0);  // down-right by one
  for (int32_t y = 1; y < 5; ++y) {
    for (int32_t x = 1; x < 5; ++x) EXPECT_EQ(canvas.At(x, y), Rgb(x - 1, y - 1, 1)) << x << "," << y;
  }
  // The opposite shift catches a copy that simply runs backwards every time. It also undoes the
  // first one, so each pixel again holds its own coordinates.
  CopyPixels(canvas.dc, 0, 0, 4, 4, canvas.dc, 1, 1);  // and back up-left
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(canvas.At(x, y), Rgb(x, y, 1)) << x << "," << y;
  }
}

TEST(CanvasSurface, WrappedMemoryIsDrawnInPlace) {
  std::vector<uint32_t> memory(10 * 3, 0);  // stride 10, width 7
  Surface* surface = WrapSurfaceMemory(memory.data(), 7, 3, 10);
  ASSERT_NE(surface, nullptr);
  DeviceContext* dc = CreateDeviceContext(surface);
  // The rectangle is far larger than the surface and must be cut to 7 x 3, leaving the three spare
  // pixels of each row alone.
  FillRect(dc, Rect{0, 0, 100, 100}, StockBrush(StockBrushKind::White));
  EXPECT_EQ(memory[0], 0xFFFFFFFFu);
  EXPECT_EQ(memory[6], 0xFFFFFFFFu);
  EXPECT_EQ(memory[7], 0u);  // beyond the width, inside the stride
  EXPECT_EQ(memory[2 * 10 + 6], 0xFFFFFFFFu);
  DeleteDeviceContext(dc);
  // The context goes first, because a surface still in use by one is not deleted. The pixels
  // belong to the vector, which is used again below.
  EXPECT_TRUE(DeleteSurface(surface));
  // A width of 11 does not fit a stride of 10, so no surface is made.
  EXPECT_EQ(WrapSurfaceMemory(memory.data(), 11, 3, 10), nullptr);
  EXPECT_EQ(CreateSurface(0, 5), nullptr);
}

// Checks that each logged call carries the pen, brush, modes and clip in force when it was made.
// Selections and mode changes get no entries of their own; they show only in the drawing calls
// that follow them.
TEST(CanvasRecording, LogsEachCallWithTheSelectedObjects) {
  Canvas canvas(10, 10);
  Pen* pen = CreatePen(PenStyle::Dot, 1, Rgb(255, 0, 0));
  Brush* brush = CreateSolidBrush(Rgb(0x10, 0x20, 0x30));
  Region* region = CreateRectRegion(1, 1, 9, 9);
  // With false the calls are only logged; with true, further down, they are drawn as well.
  StartRecording(canvas.dc, false);
  SelectPen(canvas.dc, StockPen(StockPenKind::Null));
  SelectBrush(canvas.dc, brush);
  Point quads[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {5, 5}, {9, 5}, {9, 9}, {5, 9}};
  // Splits the eight points into two separate squares of four.
  int32_t counts[] = {4, 4};
  PolyPolygon(canvas.dc, quads, counts, 2);
  SelectPen(canvas.dc, pen);
  SelectClipRegion(canvas.dc, region);
  SetBackgroundMode(canvas.dc, BackgroundMode::Transparent);
  Polyline(canvas.dc, quads, 2);
  DrawStatusText(canvas.dc, Rect{0, 0, 10, 10}, "\tGO", CellEdge::Raised);
  std::vector<CanvasCall> log = StopRecording(canvas.dc);
  ASSERT_EQ(log.size(), 3u);
  // Colours print with blue first and red last, so Rgb(0x10, 0x20, 0x30) reads 0x00302010. The
  // clip appears only once a region is selected, and the background colour only in opaque mode.
  EXPECT_EQ(DescribeCanvasCall(log[0]),
            "PolyPolygon pen=null brush=0x00302010 fill=alternate bk=opaque/0x00FFFFFF counts=4,4 "
            "(0,0) (4,0) (4,4) (0,4) (5,5) (9,5) (9,9) (5,9)");
  EXPECT_EQ(DescribeCanvasCall(log[1]),
            "Polyline pen=dot/1/0x000000FF brush=0x00302010 fill=alternate bk=transparent clip=[1,1,9,9] "
            "(0,0) (4,0)");
  EXPECT_EQ(log[2].op, CanvasOp::StatusText);
  EXPECT_EQ(log[2].text, "\tGO");
  EXPECT_EQ(log[2].option, static_cast<int32_t>(CellEdge::Raised));
  // Recording without drawing left the surface alone.
  EXPECT_EQ(canvas.PixelsOf(Rgb(0, 0, 0)).size(), 64u);  // every pixel readable inside the clip
  // Recording with drawing does both; stopping empties the log.
  StartRecording(canvas.dc, true);
  SelectPen(canvas.dc, StockPen(StockPenKind::Null));
  // Without an outline the square fills columns and rows 0 to 3. The clip still selected starts at
  // 1, which leaves 3 x 3 pixels.
  Polygon(canvas.dc, quads, 4);
  EXPECT_EQ(StopRecording(canvas.dc).size(), 1u);
  EXPECT_EQ(canvas.PixelsOf(Rgb(0x10, 0x20, 0x30)), BoxPixels({1, 1, 4, 4}));  // inside the clip
  EXPECT_TRUE(StopRecording(canvas.dc).empty());
  // Puts stock objects back so that the pen and brush are free to be deleted.
  SelectPen(canvas.dc, StockPen(StockPenKind::Black));
  SelectBrush(canvas.dc, StockBrush(StockBrushKind::White));
  DeletePen(pen);
  DeleteBrush(brush);
  DeleteRegion(region);
}
