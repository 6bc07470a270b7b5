/*
 * Runs the modal dialogs that collect the settings for turning, moving, reversing, offsetting and
 * merging a work; the edits themselves are done elsewhere. Each procedure fills its controls at
 * MsgInitDialog, follows the clicks at MsgCommand and ends with 1 for go or 0 for Cancel. Swing,
 * reverse, merge and the offset direction are edited in file-wide copies, loaded at each opening
 * and stored at go. The rotate/mirror mode, the move mode and the two offset check boxes go
 * straight into the settings at the click, so they stay changed after Cancel.
 */
#include "app/work_transform_dialogs.h"

#include "app/command_line.h"
#include "app/dialog_fields.h"
#include "app/resources/work_transform_templates.h"
#include "config/settings.h"
#include "work/offset_workers.h"
#include "work/stl_reader.h"
#include "work/work_edits.h"
#include "work/work_flip.h"
#include "work/work_grid.h"

using platform::WindowHandle;

namespace {

constexpr int32_t kStlKind = 2;       // the filter index of STL files
constexpr int32_t kSwingAxisZ = 2;
constexpr int32_t kZAxisOffset = 2;   // the Z-Axis offset direction

// The low word of a command's wparam is the control's id; the high word carries the notification
// code, which only the offset dialog looks at.
int CommandId(uintptr_t wparam) { return static_cast<int>(platform::LowWord(wparam)); }

// The radios of one group from a value (ids in value order, `first` the value of ids[0]).
template <size_t N>
void SetRadios(WindowHandle dialog, const int (&ids)[N], int32_t value, int32_t first) {
  // Each button is set or cleared, so exactly the matching one ends up checked; with first 1 and
  // value 2 that is ids[1]. A value outside the group leaves them all clear.
  for (size_t i = 0; i < N; ++i) platform::SetControlChecked(dialog, ids[i], static_cast<int32_t>(i) + first == value);
}

// A radio click sets `value`; false when `id` is not one of the group.
template <size_t N>
bool TakeRadio(const int (&ids)[N], int id, int32_t first, int32_t& value) {
  for (size_t i = 0; i < N; ++i) {
    // The position gives the value: with first 1 the third id yields 3, with first 0 it yields 2.
    // On a miss `value` is not touched, so callers can try another control next.
    if (ids[i] != id) continue;
    value = static_cast<int32_t>(i) + first;
    return true;
  }
  return false;
}

// Ends the dialog at go (answer 1, after `store`) and Cancel (answer 0).
template <typename Store>
bool TakeGoOrCancel(WindowHandle dialog, int id, Store store) {
  if (id == platform::AnswerOk) {
    // Runs before EndDialog, while the fields it reads still exist.
    store();
    platform::EndDialog(dialog, 1);
    return true;
  }
  if (id == platform::AnswerCancel) {
    platform::EndDialog(dialog, 0);
    return true;
  }
  return false;
}

// Any nonzero value counts as set and goes to 0, so after a flip the flag is exactly 0 or 1.
void FlipFlag(int32_t& flag) { flag = flag != 0 ? 0 : 1; }

// ---------------------------------------------------------------- rotate and mirror

intptr_t RotateMirrorProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(dialog, {{0, "Rotation and Mirror"},
                               {1040, "90(Deg)"},
                               {1041, "180(Deg)"},
                               {1042, "-90(Deg)"},
                               {1038, "X-Mirror"},
                               {1039, "Y-Mirror"},
                               {platform::AnswerCancel, "Cancel"}});
    SetRadios(dialog, ROTATE_MIRROR_RADIOS, g_rotateMirrorMode, 1);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  // Nothing is left to store at go, since the click below has already written g_rotateMirrorMode.
  if (TakeGoOrCancel(dialog, id, [] {})) return 1;
  if (TakeRadio(ROTATE_MIRROR_RADIOS, id, 1, g_rotateMirrorMode)) SetRadios(dialog, ROTATE_MIRROR_RADIOS, g_rotateMirrorMode, 1);
  return 1;
}

// ---------------------------------------------------------------- move

