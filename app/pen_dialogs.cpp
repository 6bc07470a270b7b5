/*
 * Runs four dialogs. Each Show function hands a template and a message procedure to the platform,
 * and the procedure fills the controls at init, follows the commands and ends the dialog with 1 or
 * 0. The emphasis and difference dialogs edit a working copy, loaded from the settings at init and
 * written back only on OK, so Cancel changes no setting. The pen clearing dialog works directly on
 * its global flags, which therefore keep the last clicks even after Cancel; look at the returned
 * value before using them. Ticks are drawn from the variables and are not read back from the
 * controls.
 */
#include "app/pen_dialogs.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/dialog_fields.h"
#include "app/resources/pen_templates.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "work/difference.h"
#include "work/mark_emphasis.h"

using platform::WindowHandle;

int32_t g_penRemovalFlags[15];
int32_t g_penRemovalChoice = 0;
double g_removedVolume = 0.0;

namespace {

// One past the highest pen number, so it cannot be mistaken for a single pen.
constexpr int32_t kAllPens = 16;
// Shares g_emphasisPenNo with the pen numbers, so it has to stay outside 1..15.
constexpr int32_t kPenki = 99;

int CommandId(uintptr_t wparam) { return static_cast<int>(platform::LowWord(wparam)); }

// The pen (1..15) whose box or swatch `id` is; 0 for any other control.
int32_t PenOfControl(int id) {
  // Both id tables run in pen order from index 0, so a match at index 4 is pen 5. Callers rely on
  // 0 meaning "no pen" before they index with pen - 1.
  for (int i = 0; i < PEN_COUNT; ++i) {
    if (PEN_BOXES[i] == id || PEN_SWATCHES[i] == id) return i + 1;
  }
  return 0;
}

// The English pen texts and the others of a pen dialog.
void ApplyPenDialogEnglish(WindowHandle dialog, std::initializer_list<DialogEnglishText> others) {
  ApplyEnglishTexts(dialog, others);
  static const char kMnemonics[] = "123456789ABCDEF";
  for (int i = 0; i < PEN_COUNT; ++i) {
    // From pen 10 on a letter keeps the shortcut to one key: i = 9 gives "Pen10(&A)". The string
    // has 15 characters, one for each pen, so more pens need more characters here.
    const std::string text = "Pen" + std::to_string(i + 1) + "(&" + kMnemonics[i] + ")";
    ApplyEnglishTexts(dialog, {{PEN_BOXES[i], text.c_str()}});
  }
}

// Swatches are painted in their pen's colour (the penki swatch in the penki
// colour); every other control keeps its own.
bool FillSwatchColours(uintptr_t id, intptr_t lparam) {
  // The message carries a pointer to the colours in lparam, and the new background is written
  // through it. The result tells the procedure whether to answer 1 (colour set) or 0 (left alone).
  auto* colours = reinterpret_cast<platform::ControlColours*>(lparam);
  const int control = static_cast<int>(id);
  const int32_t pen = PenOfControl(control);
  if (control == IDC_PENKI_SWATCH) {
    colours->background = g_penkiColor;
  } else if (pen != 0 && PEN_SWATCHES[pen - 1] == control) {
    colours->background = g_penColors[pen];
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- clear pen colours

int32_t g_allPensChosen = 0;

// The "all" box shows its own variable and is not derived from the 15 flags. Clicking single pens
// therefore leaves it as it was.
void ShowRemovalFlags(WindowHandle dialog) {
  for (int i = 0; i < PEN_COUNT; ++i) platform::SetControlChecked(dialog, PEN_BOXES[i], g_penRemovalFlags[i] != 0);
  platform::SetControlChecked(dialog, IDC_ALL_PENS, g_allPensChosen != 0);
}

// OK asks the flags themselves and not g_allPensChosen: ticking the 15 boxes one by one counts as
// all pens, and "all" followed by unticking one pen does not.
bool AllRemovalFlagsSet() {
  for (int32_t flag : g_penRemovalFlags)
    if (flag == 0) return false;
  return true;
}

intptr_t ClearPenColorsProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::MsgControlColour) return FillSwatchColours(wparam, lparam) ? 1 : 0;
  if (message == platform::MsgInitDialog) {
    ApplyPenDialogEnglish(dialog,
                          {{0, "Clear Penki"}, {IDC_ALL_PENS, "Check All(&A)"}, {platform::AnswerCancel, "Cancel"}});
    // The flags outlive the dialog, so they are cleared before the first drawing; otherwise the
    // ticks of the previous use would come back.
    for (int32_t& flag : g_penRemovalFlags) flag = 0;
    g_allPensChosen = 0;
    g_penRemovalChoice = 0;
    ShowRemovalFlags(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    // With all 15 the caller clears every pen bit at once.
    g_penRemovalChoice = AllRemovalFlagsSet() ? kAllPens : 0;
    // OK with nothing ticked also answers 1, with choice 0 and all flags 0, so the caller has to
    // cope with an empty selection.
    platform::EndDialog(dialog, 1);
  } else if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
  } else if (id == IDC_ALL_PENS) {
    // The switch is flipped first and then copied over every flag, whatever was ticked singly.
    // With pens 2 and 5 ticked and the switch at 0, one click sets all 15 and the next clears all
    // 15.
    g_allPensChosen = g_allPensChosen != 0 ? 0 : 1;
    for (int32_t& flag : g_penRemovalFlags) flag = g_allPensChosen;
    ShowRemovalFlags(dialog);
  } else if (const int32_t pen = PenOfControl(id); pen != 0) {
    // The box and the swatch of a pen both arrive here and toggle the same flag; for pen 7 that is
    // index 6.
    g_penRemovalFlags[pen - 1] = g_penRemovalFlags[pen - 1] != 0 ? 0 : 1;
    ShowRemovalFlags(dialog);
  }
  return 1;
}

// ---------------------------------------------------------------- emphasis

int32_t g_emphasisChoice = kPenki;

// Exactly the box of the working choice is ticked.
void ShowEmphasisChoice(WindowHandle dialog) {
  for (int i = 0; i < PEN_COUNT; ++i) platform::SetControlChecked(dialog, PEN_BOXES[i], g_emphasisChoice == i + 1);
  platform::SetControlChecked(dialog, IDC_PENKI_BOX, g_emphasisChoice == kPenki);
}

intptr_t EmphasisProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::MsgControlColour) return FillSwatchColours(wparam, lparam) ? 1 : 0;
  if (message == platform::MsgInitDialog) {
    ApplyPenDialogEnglish(dialog, {{0, "Emphasis Pen or Penki Color"},
                                   {IDC_PENKI_BOX, "Penki(&P)"},
                                   {IDC_WIDTH_LABEL, "Width : "},
                                   {platform::AnswerCancel, "Cancel"}});
    // A stored number that is neither 1..15 nor 99 ticks no box, and OK without a click writes the
    // same number back.
    g_emphasisChoice = g_emphasisPenNo;
    ShowEmphasisChoice(dialog);
    WriteDialogNumber(dialog, IDC_WIDTH, "%8.3f", g_emphasisRadius);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    g_emphasisPenNo = g_emphasisChoice;
    g_emphasisRadius = ReadDialogNumber(dialog, IDC_WIDTH);
    platform::EndDialog(dialog, 1);
    return 1;
  }
  if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
    return 1;
  }
  if (id == IDC_PENKI_BOX || id == IDC_PENKI_SWATCH) {
    g_emphasisChoice = kPenki;
  } else if (const int32_t pen = PenOfControl(id); pen != 0) {
    g_emphasisChoice = pen;
  }
  // Redrawn from the choice after every other command. Clicking the pen already chosen keeps it
  // ticked, since a click here sets the choice and does not toggle it.
  ShowEmphasisChoice(dialog);
  return 1;
}

