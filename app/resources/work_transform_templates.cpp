/*
 * Builds six dialogs with the same ending: the last row's y places the buttons, and that y plus 24
 * becomes the height. Radios and fields take their ids and texts from parallel arrays, so the
 * order of an array, not the size of the ids, ties a control to its axis or mode. Reordering one
 * array without the other would put a text on the wrong control.
 */
#include "app/resources/work_transform_templates.h"

#include "app/resources/template_buttons.h"
#include "app/resources/template_layout.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

namespace {

// A column of radios without a box; returns the top of the row under them.
int AddRadioColumn(DialogTemplate& t, const int* ids, const char* const* texts, int count, int left, int top,
                   int width) {
  // Five radios from top 10 end at 68 and give 70 as the next row.
  for (int i = 0; i < count; ++i) {
    const int y = top + i * kRadioStep;
    t.controls.push_back({ids[i], ControlKind::RadioButton, texts[i], Rect{left, y, left + width, y + 10},
                          i == 0 ? ControlGroupStart : 0u});
  }
  return top + count * kRadioStep;
}

// Every check box starts a group, so it never joins the radios placed before it.
void AddCheckBox(DialogTemplate& t, int id, const char* text, int left, int top, int width) {
  t.controls.push_back({id, ControlKind::CheckBox, text, Rect{left, top, left + width, top + 10}, ControlGroupStart});
}

// The dialog's size from its widest row and the bottom of its buttons.
void SetArea(DialogTemplate& t, int width, int bottom) { t.area = Rect{40, 30, 40 + width, 30 + bottom}; }

}  // namespace

DialogTemplate RotateMirrorTemplate() {
  static const char* const kTexts[] = {"９０度回転", "１８０度回転", "－９０度回転", "Ｘ方向ミラー", "Ｙ方向ミラー"};
  DialogTemplate t = NewTemplate(IDD_ROTATE_MIRROR, "回転／ミラー");
  // The ids run 1040, 1041, 1042, 1038, 1039, so a mode is found by its place in the array and not
  // by subtracting a base id.
  const int y = AddRadioColumn(t, ROTATE_MIRROR_RADIOS, kTexts, 5, 14, 10, 110) + 8;
  AddGoAndCancelButtons(t, "OK", 146, y);
  SetArea(t, 154, y + 24);
  return t;
}

DialogTemplate MoveTemplate() {
  static const char* const kShift[] = {"Ｘ軸移動量", "Ｙ軸移動量", "Ｚ軸移動量"};
  static const char* const kMinimum[] = {"Ｘ軸最小値", "Ｙ軸最小値", "Ｚ軸最小値"};
  DialogTemplate t = NewTemplate(IDD_MOVE, "移動");
  constexpr int kColumn = 124;
  for (int column = 0; column < 2; ++column) {
    // The columns start at 8 and 140, and the second ends at 264, the right edge given to the
    // buttons.
    const int left = 8 + column * (kColumn + 8);
    t.controls.push_back({column == 0 ? IDC_MOVE_SHIFT_MODE : IDC_MOVE_POSITION_MODE, ControlKind::RadioButton,
                          column == 0 ? "移動量指定" : "最小位置指定", Rect{left, 8, left + kColumn, 18},
                          column == 0 ? ControlGroupStart : 0u});
    const int* fields = column == 0 ? MOVE_SHIFT_FIELDS : MOVE_MINIMUM_FIELDS;
    const char* const* labels = column == 0 ? kShift : kMinimum;
    int y = 24;
    for (int i = 0; i < 3; ++i) {
      // The label's id is derived from the field's, 1045 giving 2045, so no other control here may
      // use the ids 1000 above the fields. Y and Z of the minimum fields are 1050 and 1049, out of
      // numeric order.
      y = AddLabelledField(t, fields[i] + kMoveLabelOffset, labels[i], fields[i], left + 8, y, 50, 56);
    }
  }
  // The top of 80 is typed in, not taken from y: three rows from 24 end at 72, plus 8. Another row
  // needs this and the height of 104 changed by hand.
  AddGoAndCancelButtons(t, "OK", 8 + 2 * kColumn + 8, 80);
  SetArea(t, 2 * kColumn + 24, 104);
  return t;
}