void EnableMoveFields(WindowHandle dialog) {
  // Mode 1 opens the three shift fields and mode 2 the three position fields; the other three are
  // disabled, so the user can type only into those StoreMove will read.
  for (int i = 0; i < 3; ++i) {
    platform::EnableControl(dialog, MOVE_SHIFT_FIELDS[i], g_moveMode == 1);
    platform::EnableControl(dialog, MOVE_MINIMUM_FIELDS[i], g_moveMode == 2);
  }
  platform::SetControlChecked(dialog, IDC_MOVE_SHIFT_MODE, g_moveMode == 1);
  platform::SetControlChecked(dialog, IDC_MOVE_POSITION_MODE, g_moveMode == 2);
}

void InitMoveDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "Move"},
                             {IDC_MOVE_SHIFT_MODE, "Shift"},
                             {MOVE_SHIFT_FIELDS[0] + kMoveLabelOffset, "X-Move"},
                             {MOVE_SHIFT_FIELDS[1] + kMoveLabelOffset, "Y-Move"},
                             {MOVE_SHIFT_FIELDS[2] + kMoveLabelOffset, "Z-Move"},
                             {IDC_MOVE_POSITION_MODE, "Position"},
                             {MOVE_MINIMUM_FIELDS[0] + kMoveLabelOffset, "MIN-X"},
                             {MOVE_MINIMUM_FIELDS[1] + kMoveLabelOffset, "MIN-Y"},
                             {MOVE_MINIMUM_FIELDS[2] + kMoveLabelOffset, "MIN-Z"},
                             {platform::AnswerCancel, "Cancel"}});
  // The position fields start from the work's present lowest corner, not from the last
  // g_moveTarget. Z comes from g_workBottomZ, because the lowest point of the work is wanted here.
  const double minimum[3] = {g_workOrigin[0], g_workOrigin[1], g_workBottomZ};
  for (int i = 0; i < 3; ++i) {
    // Go reads the text back, so a value is stored as shown: 12.3456 appears as 12.346 and comes
    // back as 12.346 even when the user does not touch it.
    WriteDialogNumber(dialog, MOVE_SHIFT_FIELDS[i], "%8.3f", g_moveShift[i]);
    WriteDialogNumber(dialog, MOVE_MINIMUM_FIELDS[i], "%8.3f", minimum[i]);
  }
  EnableMoveFields(dialog);
}

void StoreMove(WindowHandle dialog) {
  // Only the fields of the active mode are read. The array of the other mode keeps its old values,
  // and a mode other than 1 is taken as a position.
  const int* fields = g_moveMode == 1 ? MOVE_SHIFT_FIELDS : MOVE_MINIMUM_FIELDS;
  double* target = g_moveMode == 1 ? g_moveShift : g_moveTarget;
  for (int i = 0; i < 3; ++i) target[i] = ReadDialogNumber(dialog, fields[i]);
}

intptr_t MoveProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    InitMoveDialog(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (TakeGoOrCancel(dialog, id, [&] { StoreMove(dialog); })) return 1;
  if (id == IDC_MOVE_SHIFT_MODE || id == IDC_MOVE_POSITION_MODE) {
    // The mode has to be set before EnableMoveFields, which reads it to choose the open fields and
    // the checked radio.
    g_moveMode = id == IDC_MOVE_SHIFT_MODE ? 1 : 2;
    EnableMoveFields(dialog);
  }
  return 1;
}

// ---------------------------------------------------------------- swing

int32_t g_swingAxisEdit = 0;

void ShowSwingAxis(WindowHandle dialog) {
  SetRadios(dialog, SWING_AXIS_RADIOS, g_swingAxisEdit, 0);
  // Turning about an axis does not depend on the centre's coordinate along that axis, so its field
  // is disabled: for Z (2) only X and Y stay open.
  for (int i = 0; i < 3; ++i) platform::EnableControl(dialog, SWING_CENTRE_FIELDS[i], i != g_swingAxisEdit);
}