// ---------------------------------------------------------------- difference paint

struct DifferenceChoices {
  // A side above 0 means plus and anything else minus; the other three are 0 or non-zero.
  int32_t side, withPen, normalMode, clearOld;
};
DifferenceChoices g_differenceChoices;

void ShowDifferenceChoices(WindowHandle dialog) {
  const DifferenceChoices& c = g_differenceChoices;
  // The two tests of each pair are complements, so exactly one box is ticked for any stored value.
  // A side of 0, for example, shows as Minus and stays 0 until a side is clicked.
  platform::SetControlChecked(dialog, IDC_PLUS_SIDE, c.side > 0);
  platform::SetControlChecked(dialog, IDC_MINUS_SIDE, c.side <= 0);
  platform::SetControlChecked(dialog, IDC_BY_HEIGHT, c.normalMode == 0);
  platform::SetControlChecked(dialog, IDC_BY_NORMAL, c.normalMode != 0);
  platform::SetControlChecked(dialog, IDC_WITH_PENKI, c.withPen == 0);
  platform::SetControlChecked(dialog, IDC_WITH_PEN, c.withPen != 0);
  // This box is the inverse of its variable: it is ticked while clearOld is 0.
  platform::SetControlChecked(dialog, IDC_KEEP_ORIGINAL, c.clearOld == 0);
  platform::EnableControl(dialog, IDC_DIFFERENCE_PEN_NO, c.withPen != 0);
}

