// The information panel drawn on a recording canvas: its cells in order with
// rectangle, text and style, the number formats, the NC strip's states and
// the bounds of the picked-point list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/axis_mapping.h"
#include "config/command_line_flags.h"
#include "config/controller_settings.h"
#include "config/language.h"
#include "config/machine_table.h"
#include "config/main_window_objects.h"
#include "config/plugins.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "platform/canvas.h"
#include "tests/view/panel_inputs.h"
#include "view/info_panel.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;
using platform::CellEdge;

// Has the signature of the sync plug-in's get and put functions. The panel tests only need the
// pointers to be set, so the body is empty.
void DummySync(float*, float*, float*, float*, float*, int32_t*) {}

// A StatusText call reduced to what the tests compare. The text keeps its leading tabs; in a Win32
// status bar one tab centres the text and two align it to the right.
struct Cell {
  platform::Rect rect;
  std::string text;
  CellEdge edge;
};

// Sets the panel's global inputs to known values and gives it a 640 x 480 surface whose recording
// runs for the whole test. A test changes some inputs, calls a panel function and then fetches the
// recorded calls through Calls or Cells.
class InfoPanel : public testing::Test {
 protected:
  void SetUp() override {
    ResetViewState();
    g_noDisplay = 0;
    g_languageEnglish = 1;
    g_ncUnit = 1000;
    ResetPanelInputs();
    for (double& v : g_toolPosition) v = 0.0;
    g_workState = 0;
    g_workPitch = 1.0;
    g_ncInfoMode = 0;
    g_ncPath[0] = '\0';
    g_mouseMode = 11;
    g_axisCharX = 'X';
    g_axisCharY = 'Y';
    g_axisCharZ = 'Z';
    // The global only borrows the vector's storage, so points_ must not be resized during a test,
    // and TearDown clears the pointer.
    g_pickedPoints = points_.data();
    // The layout comes first, and the edges set after it fix the panel's height at 460 and the
    // right end of the NC text at the surface's width. The whole-panel test relies on the 460.
    SetInfoPanelLayout();
    g_infoPanelRect.bottom = 460;
    g_infoPanelFillRect.bottom = 459;
    g_ncLineTextRect.right = 640;
    surface_ = platform::CreateSurface(640, 480);
    dc_ = platform::CreateDeviceContext(surface_);
    g_paintStruct.dc = dc_;  // drawn as during a paint
    platform::StartRecording(dc_, true);
  }
  void TearDown() override {
    // Calls restarts the recording after every look, so one is still running here and ends before
    // its device context is deleted.
    platform::StopRecording(dc_);
    g_paintStruct.dc = nullptr;
    platform::DeleteDeviceContext(dc_);
    platform::DeleteSurface(surface_);
    g_pickedPoints = nullptr;
    g_syncMachineSupported = 0;
    g_syncPlugin.get = g_syncPlugin.put = nullptr;
    ResetViewState();
  }

  std::vector<CanvasCall> Calls() {
    // Stopping and restarting empties the record, so each look returns just the calls made since
    // the last one. Keep the result when several checks need it, because a second look finds
    // nothing.
    std::vector<CanvasCall> calls = platform::StopRecording(dc_);
    platform::StartRecording(dc_, true);
    return calls;
  }
  // The status-text cells drawn since the last look.
  std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    // Plain text and fills are dropped here, so tests of those must use Calls. For a status cell
    // the call's option holds the edge style.
    for (const CanvasCall& c : Calls())
      if (c.op == CanvasOp::StatusText) cells.push_back({c.rect, c.text, static_cast<CellEdge>(c.option)});
    return cells;
  }
  // The text of the last cell drawn at rect ("?" when none).
  static std::string TextAt(const std::vector<Cell>& cells, const platform::Rect& rect) {
    std::string text = "?";
    // The search runs to the end, so when a cell was drawn twice the later text, the one left
    // visible, is returned.
    for (const Cell& c : cells)
      if (c.rect == rect) text = c.text;
    return text;
  }
  // Relies on no panel cell having the text "?" itself.
  static bool Has(const std::vector<Cell>& cells, const platform::Rect& rect) { return TextAt(cells, rect) != "?"; }

  // Sized to the full limit so that a test can fill the very last slot.
  std::vector<float[3]> points_ = std::vector<float[3]>(PICKED_POINT_LIMIT);
  platform::Surface* surface_ = nullptr;
  platform::DeviceContext* dc_ = nullptr;
};

