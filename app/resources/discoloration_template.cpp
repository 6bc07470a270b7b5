/*
 * Stacks three equal blocks, each a tick box with an upper and a lower Z level row, by passing a
 * running y down the dialog.
 */
#include "app/resources/discoloration_template.h"

#include <string>

#include "app/resources/template_buttons.h"
#include "app/resources/template_layout.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

namespace {

// One level of a band: its label, its field and the button that takes the measured Z.
int AddLevelRow(DialogTemplate& t, int labelId, const char* label, int fieldId, int pickId, int top) {
  AddLabelledField(t, labelId, label, fieldId, 20, top, 84, 56);
  t.controls.push_back({pickId, ControlKind::PushButton, "← 計測値より設定", Rect{170, top - 1, 256, top + 13}, 0});
  // Returns the top of the next row, so that the caller can chain rows without knowing their
  // height.
  return top + 16;
}

}  // namespace

DialogTemplate DiscolorationTemplate() {
  DialogTemplate t;
  t.id = IDD_DISCOLORATION;
  t.caption = "被切削材変色域の指定";
  t.style |= platform::DialogTopMost;
  int y = 8;
  for (int band = 0; band < 3; ++band) {
    const std::string box = "変色域" + std::to_string(band + 1) + "を指定する";
    t.controls.push_back({DISCOLOR_BAND_BOXES[band], ControlKind::CheckBox, box, Rect{8, y, 200, y + 10},
                          ControlGroupStart});
    y += 14;
    y = AddLevelRow(t, DISCOLOR_UPPER_LABELS[band], "変色範囲の上限Ｚ値", DISCOLOR_UPPER_FIELDS[band],
                    DISCOLOR_UPPER_PICKS[band], y);
    // The extra 6 separates the bands. Each takes 14 + 16 + 16 + 6 = 52, so they start at 8, 60
    // and 112, and the buttons follow at 164.
    y = AddLevelRow(t, DISCOLOR_LOWER_LABELS[band], "変色範囲の下限Ｚ値", DISCOLOR_LOWER_FIELDS[band],
                    DISCOLOR_LOWER_PICKS[band], y) + 6;
  }
  AddGoAndCancelButtons(t, "OK", 256, y);
  t.area = Rect{40, 20, 304, 20 + y + 24};
  return t;
}
