/*
 * Runs the dialogs that set the work's box, its pitches and the initial control point, and a small
 * note showing the work coordinate origin. The three dialogs are modal: each fills its fields from
 * global settings on opening, and OK reads the numbers back and ends with 1, while Cancel ends
 * with 0. The work dialog opens the other two from its buttons and refreshes its own fields
 * afterwards. The note is modeless, so its handle is kept here, and every path that closes it goes
 * through CloseControlBasisNote.
 */
#include "app/work_define_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/dialog_fields.h"
#include "app/resources/work_define_templates.h"
#include "app/settings_commands.h"
#include "config/axis_mapping.h"
#include "config/language.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "nc/nc_state.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/text.h"

using platform::WindowHandle;

// Carries the point into and out of the control point dialog. The caller fills it before opening;
// OK overwrites it and Cancel leaves it as it was.
double g_controlPointEdit[3] = {};

namespace {

constexpr const char* kProvisional = "(仮)";

int CommandId(uintptr_t wparam) { return static_cast<int>(platform::LowWord(wparam)); }

void FlipFlag(int32_t& flag) { flag = flag != 0 ? 0 : 1; }

// The warning of a work pitch of 0 or less (or a negative moving pitch).
void WarnPitchNotPositive(WindowHandle dialog) {
  platform::MessageBox(dialog, LanguageText("ピッチが0.0以下になっています。", "The pitch is 0.0 or less."),
                       LanguageText("警告", "Warning"), platform::BoxOk | platform::BoxTopMost);
}

// ---------------------------------------------------------------- pitch

// "(仮)" marks a pitch the automatic setting will replace; Japanese only.
void ShowProvisionalMark(WindowHandle dialog, int id, bool shown) {
  platform::SetControlText(dialog, id, shown && g_languageEnglish == 0 ? kProvisional : "");
}

// Shows the automatic flag and enables just the fields that matter for it: the typed pitch when
// off, the cell maximum and minimum pitch when on.
void ShowAutoWorkPitch(WindowHandle dialog) {
  const bool on = g_autoWorkPitch != 0;
  platform::SetControlChecked(dialog, IDC_AUTO_WORK_PITCH, on);
  platform::EnableControl(dialog, IDC_WORK_PITCH, !on);
  platform::EnableControl(dialog, IDC_AUTO_PITCH_CELLS, on);
  platform::EnableControl(dialog, IDC_MINIMUM_PITCH, on);
  ShowProvisionalMark(dialog, IDC_WORK_PITCH_MARK, on);
}

void ShowAutoMovePitch(WindowHandle dialog) {
  const bool on = g_autoMovePitch != 0;
  platform::SetControlChecked(dialog, IDC_AUTO_MOVE_PITCH, on);
  platform::EnableControl(dialog, IDC_MOVE_PITCH, !on);
  platform::EnableControl(dialog, IDC_MOVE_PITCH_RATE, on);
  // The moving pitch is provisional only when both settings are automatic, since it then follows a
  // work pitch that will itself be replaced.
  ShowProvisionalMark(dialog, IDC_MOVE_PITCH_MARK, on && g_autoWorkPitch != 0);
}

// The automatic moving pitch: rate times work pitch, as typed.
void FollowMovePitch(WindowHandle dialog) {
  // Works from the texts in the fields, not the stored settings, so it follows typing before OK. A
  // rate of 0.5 and a work pitch of 0.2 show 0.100.
  WriteDialogNumber(dialog, IDC_MOVE_PITCH, "%5.3f",
                    ReadDialogNumber(dialog, IDC_MOVE_PITCH_RATE) * ReadDialogNumber(dialog, IDC_WORK_PITCH));
}

void InitPitchDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "Setting Pitch"},
                             {IDC_WORK_PITCH_LABEL, "Work Pitch(&D) :"},
                             {IDC_AUTO_WORK_PITCH, "Auto Setting(&W)"},
                             {IDC_AUTO_PITCH_CELLS_LABEL, "( Maximum(&N) :"},
                             {IDC_AUTO_PITCH_CELLS_UNIT, "Under ,"},
                             {IDC_MINIMUM_PITCH_LABEL, "Minimum Pitch(&E) :"},
                             {IDC_MOVE_PITCH_LABEL, "Moving Pitch(&T) :"},
                             {IDC_AUTO_MOVE_PITCH, "Auto Setting(&M)"},
                             {IDC_MOVE_PITCH_RATE_LABEL, "( Rate per Work Pitch(&R) :"},
                             {platform::AnswerCancel, "Cancel"}});
  // All numbers are written before the two Show calls set the check boxes, enabled states and
  // marks from the flags.
  WriteDialogNumber(dialog, IDC_WORK_PITCH, "%5.3f", g_workPitchSetting);
  char cells[16];
  std::snprintf(cells, sizeof cells, "%10d", g_autoPitchCells);
  platform::SetControlText(dialog, IDC_AUTO_PITCH_CELLS, cells);
  WriteDialogNumber(dialog, IDC_MINIMUM_PITCH, "%5.3f", g_minimumWorkPitch);
  WriteDialogNumber(dialog, IDC_MOVE_PITCH, "%5.3f", g_movePitch);
  WriteDialogNumber(dialog, IDC_MOVE_PITCH_RATE, "%5.3f", g_movePitchFactor);
  ShowAutoWorkPitch(dialog);
  ShowAutoMovePitch(dialog);
}