void InitDifferenceDialog(WindowHandle dialog) {
  // The OK and Cancel texts stay as they are in English.
  ApplyEnglishTexts(dialog, {{0, "Penki of Difference"},
                             {IDC_AREA_GROUP, "Area"},
                             {IDC_PLUS_SIDE, "Plus"},
                             {IDC_MINUS_SIDE, "Minus"},
                             {IDC_MARGIN_LABEL, "Difference Margin"},
                             {IDC_DIRECTION_GROUP, "Check Direction"},
                             {IDC_BY_HEIGHT, "Height"},
                             {IDC_BY_NORMAL, "Normal"},
                             {IDC_COLOR_GROUP, "Color"},
                             {IDC_WITH_PENKI, "Penki"},
                             {IDC_WITH_PEN, "Pen"},
                             {IDC_KEEP_ORIGINAL, "Keep Original Color"},
                             {IDC_WIDTH_LABEL, "Width : "}});
  // Filled by position: side, withPen, normalMode, clearOld. This must come before
  // ShowDifferenceChoices, which reads the copy.
  g_differenceChoices = {g_differenceSide, g_differenceWithPen, g_differenceNormalMode, g_differenceClearOld};
  platform::SetControlText(dialog, IDC_DIFFERENCE_PEN_NO, std::to_string(g_differencePenNo));
  WriteDialogNumber(dialog, IDC_MARGIN, "%8.3f", g_differenceMargin);
  WriteDialogNumber(dialog, IDC_WIDTH, "%8.3f", g_differenceEmphasisWidth);
  ShowDifferenceChoices(dialog);
}

// The pen number field as a whole number; what does not parse gives 0.
int32_t ReadPenNumber(WindowHandle dialog) {
  const double value = ReadDialogNumber(dialog, IDC_DIFFERENCE_PEN_NO);
  // The bound keeps the cast inside the range of int32_t, where a larger double would be undefined
  // behaviour; NaN fails the comparison and gives 0 too. The fraction is dropped, so 7.9 becomes
  // pen 7 and 0.5 becomes 0.
  return std::fabs(value) < 1.0e9 ? static_cast<int32_t>(value) : 0;
}

void TakeDifferenceClick(int id) {
  DifferenceChoices& c = g_differenceChoices;
  switch (id) {
    case IDC_PLUS_SIDE: c.side = 1; break;
    case IDC_MINUS_SIDE: c.side = -1; break;
    case IDC_BY_HEIGHT: c.normalMode = 0; break;
    case IDC_BY_NORMAL: c.normalMode = 1; break;
    case IDC_WITH_PENKI: c.withPen = 0; break;
    case IDC_WITH_PEN: c.withPen = 1; break;
    // The only toggle of the group; the other cases set a fixed value, so repeating such a click
    // changes nothing.
    case IDC_KEEP_ORIGINAL: c.clearOld = c.clearOld != 0 ? 0 : 1; break;
    default: break;
  }
}