TEST_F(InfoPanel, NumbersFollowTheControllerUnitAndTheFlatAndCollinearLimits) {
  struct Case {
    int32_t unit;
    const char* text;
  };
  // The unit sets the decimals: 100 gives two, 1000 three and 10000 four. The field grows along
  // with them, so five characters always stand before the point.
  for (const Case& c : {Case{1000, "\t\t   12.500"}, Case{100, "\t\t   12.50"}, Case{10000, "\t\t   12.5000"}}) {
    g_ncUnit = c.unit;
    g_toolPosition[0] = 12.5;
    ShowCurrentPosition(1);
    EXPECT_EQ(TextAt(Cells(), g_controlPointValueCells[0]), c.text);
  }
  g_ncUnit = 1000;
  g_pickedPointCount = 3;
  g_measuredDelta[0] = -1.25;
  // Both radii lie exactly on the limit of 10000, one on each side of zero, and must already read
  // as flat.
  g_measuredRadiusX = 10000.0;
  g_measuredRadiusY = -10000.0;
  const struct {
    double r3;
    const char* text;
  } r3Cases[] = {{0.0, "\t-"}, {10000.0, "\t*LINE*"}, {100000.0, "\t*LINE*"}, {-9999.5, "\t\t-9999.500"}};
  // A three-point radius of 0 reads as a dash even with three picks, 10000 and above as a line,
  // and -9999.5, just inside the limit, is still printed as a number.
  for (const auto& c : r3Cases) {
    g_measuredRadius3Pt = c.r3;
    ShowMeasurementValues();
    const std::vector<Cell> cells = Cells();
    EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[11]), c.text);
    EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[5]), "\t\t   -1.250");
    EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[9]), "\t*PLANE*");
    EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[10]), "\t*PLANE*");
  }
  ShowPickedPointInfo();
  EXPECT_EQ(TextAt(Cells(), g_measuredDataValueCells[1]), "\t\t    3");
  // Plain printf rounding would turn -0.000004 into "-0.00000"; the expected text has no minus
  // sign.
  ShowDifferenceAtPoint(0, -0.000004f, 0.25f);
  std::vector<Cell> cells = Cells();
  EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[7]), "\t\t   0.00000");
  EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[8]), "\t\t   0.25000");
  // The first argument selects the form: 0 prints both values, 2 puts "none" in row 8, 1 puts a
  // dash in row 7, and 3 draws nothing.
  ShowDifferenceAtPoint(2, 0.0f, 0.0f);
  EXPECT_EQ(TextAt(Cells(), g_measuredDataValueCells[8]), "\tnone");
  ShowDifferenceAtPoint(1, 0.0f, 0.0f);
  EXPECT_EQ(TextAt(Cells(), g_measuredDataValueCells[7]), "\t-");
  ShowDifferenceAtPoint(3, 0.0f, 0.0f);
  EXPECT_TRUE(Cells().empty());
}

TEST_F(InfoPanel, WithoutPicksEveryMeasurementReadsADash) {
  // A leftover radius must not show while there are no picks. Rows 0 and 1 hold the title and the
  // count, so the loop below starts at row 2.
  g_measuredRadiusX = 12.0;
  ShowPickedPointInfo();
  ShowMeasurementValues();
  const std::vector<Cell> cells = Cells();
  for (int32_t row = 2; row <= 11; ++row) EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[row]), "\t-") << row;
}

