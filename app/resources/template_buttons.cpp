/*
 * Appends the default button and Cancel, each 58 units wide with 8 between them; with right at 250
 * they span 126..184 and 192..250.
 */
#include "app/resources/template_buttons.h"

void AddGoAndCancelButtons(platform::DialogTemplate& t, const char* goText, int right, int top) {
  t.controls.push_back({platform::AnswerOk, platform::ControlKind::DefaultPushButton, goText,
                        platform::Rect{right - 124, top, right - 66, top + 16}, platform::ControlGroupStart});
  t.controls.push_back({platform::AnswerCancel, platform::ControlKind::PushButton, "キャンセル",
                        platform::Rect{right - 58, top, right, top + 16}, 0});
}
