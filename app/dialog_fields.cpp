/*
 * Moves numbers between dialog controls and program values, so that callers share one reading rule
 * and one writing rule. A read goes from the control's text through the byte limit to IniAtof, and
 * the float form narrows the resulting double afterwards.
 */
#include "app/dialog_fields.h"

#include <cfloat>
#include <string>

#include "config/ini_values.h"
#include "config/language.h"
#include "platform/text.h"

namespace {

constexpr size_t kNumberFieldBytes = 24;

}  // namespace

double ReadDialogNumber(platform::WindowHandle dialog, int id) {
  const std::string text = platform::GetControlText(dialog, id);
  const std::string cut(platform::CutUtf8(text, kNumberFieldBytes));
  return IniAtof(cut.c_str());
}

float ReadDialogFloat(platform::WindowHandle dialog, int id) {
  const double value = ReadDialogNumber(dialog, id);
  // Clamped before the cast, because converting a double outside float's range is undefined
  // behaviour. A NaN fails both comparisons and goes through the cast unchanged.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

std::string WriteDialogNumber(platform::WindowHandle dialog, int id, const char* format, double value) {
  std::string text = platform::FormatC(format, value);
  platform::SetControlText(dialog, id, text);
  return text;
}

void ApplyEnglishTexts(platform::WindowHandle dialog, std::initializer_list<DialogEnglishText> texts) {
  if (g_languageEnglish == 0) return;
  for (const DialogEnglishText& t : texts) {
    if (t.id == 0) {
      platform::SetWindowText(dialog, t.text);
    } else {
      platform::SetControlText(dialog, t.id, t.text);
    }
  }
}