TEST_F(InfoPanel, WholePanelInEnglishAndJapanese) {
  g_syncMachineSupported = 1;
  g_syncPlugin.get = DummySync;
  g_syncPlugin.put = DummySync;
  // Static storage keeps the global name pointer valid even when a failed ASSERT leaves the test
  // before the pointer is reset at its end.
  static char name[] = "HANUC";
  g_controllerName = name;
  g_controllerNameLength = 5;
  g_nameTextRed = 255;
  g_nameTextGreen = g_nameTextBlue = 0;
  g_controllerColorBrush = platform::CreateSolidBrush(platform::Rgb(0, 0, 128));
  DrawInfoPanel();
  std::vector<CanvasCall> calls = Calls();
  ASSERT_FALSE(calls.empty());
  // The panel starts with a raised frame cell, a fill one pixel inside it and the controller's
  // name, which is a plain Text call and so does not appear among the cells.
  EXPECT_EQ(calls[0].op, CanvasOp::StatusText);
  EXPECT_EQ(calls[0].rect, (platform::Rect{0, 0, 140, 460}));
  EXPECT_EQ(calls[0].option, static_cast<int32_t>(CellEdge::Raised));
  EXPECT_EQ(calls[1].op, CanvasOp::FillRect);
  EXPECT_EQ(calls[1].rect, (platform::Rect{1, 1, 139, 459}));
  EXPECT_EQ(calls[2].op, CanvasOp::Text);
  EXPECT_EQ(calls[2].text, "HANUC");
  EXPECT_EQ(calls[2].rect, g_controllerNameRect);
  EXPECT_EQ(calls[2].option, static_cast<int32_t>(platform::TextAlign::Center));
  EXPECT_EQ(calls[2].textColor, platform::Rgb(255, 0, 0));
  EXPECT_EQ(calls[2].backgroundMode, platform::BackgroundMode::Transparent);
  // The red set for the name must no longer be in force when the next cell is drawn.
  EXPECT_EQ(calls[3].textColor, platform::kCellTextColor) << "cells in the platform's button text colour";
  std::vector<Cell> cells;
  for (const CanvasCall& c : calls)
    if (c.op == CanvasOp::StatusText) cells.push_back({c.rect, c.text, static_cast<CellEdge>(c.option)});
  // Control point and command buttons, in order and raised; then the labels.
  ASSERT_GE(cells.size(), 12u);
  // Cell 0 is the frame, so the title is cell 1, the first pair of buttons is cells 2 and 3, and
  // the sunken label of the first axis is cell 8.
  EXPECT_EQ(cells[1].text, "\tControl Point");
  EXPECT_EQ(cells[1].rect, (platform::Rect{5, 22, 135, 37}));
  EXPECT_EQ(cells[2].text, "\t+");
  EXPECT_EQ(cells[3].text, "\t-");
  EXPECT_EQ(cells[3].rect, (platform::Rect{20, 37, 35, 52}));
  EXPECT_EQ(cells[8].text, "\tX");
  EXPECT_EQ(cells[8].edge, CellEdge::Sunken);
  EXPECT_EQ(TextAt(cells, g_dCodeRect), "\tD-Code");
  EXPECT_EQ(TextAt(cells, g_coordinateRect), "\tCoordinate");
  EXPECT_EQ(TextAt(cells, g_syncGetRect), "\tGET");
  EXPECT_EQ(TextAt(cells, g_syncPutRect), "\tPUT");
  EXPECT_EQ(TextAt(cells, g_measuredDataLabelCells[0]), "\tMeasured Data");
  EXPECT_EQ(TextAt(cells, g_measuredDataLabelCells[3]), "\tYm") << "no work system: machine";
  EXPECT_EQ(TextAt(cells, g_workInfoRows[0]), "\tWork\t");
  EXPECT_EQ(TextAt(cells, g_workInfoCells[0]), "\tPitch:1.000\t");
  // With g_workState at 0 the size cells have no numbers to show, although the pitch is printed
  // all the same.
  EXPECT_EQ(TextAt(cells, g_workInfoCells[1]), "\tundefined");
  EXPECT_EQ(TextAt(cells, g_workInfoCells[6]), "\tundefined");
  EXPECT_EQ(TextAt(cells, g_ncLineTextRect), "- Not Selected -");

  // The second pass changes the language, removes one sync function, selects a work system and
  // defines a work, so each expected text below differs from the first pass for one of these
  // reasons.
  g_languageEnglish = 0;
  g_syncPlugin.put = nullptr;
  g_nc.workSystem = 1;
  g_workState = 2;
  g_workGridMax[2] = 25.0;
  DrawInfoPanel();
  cells = Cells();
  EXPECT_EQ(TextAt(cells, g_controlPointRect), "\t制御点座標値");
  EXPECT_EQ(TextAt(cells, g_coordinateRect), "\tﾜｰｸ座標");
  EXPECT_EQ(TextAt(cells, g_singleButtonRect), "\tｼﾝｸﾞﾙ");
  EXPECT_EQ(TextAt(cells, g_noneButtonRect), "\tﾉﾝｽﾄｯﾌﾟ");
  EXPECT_EQ(TextAt(cells, g_ncLineLabelRect), "\tNCﾃﾞｰﾀ\t");
  EXPECT_EQ(TextAt(cells, g_workInfoCells[0]), "\t精度:1.000\t");
  EXPECT_EQ(TextAt(cells, g_workInfoCells[3]), "\t\t   25.000");
  // The suffix follows the work system: m for machine while there is none, w once one is selected.
  EXPECT_EQ(TextAt(cells, g_measuredDataLabelCells[4]), "\tZw");
  EXPECT_TRUE(Has(cells, g_syncGetRect));
  // The record was emptied before this pass, so a missing cell really was not drawn. One absent
  // function hides its own button and leaves the other.
  EXPECT_FALSE(Has(cells, g_syncPutRect)) << "the background shows";
  // The get function is still set here, so this shows that clearing the support flag alone is
  // enough to hide the button.
  g_syncMachineSupported = 0;
  DrawInfoPanel();
  cells = Cells();
  EXPECT_FALSE(Has(cells, g_syncGetRect));
  g_controllerName = nullptr;
  g_controllerNameLength = 0;
  platform::DeleteBrush(g_controllerColorBrush);
  g_controllerColorBrush = nullptr;
}

