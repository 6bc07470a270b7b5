/*
 * Builds the two dialogs from rows at fixed positions, with small helpers for the rows that
 * repeat. The y values returned by the shared helpers are not used, so a new row means moving the
 * rows below it, the buttons and the area by hand. The empty fields, the disabled controls and the
 * radios with no choice made are only a starting state, which the dialog has to set.
 */
#include "app/resources/xyz_thin_templates.h"

#include "app/resources/setting_template_parts.h"
#include "app/resources/template_layout.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

namespace {

// One edge takes 116 units from x: the check box, then the field, then the spin. The field starts
// 1 unit and the spin 2 units above the check box, to centre all three on the row.
void AddCropEdge(DialogTemplate& t, const CropEdgeIds& edge, int x, int y) {
  t.controls.push_back({edge.box, ControlKind::CheckBox, edge.name, Rect{x, y, x + 40, y + 10}, ControlGroupStart});
  // Field and spin both start disabled, and nothing in the template ties them to the check box;
  // the dialog must enable the two together.
  t.controls.push_back({edge.field, ControlKind::EditText, "", Rect{x + 44, y - 1, x + 104, y + 11},
                        platform::ControlDisabled});
  t.controls.push_back({edge.spin, ControlKind::VScrollBar, "", Rect{x + 106, y - 2, x + 116, y + 12},
                        platform::ControlDisabled});
}

// A radio pair after its label on one row of the end-condition group.
void AddEndRow(DialogTemplate& t, int labelId, const char* label, int addId, int cutId, int y) {
  t.controls.push_back({labelId, ControlKind::StaticText, label, Rect{18, y + 1, 84, y + 11}, ControlGroupStart});
  // The group start keeps each row's pair apart, so choosing an end for X does not clear the
  // choice for Y.
  t.controls.push_back({addId, ControlKind::RadioButton, "付加", Rect{88, y, 134, y + 10}, ControlGroupStart});
  t.controls.push_back({cutId, ControlKind::RadioButton, "カット", Rect{138, y, 190, y + 10}, 0});
}

// An estimate: its label, the read-only figure and the unit.
void AddEstimateRow(DialogTemplate& t, int labelId, const char* label, int id, int y) {
  t.controls.push_back({labelId, ControlKind::StaticText, label, Rect{10, y + 2, 84, y + 12}, ControlGroupStart});
  // Read-only, so the user cannot type over the figure while the program can still set it.
  t.controls.push_back({id, ControlKind::EditText, "", Rect{88, y, 170, y + 12},
                        platform::ControlReadOnly});
  t.controls.push_back({0, ControlKind::StaticText, "Bytes", Rect{174, y + 2, 204, y + 12}, 0});
}

}  // namespace

DialogTemplate XyzCutTemplate() {
  DialogTemplate t = NewTemplate(IDD_XYZ_CUT, "XYZ値カット");
  // The braced id and text make one TemplateControl, which picks the helper of
  // setting_template_parts.h; the one in template_layout.h takes them as two arguments.
  AddLabelledField(t, {IDC_Z_CUT_LABEL, "Ｚ値カットレベル"}, IDC_Z_CUT, 10, 10, 72, 64);
  t.controls.push_back({IDC_CUT_TO_BOTTOM, ControlKind::CheckBox, "カット部を最下点まで下げる",
                        Rect{160, 11, 306, 21}, ControlGroupStart});
  AddLabelledField(t, {IDC_Z_MIN_LABEL, "Ｚ最小値"}, IDC_Z_MIN, 10, 28, 72, 64);
  t.controls.push_back({IDC_BOTTOM_TO_MINIMUM, ControlKind::CheckBox, "下げる場合、底面を追従させる",
                        Rect{160, 29, 306, 39}, ControlGroupStart});
  t.controls.push_back({0, ControlKind::GroupBox, "XY", Rect{6, 48, 306, 92}, ControlGroupStart});
  // Minimum edges go in the left column and maximum ones in the right. The last spin ends at 88,
  // inside the box that ends at 92.
  AddCropEdge(t, IDC_EDGE_XMIN, 14, 60);
  AddCropEdge(t, IDC_EDGE_XMAX, 164, 60);
  AddCropEdge(t, IDC_EDGE_YMIN, 14, 76);
  AddCropEdge(t, IDC_EDGE_YMAX, 164, 76);
  AddOkCancel(t, 306, 100);
  t.area = Rect{40, 40, 352, 164};
  return t;
}

DialogTemplate ThinTemplate() {
  DialogTemplate t = NewTemplate(IDD_THIN, "間引き");
  t.controls.push_back({IDC_THIN_COUNT_LABEL, ControlKind::StaticText, "間引き数：", Rect{10, 12, 84, 22},
                        ControlGroupStart});
  // The number style only limits what is typed; the range of the count is not set here.
  t.controls.push_back({IDC_THIN_COUNT, ControlKind::EditText, "", Rect{88, 10, 130, 22}, platform::ControlNumber});
  t.controls.push_back({IDC_THIN_COUNT_SPIN, ControlKind::VScrollBar, "", Rect{132, 9, 142, 23}, 0});
  t.controls.push_back({IDC_END_GROUP, ControlKind::GroupBox, "間引き後の終端調整", Rect{6, 30, 206, 74},
                        ControlGroupStart});
  AddEndRow(t, IDC_X_END_LABEL, "X方向終端:", IDC_X_END_ADD, IDC_X_END_CUT, 44);
  AddEndRow(t, IDC_Y_END_LABEL, "Y方向終端:", IDC_Y_END_ADD, IDC_Y_END_CUT, 58);
  AddEstimateRow(t, IDC_DMF_SIZE_LABEL, "DMFサイズ =", IDC_DMF_SIZE, 82);
  AddEstimateRow(t, IDC_DME_SIZE_LABEL, "DMEサイズ >", IDC_DME_SIZE, 98);
  AddOkCancel(t, 206, 118);
  // The buttons end at 206 and 134, so a size of 214 by 142 leaves 8 units of margin on both
  // sides.
  t.area = Rect{40, 40, 254, 182};
  return t;
}