void InitSwingDialog(WindowHandle dialog, int32_t workKind) {
  ApplyEnglishTexts(dialog, {{0, "Rotary Method"},
                             {IDC_SWING_AXIS_GROUP, "Axis(&A)"},
                             {SWING_AXIS_RADIOS[0], "X"},
                             {SWING_AXIS_RADIOS[1], "Y"},
                             {SWING_AXIS_RADIOS[2], "Z"},
                             {IDC_SWING_CENTRE_GROUP, "Center"},
                             {SWING_CENTRE_LABELS[0], "X :"},
                             {SWING_CENTRE_LABELS[1], "Y :"},
                             {SWING_CENTRE_LABELS[2], "Z :"},
                             {IDC_SWING_ANGLE_LABEL, "Angle(&D)"},
                             {IDC_SWING_ANGLE_UNIT, "Deg)"},
                             {platform::AnswerOk, "GO(&O)"},
                             {platform::AnswerCancel, "Cancel"}});
  // Loaded before the test of the kind, which may have to replace it.
  g_swingAxisEdit = g_swingAxis;
  // Only a height grid read from triangles can be turned about Z.
  if (workKind == 1 || workKind >= 6) {
    platform::ShowControl(dialog, SWING_AXIS_RADIOS[kSwingAxisZ], false);
    platform::EnableControl(dialog, SWING_AXIS_RADIOS[kSwingAxisZ], false);
    if (g_swingAxisEdit == kSwingAxisZ) g_swingAxisEdit = 0;
  }
  for (int i = 0; i < 3; ++i) WriteDialogNumber(dialog, SWING_CENTRE_FIELDS[i], "%8.3f", g_swingCentre[i]);
  WriteDialogNumber(dialog, IDC_SWING_ANGLE, "%8.3f", g_swingAngle);
  // Comes last, after the fallback from Z; earlier it would check the hidden radio and disable the
  // wrong centre field.
  ShowSwingAxis(dialog);
}

// Rounds to the nearest float but keeps the type double: 0.1 becomes about 0.1000000015. Centre
// and angle thus hold no more precision than a float.
double SinglePrecision(double v) { return static_cast<double>(static_cast<float>(v)); }

void StoreSwing(WindowHandle dialog) {
  g_swingAxis = g_swingAxisEdit;
  // All three fields are read, the disabled one too, so the coordinate along the axis is kept for
  // a later turn about another axis.
  for (int i = 0; i < 3; ++i) g_swingCentre[i] = SinglePrecision(ReadDialogNumber(dialog, SWING_CENTRE_FIELDS[i]));
  g_swingAngle = SinglePrecision(ReadDialogNumber(dialog, IDC_SWING_ANGLE));
}

intptr_t SwingProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::MsgInitDialog) {
    // The work kind given to ShowSwingDialog arrives as lparam of this message only, so what
    // depends on it must be settled here.
    InitSwingDialog(dialog, static_cast<int32_t>(lparam));
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (TakeGoOrCancel(dialog, id, [&] { StoreSwing(dialog); })) return 1;
  if (TakeRadio(SWING_AXIS_RADIOS, id, 0, g_swingAxisEdit)) ShowSwingAxis(dialog);
  return 1;
}

// ---------------------------------------------------------------- reverse

struct ReverseChoices {
  // The order matters: InitReverseDialog fills this struct by position from the four settings.
  int32_t orientation, keepPenki, keepPenColor, keepCutDirection;
};
ReverseChoices g_reverseEdit;

// An id listed here must also be known to ReverseKeepFlag, because InitReverseDialog dereferences
// its result without a null test.
constexpr int REVERSE_KEEP_BOXES[] = {IDC_KEEP_PENKI, IDC_KEEP_PEN_COLOR, IDC_KEEP_CUT_DIRECTION};

// Ties a check box to its flag in the edit copy. Null means the id is none of the three boxes,
// which lets ReverseProc ignore other controls.
int32_t* ReverseKeepFlag(int id) {
  if (id == IDC_KEEP_PENKI) return &g_reverseEdit.keepPenki;
  if (id == IDC_KEEP_PEN_COLOR) return &g_reverseEdit.keepPenColor;
  if (id == IDC_KEEP_CUT_DIRECTION) return &g_reverseEdit.keepCutDirection;
  return nullptr;
}