TEST_F(InfoPanel, StopModeButtonsByOptionAndRunState) {
  for (int32_t option = 0; option <= 4; ++option) {
    g_stopOption = option;
    DrawStopModeButtons();
    const std::vector<Cell> cells = Cells();
    ASSERT_EQ(cells.size(), 6u);
    const platform::Rect buttons[4] = {g_m01ButtonRect, g_singleButtonRect, g_defineButtonRect, g_noneButtonRect};
    // Entry i is the stop option that presses button i. Option 1 is not in the list, so all four
    // buttons must then be raised.
    const int32_t pressedBy[4] = {2, 3, 4, 0};
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(cells[i].rect, buttons[i]);
      EXPECT_EQ(cells[i].edge, option == pressedBy[i] ? CellEdge::Sunken : CellEdge::Raised) << option << i;
    }
  }
  struct Case {
    int32_t running, partner, go, mode;
    const char* goText;
    CellEdge edge;
    size_t count;
  };
  const Case cases[] = {
      {1, 1, 1, 1, nullptr, CellEdge::Raised, 4}, {1, 0, 1, 1, "\tGO", CellEdge::Raised, 6},
      {1, 0, 0, 1, "\t", CellEdge::Raised, 6},    {0, 1, 1, 2, "\tSTOP", CellEdge::Raised, 6},
      {0, 0, 0, 0, "\tSTOP", CellEdge::Sunken, 6},
  };
  // A running program that waits for its partner gets the four stop buttons only. Otherwise two
  // more cells follow: "GO" while running and waiting for go, a blank while running without
  // waiting, and "STOP" when not running, whatever the two waiting flags say. Only the case with
  // run mode 0 expects them sunken.
  for (const Case& c : cases) {
    g_running = c.running;
    g_waitingForPartner = c.partner;
    g_waitingForGo = c.go;
    g_runMode = c.mode;
    DrawStopModeButtons();
    const std::vector<Cell> cells = Cells();
    ASSERT_EQ(cells.size(), c.count);
    if (c.goText == nullptr) continue;
    EXPECT_EQ(cells[4].text, c.goText);
    EXPECT_EQ(cells[4].edge, c.edge);
    EXPECT_EQ(cells[5].edge, c.edge);
  }
}

