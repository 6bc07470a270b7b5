/*
 * Starts a template and stacks rows of controls in it, each row helper returning the y from which
 * the caller goes on. The controls are appended in call order, and the area stays unset until the
 * caller, knowing the last y, fills it in.
 */
#include "app/resources/template_layout.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::DialogTemplate;
using platform::Rect;

DialogTemplate NewTemplate(int id, const char* caption) {
  DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.style |= platform::DialogTopMost;
  return t;
}

// Both arrays must hold at least count entries, paired by index. With top 6, count 3 and extra 8
// the box ends at 64 and 56 is returned, so the caller must add extra again to get below the box.
int AddRadioGroup(DialogTemplate& t, int groupId, const char* title, int left, int top, int width, const int* ids,
                  const char* const* texts, int count, int extra) {
  const int bottom = top + 14 + count * kRadioStep + extra;
  t.controls.push_back({groupId, ControlKind::GroupBox, title, Rect{left, top, left + width, bottom}, 0});
  for (int i = 0; i < count; ++i) {
    const int y = top + 12 + i * kRadioStep;
    t.controls.push_back({ids[i], ControlKind::RadioButton, texts[i], Rect{left + 8, y, left + width - 6, y + 10},
                          i == 0 ? ControlGroupStart : 0u});
  }
  return bottom - extra;
}

int AddLabelledField(DialogTemplate& t, int labelId, const char* label, int fieldId, int left, int top,
                     int labelWidth, int fieldWidth) {
  t.controls.push_back(
      {labelId, ControlKind::StaticText, label, Rect{left, top + 2, left + labelWidth, top + 12}, ControlGroupStart});
  t.controls.push_back({fieldId, ControlKind::EditText, "",
                        Rect{left + labelWidth + 4, top, left + labelWidth + 4 + fieldWidth, top + 12}, 0});
  return top + 16;
}
