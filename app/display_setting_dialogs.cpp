/*
 * Runs four modal dialogs whose edits reach the settings only on OK. The two with radio buttons or
 * check boxes copy the settings into file-level arrays when they open and change those copies on
 * clicks. The two with number fields use the text of the controls as the working copy and read it
 * back at OK. Tables pair control ids with setting pointers, so most loading and storing is done
 * by loops, and the order of the table rows ties the copies to their settings.
 */
#include "app/display_setting_dialogs.h"

#include <iterator>

#include "app/dialog_fields.h"
#include "app/main_window.h"
#include "app/resources/display_setting_templates.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/dialog.h"
#include "platform/message_box.h"

using platform::WindowHandle;

namespace {

// The high word of wparam, which carries the notification code, is dropped, so the procedures
// below tell commands apart by control id alone.
int CommandId(uintptr_t wparam) { return static_cast<int>(platform::LowWord(wparam)); }

// A flag a dialog edits: its control and the setting it stands for.
struct FlagControl {
  int id;
  int32_t* setting;
};

// Ends the dialog with 0 for Cancel; false for any other command.
bool EndOnCancel(WindowHandle dialog, int id) {
  // True means that the dialog has already been ended, so the caller must return at once and leave
  // the settings untouched.
  if (id != platform::AnswerCancel) return false;
  platform::EndDialog(dialog, 0);
  return true;
}

// ---------------------------------------------------------------- resize and move

struct YesNoPair {
  // Two radio buttons that answer one question; a click on yes gives the setting 1, a click on no
  // gives 0.
  int yes, no;
  int32_t* setting;
};
constexpr int kResizeGroups = 3;
const YesNoPair RESIZE_PAIRS[kResizeGroups] = {{IDC_FIT_YES, IDC_FIT_NO, &g_fitOnResize},
                                               {IDC_FOLLOW_RESIZE_YES, IDC_FOLLOW_RESIZE_NO, &g_movePanelsOnResize},
                                               {IDC_FOLLOW_MOVE_YES, IDC_FOLLOW_MOVE_NO, &g_movePanelsOnMove}};
// Working copies, index for index with RESIZE_PAIRS. They are reloaded at each opening, so choices
// left over from a cancelled dialog do not come back.
int32_t g_resizeChoices[kResizeGroups];

void SetResizeRadios(WindowHandle dialog) {
  for (int i = 0; i < kResizeGroups; ++i) {
    // Only the value 1 counts as yes. A stored 2 would light the no button, and OK would write 2
    // back unless one of the pair had been clicked. Both buttons are set from the same value, so
    // exactly one of them is lit.
    platform::SetControlChecked(dialog, RESIZE_PAIRS[i].yes, g_resizeChoices[i] == 1);
    platform::SetControlChecked(dialog, RESIZE_PAIRS[i].no, g_resizeChoices[i] != 1);
  }
}

intptr_t ResizeSettingsProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    // The two panel groups keep their Japanese titles in English.
    ApplyEnglishTexts(dialog, {{0, "Resize Work by Resizing Window"},
                               {IDC_FIT_GROUP, "Auto Resize Work"},
                               {IDC_FIT_YES, "Yes"},
                               {IDC_FIT_NO, "No"},
                               {IDC_FOLLOW_RESIZE_YES, "Yes"},
                               {IDC_FOLLOW_RESIZE_NO, "No"},
                               {IDC_FOLLOW_MOVE_YES, "Yes"},
                               {IDC_FOLLOW_MOVE_NO, "No"},
                               {platform::AnswerCancel, "Cancel"}});
    for (int i = 0; i < kResizeGroups; ++i) g_resizeChoices[i] = *RESIZE_PAIRS[i].setting;
    SetResizeRadios(dialog);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (EndOnCancel(dialog, id)) return 1;
  if (id == platform::AnswerOk) {
    for (int i = 0; i < kResizeGroups; ++i) *RESIZE_PAIRS[i].setting = g_resizeChoices[i];
    platform::EndDialog(dialog, 1);
    return 1;
  }
  // Ids that belong to no pair leave the choices as they are, and the redraw then shows the same
  // state again.
  for (int i = 0; i < kResizeGroups; ++i) {
    if (id == RESIZE_PAIRS[i].yes) g_resizeChoices[i] = 1;
    if (id == RESIZE_PAIRS[i].no) g_resizeChoices[i] = 0;
  }
  SetResizeRadios(dialog);
  return 1;
}