TEST_F(InfoPanel, NcStripStatesAndTheirSideEffects) {
  std::strcpy(g_ncPath, "/nc/PART.NC");
  std::strcpy(g_currentNcText, "G01X10.Y5.F300");
  struct Case {
    int32_t mode, plugin;
    const char* label;
    const char* text;
    int32_t pickedAfter;
  };
  const Case cases[] = {
      {0, -1, "\tNcdata\t", "- Not Selected -", 7},
      {1, -1, "\tNcdata\t", "/nc/PART.NC", 0},
      {2, -1, "\t\t12:", "G01X10.Y5.F300", 0},
      {2, 0, "\t\t12:", "LINE:   10.000,    5.000,   -1.500 , FEED=  300.000", 0},
      {3, -1, "", "Not Cut", 7},
      {4, -1, "", "-", 0},
      {5, -1, "", "", 7},
  };
  // With plug-in 0 active, the strip builds its text from this record instead of the NC source
  // line.
  g_nc.pluginRecordMotion = 1;
  g_nc.pluginRecordEnd[0] = 10.0;
  g_nc.pluginRecordEnd[1] = 5.0;
  g_nc.pluginRecordEnd[2] = -1.5;
  g_nc.pluginRecordFeed = 300.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    g_ncInfoMode = c.mode;
    g_nc.activeReadPlugin = c.plugin;
    // Both values are set afresh for each case so that side effects show: modes 1, 2 and 4 clear
    // the picked line, modes 0, 3 and 5 leave it at 7, and mode 1 alone sets the current line
    // number to 1.
    g_pickedCellLine = 7;
    g_currentNcLineNo = 12;
    DrawNcLineInfo();
    const std::vector<Cell> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].text, c.label);
    EXPECT_EQ(cells[1].text, c.text);
    EXPECT_EQ(cells[1].edge, CellEdge::Sunken);
    EXPECT_EQ(g_pickedCellLine, c.pickedAfter);
    EXPECT_EQ(g_currentNcLineNo, c.mode == 1 ? 1 : 12);
  }
  // State 6: the line plain in red, a generated sub-move's in yellow.
  g_ncInfoMode = NC_INFO_PICKED_LINE;
  g_nc.activeReadPlugin = -1;
  // The sign only marks a generated sub-move. The number is printed without it, so both passes
  // expect "57: " and differ in colour.
  for (const int32_t line : {57, -57}) {
    g_pickedCellLine = line;
    DrawNcLineInfo();
    std::vector<std::string> texts;
    for (const CanvasCall& c : Calls()) {
      // This state writes its line number and text as plain Text calls, so Cells would not return
      // them.
      if (c.op != CanvasOp::Text) continue;
      EXPECT_EQ(c.textColor, line > 0 ? platform::Rgb(255, 0, 0) : platform::Rgb(255, 255, 0));
      EXPECT_EQ(c.backgroundMode, platform::BackgroundMode::Transparent);
      texts.push_back(c.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"57: ", "G01X10.Y5.F300"}));
  }
  g_nc.activeReadPlugin = 0;
  // Motion 7 has no name of its own here: it reads "OTHER" and, unlike the line motion above,
  // shows no feed. With a plug-in active the text is a status cell again.
  g_nc.pluginRecordMotion = 7;
  DrawNcLineInfo();
  const std::vector<Cell> cells = Cells();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1].text, "OTHER       10.000,    5.000,   -1.500");
}

