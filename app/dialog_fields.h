// What every dialog of the shell does with its fields: numbers read back from
// an edit field by one rule, numbers written in the C locale, and the English
// texts put over a template's Japanese ones when English is chosen.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/dialog.h"

// An edit field's number: its text cut to 24 bytes on a character boundary,
// read as a decimal in the C locale after leading blanks; text that is not a
// number gives 0.
double ReadDialogNumber(platform::WindowHandle dialog, int id);
// The same number as single precision, held to its range (a typed 1e39 is
// the largest float, not an overflow).
float ReadDialogFloat(platform::WindowHandle dialog, int id);

// Writes value with a printf format (one floating-point conversion) in the C
// locale into a control; returns the text written.
std::string WriteDialogNumber(platform::WindowHandle dialog, int id, const char* format, double value);

struct DialogEnglishText {
  int id;  // 0: the caption
  const char* text;
};
// Sets the English texts of a dialog when English is chosen; nothing otherwise.
void ApplyEnglishTexts(platform::WindowHandle dialog, std::initializer_list<DialogEnglishText> texts);
