// The go and Cancel buttons every dialog template of the shell ends with.
#pragma once

#include "platform/dialog.h"

// The default button (id 1) with goText and "キャンセル" (id 2) beside it,
// right-aligned at `right`, their tops at `top` (dialog units).
void AddGoAndCancelButtons(platform::DialogTemplate& t, const char* goText, int right, int top);