void InitReverseDialog(WindowHandle dialog, int32_t workKind) {
  ApplyEnglishTexts(dialog, {{0, "Reverse Setting"},
                             {IDC_REVERSE_GROUP, "Direction"},
                             {REVERSE_RADIOS[0], "X(&X)"},
                             {REVERSE_RADIOS[1], "Y(&Y)"},
                             {IDC_KEEP_PENKI, "Keep penki"},
                             {IDC_KEEP_PEN_COLOR, "Keep pen color"},
                             {IDC_KEEP_CUT_DIRECTION, "Keep cut-direction"},
                             {platform::AnswerOk, "GO(&G)"},
                             {platform::AnswerCancel, "Cancel"}});
  g_reverseEdit = {g_reversePressOrientation, g_reverseKeepPenki, g_reverseKeepPenColor, g_reverseKeepCutDirection};
  SetRadios(dialog, REVERSE_RADIOS, g_reverseEdit.orientation, 1);
  for (int id : REVERSE_KEEP_BOXES) {
    // The box shows the stored flag even when it is then disabled for an STL file, and go writes
    // that flag back unchanged.
    platform::SetControlChecked(dialog, id, *ReverseKeepFlag(id) != 0);
    // An STL file has no cell attributes to keep.
    platform::EnableControl(dialog, id, workKind != kStlKind);
  }
}

void StoreReverse() {
  g_reversePressOrientation = g_reverseEdit.orientation;
  g_reverseKeepPenki = g_reverseEdit.keepPenki;
  g_reverseKeepPenColor = g_reverseEdit.keepPenColor;
  g_reverseKeepCutDirection = g_reverseEdit.keepCutDirection;
}

intptr_t ReverseProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::MsgInitDialog) {
    InitReverseDialog(dialog, static_cast<int32_t>(lparam));
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (TakeGoOrCancel(dialog, id, StoreReverse)) return 1;
  // The radios are tried first. An id that is neither a radio nor a keep box falls through both
  // tests and changes nothing.
  if (TakeRadio(REVERSE_RADIOS, id, 1, g_reverseEdit.orientation)) {
    SetRadios(dialog, REVERSE_RADIOS, g_reverseEdit.orientation, 1);
  } else if (int32_t* flag = ReverseKeepFlag(id)) {
    FlipFlag(*flag);
    platform::SetControlChecked(dialog, id, *flag != 0);
  }
  return 1;
}

// ---------------------------------------------------------------- offset

int32_t g_offsetDirectionEdit = 1;

// "Obscure on Boundary" means something only for a painted offset that is not along Z.
void ShowOffsetChoices(WindowHandle dialog) {
  SetRadios(dialog, OFFSET_RADIOS, g_offsetDirectionEdit, 1);
  platform::SetControlChecked(dialog, IDC_OFFSET_PAINTED_ONLY, g_offsetPaintedOnly != 0);
  platform::SetControlChecked(dialog, IDC_OFFSET_OBSCURE, g_offsetObscureBoundary != 0);
  // Only the access changes here, not the flag: with painted-only set, choosing Z (2) disables the
  // box but leaves its check mark, and choosing Normal (1) opens it again as it was.
  platform::EnableControl(dialog, IDC_OFFSET_OBSCURE,
                          g_offsetPaintedOnly != 0 && g_offsetDirectionEdit != kZAxisOffset);
}

void InitOffsetDialog(WindowHandle dialog) {
  ApplyEnglishTexts(dialog, {{0, "Offset"},
                             {IDC_OFFSET_GROUP, "Offset Direction"},
                             {OFFSET_RADIOS[0], "Normal(&N)"},
                             {OFFSET_RADIOS[1], "Z-Axis(&Z)"},
                             {OFFSET_RADIOS[2], "Horizon(&H)"},
                             {IDC_OFFSET_VALUE_LABEL, "Offset Value:"},
                             {IDC_OFFSET_PAINTED_ONLY, "Only Paint Part"},
                             {IDC_OFFSET_OBSCURE, "Obscure on Boundary"},
                             {platform::AnswerOk, "GO(&G)"},
                             {platform::AnswerCancel, "Cancel"}});
  g_offsetDirectionEdit = g_offsetDirection;
  WriteDialogNumber(dialog, IDC_OFFSET_VALUE, "%8.3f", g_offsetValue);
  ShowOffsetChoices(dialog);
}

