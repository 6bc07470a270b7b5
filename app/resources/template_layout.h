// Layout helpers shared by the dialog templates: a new top-most template, a
// group box over a column of radios and a labelled edit field. All figures
// are dialog units.
#pragma once

#include "platform/dialog.h"

inline constexpr int kRadioStep = 12;  // dialog units between two radio rows

// An empty template with its id and caption, shown top-most as every dialog is.
platform::DialogTemplate NewTemplate(int id, const char* caption);

// A group box over a column of radios, the first of them starting the group,
// with `extra` dialog units left free under the radios for further controls.
// Returns the top of that free room (the box's bottom when extra is 0).
int AddRadioGroup(platform::DialogTemplate& t, int groupId, const char* title, int left, int top, int width,
                  const int* ids, const char* const* texts, int count, int extra = 0);

// A label of labelWidth and, right of it, an edit field of fieldWidth, on one
// row starting at (left, top); returns the top of the next row.
int AddLabelledField(platform::DialogTemplate& t, int labelId, const char* label, int fieldId, int left, int top,
                     int labelWidth, int fieldWidth);