// Stores the fields when both pitches are acceptable; false (nothing stored) otherwise.
bool StorePitches(WindowHandle dialog) {
  bool isNumber = false;
  // Every field is read into a local first, so a refusal below leaves all settings untouched.
  const long cells = platform::GetControlInt(dialog, IDC_AUTO_PITCH_CELLS, &isNumber);
  const double workPitch = ReadDialogNumber(dialog, IDC_WORK_PITCH);
  const double minimum = ReadDialogNumber(dialog, IDC_MINIMUM_PITCH);
  const double movePitch = ReadDialogNumber(dialog, IDC_MOVE_PITCH);
  const float rate = ReadDialogFloat(dialog, IDC_MOVE_PITCH_RATE);
  // Written as negated comparisons so that a NaN is refused too. A moving pitch of exactly 0 is
  // accepted, a work pitch of 0 is not.
  if (!(workPitch > 0.0) || !(movePitch >= 0.0)) return false;
  // Text that is no number stores 0. The clamp matters where long is wider than 32 bits, as the
  // cast would otherwise change the value.
  g_autoPitchCells = isNumber ? static_cast<int32_t>(std::clamp<long>(cells, INT32_MIN, INT32_MAX)) : 0;
  g_workPitchSetting = workPitch;
  g_minimumWorkPitch = minimum;
  g_movePitch = movePitch;
  g_movePitchFactor = rate;
  return true;
}

// Returns 1 for the opening message and every command, 0 for other messages. The automatic flags
// change at the click, while the numbers wait for OK and StorePitches.
intptr_t PitchProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    InitPitchDialog(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    // A refused pitch leaves the dialog open after the warning, with the typed texts still there
    // to correct.
    if (StorePitches(dialog)) platform::EndDialog(dialog, 1);
    else WarnPitchNotPositive(dialog);
  } else if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
  } else if (id == IDC_AUTO_WORK_PITCH) {
    FlipFlag(g_autoWorkPitch);
    ShowAutoWorkPitch(dialog);
    // The moving pitch's mark depends on this flag as well, so it is refreshed here;
    // ShowAutoWorkPitch handles just the work pitch's mark.
    ShowProvisionalMark(dialog, IDC_MOVE_PITCH_MARK, g_autoWorkPitch != 0 && g_autoMovePitch != 0);
  } else if (id == IDC_AUTO_MOVE_PITCH) {
    FlipFlag(g_autoMovePitch);
    ShowAutoMovePitch(dialog);
    // Switching to automatic replaces the typed moving pitch at once; switching off keeps the last
    // calculated value as the starting text.
    if (g_autoMovePitch != 0) FollowMovePitch(dialog);
  } else if ((id == IDC_WORK_PITCH || id == IDC_MOVE_PITCH_RATE) && g_autoMovePitch != 0) {
    FollowMovePitch(dialog);
  }
  return 1;
}

// ---------------------------------------------------------------- control point

intptr_t ControlPointProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(dialog, {{0, "Control Point"}, {platform::AnswerCancel, "Cancel"}});
    // The labels take the configured axis letters, so an axis renamed to U is shown as "U :".
    const char letters[3] = {g_axisCharX, g_axisCharY, g_axisCharZ};
    for (int i = 0; i < 3; ++i) {
      platform::SetControlText(dialog, CONTROL_POINT_LABELS[i], std::string(1, letters[i]) + " :");
      WriteDialogNumber(dialog, CONTROL_POINT_FIELDS[i], "%9.3f", g_controlPointEdit[i]);
    }
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    for (int i = 0; i < 3; ++i) g_controlPointEdit[i] = ReadDialogNumber(dialog, CONTROL_POINT_FIELDS[i]);
    platform::EndDialog(dialog, 1);
  } else if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
  }
  return 1;
}

