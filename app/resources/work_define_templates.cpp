/*
 * Builds the four templates by running a y coordinate down the dialog, so a row added in the
 * middle pushes down what follows. In the three dialogs with buttons, the last y places the
 * buttons and then gives the height: 16 for the button and 8 of margin. Some ids, such as 140 and
 * 1189, occur in more than one of these templates, so a control must be looked up in its own
 * dialog.
 */
#include "app/resources/work_define_templates.h"

#include "app/resources/template_buttons.h"
#include "app/resources/template_layout.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

namespace {

// Text is set 2 units under the row's top to line up with the field beside it, so callers pass the
// same y for both.
void AddText(DialogTemplate& t, int id, const char* text, int left, int top, int width) {
  t.controls.push_back({id, ControlKind::StaticText, text, Rect{left, top + 2, left + width, top + 12}, 0});
}

// Each field starts a group of its own, which also closes the group of the controls before it.
void AddField(DialogTemplate& t, int id, int left, int top, int width) {
  t.controls.push_back({id, ControlKind::EditText, "", Rect{left, top, left + width, top + 12}, ControlGroupStart});
}

void AddCheckBox(DialogTemplate& t, int id, const char* text, int left, int top, int width) {
  t.controls.push_back({id, ControlKind::CheckBox, text, Rect{left, top, left + width, top + 10}, ControlGroupStart});
}

}  // namespace

DialogTemplate DefineWorkTemplate() {
  static const char* const kMax[] = {"Ｘ座標値の最大値    :", "Ｙ座標値の最大値    :", "Ｚ座標値の最大値    :"};
  static const char* const kMin[] = {"Ｘ座標値の最小値    :", "Ｙ座標値の最小値    :", "Ｚ座標値の最小値    :"};
  static const char* const kModes[] = {"XY最小Ｚ最大位置", "現在の位置", "指定位置"};
  DialogTemplate t = NewTemplate(IDD_DEFINE_WORK, "２点指示による被切削材の定義");
  int y = 8;
  for (int i = 0; i < 3; ++i) y = AddLabelledField(t, DEFINE_MAX_LABELS[i], kMax[i], DEFINE_MAX_FIELDS[i], 8, y, 110, 60);
  y += 4;
  for (int i = 0; i < 3; ++i) y = AddLabelledField(t, DEFINE_MIN_LABELS[i], kMin[i], DEFINE_MIN_FIELDS[i], 8, y, 110, 60);
  y += 4;
  // The returned y is dropped because the button shares this row: the field ends at 8 + 110 + 4 +
  // 60 = 182 and the button starts at 190.
  AddLabelledField(t, IDC_DEFINE_PITCH_LABEL, "被切削材の精度 :", IDC_DEFINE_PITCH, 8, y, 110, 60);
  t.controls.push_back({IDC_DEFINE_DETAIL, ControlKind::PushButton, "詳細設定", Rect{190, y - 1, 250, y + 13}, 0});
  y += 22;
  const int groupTop = y;
  // The 34 spare units hold the point's text and its button inside the box. With the group at 134,
  // the call returns 184, the button ends at 212 and the box at 218; y + 42 then puts OK at 226, 8
  // below the box.
  y = AddRadioGroup(t, IDC_CONTROL_POINT_GROUP, "初期制御点座標値（保存）", 8, groupTop, 242,
                    CONTROL_POINT_MODE_RADIOS, kModes, 3, 34);
  // The group start here ends the radio group above, so the text and the button stay out of it.
  t.controls.push_back(
      {IDC_SPECIFIED_POINT, ControlKind::StaticText, "", Rect{24, y + 2, 242, y + 12}, ControlGroupStart});
  t.controls.push_back({IDC_SET_SPECIFIED_POINT, ControlKind::PushButton, "座標値設定と保存",
                        Rect{150, y + 14, 242, y + 28}, 0});
  y += 42;
  AddGoAndCancelButtons(t, "OK", 250, y);
  t.area = Rect{40, 20, 298, 20 + y + 24};
  return t;
}

