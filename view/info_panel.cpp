/*
 * Lays out and paints the information panel at the left of the window and the NC line strip above
 * the view. SetInfoPanelLayout fills the global rectangles, which the drawing functions then read,
 * so it must run before them. DrawInfoPanel paints the frame first and the groups over it. The
 * stop buttons, axis labels and work button fetch their own device context, so they can also be
 * redrawn alone when their state changes.
 */
#include "view/info_panel.h"

#include <algorithm>
#include <string>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/language.h"
#include "config/machine_table.h"
#include "config/work_box.h"
#include "config/main_window_objects.h"
#include "config/plugins.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "platform/text.h"
#include "view/panel_drawing.h"

// The layout sets three sides and keeps the bottom, which has to be supplied from outside.
platform::Rect g_infoPanelRect;
platform::Rect g_infoPanelFillRect;
platform::Rect g_ncLineLabelRect;
// Its right edge is likewise kept by the layout.
platform::Rect g_ncLineTextRect;
platform::Rect g_controllerNameRect;
platform::Rect g_controlPointRect;
platform::Rect g_controlPointPlusButtons[3];
platform::Rect g_controlPointMinusButtons[3];
platform::Rect g_controlPointLabelCells[3];
platform::Rect g_controlPointValueCells[3];
platform::Rect g_dCodeRect;
platform::Rect g_hCodeRect;
platform::Rect g_coordinateRect;
platform::Rect g_syncGetRect;
platform::Rect g_syncPutRect;
platform::Rect g_m01ButtonRect;
platform::Rect g_singleButtonRect;
platform::Rect g_defineButtonRect;
platform::Rect g_noneButtonRect;
platform::Rect g_goStopButtonRect;
platform::Rect g_escButtonRect;
// Cell 0 is the group's heading, 1 the count, 2 to 4 the axis labels, 5 to 11 the increments,
// distance and radii.
platform::Rect g_measuredDataLabelCells[12];
platform::Rect g_measuredDataValueCells[12];
// Row 0 is the work button with the pitch beside it, 1 to 3 hold the maxima, 4 to 6 the minima.
platform::Rect g_workInfoRows[7];
platform::Rect g_workInfoCells[7];

// Nonzero shows the axis labels without a suffix, zero with "m".
int32_t g_positionInProgramCoords = 1;
// Nonzero asks for work coordinates, but the labels follow it only while a work system is
// selected.
int32_t g_pickedPointInWorkCoords = 1;
int32_t g_currentNcLineNo = 0;
char g_currentNcText[256] = "";

namespace {

// Every field row is 15 pixels high.
constexpr int32_t ROW = 15;

platform::Rect Row(int32_t left, int32_t top, int32_t right) { return {left, top, right, top + ROW}; }

}  // namespace

// May be called again at any time: the two window-dependent edges are read back from the
// rectangles, so neither is lost. Until they are set they are zero, as globals start.
void SetInfoPanelLayout() {
  // The panel frame's bottom and the NC text's right edge follow the window.
  g_infoPanelRect = {0, 0, 140, g_infoPanelRect.bottom};
  g_infoPanelFillRect = {1, 1, 139, g_infoPanelFillRect.bottom};
  g_ncLineLabelRect = {140, 0, 220, 15};
  g_ncLineTextRect = {220, 0, g_ncLineTextRect.right, 15};
  g_controllerNameRect = Row(5, 5, 135);
  g_controlPointRect = Row(5, 22, 135);
  for (int32_t i = 0; i < 3; ++i) {
    // Tops at 37, 52 and 67, so the last row ends at 82, where the D and H buttons begin.
    int32_t top = 37 + ROW * i;
    g_controlPointPlusButtons[i] = Row(5, top, 20);
    g_controlPointMinusButtons[i] = Row(20, top, 35);
    g_controlPointLabelCells[i] = Row(35, top, 65);
    g_controlPointValueCells[i] = Row(65, top, 135);
  }
  g_dCodeRect = Row(5, 82, 70);
  g_hCodeRect = Row(70, 82, 135);
  g_coordinateRect = Row(5, 97, 70);
  g_syncGetRect = Row(71, 97, 103);
  g_syncPutRect = Row(103, 97, 135);
  g_m01ButtonRect = Row(5, 117, 48);
  g_singleButtonRect = Row(48, 117, 91);
  g_defineButtonRect = Row(91, 117, 135);
  g_noneButtonRect = Row(5, 132, 55);
  g_goStopButtonRect = Row(55, 132, 95);
  g_escButtonRect = Row(95, 132, 135);
  g_measuredDataLabelCells[0] = Row(5, 150, 135);
  // The heading spans both columns, so there is no value cell beside it.
  g_measuredDataValueCells[0] = {};
  // Row 11 starts at 150 + 15 * 11 = 315 and ends at 330, three pixels above the work group at
  // 333.
  for (int32_t j = 1; j < 12; ++j) {
    g_measuredDataLabelCells[j] = Row(5, 150 + ROW * j, 65);
    g_measuredDataValueCells[j] = Row(65, 150 + ROW * j, 135);
  }
  for (int32_t k = 0; k < 7; ++k) {
    g_workInfoRows[k] = Row(5, 333 + ROW * k, 65);
    g_workInfoCells[k] = Row(65, 333 + ROW * k, 135);
  }
}

