/*
 * Runs three modal dialogs that edit run settings held in globals. Each procedure copies the
 * settings into file-scope working values on MsgInitDialog, changes those copies on clicks, and
 * writes them back on OK before ending with 1. Since the copies are loaded afresh at each opening,
 * choices dropped by Cancel do not come back. Radio groups go through shared templates in which
 * the position of an id in its array is the setting's value, so reordering such an array changes
 * the meaning of stored settings.
 */
#include "app/run_option_dialogs.h"

#include <iterator>

#include "app/dialog_fields.h"
#include "app/resources/run_option_templates.h"
#include "config/controller_settings.h"
#include "config/settings.h"
#include "cutting/output_names.h"

using platform::WindowHandle;

namespace {

// In a command message the low word of wparam is the control id and the high word the notification
// code.
int CommandId(uintptr_t wparam) { return static_cast<int>(platform::LowWord(wparam)); }

// Sets the radios of one group from its value (ids in value order).
template <size_t N>
void SetRadioGroup(WindowHandle dialog, const int (&ids)[N], int32_t value) {
  // Each button is set explicitly, so the old choice is cleared as the new one is checked. With
  // three ids and value 1 only the second is checked; a value outside the array leaves none
  // checked.
  for (size_t i = 0; i < N; ++i) platform::SetControlChecked(dialog, ids[i], static_cast<int32_t>(i) == value);
}

// The value of the radio `id` within its group, or -1 when it is not one of them.
template <size_t N>
int32_t RadioValue(const int (&ids)[N], int id) {
  for (size_t i = 0; i < N; ++i) {
    if (ids[i] == id) return static_cast<int32_t>(i);
  }
  return -1;
}

// A radio click sets its group's value.
template <size_t N>
bool TakeRadioClick(const int (&ids)[N], int id, int32_t& value) {
  const int32_t v = RadioValue(ids, id);
  // An id from another group leaves value untouched and answers false, which lets callers chain
  // groups with || until one takes the click.
  if (v < 0) return false;
  value = v;
  return true;
}

// ---------------------------------------------------------------- block skip

int32_t g_skipSwitches[10];

intptr_t OptionalBlockSkipProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(dialog, {{0, "Optional Block Skip"}, {platform::AnswerCancel, "Cancel"}});
    for (int n = 0; n < 10; ++n) {
      // Stored switches are reduced to 0 or 1, so a stored 5 counts as on and goes back as 1 on
      // OK.
      g_skipSwitches[n] = g_optionalBlockSkip[n] != 0 ? 1 : 0;
      platform::SetControlChecked(dialog, IDC_SKIP_SWITCH_0 + n, g_skipSwitches[n] != 0);
    }
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  // The id arithmetic needs the ten switch controls to be numbered consecutively:
  // IDC_SKIP_SWITCH_0 + 3 toggles switch 3.
  if (id >= IDC_SKIP_SWITCH_0 && id < IDC_SKIP_SWITCH_0 + 10) {
    int32_t& on = g_skipSwitches[id - IDC_SKIP_SWITCH_0];
    on = on != 0 ? 0 : 1;
    platform::SetControlChecked(dialog, id, on != 0);
    return 1;
  }
  if (id == platform::AnswerOk) {
    // The summary flag starts at 0 and is raised by a switch that is on, so turning the last one
    // off clears it too.
    g_optionalBlockSkipAny = 0;
    for (int n = 0; n < 10; ++n) {
      g_optionalBlockSkip[n] = g_skipSwitches[n];
      if (g_skipSwitches[n] != 0) g_optionalBlockSkipAny = 1;
    }
    platform::EndDialog(dialog, 1);
    return 1;
  }
  if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- interference checks

struct InterferenceChecks {
  // The order matters: the dialog fills this struct by position from g_interferenceCheck,
  // g_arborCheck, g_heightCheck and g_chipCheckMode. The holder choice thus lives in g_arborCheck
  // and the flute choice in g_heightCheck.
  int32_t rapid, holder, flute, chip;
};
InterferenceChecks g_checks;

void SetInterferenceRadios(WindowHandle dialog) {
  SetRadioGroup(dialog, RAPID_CHECK_RADIOS, g_checks.rapid);
  SetRadioGroup(dialog, HOLDER_CHECK_RADIOS, g_checks.holder);
  SetRadioGroup(dialog, FLUTE_CHECK_RADIOS, g_checks.flute);
  SetRadioGroup(dialog, CHIP_CHECK_RADIOS, g_checks.chip);
}

intptr_t InterferenceChecksProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  // This dialog keeps its Japanese texts in English too.
  if (message == platform::MsgInitDialog) {
    g_checks = {g_interferenceCheck, g_arborCheck, g_heightCheck, g_chipCheckMode};
    SetInterferenceRadios(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    g_interferenceCheck = g_checks.rapid;
    g_arborCheck = g_checks.holder;
    g_heightCheck = g_checks.flute;
    g_chipCheckMode = g_checks.chip;
    // The value that asks for a pause differs by group: 2 for rapid, 4 for holder, 3 for flute and
    // chip. One match is enough, so holder 4 with the others at 0 gives 1, while holder 3 gives 0.
    // Inserting a choice into one of these groups can shift the number tested here.
    g_pauseOnInterference =
        (g_checks.rapid == 2 || g_checks.holder == 4 || g_checks.flute == 3 || g_checks.chip == 3) ? 1 : 0;
    platform::EndDialog(dialog, 1);
    return 1;
  }
  if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
    return 1;
  }
  // The chain stops at the first group that owns the id; an id of no group changes nothing. The
  // radios are then set again from g_checks, so the display follows the working values.
  TakeRadioClick(RAPID_CHECK_RADIOS, id, g_checks.rapid) || TakeRadioClick(HOLDER_CHECK_RADIOS, id, g_checks.holder) ||
      TakeRadioClick(FLUTE_CHECK_RADIOS, id, g_checks.flute) || TakeRadioClick(CHIP_CHECK_RADIOS, id, g_checks.chip);
  SetInterferenceRadios(dialog);
  return 1;
}