// ---------------------------------------------------------------- zoom step rate

intptr_t ExpandRateProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(dialog, {{0, "Expand Rate"},
                               {IDC_EXPAND_RATE_LABEL, "Expand Rate :"},
                               {platform::AnswerCancel, "Cancel"}});
    // The text is the only working copy, and it has two decimals: a rate of 1.234 appears as 1.23,
    // and OK without an edit then stores 1.23.
    WriteDialogNumber(dialog, IDC_EXPAND_RATE, "%4.2f", g_expandRate);
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  // EndOnCancel has to run first, since it ends the dialog. The short circuit then leaves by the
  // same return for Cancel and for commands other than OK, such as notifications from the edit
  // field.
  if (EndOnCancel(dialog, id) || id != platform::AnswerOk) return 1;
  // The zoom keys multiply and divide by the rate: only a positive one zooms.
  const double rate = ReadDialogNumber(dialog, IDC_EXPAND_RATE);
  // Written as a negation so that NaN is refused together with zero and negative rates. Text that
  // is not a number reads as 0 and is refused here as well.
  if (!(rate > 0.0)) {
    platform::MessageBox(dialog, LanguageText("拡大／縮小率が0.0以下になっています。", "The rate is 0.0 or less."),
                         LanguageText("警告", "Warning"), platform::BoxOk | platform::BoxTopMost);
    // The dialog is not ended and g_expandRate keeps its old value, so the user can correct the
    // text or cancel.
    return 1;
  }
  g_expandRate = rate;
  platform::EndDialog(dialog, 1);
  return 1;
}

// ---------------------------------------------------------------- hand-tool sizes

float* const HAND_TOOL_SIZES[IDC_HAND_TOOL_FIELD_COUNT] = {&g_weldingHeight, &g_weldingWidth, &g_grinderDepth,
                                                           &g_grinderWidth,  &g_paperDepth,   &g_paperWidth,
                                                           &g_brushWidth,    &g_heraWidth};

intptr_t HandToolParametersProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    // Field 130 edits the bead width under the label "Depth", as it always read.
    ApplyEnglishTexts(dialog, {{0, "Tool Parameter"},
                               {IDC_HAND_TOOL_LABEL_0, "Welding Height(&Y):"},
                               {IDC_HAND_TOOL_LABEL_0 + 1, "Welding Depth(&U):"},
                               {IDC_HAND_TOOL_LABEL_0 + 2, "Grinder Depth(&G):"},
                               {IDC_HAND_TOOL_LABEL_0 + 3, "Grinder Width(&I):"},
                               {IDC_HAND_TOOL_LABEL_0 + 4, "Sander Depth(&F):"},
                               {IDC_HAND_TOOL_LABEL_0 + 5, "Sander Width(&E):"},
                               {IDC_HAND_TOOL_LABEL_0 + 6, "Brush Width(&K):"},
                               {IDC_HAND_TOOL_LABEL_0 + 7, "Hera Width(&R):"},
                               {platform::AnswerCancel, "Cancel"}});
    // The field ids run upwards from IDC_WELDING_HEIGHT in the order of HAND_TOOL_SIZES: i = 4 is
    // the fifth field and edits g_paperDepth. Changing the order on one side alone would pair
    // fields with the wrong sizes.
    for (int i = 0; i < IDC_HAND_TOOL_FIELD_COUNT; ++i) {
      WriteDialogNumber(dialog, IDC_WELDING_HEIGHT + i, "%4.2f", *HAND_TOOL_SIZES[i]);
    }
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (EndOnCancel(dialog, id) || id != platform::AnswerOk) return 1;
  // Sizes are taken as typed: zero and negative numbers are kept, and an empty field stores 0.
  for (int i = 0; i < IDC_HAND_TOOL_FIELD_COUNT; ++i) {
    *HAND_TOOL_SIZES[i] = ReadDialogFloat(dialog, IDC_WELDING_HEIGHT + i);
  }
  platform::EndDialog(dialog, 1);
  return 1;
}

