// Cursors, pens, the shade palette and their deletion. Objects are counted
// through the canvas, colours read back by drawing with them.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/cursor_pictures.h"
#include "config/cursors_pens.h"
#include "app/main_window.h"
#include "view/view_state.h"
#include "config/palette.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "platform/canvas.h"
#include "platform/headless/headless.h"

namespace {

using platform::Rgb;

// Sets the colours the palette is made from and supplies a 4 by 4 surface to draw on, so that a
// pen or brush can be judged by the pixel it leaves.
class ConfigPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    // Sixteen different colours, so that a pixel read back tells which pen colour it came from.
    for (int n = 0; n < 16; ++n) g_penColors[n] = Rgb(10 * n, 5 * n, 255 - n);
    g_changeColors[0] = Rgb(1, 2, 3);
    g_changeColors[1] = Rgb(4, 5, 6);
    g_changeColors[2] = Rgb(7, 8, 9);
    g_upCutColor = Rgb(200, 0, 0);
    g_downCutColor = Rgb(0, 200, 0);
    g_verticalCutColor = Rgb(0, 0, 200);
    g_userColor = Rgb(50, 60, 70);
    g_penkiColor = Rgb(255, 128, 0);
    g_backgroundColor = Rgb(0, 0, 64);
    g_toolTopColor = Rgb(11, 22, 33);
    g_toolTopColorMode = 1;
    g_colorMode = 0;
    g_currentPen = 0;
    g_readPluginCount = 0;
    surface_ = platform::CreateSurface(4, 4);
    dc_ = platform::CreateDeviceContext(surface_);
    // Counted after the fixture's own surface and context exist, so that any difference later is
    // due to the code under test.
    baseline_ = platform::CountLiveCanvasObjects();
  }
  void TearDown() override {
    // The order matters: the objects go while the headless platform is still installed, and the
    // context goes before the surface it draws on.
    DeleteGdiResources();
    g_readPluginCount = 0;
    std::fill(&g_readPluginPathColorCounts[0], &g_readPluginPathColorCounts[PLUGIN_SLOTS], 0);
    g_viewSpinning = 0;
    g_mouseMode = 0;
    platform::DeleteDeviceContext(dc_);
    platform::DeleteSurface(surface_);
    platform::headless::Uninstall();
  }

  platform::Color BrushColor(const platform::Brush* brush) {
    platform::FillRect(dc_, platform::Rect{0, 0, 1, 1}, brush);
    return platform::GetPixel(dc_, 0, 0);
  }
  platform::Color PenColor(platform::Pen* pen) {
    platform::SelectPen(dc_, pen);
    platform::MoveTo(dc_, 0, 2);
    platform::LineTo(dc_, 3, 2);
    // Takes the pen out of the context again, since the code under test may delete it while the
    // context lives on.
    platform::SelectPen(dc_, platform::StockPen(platform::StockPenKind::Black));
    return platform::GetPixel(dc_, 0, 2);
  }

  platform::Surface* surface_ = nullptr;
  platform::DeviceContext* dc_ = nullptr;
  platform::LiveCanvasObjects baseline_;
};

TEST_F(ConfigPaletteTest, ShadesFollowTheFormula) {
  struct Case {
    int shade;
    int channels[3];  // for c = 0, 127, 255
  };
  // Up to shade 25 the factor grows by 0.024 a step from 0.4: shade 24 has 0.4 + 24 * 0.024 =
  // 0.976, and 127 * 0.976 = 123.95 is cut to 123. From 25 on the colour moves towards white, so
  // even a channel of 0 reaches 255 at shade 49.
  const Case cases[] = {
      {0, {0, 50, 102}},     // 0.4 c
      {24, {0, 123, 248}},   // 0.976 c, truncated
      {25, {0, 127, 255}},   // c
      {49, {255, 255, 255}}, // white
  };
  // 1000 is the first index of the last group, so this also fills the top end of the table.
  CreateShadeBrushes(1000, Rgb(0, 127, 255));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shade);
    EXPECT_EQ(ShadeChannel(0, c.shade), c.channels[0]);
    EXPECT_EQ(ShadeChannel(127, c.shade), c.channels[1]);
    EXPECT_EQ(ShadeChannel(255, c.shade), c.channels[2]);
    EXPECT_EQ(BrushColor(g_shadeBrushes[1000 + c.shade]), Rgb(c.channels[0], c.channels[1], c.channels[2]));
  }
}