// ---------------------------------------------------------------- define work

WindowHandle g_defineWorkOwner = platform::kNoWindow;  // the main window, whose panel shows the pitch

// Sets all three buttons from the stored mode, so checking one unchecks the others; a mode outside
// 0 to 2 would leave all unchecked.
void ShowControlPointMode(WindowHandle dialog) {
  for (int i = 0; i < 3; ++i) platform::SetControlChecked(dialog, CONTROL_POINT_MODE_RADIOS[i], i == g_initialControlPointMode);
}

// The pitch can be typed here only when it is fixed. Also called after the pitch dialog, which can
// change both the number and the automatic flag.
void ShowDefinePitch(WindowHandle dialog) {
  WriteDialogNumber(dialog, IDC_DEFINE_PITCH, "%5.3f", g_workPitchSetting);
  platform::EnableControl(dialog, IDC_DEFINE_PITCH, g_autoWorkPitch == 0);
}

void InitDefineWorkDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "Define Work"},
                             {DEFINE_MAX_LABELS[0], "XMAX :"},
                             {DEFINE_MAX_LABELS[1], "YMAX :"},
                             {DEFINE_MAX_LABELS[2], "ZMAX :"},
                             {DEFINE_MIN_LABELS[0], "XMIN :"},
                             {DEFINE_MIN_LABELS[1], "YMIN :"},
                             {DEFINE_MIN_LABELS[2], "ZMIN :"},
                             {IDC_DEFINE_PITCH_LABEL, "Pitch :"},
                             {IDC_DEFINE_DETAIL, "Detail"},
                             {IDC_CONTROL_POINT_GROUP, "Initial Controll Point(Saved)"},
                             {CONTROL_POINT_MODE_RADIOS[0], "XY-min,Z-max(old spec)"},
                             {CONTROL_POINT_MODE_RADIOS[1], "Current Position"},
                             {CONTROL_POINT_MODE_RADIOS[2], "Specify"},
                             {IDC_SET_SPECIFIED_POINT, "Controll Point"},
                             {platform::AnswerCancel, "Cancel"}});
  for (int i = 0; i < 3; ++i) {
    WriteDialogNumber(dialog, DEFINE_MAX_FIELDS[i], "%8.3f", g_workBoxMax[i]);
    WriteDialogNumber(dialog, DEFINE_MIN_FIELDS[i], "%8.3f", g_workBoxMin[i]);
  }
  ShowDefinePitch(dialog);
  ShowControlPointMode(dialog);
  const double* p = g_specifiedPoint;
  platform::SetControlText(dialog, IDC_SPECIFIED_POINT,
                           platform::FormatC("( %.3f, %.3f, %.3f )", p[0], p[1], p[2]));
}

// The specified point edited in the control point dialog, shown and written
// to the settings file at once.
void EditSpecifiedPoint(WindowHandle dialog) {
  std::copy_n(g_specifiedPoint, 3, g_controlPointEdit);
  // Anything but OK returns before the specified point, the label or the settings file is touched.
  if (ShowControlPointDialog(dialog) != 1) return;
  std::copy_n(g_controlPointEdit, 3, g_specifiedPoint);
  const double* p = g_specifiedPoint;
  const std::string text = platform::FormatC("(%.3f,%.3f,%.3f)", p[0], p[1], p[2]);
  platform::SetControlText(dialog, IDC_SPECIFIED_POINT, text);
  // Written straight away, so cancelling the work dialog later does not take the new point back.
  platform::WriteProfileString(g_iniPath, "Define", "SPECIFIED POINT", text);
}

// A fixed pitch must be above 0 (the automatic one takes its own).
bool StoreDefinedWork(WindowHandle dialog) {
  const double pitch = ReadDialogNumber(dialog, IDC_DEFINE_PITCH);
  // Checked before the box is read, so a refusal stores neither limits nor pitch. With automatic
  // pitch on, the field's number is stored below without this check.
  if (g_autoWorkPitch == 0 && !(pitch > 0.0)) return false;
  for (int i = 0; i < 3; ++i) {
    g_workBoxMax[i] = ReadDialogNumber(dialog, DEFINE_MAX_FIELDS[i]);
    g_workBoxMin[i] = ReadDialogNumber(dialog, DEFINE_MIN_FIELDS[i]);
  }
  g_workPitchSetting = pitch;
  return true;
}

