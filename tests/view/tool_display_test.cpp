// The tool display window's drawing on a recording canvas: the magazine
// strip, the parameter column and caption, the side views of every kind in
// normal and degenerate rectangles, and the tool in use left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/command_line_flags.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/nc_tool_data.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "cutting/tool_kind_name.h"
#include "platform/canvas.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "tests/cutting/tool_fixture.h"
#include "tests/view/tool_labels.h"
#include "view/tool_display.h"
#include "view/tool_outline.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;

// Each test gets a fresh 700 x 400 surface and device context. The tool display reads its input
// from process-wide globals, so SetUp gives them known values and TearDown puts back the few that
// would change how later drawings look.
class ToolDisplay : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    g_noDisplay = 0;
    g_languageEnglish = 0;
    g_highestMagazine = 20;
    g_selectedToolNo = 1;
    g_activeToolNo = 1;
    g_ncToolLengthDefined = 0;
    g_toolPanelVariant = 0;
    g_contactToolNo = -1;
    g_movePitch = 0.5;
    std::strcpy(g_ttlPath, "/t/atc.ttl");
    UseToolLabels(JAPANESE_TOOL_LABELS);
    ResetToolDisplayState();
    AllocateToolProfileBuffers();
    g_toolShapeRect = {5, 5, 125, 245};
    // Pockets are 55 pixels wide and 60 apart: pocket 0 spans x 5 to 60, and pocket 5, where the
    // selected tool is expected, spans 305 to 360. The last one, pocket 10, ends at 660 and so
    // still fits the surface.
    for (int32_t i = 0; i < MAGAZINE_POCKETS; ++i) g_magazinePocketRects[i] = {5 + 60 * i, 260, 60 + 60 * i, 390};
    surface_ = platform::CreateSurface(700, 400);
    dc_ = platform::CreateDeviceContext(surface_);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the device context goes before the surface it was created on, and
    // the base fixture is torn down last because it was set up first.
    platform::DeleteDeviceContext(dc_);
    platform::DeleteSurface(surface_);
    FreeToolProfileBuffers();
    g_ncToolLengthDefined = 0;
    g_toolPanelVariant = 0;
    ResetToolDisplayState();
    ToolTest::TearDown();
  }

  std::vector<CanvasCall> RecordDisplay(int32_t mode) {
    platform::StartRecording(dc_, true);
    DrawToolDisplayOn(dc_, mode);
    return platform::StopRecording(dc_);
  }
  // Draws the parameter panel of slot n and returns its non-empty status texts in drawing order,
  // so a comparison checks which rows appear, their order and their number format. The panel also
  // writes the window caption, which is why some tests call this and drop the result.
  std::vector<std::string> ParameterRows(int32_t n) {
    platform::StartRecording(dc_, true);
    DrawToolParameterPanel(dc_, g_toolShapeRect, n, g_toolDefinitions[n], g_toolLengths[n], g_toolArbors[n]);
    std::vector<std::string> rows;
    for (const CanvasCall& c : platform::StopRecording(dc_))
      if (c.op == CanvasOp::StatusText && !c.text.empty()) rows.push_back(c.text);
    return rows;
  }
  // Matches the rectangle exactly instead of testing for overlap. An empty result therefore means
  // that no text was drawn with this very cell, not that the area is blank.
  static std::vector<std::string> TextsIn(const std::vector<CanvasCall>& calls, const platform::Rect& rect) {
    std::vector<std::string> texts;
    for (const CanvasCall& c : calls)
      if (c.op == CanvasOp::Text && c.rect == rect) texts.push_back(c.text);
    return texts;
  }
  // The 21 x 14 cell in the lower right corner holds the tool number. For pocket 0, {5, 260, 60,
  // 390}, that is {39, 376, 60, 390}.
  static platform::Rect NumberCell(const platform::Rect& r) { return {r.right - 21, r.bottom - 14, r.right, r.bottom}; }
  // The state label gets the pocket without a strip of 15 pixels at the top and at the bottom.
  // Pocket 0 gives {5, 275, 60, 375}.
  static platform::Rect LabelCell(const platform::Rect& r) { return {r.left, r.top + 15, r.right, r.bottom - 15}; }

  platform::Surface* surface_ = nullptr;
  platform::DeviceContext* dc_ = nullptr;
};