TEST_F(ConfigPaletteTest, CreateShadeBrushesReplacesTheGroupAndRefusesBadIndices) {
  CreateShadeBrushes(100, Rgb(1, 1, 1));
  CreateShadeBrushes(100, Rgb(200, 100, 50));
  // 50 more and not 100: the second call has to delete the brushes of the first.
  EXPECT_EQ(platform::CountLiveCanvasObjects().brushes, baseline_.brushes + 50);
  EXPECT_EQ(BrushColor(g_shadeBrushes[125]), Rgb(200, 100, 50));
  // A group must start at a multiple of 50 from 0 to 1000. These are below the table, inside a
  // group, just past the end, and on the last brush. A refused call neither creates nor deletes.
  for (int first : {-50, 25, 1050, 1049}) CreateShadeBrushes(first, Rgb(1, 2, 3));
  EXPECT_EQ(platform::CountLiveCanvasObjects().brushes, baseline_.brushes + 50);
}

TEST_F(ConfigPaletteTest, PaletteGroupsFollowTheColourMode) {
  struct Case {
    int32_t mode;
    int filledPenGroups;  // groups 1..n are filled, n+1..15 stay null
  };
  // Mode 0 fills a group for each of the pens 1 to 15, mode 1 one for each of the three cutting
  // directions, mode 2 one for the user colour, and an unknown mode none.
  for (const Case& c : {Case{0, 15}, Case{1, 3}, Case{2, 1}, Case{5, 0}}) {
    SCOPED_TRACE(c.mode);
    // Without this, groups filled by the previous mode could be mistaken for groups of this one.
    DeleteGdiResources();
    g_colorMode = c.mode;
    CreateCursorsPensAndPalette();
    for (int group = 0; group < 21; ++group) {
      bool filled = group == 0 || group >= 16 || group <= c.filledPenGroups;
      for (int shade : {0, 49}) EXPECT_EQ(g_shadeBrushes[50 * group + shade] != nullptr, filled) << group;
    }
    // Shade 25 is the unchanged colour, so 50 * group + 25 shows what a group was made from: 825
    // is group 16, 925 group 18, 975 group 19 and 1025 group 20.
    EXPECT_EQ(BrushColor(g_shadeBrushes[25]), g_penColors[0]);
    EXPECT_EQ(BrushColor(g_shadeBrushes[825]), g_changeColors[0]);
    EXPECT_EQ(BrushColor(g_shadeBrushes[925]), g_changeColors[2]);
    EXPECT_EQ(BrushColor(g_shadeBrushes[975]), g_penkiColor);
    EXPECT_EQ(BrushColor(g_shadeBrushes[1025]), Rgb(255, 0, 0));
    EXPECT_EQ(BrushColor(g_backgroundBrush), g_backgroundColor);
  }
  // From here the mode changes with no deletion in between, so creating the palette must itself
  // replace the old groups.
  g_colorMode = 0;
  CreateCursorsPensAndPalette();
  EXPECT_EQ(BrushColor(g_shadeBrushes[50 * 7 + 25]), g_penColors[7]);
  g_colorMode = 1;
  CreateCursorsPensAndPalette();
  EXPECT_EQ(BrushColor(g_shadeBrushes[125]), g_downCutColor);
  g_colorMode = 2;
  CreateCursorsPensAndPalette();
  EXPECT_EQ(BrushColor(g_shadeBrushes[75]), g_userColor);
}

TEST_F(ConfigPaletteTest, ReadPluginsGetThreePensPerPathColour) {
  g_readPluginCount = 2;
  // A plug-in without path colours gets no pens, even though it is counted.
  g_readPluginPathColorCounts[0] = 0;
  g_readPluginPathColorCounts[1] = 10;
  for (int j = 0; j < 10; ++j) g_readPluginPathColors[1][j] = Rgb(20 * j, 0, 0);
  CreateCursorsPensAndPalette();
  // 23 pens are made in any case, and 3 for each of the 10 path colours.
  EXPECT_EQ(platform::CountLiveCanvasObjects().pens, baseline_.pens + 23 + 30);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(g_readPluginPathPens[0][j], nullptr);
    ASSERT_NE(g_readPluginPathDashDotPens[1][j], nullptr);
    EXPECT_EQ(PenColor(g_readPluginPathPens[1][j]), Rgb(20 * j, 0, 0));
  }
  EXPECT_EQ(g_readPluginPathPens[2][0], nullptr);
}

