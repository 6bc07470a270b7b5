/*
 * Holds the table that ties each colour slot to its two control ids and texts, and lays the slots
 * out from it in three columns, with the tool-top box and the buttons below. The position in the
 * table decides both the place on the dialog and the order of applying, so moving a row changes
 * both.
 */
#include "app/resources/colour_template.h"

#include "app/resources/template_buttons.h"
#include "app/resources/template_layout.h"

using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

// Each row gives the button id first and the swatch id second: the first slot has button 1023 and
// swatch 1027. The ids follow no regular step, so look them up here and do not compute them.
const ColourSlotControls COLOUR_SLOT_CONTROLS[kColourSlots] = {
    {1023, 1027, "← 被切削材(&W)", "<- Work(&W)"},
    {1020, 1030, "← ペン1(&1)", "<- Pen1(&1)"},
    {1021, 1031, "← ペン2(&2)", "<- Pen2(&2)"},
    {1022, 1032, "← ペン3(&3)", "<- Pen3(&3)"},
    {1047, 1040, "← ペン4(&4)", "<- Pen4(&4)"},
    {1044, 1041, "← ペン5(&5)", "<- Pen5(&5)"},
    {1045, 1042, "← ペン6(&6)", "<- Pen6(&6)"},
    {1046, 1043, "← ペン7(&7)", "<- Pen7(&7)"},
    {1068, 1069, "← ペン8(&8)", "<- Pen8(&8)"},
    {1070, 1071, "← ペン9(&9)", "<- Pen9(&9)"},
    {1072, 1073, "← ペン10", "<- Pen10"},
    {1074, 1075, "← ペン11", "<- Pen11"},
    {1076, 1077, "← ペン12", "<- Pen12"},
    {1078, 1079, "← ペン13", "<- Pen13"},
    {1080, 1081, "← ペン14", "<- Pen14"},
    {1084, 1085, "← ペン15", "<- Pen15"},
    {1038, 1035, "← ｱｯﾌﾟｶｯﾄ部(&U)", "<- Up-Cut(&U)"},
    {1039, 1036, "← ﾀﾞｳﾝｶｯﾄ部(&D)", "<- Down-Cut(&D)"},
    {1037, 1034, "← 垂直加工部(&V)", "<- Vertical-Cut(&V)"},
    {1082, 1083, "← ユーザー指定", "<- User-Color"},
    {1025, 1029, "← ペンキ(&P)", "<- Penki(&P)"},
    {1024, 1028, "← 変色域1(&Q)", "<- Changing1"},
    {1086, 1087, "← 変色域2", "<- Changing2"},
    {1088, 1089, "← 変色域3", "<- Changing3"},
    {1049, 1048, "← 工具有効刃(&T)", "<- Tool-Top(&T)"},
    {1053, 1052, "← 工具無効部(&S)", "<- Tool-Side(&S)"},
    {1051, 1050, "← 工具保持具(&H)", "<- Arbor(&H)"},
    {1055, 1054, "← アタッチメント(&A)", "<- Attachment(&A)"},
    {1067, 1066, "← パス構成点(&C)", "<- Construction(&C)"},
    {1058, 1056, "← 差分+側(&+)", "<- PLUS(&+)"},
    {1060, 1057, "← 差分-側(&-)", "<- MINUS(&-)"},
    {1061, 1059, "← 先端パス(&I)", "<- Top Path(&I)"},
    {1063, 1062, "← 制御点パス(&J)", "<- Control Path(&J)"},
    {1065, 1064, "← 加工時パス(&K)", "<- Cut Path(&K)"},
    {1026, 1033, "← 背景(&B)", "<- Background(&B)"},
};

DialogTemplate ColourTemplate() {
  constexpr int kRows = 12;
  constexpr int kColumn = 124;
  constexpr int kRow = 15;
  DialogTemplate t;
  t.id = IDD_COLOURS;
  t.caption = "色の設定";
  t.style |= platform::DialogTopMost;
  for (int i = 0; i < kColourSlots; ++i) {
    const ColourSlotControls& s = COLOUR_SLOT_CONTROLS[i];
    // Slots run down a column before starting the next. Slot 13 is column 1, row 1, at left 138
    // and top 23; the 35 slots fill 12, 12 and 11 rows.
    const int left = 8 + (i / kRows) * (kColumn + 6);
    const int top = 8 + (i % kRows) * kRow;
    t.controls.push_back({s.swatch, ControlKind::StaticText, "", Rect{left, top, left + 24, top + 12},
                          platform::ControlNotify | platform::ControlGroupStart});
    t.controls.push_back({s.button, ControlKind::PushButton, s.japanese, Rect{left + 28, top, left + kColumn, top + 12},
                          0});
  }
  // Just below the last row: 8 + 180 + 4 = 192.
  const int y = 8 + kRows * kRow + 4;
  t.controls.push_back({IDC_TOOL_TOP_BY_PEN, ControlKind::CheckBox, "工具有効刃をペン番号色で塗る",
                        Rect{8, y, 200, y + 10}, platform::ControlGroupStart});
  AddGoAndCancelButtons(t, "OK", 3 * kColumn + 20, y + 16);
  // The width is 400: the third column ends at 392, plus a margin of 8. More columns need a wider
  // area.
  t.area = Rect{20, 10, 20 + 3 * kColumn + 28, 10 + y + 40};
  return t;
}