void ResetInfoPanelState() {
  g_positionInProgramCoords = 1;
  g_pickedPointInWorkCoords = 1;
  g_currentNcLineNo = 0;
  // The terminator alone empties the text; the bytes behind it stay.
  g_currentNcText[0] = '\0';
}

namespace {

using platform::CellEdge;

// First index the axis, second the language, Japanese before English.
const char* const MAX_ROW_LABELS[3][2] = {{"\t最大Ｘ値", "\tMax-X"}, {"\t最大Ｙ値", "\tMax-Y"},
                                           {"\t最大Ｚ値", "\tMax-Z"}};
const char* const MIN_ROW_LABELS[3][2] = {{"\t最小Ｘ値", "\tMin-X"}, {"\t最小Ｙ値", "\tMin-Y"},
                                          {"\t最小Ｚ値", "\tMin-Z"}};
// Measured-data rows 1 and 5..11 (rows 2..4 carry the axis labels).
struct RowLabel {
  // Index into g_measuredDataLabelCells, so the table may skip the axis rows.
  int32_t row;
  const char* japanese;
  const char* english;
};
const RowLabel MEASURED_ROW_LABELS[] = {
    {1, "\t点数", "\tCount"},         {5, "\tX増分", "\tDelta-X"},
    {6, "\tY増分", "\tDelta-Y"},       {7, "\tZ増分", "\tDelta-Z"},
    {8, "\t距離", "\tDis"},           {9, "\tR値(X)", "\tR(X)"},
    {10, "\tR値(Y)", "\tR(Y)"},           {11, "\tR値(3PT)", "\tR(3PT)"}};

// Three axis labels: tab, the CTL's axis letter, the suffix.
void DrawAxisLabels(const platform::Rect* cells, const char* suffix) {
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  // Read at each drawing, so a changed axis letter appears with the next redraw. Letter X and
  // suffix "m" give a tab and "Xm".
  const char letters[3] = {g_axisCharX, g_axisCharY, g_axisCharZ};
  for (int32_t i = 0; i < 3; ++i) {
    const std::string text = std::string("\t") + letters[i] + suffix;
    DrawPanelCell(panel.dc(), cells[i], text.c_str(), CellEdge::Sunken);
  }
}

void DrawButton(platform::DeviceContext* dc, const platform::Rect& rect, const char* text, bool pressed) {
  DrawPanelCell(dc, rect, text, pressed ? CellEdge::Sunken : CellEdge::Raised);
}

// Frame, background and the controller's name in NAME COLOR.
void DrawPanelFrame(platform::DeviceContext* dc) {
  DrawPanelCell(dc, g_infoPanelRect, "", CellEdge::Raised);
  // Without a brush the frame is still drawn and only the coloured background is left out.
  if (g_controllerColorBrush != nullptr) platform::FillRect(dc, g_infoPanelFillRect, g_controllerColorBrush);
  if (g_controllerName == nullptr) return;
  // The name comes with its length, so it is copied to get a terminator. A negative length becomes
  // 0 and gives an empty name instead of a huge size_t.
  const std::string name(g_controllerName, static_cast<size_t>(std::max(g_controllerNameLength, 0)));
  DrawPanelText(dc, g_controllerNameRect, name.c_str(), platform::TextAlign::Center,
                platform::Rgb(g_nameTextRed, g_nameTextGreen, g_nameTextBlue));
}

void DrawControlPointGroup(platform::DeviceContext* dc) {
  DrawButton(dc, g_controlPointRect, LanguageText("\t制御点座標値", "\tControl Point"), false);
  for (int32_t i = 0; i < 3; ++i) {
    DrawButton(dc, g_controlPointPlusButtons[i], "\t+", false);
    DrawButton(dc, g_controlPointMinusButtons[i], "\t-", false);
  }
  DrawControlPointAxisLabels();
  ShowCurrentPosition(1);
}

void DrawCommandButtons(platform::DeviceContext* dc) {
  DrawButton(dc, g_dCodeRect, LanguageText("\t径補正値", "\tD-Code"), false);
  DrawButton(dc, g_hCodeRect, LanguageText("\t長補正値", "\tH-Code"), false);
  DrawButton(dc, g_coordinateRect, LanguageText("\tﾜｰｸ座標", "\tCoordinate"), false);
  // GET and PUT need a machine that supports synchronising, and each also needs its own plugin
  // function; a missing one leaves its place blank.
  if (g_syncMachineSupported == 0) return;
  if (g_syncPlugin.get != nullptr) DrawButton(dc, g_syncGetRect, "\tGET", false);
  if (g_syncPlugin.put != nullptr) DrawButton(dc, g_syncPutRect, "\tPUT", false);
}

void DrawMeasuredDataGroup(platform::DeviceContext* dc) {
  DrawPanelCell(dc, g_measuredDataLabelCells[0], LanguageText("\t計測位置のデータ", "\tMeasured Data"),
                CellEdge::None);
  for (const RowLabel& label : MEASURED_ROW_LABELS)
    DrawPanelCell(dc, g_measuredDataLabelCells[label.row], LanguageText(label.japanese, label.english),
                  CellEdge::Sunken);
  // Fills rows 2 to 4, which the table above leaves out because their letters and suffix vary.
  DrawPickedPointAxisLabels();
  ShowPickedPointInfo();
  ShowMeasurementValues();
}

void DrawWorkGroup(platform::DeviceContext* dc) {
  DrawWorkButton(0);
  char pitch[PANEL_TEXT_BYTES];
  // Three decimals, at least five characters wide: a pitch of 0.5 reads 0.500.
  FormatPanelText(pitch, LanguageText("\t精度:%5.3f\t", "\tPitch:%5.3f\t"), g_workPitch);
  DrawButton(dc, g_workInfoCells[0], pitch, false);
  for (int32_t i = 0; i < 3; ++i) {
    DrawPanelCell(dc, g_workInfoRows[1 + i], LanguageText(MAX_ROW_LABELS[i][0], MAX_ROW_LABELS[i][1]),
                  CellEdge::Sunken);
    DrawPanelCell(dc, g_workInfoRows[4 + i], LanguageText(MIN_ROW_LABELS[i][0], MIN_ROW_LABELS[i][1]),
                  CellEdge::Sunken);
  }
  ShowWorkExtents();
}

}  // namespace