// Stores everything unless "Pen" is chosen with a pen outside 1..15.
bool StoreDifferenceChoices(WindowHandle dialog) {
  // The pen is checked before the first assignment, so a refusal leaves every setting untouched.
  const int32_t pen = ReadPenNumber(dialog);
  if (g_differenceChoices.withPen != 0 && (pen < 1 || pen > 15)) {
    platform::MessageBox(dialog, "Pen No = 1-15", "Warning", platform::BoxOk | platform::BoxTopMost);
    return false;
  }
  // With "Penki" chosen the number is stored unchecked, so g_differencePenNo is sure to be 1..15
  // only when g_differenceWithPen is non-zero.
  g_differencePenNo = pen;
  g_differenceSide = g_differenceChoices.side;
  g_differenceMargin = ReadDialogNumber(dialog, IDC_MARGIN);
  g_differenceWithPen = g_differenceChoices.withPen;
  g_differenceNormalMode = g_differenceChoices.normalMode;
  g_differenceEmphasisWidth = ReadDialogNumber(dialog, IDC_WIDTH);
  g_differenceClearOld = g_differenceChoices.clearOld;
  return true;
}

intptr_t DifferencePaintProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    InitDifferenceDialog(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    if (StoreDifferenceChoices(dialog)) platform::EndDialog(dialog, 1);
    return 1;
  }
  if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
    return 1;
  }
  // Ids without a case fall through to the default, and the redraw then shows the same state
  // again.
  TakeDifferenceClick(id);
  ShowDifferenceChoices(dialog);
  return 1;
}

// ---------------------------------------------------------------- cutting volume

// The volume by "VOLUME UNIT": m³ with six decimals, else whole mm³
// truncated toward zero, printed in 64 bits (large works pass 2^31 mm³).
std::string VolumeText(double volume) {
  char text[96];
  if (g_volumeUnit == 1) {
    // One m³ is 1e9 mm³, so 2.5e9 prints as "2.500000 (Cubic m)".
    std::snprintf(text, sizeof text, LanguageText("%f (立方m)", "%f (Cubic m)"), volume / 1.0e9);
  } else {
    constexpr double kLimit = 9.0e18;
    // NaN and infinities become 0 first, because clamping does not remove NaN. The limit lies
    // below 2^63 (about 9.22e18), which keeps the cast defined. A volume of -1234.9 gives -1234.
    const double whole = std::isfinite(volume) ? std::clamp(std::trunc(volume), -kLimit, kLimit) : 0.0;
    const int64_t figure = static_cast<int64_t>(whole);
    std::snprintf(text, sizeof text, LanguageText("%" PRId64 " (立方mm)", "%" PRId64 " (Cubic mm)"), figure);
  }
  return text;
}

intptr_t CuttingVolumeProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(dialog, {{0, "Cutting Volume"},
                               {IDC_VOLUME_LABEL, "Volume:"},
                               {IDC_INCREASE_NOTE, "+ :Increase"},
                               {IDC_DECREASE_NOTE, "- :Decrease"},
                               {platform::AnswerOk, "OK(&O)"}});
    platform::SetControlText(dialog, IDC_VOLUME, VolumeText(g_removedVolume));
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  // Any command closes this dialog, and only OK answers 1.
  platform::EndDialog(dialog, CommandId(wparam) == platform::AnswerOk ? 1 : 0);
  return 1;
}

}  // namespace

intptr_t ShowClearPenColorsDialog(WindowHandle owner) {
  return platform::DialogBox(ClearPenColorsTemplate(), owner, ClearPenColorsProc, 0);
}

intptr_t ShowEmphasisDialog(WindowHandle owner) {
  return platform::DialogBox(EmphasisTemplate(), owner, EmphasisProc, 0);
}

intptr_t ShowDifferencePaintDialog(WindowHandle owner) {
  return platform::DialogBox(DifferencePaintTemplate(), owner, DifferencePaintProc, 0);
}

intptr_t ShowCuttingVolumeDialog(WindowHandle owner) {
  return platform::DialogBox(CuttingVolumeTemplate(), owner, CuttingVolumeProc, 0);
}

// The working copies need no reset here, since each dialog sets them again at init.
void ResetPenDialogState() {
  for (int32_t& flag : g_penRemovalFlags) flag = 0;
  g_penRemovalChoice = 0;
  g_removedVolume = 0.0;
}