TEST_F(ConfigPaletteTest, ToolTopPenTakesTheCurrentPensColourInPenMode) {
  struct Case {
    int32_t mode;
    int32_t pen;
    platform::Color expected;
  };
  // Only 0 to 15 are pen numbers; 16 and -1 must fall back to pen 0 and not read outside the
  // colour table. In mode 1 the pen number has no influence.
  const Case cases[] = {
      {0, 3, g_penColors[3]},
      {0, 15, g_penColors[15]},
      {0, 16, g_penColors[0]},
      {0, -1, g_penColors[0]},
      {1, 3, g_toolTopColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.pen);
    g_toolTopColorMode = c.mode;
    g_currentPen = c.pen;
    CreateCursorsPensAndPalette();
    EXPECT_EQ(g_toolTopPenColor, c.expected);
    EXPECT_EQ(PenColor(g_currentToolPen), c.expected);
  }
  EXPECT_EQ(platform::CountLiveCanvasObjects().pens, baseline_.pens + 23) << "pens made again replace the old";
}

TEST_F(ConfigPaletteTest, DeleteGdiResourcesLeavesNothingLive) {
  // The second round adds objects that CreateCursorsPensAndPalette does not make itself, yet the
  // same deletion has to cover them.
  for (bool shellObjects : {false, true}) {
    SCOPED_TRACE(shellObjects);
    g_readPluginCount = 1;
    g_readPluginPathColorCounts[0] = 4;
    CreateCursorsPensAndPalette();
    if (shellObjects) {
      g_backBufferBitmap = platform::CreateSurface(8, 8);
      g_backBufferDc = platform::CreateDeviceContext(g_backBufferBitmap);
      g_viewClipRgn = platform::CreateRectRegion(0, 0, 4, 4);
      g_infoFont = platform::CreateFont(platform::FontSpec{12, false, ""});
      g_controllerColorBrush = platform::CreateSolidBrush(Rgb(255, 255, 0));
    }
    // Makes sure there was something to delete; otherwise the equal counts below would prove
    // nothing.
    EXPECT_GT(platform::CountLiveCanvasObjects().pens, baseline_.pens);
    DeleteGdiResources();
    platform::LiveCanvasObjects live = platform::CountLiveCanvasObjects();
    EXPECT_EQ(live.pens, baseline_.pens);
    EXPECT_EQ(live.brushes, baseline_.brushes);
    EXPECT_EQ(live.regions, baseline_.regions);
    EXPECT_EQ(live.fonts, baseline_.fonts);
    EXPECT_EQ(live.surfaces, baseline_.surfaces);
    EXPECT_EQ(live.contexts, baseline_.contexts);
    EXPECT_EQ(g_backBufferDc, nullptr);
    EXPECT_EQ(g_redWidePen, nullptr);
    EXPECT_EQ(g_shadeBrushes[0], nullptr);
    // This relies on each handle being set to null when its object goes; a handle left behind
    // would be deleted twice.
    DeleteGdiResources();  // again: nothing left to delete
  }
}

TEST_F(ConfigPaletteTest, CursorsAreTheProgramsPicturesAndFollowTheSpin) {
  CreateCursorsPensAndPalette();
  EXPECT_EQ(g_cursor238, 238);
  EXPECT_EQ(g_cursor266, 266);
  EXPECT_EQ(g_arrowCursor, platform::CursorArrow);
  for (const CursorResource& resource : CURSOR_RESOURCES) {
    SCOPED_TRACE(resource.id);
    platform::CursorImage image;
    ASSERT_TRUE(LoadCursorResource(resource.id, &image));
    int drawn = 0;
    // A 0 bit in the AND mask is a pixel the cursor covers, so the mask is inverted before
    // counting.
    for (int y = 0; y < 32; ++y) drawn += __builtin_popcount(~image.andMask[y]);
    EXPECT_GT(drawn, 20) << "a picture, not an empty cursor";
    // The leftmost pixel is the highest bit: a hot spot at x = 3 tests 0x10000000. That bit must
    // be 0, meaning covered.
    EXPECT_NE(image.andMask[image.hotSpot.y] & (0x80000000u >> image.hotSpot.x), 0x80000000u >> image.hotSpot.x)
        << "the hot spot is on the picture";
  }
  platform::CursorImage none;
  EXPECT_FALSE(LoadCursorResource(256, &none));

  struct Case {
    uint32_t spinning;
    int32_t mode;
    int expected;
  };
  // The mouse mode counts only while the view is spinning: mode 11 gives the arrow at rest and
  // cursor 238 in a spin.
  for (const Case& c : {Case{0, 11, platform::CursorArrow}, Case{1, 11, 238}, Case{1, 3, 258}}) {
    // Starts from another cursor, so that a restore which does nothing would fail.
    SetCursorTo(g_cursor248);
    g_viewSpinning = c.spinning;
    g_mouseMode = c.mode;
    RestoreModeCursor();
    EXPECT_EQ(platform::CurrentCursor(), c.expected);
  }
}

}  // namespace
