// Text through the headless font renderer: metrics, alignment in a
// rectangle, clipping, status-text cells and Japanese text.
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/font_renderer.h"
#include "tests/platform/canvas_test_support.h"

using namespace platform;
using canvas_test::Canvas;

namespace {

constexpr Color kText = Rgb(0, 0, 255);
constexpr Color kPaper = Rgb(0, 0, 0);

// Starts inverted, with huge left and top and negative right and bottom, so that the first
// matching pixel sets all four through min and max. Right and bottom are exclusive, as in Rect.
struct Box {
  int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  // The first pixel found at x >= 0 raises right to at least 1, so a negative right means that no
  // pixel matched.
  bool empty() const { return right < 0; }
};

// The bounding box of the pixels of a colour inside r.
Box InkBox(const Canvas& canvas, const Rect& r, Color color) {
  Box box;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) {
      if (canvas.At(x, y) != color) continue;
      box.left = std::min(box.left, x), box.top = std::min(box.top, y);
      // The + 1 makes the far edges exclusive: a single pixel at (4, 7) gives left 4, top 7, right
      // 5, bottom 8.
      box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// A canvas with a font of the given height selected, blue text and no background fill. The base is
// built first, so dc already exists when the font is selected into it.
struct TextCanvas : Canvas {
  Font* font;
  explicit TextCanvas(int32_t height, int32_t width = 200, int32_t surfaceHeight = 40)
      : Canvas(width, surfaceHeight), font(CreateFont(FontSpec{height, false, {}})) {
    SelectFont(dc, font);
    SetTextColor(dc, kText);
    SetBackgroundMode(dc, BackgroundMode::Transparent);
  }
  ~TextCanvas() {
    // The font is still selected in dc, so another one has to take its place before it is deleted.
    // The context is still alive here, since the base destructor runs after this one.
    SelectFont(dc, StockFont());
    DeleteFont(font);
  }
};

}  // namespace

TEST(CanvasText, DefaultFontIsThePackagedFace) {
  EXPECT_FALSE(DefaultFontPath().empty());
  EXPECT_EQ(CurrentFontRenderer(), DefaultFontRenderer());
}

TEST(CanvasText, MetricsAreStableAndFollowTheCellHeight) {
  TextCanvas canvas(13);
  FontMetrics m = GetFontMetrics(canvas.dc);
  EXPECT_EQ(m.height, 13);
  EXPECT_EQ(m.ascent + m.descent, 13);
  EXPECT_GT(m.ascent, m.descent);
  EXPECT_GE(m.internalLeading, 0);
  EXPECT_LT(m.internalLeading, 5);
  FontMetrics again = GetFontMetrics(canvas.dc);
  EXPECT_EQ(again.internalLeading, m.internalLeading);
  // A negative height asks for the character height: the cell adds the leading.
  Font* character = CreateFont(FontSpec{-13, false, {}});
  SelectFont(canvas.dc, character);
  FontMetrics c = GetFontMetrics(canvas.dc);
  EXPECT_EQ(c.height - c.internalLeading, 13);
  // Puts the canvas font back first, so that the font deleted next is not the selected one.
  SelectFont(canvas.dc, canvas.font);
  DeleteFont(character);
  // Width adds up per character and a full-width character is about one em.
  EXPECT_EQ(TextWidth(canvas.dc, "ABAB"), 2 * TextWidth(canvas.dc, "AB"));
  // The em is the cell height without the internal leading, the same quantity that a negative font
  // height asks for.
  int32_t em = m.height - m.internalLeading;
  EXPECT_NEAR(TextWidth(canvas.dc, "制"), em, 1);
  EXPECT_EQ(TextWidth(canvas.dc, ""), 0);
}

TEST(CanvasText, AlignsInTheRectangleAndCentresVertically) {
  Rect cell{20, 5, 180, 35};
  int32_t width = 0;
  Box boxes[3];
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  for (int i = 0; i < 3; ++i) {
    // A new canvas for each alignment keeps the ink of one drawing out of the bounding box of the
    // next.
    TextCanvas canvas(15);
    width = TextWidth(canvas.dc, "Measured");
    EXPECT_EQ(DrawTextInRect(canvas.dc, cell, "Measured", aligns[i]), 15);
    boxes[i] = InkBox(canvas, Rect{0, 0, 200, 40}, kText);
    ASSERT_FALSE(boxes[i].empty());
  }
  // Ink starts at most two pixels inside the glyph cell.
  EXPECT_GE(boxes[0].left, cell.left);
  EXPECT_LE(boxes[0].left, cell.left + 2);
  EXPECT_LE(boxes[2].right, cell.right);
  EXPECT_GE(boxes[2].right, cell.right - 2);
  // Comparing two ink edges cancels the blank column that the first glyph may have on its left.
  // The cell is 160 wide, so a text of width 60 starts (160 - 60) / 2 = 50 further right when
  // centred and 100 further when right-aligned.
  EXPECT_EQ(boxes[1].left - boxes[0].left, (cell.right - cell.left - width) / 2);
  EXPECT_EQ(boxes[2].left - boxes[0].left, cell.right - cell.left - width);
  // Vertically: the 15-pixel cell sits at top + (30 - 15) / 2 = 12.
  for (const Box& b : boxes) {
    EXPECT_GE(b.top, 12);
    EXPECT_LE(b.bottom, 27);
  }
}

TEST(CanvasText, ClipsToTheRectangleAndOpaqueFillsTheTextBox) {
  TextCanvas canvas(15);
  Rect narrow{10, 10, 40, 25};
  // Overrides the transparent mode set by the TextCanvas constructor; the background colour is
  // only visible in opaque mode.
  SetBackgroundMode(canvas.dc, BackgroundMode::Opaque);
  SetBackgroundColor(canvas.dc, Rgb(1, 2, 3));
  // The text has to be wider than the 30 pixels of the rectangle, or the background would end
  // before the right edge at 40 and clipping would not be exercised.
  DrawTextInRect(canvas.dc, narrow, "A long text that does not fit", TextAlign::Left);
  Box ink = InkBox(canvas, Rect{0, 0, 200, 40}, kText);
  Box back = InkBox(canvas, Rect{0, 0, 200, 40}, Rgb(1, 2, 3));
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 40);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 25);
  // The background fills the text's box cut at the rectangle.
  EXPECT_EQ(back.left, 10);
  EXPECT_EQ(back.right, 40);
  EXPECT_EQ(back.top, 10);
  EXPECT_EQ(back.bottom, 25);
}