void DrawInfoPanel() {
  PanelDc panel;
  platform::DeviceContext* dc = panel.dc();
  if (dc == nullptr) return;
  if (g_infoFont != nullptr) platform::SelectFont(dc, g_infoFont);
  // The orientation tripod is anchored to the panel's frame (right + 40,
  // B - 40) when it is drawn.
  DrawPanelFrame(dc);
  DrawControlPointGroup(dc);
  DrawCommandButtons(dc);
  DrawStopModeButtons();
  DrawMeasuredDataGroup(dc);
  DrawWorkGroup(dc);
  DrawNcLineInfo();
}

void DrawStopModeButtons() {
  PanelDc panel;
  platform::DeviceContext* dc = panel.dc();
  if (dc == nullptr) return;
  // One option value drives all four buttons, so at most one is sunken. A value other than 0, 2, 3
  // or 4 leaves them all raised.
  DrawButton(dc, g_m01ButtonRect, "\tM01", g_stopOption == 2);
  DrawButton(dc, g_singleButtonRect, LanguageText("\tｼﾝｸﾞﾙ", "\tSingle"), g_stopOption == 3);
  DrawButton(dc, g_defineButtonRect, LanguageText("\t指定", "\tDefine"), g_stopOption == 4);
  DrawButton(dc, g_noneButtonRect, LanguageText("\tﾉﾝｽﾄｯﾌﾟ", "\tNone"), g_stopOption == 0);
  if (g_running != 0) {
    // While waiting for the partner the two cells keep what they last showed.
    if (g_waitingForPartner != 0) return;
    // During a run the STOP place becomes GO, but both captions appear only while the run waits
    // for it; otherwise the buttons are blank.
    const char* go = g_waitingForGo != 0 ? "\tGO" : "\t";
    const char* esc = g_waitingForGo != 0 ? "\tESC" : "\t";
    DrawButton(dc, g_goStopButtonRect, go, false);
    DrawButton(dc, g_escButtonRect, esc, false);
    return;
  }
  // With run mode 0 STOP and ESC are drawn pressed in.
  const bool idle = g_runMode == 0;
  DrawButton(dc, g_goStopButtonRect, "\tSTOP", idle);
  DrawButton(dc, g_escButtonRect, "\tESC", idle);
}

void DrawControlPointAxisLabels() { DrawAxisLabels(g_controlPointLabelCells, g_positionInProgramCoords != 0 ? "" : "m"); }

void DrawPickedPointAxisLabels() {
  // Both conditions are needed: without a selected work system the label is "m" even when work
  // coordinates are asked for.
  const bool work = g_pickedPointInWorkCoords != 0 && g_nc.workSystem != 0;
  // The offset of 2 skips the heading and the count, so the three letters land in rows 2 to 4.
  DrawAxisLabels(g_measuredDataLabelCells + 2, work ? "w" : "m");
}

// Nonzero draws the button sunken. It paints only this one cell, leaving the pitch beside it
// untouched.
void DrawWorkButton(int32_t pressed) {
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  DrawButton(panel.dc(), g_workInfoRows[0], LanguageText("\t被切削材\t", "\tWork\t"), pressed != 0);
}