TEST_F(ToolDisplay, PocketsWrapAroundTheSelectedTool) {
  for (int32_t n = 1; n <= 20; ++n) DefineTool(n, TOOL_KIND_BALL, {6.0f, 3.0f, 0, 0, 0, 0, 0, 12.0f});
  g_toolDefinitions[19].present = 0;
  g_selectedToolNo = 2;
  g_activeToolNo = 2;
  std::vector<CanvasCall> calls = RecordDisplay(0);
  // The selected tool sits in pocket 5 and pocket i shows tool selected - 5 + i, wrapped into 1 to
  // 20. With tool 2 selected, pocket 0 gives 2 - 5 = -3, which wraps to 17, and pocket 3 gives 0,
  // which wraps to 20.
  const char* const numbers[MAGAZINE_POCKETS] = {"17", "18", "19", "20", "01", "02", "03", "04", "05", "06", "07"};
  for (int32_t i = 0; i < MAGAZINE_POCKETS; ++i)
    EXPECT_EQ(TextsIn(calls, NumberCell(g_magazinePocketRects[i])), std::vector<std::string>{numbers[i]}) << i;
  // The empty slot 19 shows its number only; the tool in use a grey pocket.
  EXPECT_TRUE(TextsIn(calls, {g_magazinePocketRects[2].left, 260, g_magazinePocketRects[2].right, 275}).empty());
  // Pocket 3 holds slot 20, which is defined, so its top strip of 15 pixels carries the diameter,
  // padded to five characters.
  EXPECT_EQ(TextsIn(calls, {g_magazinePocketRects[3].left, 260, g_magazinePocketRects[3].right, 275}),
            std::vector<std::string>{" 6.00"});
  // The selected tool is also the active one here, so pocket 5 shows the in-use label instead of a
  // ready label. The language flag is still 0, hence the Japanese text.
  EXPECT_EQ(TextsIn(calls, LabelCell(g_magazinePocketRects[5])), std::vector<std::string>{"使用中"});
  bool grey = false;
  for (const CanvasCall& c : calls)
    grey |= c.op == CanvasOp::FillRect && c.rect == g_magazinePocketRects[5] && c.brushColor == platform::Rgb(128, 128, 128);
  EXPECT_TRUE(grey);
  // No tool is waiting while the selected tool is already the active one, and -1 stands for that.
  EXPECT_EQ(g_readyToolNo, -1);

  // Now tool 2 is selected while tool 1 is active. Pocket 5 changes to the ready label, the in-use
  // label moves one pocket left to tool 1, and the ready tool number becomes 2.
  g_activeToolNo = 1;
  g_languageEnglish = 1;
  calls = RecordDisplay(0);
  EXPECT_EQ(TextsIn(calls, LabelCell(g_magazinePocketRects[5])), std::vector<std::string>{"Ready"});
  EXPECT_EQ(TextsIn(calls, LabelCell(g_magazinePocketRects[4])), std::vector<std::string>{"Used"});
  EXPECT_EQ(g_readyToolNo, 2);

  // With the NC tool length defined the strip no longer describes the magazine. Each text drawn
  // must be the red TMP in the middle pocket, so a leftover number or diameter fails the loop, and
  // the grey fills must come to exactly one for each pocket.
  g_ncToolLengthDefined = 1;
  calls = RecordDisplay(0);
  int32_t greyPockets = 0;
  for (const CanvasCall& c : calls) {
    if (c.op == CanvasOp::FillRect && c.brushColor == platform::Rgb(128, 128, 128)) ++greyPockets;
    if (c.op == CanvasOp::Text) {
      EXPECT_EQ(c.text, "TMP");
      EXPECT_EQ(c.rect, LabelCell(g_magazinePocketRects[5]));
      EXPECT_EQ(c.textColor, platform::Rgb(255, 0, 0));
    }
  }
  EXPECT_EQ(greyPockets, MAGAZINE_POCKETS);
}

