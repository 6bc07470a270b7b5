/*
 * Appends placed controls to a template's list, in dialog units, so that a dialog can be built
 * from top to bottom. The row and column helpers return a y coordinate from which the caller
 * places what follows, while the button pair returns nothing. The template's area is left alone,
 * so the caller must size the dialog to fit.
 */
#include "app/resources/setting_template_parts.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

namespace {

constexpr int kRow = 12;  // dialog units between two rows of a group

}  // namespace

int AddLabelledField(DialogTemplate& t, TemplateControl label, int fieldId, int left, int top, int labelWidth,
                     int fieldWidth) {
  t.controls.push_back({label.id, ControlKind::StaticText, label.text,
                        Rect{left, top + 2, left + labelWidth, top + 12}, ControlGroupStart});
  const int fieldLeft = left + labelWidth + 4;
  t.controls.push_back({fieldId, ControlKind::EditText, "", Rect{fieldLeft, top, fieldLeft + fieldWidth, top + 12}, 0});
  return top + 16;
}

int AddRadioRow(DialogTemplate& t, TemplateControl group, std::initializer_list<TemplateControl> radios, int left,
                int top, int width, int radioWidth) {
  t.controls.push_back({group.id, ControlKind::GroupBox, group.text, Rect{left, top, left + width, top + 30}, 0});
  int x = left + 10;
  // Just the first radio carries the group start, which makes the row one group. The width is not
  // checked: two radios of 50 need 10 + 50 + 8 + 50 = 118 units.
  uint32_t style = ControlGroupStart;
  for (const TemplateControl& r : radios) {
    t.controls.push_back({r.id, ControlKind::RadioButton, r.text, Rect{x, top + 14, x + radioWidth, top + 24}, style});
    style = 0;
    x += radioWidth + 8;
  }
  return top + 30;
}

int AddCheckColumn(DialogTemplate& t, TemplateControl group, std::initializer_list<TemplateControl> boxes, int left,
                   int top, int width) {
  // Two check boxes at top 0 give a bottom of 40, 5 units under the last one; an empty list still
  // gives a box 16 high.
  const int bottom = top + 16 + static_cast<int>(boxes.size()) * kRow;
  t.controls.push_back({group.id, ControlKind::GroupBox, group.text, Rect{left, top, left + width, bottom}, 0});
  int y = top + 13;
  for (const TemplateControl& b : boxes) {
    t.controls.push_back({b.id, ControlKind::CheckBox, b.text, Rect{left + 10, y, left + width - 6, y + 10}, 0});
    y += kRow;
  }
  return bottom;
}

void AddOkCancel(DialogTemplate& t, int right, int top, const char* okText, const char* cancelText) {
  t.controls.push_back({platform::AnswerOk, ControlKind::DefaultPushButton, okText,
                        Rect{right - 124, top, right - 66, top + 16}, ControlGroupStart});
  t.controls.push_back({platform::AnswerCancel, ControlKind::PushButton, cancelText,
                        Rect{right - 58, top, right, top + 16}, 0});
}