TEST_F(InfoPanel, ControlPointRedrawsOnlyTheAxesTheMoveChanges) {
  // Only X differs between the previous and the current machine position, so the call with 0 draws
  // a single cell. The value shown is the tool position of 2, not the machine's 5.
  g_nc.prevMachinePos[0] = 0.0;
  g_nc.machinePos[0] = 5.0;
  g_toolPosition[0] = 2.0;
  g_nc.workCoordinateOrigin[0] = 100.0;
  ShowCurrentPosition(0);
  std::vector<Cell> cells = Cells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].rect, g_controlPointValueCells[0]);
  EXPECT_EQ(cells[0].text, "\t\t    2.000");
  EXPECT_EQ(cells[0].edge, CellEdge::Sunken);
  // Outside program coordinates the work origin is added, 2 + 100 = 102, and the argument 1 draws
  // all three axes whether they moved or not.
  g_positionInProgramCoords = 0;
  ShowCurrentPosition(1);
  cells = Cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].text, "\t\t  102.000") << "machine coordinates";
  DrawControlPointAxisLabels();
  EXPECT_EQ(Cells()[0].text, "\tXm");
}

TEST_F(InfoPanel, PickedPointStaysInsideTheList) {
  g_mouseMode = 5;
  g_lastPickPoint[1] = 4.5;
  ShowPickedPointInfo();  // mode 5 with count 0 shows the last pick, never slot -1
  std::vector<Cell> cells = Cells();
  EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[3]), "\t\t    4.500");
  g_mouseMode = 1;
  // With the list full, the latest pick is in slot PICKED_POINT_LIMIT - 1, and reading one slot
  // further would leave the array. Its z of -3 appears in row 4, after x in row 2 and y in row 3.
  g_pickedPointCount = PICKED_POINT_LIMIT;
  points_[PICKED_POINT_LIMIT - 1][2] = -3.0f;
  ShowPickedPointInfo();
  cells = Cells();
  EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[4]), "\t\t   -3.000");
  EXPECT_EQ(TextAt(cells, g_measuredDataValueCells[1]), "\t\t10000");
  // Outside work coordinates the origin is added to the picked point: -3 + 10 = 7.
  g_pickedPointInWorkCoords = 0;
  g_nc.workCoordinateOrigin[2] = 10.0;
  ShowPickedPointInfo();
  EXPECT_EQ(TextAt(Cells(), g_measuredDataValueCells[4]), "\t\t    7.000");
}

TEST_F(InfoPanel, FormattedTextIsCutOnACharacterBoundary) {
  char buffer[PANEL_TEXT_BYTES];
  const std::string longText(250, 'x');
  std::string japanese;
  for (int i = 0; i < 100; ++i) japanese += "\u5207";  // 3 bytes each
  FormatPanelText(buffer, "%s", japanese.c_str());
  // The text may take 256 bytes. 85 characters of three bytes make 255, and an 86th would end at
  // 258, so it is dropped whole instead of being split.
  EXPECT_EQ(std::strlen(buffer), 255u);
  FormatPanelText(buffer, "%s%s", longText.c_str(), japanese.c_str());
  EXPECT_EQ(std::strlen(buffer), 256u) << "250 bytes and two whole characters of three";
  FormatPanelText(buffer, "\t\t%ld:", 42L);
  EXPECT_STREQ(buffer, "\t\t42:");
}

TEST_F(InfoPanel, NothingIsDrawnWithoutADisplay) {
  g_noDisplay = 1;
  DrawInfoPanel();
  ShowPickedPointInfo();
  DrawNcLineInfo();
  // Uses Calls rather than Cells so that a stray fill or plain text would be noticed as well.
  EXPECT_TRUE(Calls().empty());
  g_noDisplay = 0;
}

}  // namespace