TEST_F(ToolDisplay, ParameterRowsByKind) {
  // Case must stay an aggregate. Only then do the arrays behind its initializer_list members live
  // as long as the cases array; a constructor taking the list would leave dims dangling.
  struct Case {
    const char* name;
    int32_t kind;
    std::initializer_list<float> dims;
    std::vector<std::string> rows;
  };
  // Each kind shows its own choice of dims. The two ovals differ in dims[2] alone: 5 is half of
  // the diameter 10 and gives no corner row, while 6 is not and adds the corner radius from
  // dims[1]. The radius tool prints dims[3] = 1.5 and leaves out dims[2] = 4.
  const Case cases[] = {
      {"taper ball", TOOL_KIND_TAPERBALL, {8, 1, 0, 0, 0, 5, 0, 20},
       {"TopR=  1.00", "側角=  5.00", "有効= 20.00"}},
      {"oval", TOOL_KIND_OVAL, {10, 1, 5, 2, 0, 0, 0, 15}, {"直径= 10.00", "ARad=  2.00", "BRad=  5.00", "有効= 15.00"}},
      {"oval-r", TOOL_KIND_OVAL, {10, 1, 6, 2, 0, 0, 0, 15},
       {"直径= 10.00", "ARad=  2.00", "BRad=  6.00", "角Ｒ=  1.00", "有効= 15.00"}},
      {"radius", TOOL_KIND_RADIUS, {10, 2, 4, 1.5f}, {"直径= 10.00", "角Ｒ=  2.00", "内高=  1.50"}},
      {"t-throw", 7, {10}, {"直径= 10.00"}},
      {"vertical", TOOL_KIND_VERTICAL, {10, 0, 0, 0, 0, 0, 3, 12}, {"直径= 10.00", "Cp-w=  3.00", "有効= 12.00"}},
      {"cutter", TOOL_KIND_CUTTER, {10, 1, 2, 3, 4, 5, 0, 7},
       {"直径= 10.00", "角Ｒ=  1.00", "Ｅ幅=  2.00", "Ｆ高=  3.00", "底角=  4.00", "側角=  5.00", "有効=  7.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineTool(3, c.kind, c.dims);
    EXPECT_EQ(ParameterRows(3), c.rows);
  }
  // Holder rows stop above y = 125: the protrusion row of a BULL with LENGTH3 falls there.
  DefineTool(3, TOOL_KIND_BULL, {10, 2, 0, 0, 0, 0, 0, 20});
  // The six values print as neck length 25, taper length 10, angles 2 and 3 and shank diameter 12.
  // The first value, 60, is the protrusion that finds no room, so eight rows remain.
  SetLength(3, TOOL_LENGTH_LENGTH3, {60, 25, 10, 2, 3, 12});
  EXPECT_EQ(ParameterRows(3), (std::vector<std::string>{"直径= 10.00", "角Ｒ=  2.00", "有効= 20.00", "首下= 25.00",
                                                       "Tp-L= 10.00", "Aang=  2.00", "Bang=  3.00", "Ｓ径= 12.00"}));
  // The arbor column beside it: D2 and H2 only while a[1] > 0.
  SetLength(3, TOOL_LENGTH_LENGTH, {60});
  // Level 2 has diameter 0, so its height of 15 is left out along with it. Level 4 has a diameter
  // but only three heights were given, so it prints H4 as 0.00.
  SetArbor(3, ARBOR_TYPE_ARBOR3, {20, 0, 40, 50}, {10, 15, 5}, {0, 1, 0});
  // The language flag is still 0. The row labels come from the label table alone, so exchanging
  // the table is enough to get English rows.
  UseToolLabels(ENGLISH_TOOL_LABELS);
  EXPECT_EQ(ParameterRows(3), (std::vector<std::string>{"Dia = 10.00", "C-r =  2.00", " H  = 20.00", "Len = 60.00",
                                                       "D1= 20.00", "H1= 10.00", "D3= 40.00", "H3=  5.00",
                                                       "D4= 50.00", "H4=  0.00"}));
}

TEST_F(ToolDisplay, KindNamesAndTheCaption) {
  g_languageEnglish = 1;
  char name[64];
  ToolDefinition tool{};
  // A slot that is not present is reported as no tool before its kind is looked at.
  EXPECT_STREQ(GetToolKindName(tool, name, sizeof name), "No Tool");
  tool.present = 1;
  tool.kind = TOOL_KIND_OVAL;
  tool.dims[0] = 10.0f;
  // An oval whose dims[2] equals half the diameter, 5 for 10, is a plain oval. At 5.5 the same
  // kind gets the name with the corner radius, the same distinction that decides the corner row in
  // the parameter column.
  tool.dims[2] = 5.0f;
  EXPECT_STREQ(GetToolKindName(tool, name, sizeof name), "Oval Mill");
  tool.dims[2] = 5.5f;
  EXPECT_STREQ(GetToolKindName(tool, name, sizeof name), "Oval-R Mill");
  tool.kind = 42;
  EXPECT_STREQ(GetToolKindName(tool, name, sizeof name), "Other Tool");
  g_languageEnglish = 0;
  EXPECT_STREQ(GetToolKindName(tool, name, sizeof name), "その他の工具");
  // A name stored in the tool wins over the name of its kind, in either language.
  tool.name = "ROUGH 10";
  EXPECT_STREQ(GetToolKindName(tool, name, sizeof name), "ROUGH 10");
  // The size counts the terminator, so a buffer of 4 takes three characters and the name is cut,
  // not overrun.
  EXPECT_STREQ(GetToolKindName(tool, name, 4), "ROU");

  // The caption goes to a window, so the headless platform stands in for a real one. The window
  // procedure just answers 0 to each message.
  platform::headless::Install();
  g_toolDisplayWindow = platform::CreateFrameWindow({}, [](platform::WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return intptr_t{0};
  });
  DefineTool(3, TOOL_KIND_BULL, {10, 2, 0, 0, 0, 0, 0, 20});
  SetArbor(3, ARBOR_TYPE_ARBOR, {20}, {10});
  g_languageEnglish = 1;
  ParameterRows(3);
  EXPECT_EQ(platform::GetWindowText(g_toolDisplayWindow), "Bull End mill(Arbor Exists) in /t/atc.ttl Move Pitch=0.50");
  // An empty arbor record switches the caption to its no-arbor wording; the tool and the other
  // settings stay the same.
  g_toolArbors[3] = ArborDefinition{};
  ParameterRows(3);
  EXPECT_EQ(platform::GetWindowText(g_toolDisplayWindow), "Bull End mill(None Arbor) in /t/atc.ttl Move Pitch=0.50");
  g_languageEnglish = 0;
  // Language and NC length flag change together before this caption, which is expected in Japanese
  // and without the path of the ttl file.
  g_ncToolLengthDefined = 1;
  ParameterRows(3);
  EXPECT_EQ(platform::GetWindowText(g_toolDisplayWindow), "ブルエンドミル(保持具定義無し) 移動ピッチ=0.50");
  platform::DestroyWindow(g_toolDisplayWindow);
  // The handle is a global, so it is cleared after the window is destroyed; otherwise later
  // drawings would address a window that no longer exists. The platform is uninstalled after that.
  g_toolDisplayWindow = platform::kNoWindow;
  platform::headless::Uninstall();
}

// What SetCurrentTool leaves for the kernel and the tool outline.
std::vector<double> AssemblySnapshot() {
  // Everything is widened to double, which holds each float and 32-bit integer exactly. Two
  // snapshots can then be compared byte by byte, a stricter test than == because it also tells 0.0
  // from -0.0.
  std::vector<double> v = {g_toolTipRadius, g_toolTipSlope, g_toolCornerRadius, g_toolCornerCentreRadius,
                           g_toolCornerCentreZ, g_toolCornerOuterRadius, g_toolCutRadius, g_toolFluteSlope,
                           g_toolFluteOffset, g_toolShankRadius, g_toolNeckRadius, g_toolProtrusion,
                           g_toolOuterRadius, g_toolEnvelopeMargin, g_toolClearanceRadius,
                           static_cast<double>(g_currentToolKind), static_cast<double>(g_currentPen),
                           static_cast<double>(g_currentToolShift), static_cast<double>(g_activeToolNo)};
  v.insert(v.end(), g_arborLayerRadii, g_arborLayerRadii + ARBOR_LEVELS);
  v.insert(v.end(), g_arborLayerHeights, g_arborLayerHeights + ARBOR_LEVELS);
  v.insert(v.end(), g_currentTool.dims, g_currentTool.dims + 8);
  // The profile arrays are taken whole, not just their first count points, so a change behind the
  // last valid point is noticed too.
  v.insert(v.end(), g_toolProfile.radius.begin(), g_toolProfile.radius.end());
  v.insert(v.end(), g_toolProfile.height.begin(), g_toolProfile.height.end());
  v.insert(v.end(), g_toolProfile.ringX.begin(), g_toolProfile.ringX.end());
  v.push_back(g_toolProfile.count);
  return v;
}

TEST_F(ToolDisplay, TheToolInUseIsCurrentAgainAfterEveryMode) {
  for (int32_t n = 1; n <= 12; ++n) DefineTool(n, TOOL_KIND_FLAT, {4.0f + n, 0, 0, 0, 0, 0, 0, 10});
  DefineTool(3, TOOL_KIND_BULL, {10, 2, 0, 0, 0, 0, 0, 20});
  SetLength(3, TOOL_LENGTH_LENGTH3, {60, 25, 10, 2, 3, 12});
  SetArbor(3, ARBOR_TYPE_ARBOR3, {20, 30, 40}, {10, 15}, {1, 0});
  g_activeToolNo = 3;
  // The selected tool differs from the active one: slot 5 is a flat tool of diameter 9, slot 3 a
  // bull nose of diameter 10. A drawing that left the selected tool current would change the
  // snapshot.
  g_selectedToolNo = 5;
  g_workPitch = 0.5;
  SetCurrentTool(3, 1, 0.0);
  // The snapshot is taken after this second call, so the state to be restored is the one made with
  // the work pitch, on top of the first call with pitch 0.
  SetCurrentTool(3, 0, g_workPitch);
  const std::vector<double> before = AssemblySnapshot();
  // The reference snapshot is not renewed between the modes, so a change left behind by one mode
  // also shows in the modes after it.
  for (int32_t mode : {0, 1, 3}) {
    RecordDisplay(mode);
    const std::vector<double> after = AssemblySnapshot();
    // Must be an ASSERT: the comparison below reads before.size() doubles from the new snapshot
    // and would run past its end if it were shorter.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), before.size() * sizeof(double)), 0) << mode;
  }
  g_ncToolLengthDefined = 1;
  RecordDisplay(1);
  const std::vector<double> after = AssemblySnapshot();
  EXPECT_EQ(std::memcmp(after.data(), before.data(), before.size() * sizeof(double)), 0) << "TMP strip";
}

TEST_F(ToolDisplay, EveryKindLengthAndArborDrawsInsideAnyRectangle) {
  const int32_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 99};
  const float sizes[] = {0.0f, -3.0f, 6.0f};
  // Only the first rectangle is more than 10 pixels in both directions. The others are 10 x 10,
  // empty, 10 wide but 297 high, and 7 x 7 starting at negative coordinates.
  const platform::Rect rects[] = {{5, 5, 125, 245}, {0, 0, 10, 10}, {0, 0, 0, 0}, {3, 3, 13, 300}, {-5, -5, 2, 2}};
  int32_t sideViews = 0;
  for (int32_t variant = 0; variant <= 2; ++variant)
    for (int32_t kind : kinds)
      for (float d : sizes)
        for (int32_t lengthKind = 0; lengthKind <= 3; ++lengthKind)
          for (int32_t arbor = -1; arbor <= 2; ++arbor) {
            g_toolPanelVariant = variant;
            // All dims scale with d. For 6 they are 12, 3, 6, 2, 30, 6, 1.5 and 18; for 0 and -3
            // the tool has no usable diameter but must still be handled.
            DefineTool(4, kind, {2 * d, d / 2, d, d / 3, d * 5, d, d / 4, 3 * d});
            // Length kind 0 and arbor -1 make no call, so the slot keeps what DefineTool leaves in
            // it.
            if (lengthKind != 0) SetLength(4, lengthKind, {8 * d, 3 * d, d, d, d, 1.5f * d});
            if (arbor >= 0) SetArbor(4, arbor, {3 * d, 4 * d, 5 * d}, {d, 2 * d}, {1, 0});
            g_toolShift[4] = d;
            g_contactToolNo = 4;
            SetCurrentTool(4, 0, 0.0);
            for (const platform::Rect& rect : rects) {
              platform::StartRecording(dc_, true);
              DrawToolShape(dc_, rect, 4, g_toolDefinitions[4], g_toolLengths[4], g_toolArbors[4], g_toolShift[4], 1);
              const std::vector<CanvasCall> calls = platform::StopRecording(dc_);
              bool lines = false, diameter = false;
              for (const CanvasCall& c : calls) {
                lines |= c.op == CanvasOp::Polyline || c.op == CanvasOp::Arc;
                diameter |= c.op == CanvasOp::Text && c.textColor == platform::Rgb(255, 255, 0);
              }
              EXPECT_TRUE(diameter) << "the diameter is shown even without a side view";
              // A side of 10 pixels or less, or a size that is not positive, must give no polyline
              // or arc at all. For the remaining cases a side view is merely counted, not
              // demanded, since not each kind has to have one.
              const bool degenerate = rect.right - rect.left <= 10 || rect.bottom - rect.top <= 10 || d <= 0.0f;
              if (degenerate) {
                EXPECT_FALSE(lines) << kind << " " << d << " " << rect.right;
              }
              sideViews += lines ? 1 : 0;
            }
          }
  // Guards against an empty success: if nothing drew a side view, the checks above would still
  // pass.
  EXPECT_GT(sideViews, 0);
}

}  // namespace
