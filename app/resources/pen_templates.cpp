/*
 * Lays out the dialogs for stripping, emphasising and painting with pens, and the one that shows
 * the removed volume. The first two share a grid of check boxes with colour swatches, whose bottom
 * edge positions the controls under it. The difference dialog stacks radio rows and fields with a
 * running y, while the volume dialog uses fixed coordinates throughout.
 */
#include "app/resources/pen_templates.h"

#include <string>

#include "app/resources/setting_template_parts.h"
#include "app/resources/template_layout.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

namespace {

// Five rows in three columns hold exactly PEN_COUNT pens; more pens would need a wider dialog or
// more rows.
constexpr int kPenRows = 5;
constexpr int kPenColumnWidth = 84;
constexpr int kPenRowStep = 14;

// A check box with its swatch: a clickable static painted in the pen's colour.
void AddBoxWithSwatch(DialogTemplate& t, int boxId, int swatchId, const std::string& text, int x, int y) {
  t.controls.push_back({boxId, ControlKind::CheckBox, text, Rect{x, y, x + 56, y + 10}, ControlGroupStart});
  // The swatch ends 76 units from x, which leaves 8 of the 84-unit column free before the next
  // box.
  t.controls.push_back({swatchId, ControlKind::StaticText, "", Rect{x + 58, y, x + 76, y + 10},
                        platform::ControlNotify});
}

// The 15 pens in three columns of five; returns the bottom of the grid.
int AddPenGrid(DialogTemplate& t, int top) {
  // One character per pen, so the string must be at least PEN_COUNT long; pens 10 to 15 use A to
  // F.
  static const char kMnemonics[] = "123456789ABCDEF";
  for (int i = 0; i < PEN_COUNT; ++i) {
    const std::string text = "ペン" + std::to_string(i + 1) + "(&" + kMnemonics[i] + ")";
    // The pen ids are not consecutive, so they are looked up by index instead of being added to a
    // base. Pen 12 has i = 11: third column, second row, x = 10 + 2 * 84 = 178 and y = top + 14.
    AddBoxWithSwatch(t, PEN_BOXES[i], PEN_SWATCHES[i], text, 10 + (i / kPenRows) * kPenColumnWidth,
                     top + (i % kPenRows) * kPenRowStep);
  }
  return top + kPenRows * kPenRowStep;
}

constexpr int kPenDialogWidth = 8 + 3 * kPenColumnWidth;

}  // namespace

DialogTemplate ClearPenColorsTemplate() {
  DialogTemplate t = NewTemplate(IDD_CLEAR_PEN_COLORS, "はがすペンの色を指定");
  const int y = AddPenGrid(t, 10) + 2;
  t.controls.push_back({IDC_ALL_PENS, ControlKind::CheckBox, "全て(&A)", Rect{10, y, 110, y + 10}, ControlGroupStart});
  AddOkCancel(t, kPenDialogWidth, y + 18);
  t.area = Rect{40, 40, 40 + kPenDialogWidth + 8, 40 + y + 42};
  return t;
}

DialogTemplate EmphasisTemplate() {
  DialogTemplate t = NewTemplate(IDD_EMPHASIS, "ペン/ペンキの強調表示");
  const int y = AddPenGrid(t, 10) + 2;
  AddBoxWithSwatch(t, IDC_PENKI_BOX, IDC_PENKI_SWATCH, "ペンキ(&P)", 10, y);
  // Shares the penki row, starting at the second grid column.
  AddLabelledField(t, {IDC_WIDTH_LABEL, "強調範囲:"}, IDC_WIDTH, 10 + kPenColumnWidth, y - 1, 60, 50);
  AddOkCancel(t, kPenDialogWidth, y + 20);
  t.area = Rect{40, 40, 40 + kPenDialogWidth + 8, 40 + y + 44};
  return t;
}

DialogTemplate DifferencePaintTemplate() {
  DialogTemplate t = NewTemplate(IDD_DIFFERENCE_PAINT, "差分塗り");
  constexpr int kWidth = 210;
  int y = AddRadioRow(t, {IDC_AREA_GROUP, "塗る場所"}, {{IDC_PLUS_SIDE, "プラス側"}, {IDC_MINUS_SIDE, "マイナス側"}}, 8,
                      6, kWidth, 60);
  y = AddLabelledField(t, {IDC_MARGIN_LABEL, "指定値を越える差分を対象"}, IDC_MARGIN, 10, y + 6, 130, 50);
  y = AddRadioRow(t, {IDC_DIRECTION_GROUP, "チェック方向"}, {{IDC_BY_HEIGHT, "高さ"}, {IDC_BY_NORMAL, "法線"}}, 8, y,
                  kWidth, 60);
  // Kept apart from y, which the next call overwrites, because the pen number must be placed on
  // the same row as the colour radios.
  const int colourTop = y + 4;
  y = AddRadioRow(t, {IDC_COLOR_GROUP, "色"}, {{IDC_WITH_PENKI, "ペンキ"}, {IDC_WITH_PEN, "ペン"}}, 8, colourTop, kWidth,
                  40);
  // The pen number follows the "Pen" radio on its row.
  const int row = colourTop + 13;
  // Starts a new group, so the pen number does not belong to the group of the colour radios. The
  // two static texts around the field share id 0 and so cannot be told apart by id.
  t.controls.push_back({0, ControlKind::StaticText, " : No(", Rect{116, row + 1, 142, row + 11}, ControlGroupStart});
  t.controls.push_back({IDC_DIFFERENCE_PEN_NO, ControlKind::EditText, "", Rect{144, row, 172, row + 12}, 0});
  t.controls.push_back({0, ControlKind::StaticText, ")", Rect{174, row + 1, 182, row + 11}, 0});
  t.controls.push_back({IDC_KEEP_ORIGINAL, ControlKind::CheckBox, "元の同色部分は維持", Rect{10, y + 6, 200, y + 16},
                        ControlGroupStart});
  y = AddLabelledField(t, {IDC_WIDTH_LABEL, "強調範囲:"}, IDC_WIDTH, 10, y + 22, 130, 50);
  AddOkCancel(t, 8 + kWidth, y + 6, "OK(&O)", "CANCEL(&C)");
  t.area = Rect{40, 30, 40 + kWidth + 16, 30 + y + 30};
  return t;
}

DialogTemplate CuttingVolumeTemplate() {
  DialogTemplate t = NewTemplate(IDD_CUTTING_VOLUME, "除去体積算出");
  // The assignment replaces the whole control list, so controls added before this point would be
  // lost.
  t.controls = {
      {IDC_VOLUME_LABEL, ControlKind::StaticText, "差分：", Rect{10, 12, 50, 22}, 0},
      {IDC_VOLUME, ControlKind::StaticText, "", Rect{52, 12, 230, 22}, 0},
      {IDC_INCREASE_NOTE, ControlKind::StaticText, "※＋値は、増加分", Rect{52, 30, 230, 40}, 0},
      {IDC_DECREASE_NOTE, ControlKind::StaticText, "※－値は、減少分", Rect{52, 42, 230, 52}, 0},
      {platform::AnswerOk, ControlKind::DefaultPushButton, "&OK", Rect{172, 60, 230, 76}, ControlGroupStart},
  };
  t.area = Rect{40, 40, 280, 124};
  return t;
}