// ---------------------------------------------------------------- optimise NC

struct OptimizeChoices {
  // Filled by position in InitOptimizeDialog, so a field moved here must be moved there too. The
  // escape height is not among the copies: it stays in its dialog field until OK.
  int32_t optCut, optAircut, cutData, cutDataAutoName, optNc, optNcAutoName;
};
OptimizeChoices g_choices;

// The last entry is the cut data radio for value 0. It is greyed together with the optimised
// program's own controls, so that a click cannot turn off the second output once the first is off.
constexpr int OPT_NC_ONLY_CONTROLS[] = {1054, 1055, 1056, 1057, 1060, 1061, 1062, IDC_ESCAPE_HEIGHT,
                                        IDC_ESCAPE_HEIGHT_LABEL, IDC_OPT_NC_NAME, IDC_OPT_NC_AUTO_NAME,
                                        CUT_DATA_RADIOS[0]};
constexpr int CUT_DATA_ONLY_CONTROLS[] = {IDC_CUT_DATA_NAME, IDC_CUT_DATA_AUTO_NAME, OPT_NC_RADIOS[0]};

void SetOptimizeRadios(WindowHandle dialog) {
  SetRadioGroup(dialog, OPT_CUT_RADIOS, g_choices.optCut);
  SetRadioGroup(dialog, OPT_AIRCUT_RADIOS, g_choices.optAircut);
  SetRadioGroup(dialog, CUT_DATA_RADIOS, g_choices.cutData);
  SetRadioGroup(dialog, OPT_NC_RADIOS, g_choices.optNc);
}

// While one output is set to none, the other one's "none" cannot be chosen,
// and what concerns only the optimised program is greyed with it.
void EnableOptimizeControls(WindowHandle dialog) {
  // With cutData 0 and optNc 1, the optimised program's radio for 0 is disabled while the cut data
  // one stays enabled; choosing cut data 1 frees it again.
  for (int id : CUT_DATA_ONLY_CONTROLS) platform::EnableControl(dialog, id, g_choices.cutData != 0);
  for (int id : OPT_NC_ONLY_CONTROLS) platform::EnableControl(dialog, id, g_choices.optNc != 0);
}

// The name is made from both the auto-naming flag and the cut data choice, so it has to be made
// again when either changes.
void ShowCutDataName(WindowHandle dialog) {
  char name[128];
  MakeCutDataFileName(name, sizeof name, g_choices.cutDataAutoName, g_choices.cutData);
  platform::SetControlText(dialog, IDC_CUT_DATA_NAME, name);
}
void ShowOptNcName(WindowHandle dialog) {
  char name[128];
  MakeOptNcFileName(name, sizeof name, g_choices.optNcAutoName);
  platform::SetControlText(dialog, IDC_OPT_NC_NAME, name);
}

void InitOptimizeDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "Optimize NC-Data"},
                             {IDC_CUT_PATH_GROUP, "Cut Path"},
                             {1060, "Not Change"},
                             {1061, "Optimize F"},
                             {1062, "Escape(Special usage)"},
                             {IDC_AIRCUT_GROUP, "Aircut Path"},
                             {1055, "Not Change"},
                             {1054, "Escape"},
                             {1057, "Max Optimize F"},
                             {1056, "Max Machine F"},
                             {IDC_ESCAPE_HEIGHT_LABEL, "Escape-H"},
                             {IDC_CUT_DATA_GROUP, "Cut-Data"},
                             {IDC_CUT_DATA_AUTO_NAME, "Auto Naming"},
                             {1067, "No"},
                             {1068, "Output"},
                             {1069, "Output+Open"},
                             {1073, "Binary File"},
                             {1074, "Binary+Open"},
                             {IDC_OPT_NC_GROUP, "Optimized NC-Data"},
                             {IDC_OPT_NC_AUTO_NAME, "Auto Naming"},
                             {1070, "No"},
                             {1071, "Output"},
                             {1072, "Output+Open"},
                             {platform::AnswerOk, "GO(&G)"},
                             {platform::AnswerCancel, "Cancel"}});
  g_choices = {g_optCut, g_optAircut, g_cutData, g_cutDataAutoName, g_optNc, g_optNcAutoName};
  SetOptimizeRadios(dialog);
  platform::SetControlChecked(dialog, IDC_CUT_DATA_AUTO_NAME, g_choices.cutDataAutoName != 0);
  platform::SetControlChecked(dialog, IDC_OPT_NC_AUTO_NAME, g_choices.optNcAutoName != 0);
  ShowCutDataName(dialog);
  ShowOptNcName(dialog);
  WriteDialogNumber(dialog, IDC_ESCAPE_HEIGHT, "%8.3f", g_escapeHeight);
  EnableOptimizeControls(dialog);
}

// Flips an auto-naming flag and shows the name it gives.
void FlipAutoName(WindowHandle dialog, int boxId, int32_t& flag) {
  // The flag is a reference into g_choices and must be flipped first, because the name functions
  // read it from there.
  flag = flag != 0 ? 0 : 1;
  if (boxId == IDC_CUT_DATA_AUTO_NAME) {
    ShowCutDataName(dialog);
  } else {
    ShowOptNcName(dialog);
  }
  platform::SetControlChecked(dialog, boxId, flag != 0);
}

void TakeOptimizeCommand(WindowHandle dialog, int id) {
  if (TakeRadioClick(CUT_DATA_RADIOS, id, g_choices.cutData)) {
    EnableOptimizeControls(dialog);
    // With the output set to 0 the name is not made again; the greyed field keeps its last text.
    if (g_choices.cutData != 0) ShowCutDataName(dialog);
  } else if (TakeRadioClick(OPT_NC_RADIOS, id, g_choices.optNc)) {
    EnableOptimizeControls(dialog);
    if (g_choices.optNc != 0) ShowOptNcName(dialog);
  } else if (id == IDC_CUT_DATA_AUTO_NAME) {
    FlipAutoName(dialog, id, g_choices.cutDataAutoName);
  } else if (id == IDC_OPT_NC_AUTO_NAME) {
    FlipAutoName(dialog, id, g_choices.optNcAutoName);
  } else {
    // These two groups have no part in the enabling or the shown names, so storing the value is
    // enough.
    TakeRadioClick(OPT_CUT_RADIOS, id, g_choices.optCut) || TakeRadioClick(OPT_AIRCUT_RADIOS, id, g_choices.optAircut);
  }
  SetOptimizeRadios(dialog);
}

intptr_t OptimizeNcProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    InitOptimizeDialog(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    // Read from the field only here, so Cancel leaves g_escapeHeight as it was. The field was
    // filled with three decimals, so a stored 1.23456 comes back as 1.235 even when the user did
    // not touch it.
    g_escapeHeight = ReadDialogFloat(dialog, IDC_ESCAPE_HEIGHT);
    g_optCut = g_choices.optCut;
    g_optAircut = g_choices.optAircut;
    g_cutData = g_choices.cutData;
    g_cutDataAutoName = g_choices.cutDataAutoName;
    g_optNc = g_choices.optNc;
    g_optNcAutoName = g_choices.optNcAutoName;
    platform::EndDialog(dialog, 1);
  } else if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
  } else if (platform::HighWord(wparam) == platform::CommandClicked) {
    // Other notifications, such as a text change in the escape height field, are held back by the
    // test of the high word.
    TakeOptimizeCommand(dialog, id);
  }
  return 1;
}

}  // namespace

intptr_t ShowOptionalBlockSkipDialog(WindowHandle owner) {
  return platform::DialogBox(OptionalBlockSkipTemplate(), owner, OptionalBlockSkipProc, 0);
}

intptr_t ShowInterferenceChecksDialog(WindowHandle owner) {
  return platform::DialogBox(InterferenceChecksTemplate(), owner, InterferenceChecksProc, 0);
}

// The optimising run starts on 1 alone, so its caller treats any other answer as a cancel.
int32_t ShowOptimizeNcDialog(WindowHandle owner) {
  return static_cast<int32_t>(platform::DialogBox(OptimizeNcTemplate(), owner, OptimizeNcProc, 0));
}