// ---------------------------------------------------------------- start-up state

const FlagControl START_UP_FLAGS[] = {
    {IDC_SAVE_PLACEMENT, &g_saveDisplay},        {IDC_SHOW_COMMAND_MENU, &g_commandMenuShown},
    {IDC_SHOW_TOOL_DIALOG, &g_toolDialogShown},  {IDC_SAVE_WORK_COLOR, &g_workColorMode},
    {IDC_SAVE_TOOL_COLOR, &g_toolColorMode},     {IDC_SAVE_LINE_COLOR, &g_lineColorMode},
    {IDC_SAVE_BACKGROUND, &g_backgroundColorMode}};
// Sized from the table, so a row added to START_UP_FLAGS gets its working copy without another
// change.
int32_t g_startUpChoices[std::size(START_UP_FLAGS)];

intptr_t InitialConditionProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  if (message == platform::MsgInitDialog) {
    ApplyEnglishTexts(dialog, {{0, "Initial Condition"},
                               {IDC_WINDOW_GROUP, "Window"},
                               {IDC_SAVE_PLACEMENT, "Position and Size"},
                               {IDC_SHOW_COMMAND_MENU, "Command Menu"},
                               {IDC_SHOW_TOOL_DIALOG, "Tool Dialog"},
                               {IDC_SAVE_COLOR_GROUP, "Save Color"},
                               {IDC_SAVE_WORK_COLOR, "Work Color"},
                               {IDC_SAVE_TOOL_COLOR, "Tool Color"},
                               {IDC_SAVE_LINE_COLOR, "Line Color"},
                               {IDC_SAVE_BACKGROUND, "Background"},
                               {platform::AnswerCancel, "Cancel"}});
    for (size_t i = 0; i < std::size(START_UP_FLAGS); ++i) {
      g_startUpChoices[i] = *START_UP_FLAGS[i].setting;
      // A box is ticked only for the value 1. Another nonzero value shows as unticked and is
      // written back unchanged by OK, unless the box is clicked, which turns it into 1.
      platform::SetControlChecked(dialog, START_UP_FLAGS[i].id, g_startUpChoices[i] == 1);
    }
    return 1;
  }
  if (message != platform::MsgCommand) return 0;
  const int id = CommandId(wparam);
  if (EndOnCancel(dialog, id)) return 1;
  if (id == platform::AnswerOk) {
    // The settings change together and only here, so a series of clicks followed by Cancel leaves
    // no trace in them.
    for (size_t i = 0; i < std::size(START_UP_FLAGS); ++i) *START_UP_FLAGS[i].setting = g_startUpChoices[i];
    platform::EndDialog(dialog, 1);
    return 1;
  }
  for (size_t i = 0; i < std::size(START_UP_FLAGS); ++i) {
    // Commands from controls outside the table match no row and change nothing.
    if (START_UP_FLAGS[i].id != id) continue;
    g_startUpChoices[i] = g_startUpChoices[i] == 1 ? 0 : 1;
    // The box is set from the copy, whatever the click did to the control, so the tick shows what
    // OK will store.
    platform::SetControlChecked(dialog, id, g_startUpChoices[i] == 1);
  }
  return 1;
}

}  // namespace

intptr_t ShowResizeSettingsDialog(WindowHandle owner) {
  return platform::DialogBox(ResizeSettingsTemplate(), owner, ResizeSettingsProc, 0);
}

intptr_t ShowExpandRateDialog(WindowHandle owner) {
  return platform::DialogBox(ExpandRateTemplate(), owner, ExpandRateProc, 0);
}

intptr_t ShowHandToolParametersDialog(WindowHandle owner) {
  return platform::DialogBox(HandToolParametersTemplate(), owner, HandToolParametersProc, 0);
}

intptr_t ShowInitialConditionDialog(WindowHandle owner) {
  return platform::DialogBox(InitialConditionTemplate(), owner, InitialConditionProc, 0);
}
