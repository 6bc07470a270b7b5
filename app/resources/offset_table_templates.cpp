/*
 * Lays out two table dialogs, the tool offsets and the work coordinates, as grids of controls
 * whose ids are computed from the row number. Rows count from 1 and are relative to the page, so
 * one set of controls stands for whichever page the tab control selects. Both functions place
 * tabs, headings and rows from the top, derive the bottom from the row count, and finish with the
 * shared check box and buttons.
 */
#include "app/resources/offset_table_templates.h"

#include "app/resources/template_buttons.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

namespace {

constexpr int kRowStep = 14;  // dialog units between two table rows

void AddOkCancelAndModifyBox(DialogTemplate& t, int right, int top) {
  // The box ends 132 units short of the right edge to leave room for the two buttons on the same
  // line.
  t.controls.push_back({IDC_MODIFY_CTL_FILE, ControlKind::CheckBox, "コントローラー定義ファイルに反映",
                        Rect{10, top + 3, right - 132, top + 13}, ControlGroupStart});
  AddGoAndCancelButtons(t, "OK", right, top);
}

}  // namespace

DialogTemplate ToolOffsetsTemplate() {
  DialogTemplate t;
  t.id = IDD_TOOL_OFFSETS;
  t.caption = "工具長補正値(H-CODE)設定";
  t.style |= platform::DialogTopMost;
  constexpr int kColumn = 172;  // one column: label, offset, wear
  constexpr int kWidth = 2 * kColumn + 16;
  t.controls.push_back({IDC_PAGE_TABS, ControlKind::TabControl, "", Rect{8, 6, kWidth - 8, 22}, 0});
  constexpr int kHeadingTop = 28;
  constexpr int kFirstRow = kHeadingTop + 14;
  for (int column = 0; column < 2; ++column) {
    const int x = 10 + column * kColumn;
    t.controls.push_back({IDC_OFFSET_HEADINGS[column], ControlKind::StaticText, "補正値",
                          Rect{x + 34, kHeadingTop, x + 96, kHeadingTop + 10}, platform::ControlCentered});
    t.controls.push_back({IDC_WEAR_HEADINGS[column], ControlKind::StaticText, "磨耗値",
                          Rect{x + 100, kHeadingTop, x + 162, kHeadingTop + 10}, platform::ControlCentered});
  }
  // Starting at 1 keeps the ids apart: the labels take 1071 to 1090, the offsets 1091 to 1110 and
  // the wear fields 1111 to 1130, between the tabs at 1070 and the check box at 1131. A row 0
  // would give a label the id of the tabs.
  for (int r = 1; r <= TOOL_OFFSET_ROWS; ++r) {
    // Ten rows to a column: r = 13 falls in the second column, x = 182, on its third line, y = 42
    // + 2 * 14 = 70.
    const int x = 10 + ((r - 1) / 10) * kColumn;
    const int y = kFirstRow + ((r - 1) % 10) * kRowStep;
    t.controls.push_back({IDC_OFFSET_ROW_LABEL + r, ControlKind::StaticText, "", Rect{x, y + 2, x + 30, y + 12}, 0});
    t.controls.push_back({IDC_OFFSET_VALUE + r, ControlKind::EditText, "", Rect{x + 34, y, x + 96, y + 12}, 0});
    t.controls.push_back({IDC_OFFSET_WEAR + r, ControlKind::EditText, "", Rect{x + 100, y, x + 162, y + 12}, 0});
  }
  const int bottom = kFirstRow + 10 * kRowStep + 6;
  AddOkCancelAndModifyBox(t, kWidth - 8, bottom);
  t.area = Rect{20, 20, 20 + kWidth, 20 + bottom + 24};
  return t;
}

DialogTemplate WorkCoordinatesTemplate() {
  DialogTemplate t;
  t.id = IDD_WORK_COORDINATES;
  t.caption = "ワーク座標系の設定";
  t.style |= platform::DialogTopMost;
  constexpr int kLabel = 64;  // "200(P194)"
  constexpr int kField = 66;
  // Three fields with a gap of 4 each, beside the label: 16 + 64 + 3 * 70 = 290.
  constexpr int kWidth = 16 + kLabel + 3 * (kField + 4);
  t.controls.push_back({IDC_COORDINATE_HEADING, ControlKind::StaticText, "ワーク座標系", Rect{10, 6, 120, 16}, 0});
  t.controls.push_back({IDC_PAGE_TABS, ControlKind::TabControl, "", Rect{8, 18, kWidth - 8, 34}, 0});
  constexpr int kHeadingTop = 40;
  constexpr int kFirstRow = kHeadingTop + 14;
  t.controls.push_back({IDC_COORDINATE_NUMBER_HEADING, ControlKind::StaticText, "番号",
                        Rect{10, kHeadingTop, 10 + kLabel, kHeadingTop + 10}, 0});
  for (int a = 0; a < 3; ++a) {
    const int x = 14 + kLabel + a * (kField + 4);
    t.controls.push_back({IDC_COORDINATE_AXIS_HEADINGS[a], ControlKind::StaticText, "",
                          Rect{x, kHeadingTop, x + kField, kHeadingTop + 10}, platform::ControlCentered});
  }
  for (int r = 1; r <= WORK_COORDINATE_PAGE_ROWS; ++r) {
    const int y = kFirstRow + (r - 1) * kRowStep;
    t.controls.push_back({IDC_COORDINATE_ROW_LABEL + r, ControlKind::StaticText, "", Rect{10, y + 2, 10 + kLabel, y + 12}, 0});
    for (int a = 0; a < 3; ++a) {
      const int x = 14 + kLabel + a * (kField + 4);
      // Row 2, axis 1 gets 1290 + 3 + 1 = 1294. Ten rows fill 1290 to 1319, just below the heading
      // ids 1320 and 1321.
      t.controls.push_back({CoordinateFieldId(r, a), ControlKind::EditText, "", Rect{x, y, x + kField, y + 12}, 0});
    }
  }
  const int bottom = kFirstRow + WORK_COORDINATE_PAGE_ROWS * kRowStep + 6;
  AddOkCancelAndModifyBox(t, kWidth - 8, bottom);
  t.area = Rect{20, 20, 20 + kWidth, 20 + bottom + 24};
  return t;
}