DialogTemplate SwingTemplate() {
  static const char* const kAxes[] = {"Ｘ軸", "Ｙ軸", "Z軸"};
  static const char* const kCentre[] = {"Ｘ値(&X)：", "Ｙ値(&Y)：", "Ｚ値(&Z)："};
  DialogTemplate t = NewTemplate(IDD_SWING, "振り指定");
  // The call returns 56 and the 8 added back gives the box's real bottom, 64, which the centre box
  // shares. Without the extra room the third centre field, 49..61, would stick out of its box.
  const int axisBottom =
      AddRadioGroup(t, IDC_SWING_AXIS_GROUP, "軸指定(&A)", 8, 6, 64, SWING_AXIS_RADIOS, kAxes, 3, 8) + 8;
  t.controls.push_back({IDC_SWING_CENTRE_GROUP, ControlKind::GroupBox, "軸中心", Rect{80, 6, 206, axisBottom}, 0});
  int y = 17;
  for (int i = 0; i < 3; ++i) {
    // The centre ids skip 1148, which is the angle's field, so Z cannot be reached as the X id
    // plus 2.
    y = AddLabelledField(t, SWING_CENTRE_LABELS[i], kCentre[i], SWING_CENTRE_FIELDS[i], 88, y, 52, 56);
  }
  y = axisBottom + 8;
  AddLabelledField(t, IDC_SWING_ANGLE_LABEL, "振り角(&D)：", IDC_SWING_ANGLE, 16, y, 56, 56);
  t.controls.push_back({IDC_SWING_ANGLE_UNIT, ControlKind::StaticText, "度", Rect{136, y + 2, 176, y + 12}, 0});
  y += 22;
  AddGoAndCancelButtons(t, "実行(&G)", 206, y);
  SetArea(t, 214, y + 24);
  return t;
}

DialogTemplate ReverseTemplate() {
  static const char* const kDirections[] = {"Ｘ方向(&X)", "Ｙ方向(&Y)"};
  DialogTemplate t = NewTemplate(IDD_REVERSE, "反転（プレス）設定");
  const int groupBottom = AddRadioGroup(t, IDC_REVERSE_GROUP, "方向", 8, 6, 72, REVERSE_RADIOS, kDirections, 2);
  AddCheckBox(t, IDC_KEEP_PENKI, "ペンキ部を残す", 92, 12, 96);
  AddCheckBox(t, IDC_KEEP_PEN_COLOR, "ペン番号色を残す", 92, 26, 96);
  AddCheckBox(t, IDC_KEEP_CUT_DIRECTION, "切削方向色を残す", 92, 40, 96);
  // The buttons go under the taller side. Two radios end their box at 44 and the check boxes end
  // at 50, so y is 60; a third radio would make it 56 + 10 = 66.
  const int y = (groupBottom > 50 ? groupBottom : 50) + 10;
  AddGoAndCancelButtons(t, "実行(&G)", 188, y);
  SetArea(t, 196, y + 24);
  return t;
}

DialogTemplate OffsetTemplate() {
  static const char* const kDirections[] = {"法線方向(&N)", "Ｚ軸方向(&Z)", "水平方向(&H)"};
  DialogTemplate t = NewTemplate(IDD_OFFSET, "ワークのオフセット");
  int y = AddRadioGroup(t, IDC_OFFSET_GROUP, "オフセットの方向", 8, 6, 180, OFFSET_RADIOS, kDirections, 3) + 8;
  y = AddLabelledField(t, IDC_OFFSET_VALUE_LABEL, "オフセット値 :", IDC_OFFSET_VALUE, 12, y, 64, 60) + 2;
  AddCheckBox(t, IDC_OFFSET_PAINTED_ONLY, "ペンキ塗装部のみ対象", 12, y, 176);
  // Indented by 12 under the check box above and narrower by the same 12, so both end at 188.
  AddCheckBox(t, IDC_OFFSET_OBSCURE, "境界部外側にも影響させる", 24, y + 14, 164);
  y += 34;
  AddGoAndCancelButtons(t, "実行(&G)", 188, y);
  SetArea(t, 196, y + 24);
  return t;
}

DialogTemplate MergeTemplate() {
  static const char* const kTexts[] = {"高いほう優先", "低いほう優先"};
  // The two ids have no array in the header, so they are paired with their texts here; both lists
  // must keep the same order.
  static const int kIds[] = {IDC_MERGE_HIGHER, IDC_MERGE_LOWER};
  DialogTemplate t = NewTemplate(IDD_MERGE, "マージ処理");
  const int y = AddRadioColumn(t, kIds, kTexts, 2, 14, 10, 110) + 8;
  AddGoAndCancelButtons(t, "OK", 146, y);
  SetArea(t, 154, y + 24);
  return t;
}
