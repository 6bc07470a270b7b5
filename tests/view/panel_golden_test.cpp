// Golden pictures of the information panel and of the tool display window,
// compared byte for byte. Re-bless after an intended change of the picture:
//   VORNAK_BLESS=1 ctest --preset default -R PanelGolden
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/command_line_flags.h"
#include "config/controller_settings.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "platform/canvas.h"
#include "tests/cutting/tool_fixture.h"
#include "tests/view/panel_inputs.h"
#include "tests/view/tool_labels.h"
#include "view/info_panel.h"
#include "view/png_snapshot.h"
#include "view/tool_display.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

// Fixture for drawing into an off-screen surface and comparing the result with a stored PNG. A
// case sets the globals that the painter reads, calls MakeCanvas, draws into dc_ and ends with
// ExpectGolden. MakeCanvas may run only once per case, because TearDown deletes just the last
// surface and context.
class PanelGolden : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // The resets come before the assignments below, so they cannot undo them.
    ResetViewState();
    ResetPanelInputs();
    g_noDisplay = 0;
    g_languageEnglish = 1;
    g_ncUnit = 1000;
    g_infoFont = platform::CreateFont({13, false, ""});
  }
  void TearDown() override {
    platform::DeleteDeviceContext(dc_);
    platform::DeleteSurface(surface_);
    platform::DeleteFont(g_infoFont);  // after the context that selects it
    g_infoFont = nullptr;
    ResetViewState();
    ToolTest::TearDown();
  }

  // A window client of width x height in the colour to draw on.
  void MakeCanvas(int32_t width, int32_t height, platform::Color background) {
    // ExpectGolden saves the whole client, so it needs the size given here.
    width_ = width;
    height_ = height;
    surface_ = platform::CreateSurface(width, height);
    dc_ = platform::CreateDeviceContext(surface_);
    platform::Brush* brush = platform::CreateSolidBrush(background);
    platform::FillRect(dc_, {0, 0, width, height}, brush);
    platform::DeleteBrush(brush);
  }

  // Saves the surface and compares it with tests/view/golden/<name>.
  void ExpectGolden(const char* name) {
    const std::string written = testing::TempDir() + "vornak_" + name;
    SaveDcRectAsPng(written.c_str(), dc_, 0, 0, width_, height_);
    const std::string golden = std::string(VORNAK_SOURCE_DIR) + "/tests/view/golden/" + name;
    // A file that cannot be opened gives an empty vector, which the check for a missing golden
    // file relies on.
    const auto bytes = [](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    // Only the presence of the variable counts, so VORNAK_BLESS=0 blesses too. The skip returns
    // from this helper before anything is compared.
    if (std::getenv("VORNAK_BLESS") != nullptr) {
      std::filesystem::copy_file(written, golden, std::filesystem::copy_options::overwrite_existing);
      GTEST_SKIP() << "blessed " << golden;
    }
    const std::vector<char> expected = bytes(golden);
    ASSERT_FALSE(expected.empty()) << "no golden file; bless with VORNAK_BLESS=1";
    // The files are compared, not the pixels: the same picture compressed differently fails as
    // well.
    EXPECT_TRUE(bytes(written) == expected) << "the picture differs from " << golden;
    std::remove(written.c_str());
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  platform::Surface* surface_ = nullptr;
  platform::DeviceContext* dc_ = nullptr;
};

// The tool window's rectangles as the window lays them out for a client of
// width x height: the picture at the left, the pockets in a ring at the right.
void LayOutToolWindow(int32_t width, int32_t height) {
  // For 600 x 160 the picture is {5, 5, 101, 155}, w is 55 and rowBottom is 67.
  g_toolShapeRect = {5, 5, 2 * height / 3 - 5, height - 5};
  const int32_t w = width / 11 + 1;
  const int32_t rowBottom = height / 2 - height / 12;
  for (int32_t c = 0; c < 5; ++c) {
    // Pockets 0 to 4 run right to left along the top, and 10 down to 6 lie below them. For 600 x
    // 160, c = 0 gives left = 542, pocket 0 {542, 5, 595, 67} and pocket 10 {542, 93, 595, 155}.
    const int32_t left = width - 3 - (c + 1) * w;
    g_magazinePocketRects[c] = {left, 5, left + w - 2, rowBottom};
    g_magazinePocketRects[10 - c] = {left, height / 2 + height / 12, left + w - 2, height - 5};
  }
  const int32_t left = width - 3 - 6 * w, h = rowBottom - 5;
  // Pocket 5 closes the ring one column further left, centred on the height: {267, 49, 320, 111}
  // for 600 x 160.
  g_magazinePocketRects[5] = {left, height / 2 - h / 2, left + w - 2, height / 2 - h / 2 + h};
}

TEST_F(PanelGolden, PanelWithAWorkAPickAndTheCurrentLine) {
  MakeCanvas(640, 460, platform::Rgb(0, 0, 0));
  SetInfoPanelLayout();
  // Cuts the layout to the canvas; set after SetInfoPanelLayout so that it cannot overwrite these
  // values.
  g_infoPanelRect.bottom = 460;
  g_infoPanelFillRect.bottom = 459;
  g_ncLineTextRect.right = 640;
  static char name[] = "HANUC 16M";
  g_controllerName = name;
  g_controllerNameLength = static_cast<int32_t>(std::strlen(name));
  g_nameTextRed = 255;
  g_nameTextGreen = 255;
  g_nameTextBlue = 0;
  g_controllerColorBrush = platform::CreateSolidBrush(platform::Rgb(0, 64, 128));
  g_workState = 2;
  g_workPitch = 0.5;
  g_workOrigin[0] = -50.0;
  g_workOrigin[1] = -30.0;
  g_workGridMax[0] = 50.0;
  g_workGridMax[1] = 30.0;
  g_workGridMax[2] = 25.0;
  g_toolPosition[0] = 12.5;
  g_toolPosition[2] = 30.0;
  std::vector<float[3]> points(PICKED_POINT_LIMIT);
  points[0][0] = 10.0f;
  points[0][1] = -5.0f;
  points[0][2] = 20.25f;
  g_pickedPoints = points.data();
  g_pickedPointCount = 1;
  // 10000 is the radius that the curvature calculation gives for a flat surface.
  g_measuredRadiusX = g_measuredRadiusY = 10000.0;
  g_ncInfoMode = NC_INFO_CURRENT_LINE;
  g_currentNcLineNo = 128;
  std::strcpy(g_currentNcText, "G01X12.5Y0.Z30.F600");
  // DrawInfoPanel takes no context as an argument; the canvas reaches it through g_paintStruct.
  g_paintStruct.dc = dc_;
  DrawInfoPanel();
  g_paintStruct.dc = nullptr;
  // The array belongs to this case, so the global must not keep pointing at it after the return.
  g_pickedPoints = nullptr;
  g_controllerName = nullptr;
  g_controllerNameLength = 0;
  platform::DeleteBrush(g_controllerColorBrush);
  g_controllerColorBrush = nullptr;
  g_ncInfoMode = 0;
  ExpectGolden("info_panel.png");
}

TEST_F(PanelGolden, ToolWindowWithABullMillOnAnArbor) {
  // The second value is half the first, as in 6 and 3 for tool 4. Tool 3 is defined again below,
  // so this loop has to come first.
  for (int32_t n = 1; n <= 12; ++n) DefineTool(n, TOOL_KIND_BALL, {2.0f + n, 1.0f + n / 2.0f, 0, 0, 0, 0, 0, 10});
  DefineTool(3, TOOL_KIND_BULL, {10, 2, 0, 0, 0, 0, 0, 20});
  SetLength(3, TOOL_LENGTH_LENGTH3, {60, 25, 10, 2, 3, 12});
  SetArbor(3, ARBOR_TYPE_ARBOR3, {20, 30, 40}, {10, 15}, {1, 0});
  g_toolShift[3] = 5.0f;
  g_toolPen[3] = 2;
  g_penColors[2] = platform::Rgb(0, 255, 0);
  g_highestMagazine = 12;
  g_activeToolNo = 3;
  g_selectedToolNo = 4;
  g_toolPanelVariant = 0;
  g_ncToolLengthDefined = 0;
  g_contactToolNo = -1;
  UseToolLabels(ENGLISH_TOOL_LABELS);
  // The profile buffers have to exist while the display is drawn, and are freed right after it.
  AllocateToolProfileBuffers();
  MakeCanvas(600, 160, platform::kCellFaceColor);  // the dialog's face
  // The layout must get the same size as the canvas, or the rectangles would not fit the picture.
  LayOutToolWindow(600, 160);
  DrawToolDisplayOn(dc_, 1);
  FreeToolProfileBuffers();
  ExpectGolden("tool_display.png");
}

}  // namespace