void TakeOffsetClick(int id) {
  if (TakeRadio(OFFSET_RADIOS, id, 1, g_offsetDirectionEdit)) return;
  if (id == IDC_OFFSET_PAINTED_ONLY) {
    FlipFlag(g_offsetPaintedOnly);
    // Leaving painted-only also drops the boundary choice, so it cannot stay set behind a disabled
    // box. Setting painted-only again starts with it clear.
    if (g_offsetPaintedOnly == 0) g_offsetObscureBoundary = 0;
  } else if (id == IDC_OFFSET_OBSCURE) {
    FlipFlag(g_offsetObscureBoundary);
  }
}

intptr_t OffsetProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    InitOffsetDialog(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  // Direction and value are stored only here; the two check boxes were written at their clicks.
  if (TakeGoOrCancel(dialog, id, [&] {
        g_offsetDirection = g_offsetDirectionEdit;
        g_offsetValue = ReadDialogFloat(dialog, IDC_OFFSET_VALUE);
      })) {
    return 1;
  }
  // The value field sends its edits as MsgCommand too. Only real clicks may go on, since a check
  // box flips each time TakeOffsetClick sees its id.
  if (platform::HighWord(wparam) != platform::CommandClicked) return 1;
  TakeOffsetClick(id);
  // Redrawn after each click, because one choice can change another control: clearing painted-only
  // unchecks and disables the boundary box.
  ShowOffsetChoices(dialog);
  return 1;
}

// ---------------------------------------------------------------- merge

int32_t g_mergePriorityEdit = 1;

void ShowMergePriority(WindowHandle dialog) {
  // Only the sign counts: a positive priority checks Higher, a negative one Lower, and 0 would
  // check neither.
  platform::SetControlChecked(dialog, IDC_MERGE_HIGHER, g_mergePriorityEdit > 0);
  platform::SetControlChecked(dialog, IDC_MERGE_LOWER, g_mergePriorityEdit < 0);
}

intptr_t MergeProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(dialog, {{0, "Merge Work"},
                               {IDC_MERGE_HIGHER, "Higher"},
                               {IDC_MERGE_LOWER, "Lower"},
                               {platform::AnswerCancel, "Cancel"}});
    g_mergePriorityEdit = g_mergePriority;
    ShowMergePriority(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (TakeGoOrCancel(dialog, id, [] { g_mergePriority = g_mergePriorityEdit; })) return 1;
  if (id == IDC_MERGE_HIGHER || id == IDC_MERGE_LOWER) {
    // Clicks produce just 1 or -1, and g_mergePriority receives that at go.
    g_mergePriorityEdit = id == IDC_MERGE_HIGHER ? 1 : -1;
    ShowMergePriority(dialog);
  }
  return 1;
}

}  // namespace

intptr_t ShowRotateMirrorDialog(WindowHandle owner) {
  return platform::DialogBox(RotateMirrorTemplate(), owner, RotateMirrorProc, 0);
}

intptr_t ShowMoveDialog(WindowHandle owner) { return platform::DialogBox(MoveTemplate(), owner, MoveProc, 0); }

intptr_t ShowSwingDialog(WindowHandle owner, int32_t workKind) {
  // The kind travels as the dialog's start parameter; with kind 1, for example, the Z axis is
  // hidden, with kind 2 it is offered.
  return platform::DialogBox(SwingTemplate(), owner, SwingProc, workKind);
}

intptr_t ShowReverseDialog(WindowHandle owner, int32_t workKind) {
  // Kind 2 disables the three keep boxes; with another kind they can be changed.
  return platform::DialogBox(ReverseTemplate(), owner, ReverseProc, workKind);
}

intptr_t ShowOffsetDialog(WindowHandle owner) { return platform::DialogBox(OffsetTemplate(), owner, OffsetProc, 0); }

intptr_t ShowMergeDialog(WindowHandle owner) { return platform::DialogBox(MergeTemplate(), owner, MergeProc, 0); }
