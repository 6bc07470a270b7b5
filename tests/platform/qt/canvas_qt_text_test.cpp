// The Qt font renderer: text painted by QPainter into canvas surfaces.
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/font_renderer.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_font_renderer.h"

using namespace platform;

namespace {

class CanvasQtText : public testing::Test {
 protected:
  // The backend makes the QApplication as the program does and keeps it to
  // the end of the process; it brings the Qt font renderer.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "canvas_qt_text_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(qt::Install(argc, argv));
  }
  static void TearDownTestSuite() { qt::Uninstall(); }

  void SetUp() override {
    surface_ = CreateSurface(200, 40);
    dc_ = CreateDeviceContext(surface_);
    font_ = CreateFont(FontSpec{15, false, {}});
    SelectFont(dc_, font_);
    SetTextColor(dc_, Rgb(255, 255, 0));
    SetBackgroundMode(dc_, BackgroundMode::Transparent);
  }
  void TearDown() override {
    SelectFont(dc_, StockFont());
    DeleteFont(font_);
    DeleteDeviceContext(dc_);
    DeleteSurface(surface_);
  }

  // Columns and rows holding pixels that differ from the black background.
  Rect Ink() const {
    Rect box{1 << 30, 1 << 30, -1, -1};
    for (int32_t y = 0; y < 40; ++y) {
      for (int32_t x = 0; x < 200; ++x) {
        if (GetPixel(dc_, x, y) == Rgb(0, 0, 0)) continue;
        box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
      }
    }
    return box;
  }

  Surface* surface_ = nullptr;
  DeviceContext* dc_ = nullptr;
  Font* font_ = nullptr;
};

}  // namespace

TEST_F(CanvasQtText, MetricsAndWidthsComeFromQt) {
  EXPECT_EQ(CurrentFontRenderer(), QtFontRenderer());
  FontMetrics m = GetFontMetrics(dc_);
  EXPECT_GT(m.height, 10);
  EXPECT_LT(m.height, 20);
  EXPECT_EQ(m.ascent + m.descent, m.height);
  EXPECT_GT(TextWidth(dc_, "Control Point"), TextWidth(dc_, "Control"));
  EXPECT_GT(TextWidth(dc_, "制御点"), 0);
}

TEST_F(CanvasQtText, PaintsIntoTheSurfaceInsideTheClip) {
  Rect cell{10, 5, 80, 30};
  DrawTextInRect(dc_, cell, "Measured Data, far too long for the cell", TextAlign::Left);
  Rect ink = Ink();
  ASSERT_GE(ink.right, 0) << "no text drawn";
  EXPECT_GE(ink.left, cell.left);
  EXPECT_LE(ink.right, cell.right);
  EXPECT_GE(ink.top, cell.top);
  EXPECT_LE(ink.bottom, cell.bottom);
  // The text colour itself appears (the core of a stroke is fully covered).
  bool yellow = false;
  for (int32_t y = ink.top; y < ink.bottom && !yellow; ++y) {
    for (int32_t x = ink.left; x < ink.right && !yellow; ++x) yellow = GetPixel(dc_, x, y) == Rgb(255, 255, 0);
  }
  EXPECT_TRUE(yellow);
}

TEST_F(CanvasQtText, RightAlignedJapaneseEndsAtTheRight) {
  DrawTextInRect(dc_, Rect{0, 0, 190, 40}, "計測位置のデータ", TextAlign::Right);
  Rect ink = Ink();
  ASSERT_GE(ink.right, 0) << "no text drawn";
  EXPECT_LE(ink.right, 190);
  EXPECT_GE(ink.right, 185);
  EXPECT_GT(ink.right - ink.left, 8 * 8);
}