// Rows that depend on an automatic setting are indented to 32. Where their label is 24 narrower,
// it still ends at 178 like the main labels, which keeps the fields in one column at 186.
DialogTemplate PitchTemplate() {
  DialogTemplate t = NewTemplate(IDD_PITCH, "ピッチの設定");
  constexpr int kLabel = 170;
  constexpr int kField = 186;
  int y = 8;
  AddText(t, IDC_WORK_PITCH_LABEL, "被切削材の精度   [PITCH(WORK)] (&D)：", 8, y, kLabel);
  AddField(t, IDC_WORK_PITCH, kField, y, 50);
  // The mark starts empty and takes 240..264, so its right edge is that of the buttons; a wider
  // mark would need a wider area too.
  AddText(t, IDC_WORK_PITCH_MARK, "", kField + 54, y, 24);
  y += 18;
  AddCheckBox(t, IDC_AUTO_WORK_PITCH, "精度の自動設定(&W)", 20, y, 150);
  y += 16;
  AddText(t, IDC_AUTO_PITCH_CELLS_LABEL, "（　全格子点数(&N)：", 32, y, 100);
  AddField(t, IDC_AUTO_PITCH_CELLS, 136, y, 70);
  AddText(t, IDC_AUTO_PITCH_CELLS_UNIT, "以下　、", 210, y, 50);
  y += 16;
  AddText(t, IDC_MINIMUM_PITCH_LABEL, "最小精度[MINIMUM PITCH(WORK)] (&E)：", 32, y, kLabel - 24);
  AddField(t, IDC_MINIMUM_PITCH, kField, y, 50);
  y += 24;
  AddText(t, IDC_MOVE_PITCH_LABEL, "工具の移動ピッチ[PITCH(MOVE)] (&T)：", 8, y, kLabel);
  AddField(t, IDC_MOVE_PITCH, kField, y, 50);
  AddText(t, IDC_MOVE_PITCH_MARK, "", kField + 54, y, 24);
  y += 18;
  AddCheckBox(t, IDC_AUTO_MOVE_PITCH, "移動ピッチの自動設定(&M)", 20, y, 150);
  y += 16;
  AddText(t, IDC_MOVE_PITCH_RATE_LABEL, "（　被切削材精度との比率(&R)：", 32, y, kLabel - 24);
  AddField(t, IDC_MOVE_PITCH_RATE, kField, y, 50);
  y += 24;
  AddGoAndCancelButtons(t, "OK", 264, y);
  t.area = Rect{40, 20, 312, 20 + y + 24};
  return t;
}

DialogTemplate ControlPointTemplate() {
  DialogTemplate t = NewTemplate(IDD_CONTROL_POINT, "制御点座標値の設定");
  int y = 8;
  // The labels are empty here, so the dialog has to supply their texts as well as the values.
  for (int i = 0; i < 3; ++i) y = AddLabelledField(t, CONTROL_POINT_LABELS[i], "", CONTROL_POINT_FIELDS[i], 16, y, 30, 70);
  y += 6;
  AddGoAndCancelButtons(t, "OK", 150, y);
  t.area = Rect{50, 40, 208, 40 + y + 24};
  return t;
}

DialogTemplate ControlBasisNoteTemplate(int left, int top) {
  static const char* const kLabels[] = {"Ｘ値＝", "Ｙ値＝", "Ｚ値＝"};
  DialogTemplate t;
  t.id = IDD_CONTROL_BASIS_NOTE;
  // The style is assigned, not added to as in NewTemplate, so the defaults are dropped and the
  // note gets no caption. It has no buttons either, so nothing in the template closes it.
  t.style = platform::DialogPopup | platform::DialogNoCaption | platform::DialogTopMost;
  AddText(t, IDC_NOTE_HEAD, "現在の制御座標系の原点位置は、", 6, 4, 150);
  AddText(t, IDC_NOTE_SAME, "機械座標系と同一です。", 14, 16, 142);
  int y = 30;
  for (int i = 0; i < 3; ++i) {
    AddText(t, NOTE_LABELS[i], kLabels[i], 20, y, 30);
    t.controls.push_back({NOTE_VALUES[i], ControlKind::StaticText, "", Rect{54, y + 2, 110, y + 12},
                          platform::ControlRight});
    y += 12;
  }
  AddText(t, IDC_NOTE_TAIL, "※機械座標系での位置", 14, y + 2, 142);
  // After three rows y is 66, the tail text ends at 80 and the note is 86 high.
  t.area = Rect{left, top, left + 162, top + y + 20};
  return t;
}
