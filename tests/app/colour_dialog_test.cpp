// The colour dialog: which pens, brushes and shade groups OK re-creates from
// a changed colour (seen in the colour each one paints), the tool-top rule,
// Cancel, the shared custom colours and the objects given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/colour_dialog.h"
#include "app/main_window.h"
#include "app/resources/colour_template.h"
#include "config/cursors_pens.h"
#include "config/palette.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "platform/canvas.h"
#include "tests/app/dialog_fixture.h"

namespace {

using platform::Color;
using platform::Rgb;
using platform::WindowHandle;
namespace headless = platform::headless;

// The slot tests see a change only if the slot had another colour before, so this value has to
// differ from the start-up colours of the slots they pick.
constexpr Color kNew = Rgb(12, 34, 200);

// The colour a pen draws and a brush fills with.
Color PenColour(platform::Pen* pen) {
  // Draws one line along row 1 of a 4 by 4 surface and reads back its first pixel. Dotted and
  // dash-dot pens are measured this way too, so the pixel read is the start of the line and not a
  // place where a gap may fall.
  platform::Surface* surface = platform::CreateSurface(4, 4);
  platform::DeviceContext* dc = platform::CreateDeviceContext(surface);
  platform::Pen* old = platform::SelectPen(dc, pen);
  platform::MoveTo(dc, 0, 1);
  platform::LineTo(dc, 4, 1);
  const Color c = platform::GetPixel(dc, 0, 1);
  // The previous pen goes back in before the context is deleted, so the pen under test is not left
  // selected. Surface and context go as well, which lets a probe run between two counts of live
  // objects.
  platform::SelectPen(dc, old);
  platform::DeleteDeviceContext(dc);
  platform::DeleteSurface(surface);
  return c;
}
Color BrushColour(const platform::Brush* brush) {
  platform::Surface* surface = platform::CreateSurface(4, 4);
  platform::DeviceContext* dc = platform::CreateDeviceContext(surface);
  platform::FillRect(dc, platform::Rect{0, 0, 4, 4}, brush);
  const Color c = platform::GetPixel(dc, 1, 1);
  platform::DeleteDeviceContext(dc);
  platform::DeleteSurface(surface);
  return c;
}
// The shade brushes lie in runs of 50 per group, and entry 25 of the run stands for the group:
// group 17 reads index 50 * 17 + 25 = 875. The tests compare this shade with its earlier value,
// not with the picked colour itself.
Color GroupColour(int group) { return BrushColour(g_shadeBrushes[50 * group + 25]); }

class ColorDialogs : public DialogTest {
 protected:
  // The modes and the pen number are set before the pens and brushes are created, so whatever the
  // creation reads from them is the same for each test. The custom colours outlive a dialog and
  // are therefore whitened here.
  void SetUp() override {
    DialogTest::SetUp();
    g_colorMode = 0;
    g_toolTopColorMode = 1;
    g_currentPen = 3;
    g_backgroundBrush = CreateCursorsPensAndPalette();
    std::fill_n(g_customColors, 16, Rgb(255, 255, 255));
  }
  // The pens and brushes are deleted while the base fixture is still up, in the reverse order of
  // SetUp.
  void TearDown() override {
    DeleteGdiResources();
    g_colorMode = 0;
    g_toolTopColorMode = 1;
    DialogTest::TearDown();
  }
  // Opens the dialog, picks kNew for the slot of `button` and answers.
  intptr_t Pick(int button, bool ok = true, const std::function<void(WindowHandle)>& more = nullptr) {
    // The colour choice is scripted before the click, because the click itself opens the chooser.
    // Button 0 picks nothing, `more` runs between the pick and the answer, and the result is what
    // the dialog returned, 1 after OK in the test below.
    return Run(IDD_COLOURS, ShowColourDialog,
               [&](WindowHandle d) {
                 if (button != 0) {
                   headless::ScriptColourChoice({false, kNew, {}});
                   headless::Click(d, button);
                 }
                 if (more) more(d);
                 headless::Click(d, ok ? platform::AnswerOk : platform::AnswerCancel);
               },
               owner_);
  }
};

TEST_F(ColorDialogs, APenColourOutsideItsModeIsStoredWithoutTouchingABrush) {
  // SetUp leaves mode 0, in which picks do re-create brushes. With mode 1 the colour of pen 5 must
  // reach g_penColors while shade group 5 and the number of brushes stay as they were.
  g_colorMode = 1;
  const Color group5 = GroupColour(5);
  const platform::LiveCanvasObjects before = platform::CountLiveCanvasObjects();
  EXPECT_EQ(Pick(1044), 1);
  EXPECT_EQ(g_penColors[5], kNew);
  EXPECT_EQ(GroupColour(5), group5);
  EXPECT_EQ(platform::CountLiveCanvasObjects().brushes, before.brushes);
}

TEST_F(ColorDialogs, EachSlotRemakesOnlyWhatItColours) {
  struct Probe {
    const char* what;
    std::function<Color()> colour;
  };
  // The probes read the globals when called, not when the table is built, so they follow a pointer
  // that OK has replaced. Groups 16 and 18 and the top path are in no case's list: they show that
  // neighbours of a changed object stay untouched.
  const Probe probes[] = {
      {"group 16", [] { return GroupColour(16); }},
      {"group 17", [] { return GroupColour(17); }},
      {"group 18", [] { return GroupColour(18); }},
      {"group 0", [] { return GroupColour(0); }},
      {"background", [] { return BrushColour(g_backgroundBrush); }},
      {"work pen", [] { return PenColour(g_workPen); }},
      {"cut path", [] { return PenColour(g_cutPathPen); }},
      {"cut path dotted", [] { return PenColour(g_cutPathDotPen); }},
      {"cut path dash-dot", [] { return PenColour(g_cutPathDashDotPen); }},
      {"top path", [] { return PenColour(g_topPathPen); }},
      {"arbor", [] { return PenColour(g_arborPen); }},
  };
  struct Case {
    int button;
    std::vector<const char*> changed;
  };
  // The cases run one after another without a reset, and each picks kNew. An object may therefore
  // appear in one case alone; in a second one it would already have the colour and count as
  // unchanged.
  const Case cases[] = {
      {1086, {"group 17"}},
      {1026, {"background"}},
      {1065, {"cut path", "cut path dotted", "cut path dash-dot"}},
      {1023, {"group 0", "work pen"}},
      {1051, {"arbor"}},
  };
  for (const Case& c : cases) {
    std::vector<Color> before;
    for (const Probe& p : probes) before.push_back(p.colour());
    const platform::LiveCanvasObjects live = platform::CountLiveCanvasObjects();
    Pick(c.button);
    for (size_t i = 0; i < std::size(probes); ++i) {
      // The names are compared as strings, since equal literals need not share an address. The
      // comparison works both ways: a listed probe must change and an unlisted one must not.
      const bool changed =
          std::any_of(c.changed.begin(), c.changed.end(), [&](const char* w) { return std::string(w) == probes[i].what; });
      EXPECT_EQ(probes[i].colour() != before[i], changed) << "button " << c.button << ": " << probes[i].what;
    }
    // Equal counts before and after mean that each re-created pen or brush replaced one that was
    // given back.
    const platform::LiveCanvasObjects after = platform::CountLiveCanvasObjects();
    EXPECT_EQ(after.pens, live.pens);
    EXPECT_EQ(after.brushes, live.brushes);
  }
  // The loop sees only that a colour changed; these checks tie some of them to the picked value.
  EXPECT_EQ(BrushColour(g_backgroundBrush), kNew);
  EXPECT_EQ(PenColour(g_cutPathPen), kNew);
  EXPECT_EQ(g_changeColors[1], kNew);
}

TEST_F(ColorDialogs, ToolTopRuleGivesTheCurrentToolPenItsColour) {
  // The two sources get clearly different colours, so the tool pen tells which rule was applied.
  // g_currentPen is 3 from SetUp, hence entry 3.
  g_penColors[3] = Rgb(1, 200, 3);
  g_toolTopColor = Rgb(200, 2, 2);
  Pick(0, true, [](WindowHandle d) {
    EXPECT_TRUE(platform::IsControlEnabled(d, IDC_TOOL_TOP_BUTTON));
    headless::Click(d, IDC_TOOL_TOP_BY_PEN);
    EXPECT_TRUE(platform::IsControlChecked(d, IDC_TOOL_TOP_BY_PEN));
    EXPECT_FALSE(platform::IsControlEnabled(d, IDC_TOOL_TOP_BUTTON));
  });
  EXPECT_EQ(g_toolTopColorMode, 0);
  EXPECT_EQ(PenColour(g_currentToolPen), g_penColors[3]);
  EXPECT_EQ(g_toolTopPenColor, g_penColors[3]);
  // The box starts ticked this time, so the same click unticks it and the pen returns to
  // g_toolTopColor.
  Pick(0, true, [](WindowHandle d) { headless::Click(d, IDC_TOOL_TOP_BY_PEN); });
  EXPECT_EQ(g_toolTopColorMode, 1);
  EXPECT_EQ(PenColour(g_currentToolPen), g_toolTopColor);
  // In PEN mode: untick, change the tool-top colour, tick again.
  Pick(0, true, [](WindowHandle d) { headless::Click(d, IDC_TOOL_TOP_BY_PEN); });
  Pick(0, true, [](WindowHandle d) {
    headless::Click(d, IDC_TOOL_TOP_BY_PEN);
    headless::ScriptColourChoice({false, kNew, {}});
    headless::Click(d, IDC_TOOL_TOP_BUTTON);
    headless::Click(d, IDC_TOOL_TOP_BY_PEN);
  });
  // The pick is stored although the rule in force does not use it.
  EXPECT_EQ(g_toolTopColor, kNew);
  EXPECT_EQ(g_toolTopColorMode, 0);
  EXPECT_EQ(PenColour(g_currentToolPen), g_penColors[3]) << "the pen follows the rule, not the new colour";
  EXPECT_EQ(g_toolTopPenColor, g_penColors[3]);
}

TEST_F(ColorDialogs, CancelAfterPicksChangesNothingAndCustomColoursStay) {
  const Color background = g_backgroundColor;
  // The pointer is kept as well as the colour, so a brush re-created in the same colour would also
  // be noticed.
  platform::Brush* brush = g_backgroundBrush;
  const Color group17 = GroupColour(17);
  Run(IDD_COLOURS, ShowColourDialog,
      [](WindowHandle d) {
        // The last member sets custom colour 2 from within the chooser. That entry has to survive
        // the Cancel, unlike the picked colour.
        headless::ScriptColourChoice({false, kNew, {{2, Rgb(9, 9, 9)}}});
        headless::Click(d, 1033);  // the swatch opens the chooser as the button does
        headless::ScriptColourChoice({false, kNew, {}});
        headless::Click(d, 1086);
        headless::ScriptColourChoice({true, 0, {}});
        headless::Click(d, 1086);
        headless::Click(d, IDC_TOOL_TOP_BY_PEN);
        headless::Click(d, platform::AnswerCancel);
      },
      owner_);
  EXPECT_EQ(g_backgroundColor, background);
  EXPECT_EQ(g_backgroundBrush, brush);
  EXPECT_EQ(GroupColour(17), group17);
  EXPECT_EQ(g_toolTopColorMode, 1);
  EXPECT_EQ(g_customColors[2], Rgb(9, 9, 9)) << "the custom colours live as long as the program";
}

TEST_F(ColorDialogs, SwatchesShowTheWorkingColours) {
  Run(IDD_COLOURS, ShowColourDialog,
      [](WindowHandle d) {
        platform::ControlColours colours;
        // ASSERT leaves just this lambda, and keeps the next line from reading colours that were
        // not filled in.
        ASSERT_TRUE(platform::QueryControlColours(d, 1033, &colours));
        EXPECT_EQ(colours.background, g_backgroundColor);
        headless::ScriptColourChoice({false, kNew, {}});
        headless::Click(d, 1026);
        ASSERT_TRUE(platform::QueryControlColours(d, 1033, &colours));
        // No OK has been given yet, so the swatch shows the dialog's working copy and not the
        // stored setting.
        EXPECT_EQ(colours.background, kNew);
        EXPECT_FALSE(platform::QueryControlColours(d, 1026, &colours)) << "a button keeps its colours";
      },
      owner_);
}

TEST_F(ColorDialogs, ColourTextsInBothLanguages) {
  for (int32_t english : {0, 1}) {
    // The language is set before the dialog opens, so its texts are made in that language.
    g_languageEnglish = english;
    Run(IDD_COLOURS, ShowColourDialog,
        [&](WindowHandle d) {
          EXPECT_EQ(platform::GetWindowText(d), english ? "Setting Color" : "色の設定");
          EXPECT_EQ(platform::GetControlText(d, 1038), english ? "<- Up-Cut(&U)" : "← ｱｯﾌﾟｶｯﾄ部(&U)");
          // This text is expected in Japanese in both passes.
          EXPECT_EQ(platform::GetControlText(d, 1367), "工具有効刃をペン番号色で塗る");
        },
        owner_);
  }
}

}  // namespace