TEST(CanvasText, JapaneseTextIsDrawn) {
  TextCanvas canvas(15);
  DrawTextInRect(canvas.dc, Rect{0, 0, 200, 40}, "制御点座標値 ﾜｰｸ座標", TextAlign::Left);
  Box ink = InkBox(canvas, Rect{0, 0, 200, 40}, kText);
  ASSERT_FALSE(ink.empty());
  // Six full-width characters of at least ten pixels each come first, so a line that lost them
  // would be narrower than this.
  EXPECT_GT(ink.right - ink.left, 6 * 10);
  // Invalid UTF-8 is drawn as replacement characters, never read past the end.
  TextCanvas broken(15);
  // The two bytes begin a three-byte sequence whose last byte is missing; the explicit length ends
  // the view there.
  EXPECT_GT(TextWidth(broken.dc, std::string_view("\xE5\x88", 2)), 0);
  DrawTextInRect(broken.dc, Rect{0, 0, 200, 40}, std::string_view("a\xFF\xE5", 3), TextAlign::Left);
}

TEST(CanvasStatusText, EdgesFaceAndTabSplitText) {
  // With exclusive right and bottom edges, the last pixel inside this cell is (129, 24).
  Rect cell{10, 10, 130, 25};
  struct Case {
    CellEdge edge;
    Color topLeft, bottomRight;
  } cases[] = {{CellEdge::Raised, kCellHighlightColor, kCellShadowColor},
               {CellEdge::Sunken, kCellShadowColor, kCellHighlightColor},
               {CellEdge::None, kCellFaceColor, kCellFaceColor}};
  for (const Case& c : cases) {
    TextCanvas canvas(13, 200, 40);
    DrawStatusText(canvas.dc, cell, "", c.edge);
    // Each edge is sampled at a corner and halfway along: x = 70 is the middle of 10 to 130, and y
    // = 17 the middle of 10 to 25.
    EXPECT_EQ(canvas.At(10, 10), c.topLeft);
    EXPECT_EQ(canvas.At(70, 10), c.topLeft);
    EXPECT_EQ(canvas.At(10, 17), c.topLeft);
    EXPECT_EQ(canvas.At(129, 24), c.bottomRight);
    EXPECT_EQ(canvas.At(70, 24), c.bottomRight);
    EXPECT_EQ(canvas.At(129, 17), c.bottomRight);
    EXPECT_EQ(canvas.At(70, 17), kCellFaceColor);
    // Nothing clears the canvas beforehand, so this also expects a new surface to be black.
    EXPECT_EQ(canvas.At(130, 17), kPaper);  // right edge excluded
    EXPECT_EQ(canvas.At(70, 25), kPaper);
  }
  // One tab centres, two tabs right-align: the ink moves accordingly.
  auto ink = [&](const char* text) {
    TextCanvas canvas(13, 200, 40);
    DrawStatusText(canvas.dc, cell, text, CellEdge::Sunken);
    return InkBox(canvas, Rect{0, 0, 200, 40}, kText);
  };
  Box left = ink("Count"), centre = ink("\tCount"), right = ink("\t\tCount");
  ASSERT_FALSE(left.empty());
  EXPECT_LE(left.left, 15);
  // The middle of the ink is compared with the middle of the cell, (10 + 130) / 2 = 70; three
  // pixels allow for uneven blank columns around the glyphs.
  EXPECT_NEAR((centre.left + centre.right) / 2.0, 70, 3);
  EXPECT_GE(right.right, 122);
  EXPECT_EQ(centre.right - centre.left, left.right - left.left);
  // Three parts at once.
  Box all = ink("L\tC\tR");
  // The box spans the ink of all three parts, so only the outer two are placed by these checks.
  EXPECT_LE(all.left, 15);
  EXPECT_GE(all.right, 122);
}