// Handles the clicks other than OK and Cancel. A mode button stores its index as the mode
// immediately, without waiting for OK.
void TakeDefineWorkCommand(WindowHandle dialog, int id) {
  for (int i = 0; i < 3; ++i) {
    if (id == CONTROL_POINT_MODE_RADIOS[i]) {
      g_initialControlPointMode = i;
      ShowControlPointMode(dialog);
      return;
    }
  }
  if (id == IDC_SET_SPECIFIED_POINT) {
    EditSpecifiedPoint(dialog);
  } else if (id == IDC_DEFINE_DETAIL) {
    // The owner of the work dialog is passed on here, not the dialog itself, because that is the
    // window whose panel shows the pitch.
    FinishPitchDialog(g_defineWorkOwner, static_cast<int32_t>(ShowPitchDialog(dialog)), false);
    // Replaces whatever was typed in the pitch field with the stored setting, even after Cancel in
    // the pitch dialog.
    ShowDefinePitch(dialog);
  }
}

intptr_t DefineWorkProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    InitDefineWorkDialog(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (id == platform::AnswerOk) {
    if (StoreDefinedWork(dialog)) platform::EndDialog(dialog, 1);
    else WarnPitchNotPositive(dialog);
  } else if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
  } else if (platform::HighWord(wparam) == platform::CommandClicked) {
    TakeDefineWorkCommand(dialog, id);
  }
  return 1;
}

// ---------------------------------------------------------------- control basis note

WindowHandle g_controlBasisNote = platform::kNoWindow;  // the one owner of the note's handle

// Either button ends the note, on press or release.
bool EndsNote(uint32_t message) {
  return message == platform::MsgLButtonDown || message == platform::MsgLButtonUp ||
         message == platform::MsgRButtonDown || message == platform::MsgRButtonUp;
}

intptr_t ControlBasisNoteProc(WindowHandle note, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(note, {{IDC_NOTE_HEAD, "Control Basis Point is"},
                             {IDC_NOTE_SAME, "same as Machine Basis Point."},
                             {NOTE_LABELS[0], "X :"},
                             {NOTE_LABELS[1], "Y :"},
                             {NOTE_LABELS[2], "Z :"},
                             {IDC_NOTE_TAIL, "in Machine Coordinates."}});
    const double* origin = g_nc.workCoordinateOrigin;
    for (int i = 0; i < 3; ++i) WriteDialogNumber(note, NOTE_VALUES[i], "%9.3f", origin[i]);
    // The note first says that the two points agree; any axis of the origin that is not exactly 0
    // replaces that line with the one saying they differ.
    if (origin[0] != 0.0 || origin[1] != 0.0 || origin[2] != 0.0) {
      platform::SetControlText(note, IDC_NOTE_SAME,
                               LanguageText("下記のようにズレがあります", "different from Machine One."));
    }
    return 1;
  }
  const bool command = message == platform::MsgCommand &&
                       (CommandId(wparam) == platform::AnswerOk || CommandId(wparam) == platform::AnswerCancel);
  if (command || EndsNote(message)) {
    // Closed by destroying the window, not with EndDialog, which belongs to modal dialogs.
    CloseControlBasisNote();
    return 1;
  }
  return 0;
}

}  // namespace

intptr_t ShowPitchDialog(WindowHandle owner) { return platform::DialogBox(PitchTemplate(), owner, PitchProc, 0); }

intptr_t ShowControlPointDialog(WindowHandle owner) {
  return platform::DialogBox(ControlPointTemplate(), owner, ControlPointProc, 0);
}

intptr_t ShowDefineWorkDialog(WindowHandle owner) {
  // Set before the modal loop starts, because the Detail button needs it while the dialog is open.
  g_defineWorkOwner = owner;
  return platform::DialogBox(DefineWorkTemplate(), owner, DefineWorkProc, 0);
}

void OpenControlBasisNote(WindowHandle owner, platform::Point client) {
  // An open note is closed first, so at most one exists and its handle is not lost when the new
  // one is stored.
  CloseControlBasisNote();
  const platform::DialogBaseUnits units = platform::GetDialogBaseUnits();
  const platform::DialogTemplate note =
      ControlBasisNoteTemplate(client.x * 4 / units.x, client.y * 8 / units.y);
  g_controlBasisNote = platform::CreateDialog(note, owner, ControlBasisNoteProc, 0);
}

// Does nothing when no note is open, so it can be called at any time and more than once.
void CloseControlBasisNote() {
  const WindowHandle note = g_controlBasisNote;
  if (note == platform::kNoWindow) return;
  g_controlBasisNote = platform::kNoWindow;  // cleared first: destroying may reach the note again
  platform::DestroyWindow(note);
}

WindowHandle ControlBasisNote() { return g_controlBasisNote; }
