// Rows the templates of the work and display setting dialogs are built of: a
// label with its edit field, a yes / no radio pair in its group, a column of
// check boxes in a group, and the OK and Cancel buttons.
#pragma once

#include <initializer_list>

#include "platform/dialog.h"

struct TemplateControl {
  int id;
  const char* text;
};

// A label of labelWidth units and a field of fieldWidth beside it on the row
// at top; returns the top of the next row.
int AddLabelledField(platform::DialogTemplate& t, TemplateControl label, int fieldId, int left, int top,
                     int labelWidth, int fieldWidth);

// A group box holding one row of radios (the first starts the radio group);
// returns the group's bottom.
int AddRadioRow(platform::DialogTemplate& t, TemplateControl group, std::initializer_list<TemplateControl> radios,
                int left, int top, int width, int radioWidth);

// A group box holding a column of check boxes; returns the group's bottom.
int AddCheckColumn(platform::DialogTemplate& t, TemplateControl group, std::initializer_list<TemplateControl> boxes,
                   int left, int top, int width);

// OK and Cancel side by side, ending at right.
void AddOkCancel(platform::DialogTemplate& t, int right, int top, const char* okText = "OK",
                 const char* cancelText = "キャンセル");
