// Dialogs as templates plus dialog procedures. A template lists the dialog and
// its controls; the backend builds the real dialog from it; notifications reach
// the dialog procedure as messages; the procedure reads and writes the controls
// by id. A dialog is a window: its handle works with window.h. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/window.h"

namespace platform {

enum class ControlKind {
  PushButton,
  DefaultPushButton,  // the button Enter presses
  CheckBox,           // toggles when clicked
  RadioButton,        // clicking checks it and clears the others of its group
  GroupBox,
  StaticText,
  EditText,
  VScrollBar,         // line up / line down notifications (a spinner)
  TabControl,
  Line,               // a horizontal etched line
};

enum ControlStyle : uint32_t {
  ControlGroupStart = 0x01,  // first control of a radio group
  ControlNotify = 0x02,      // a static text that sends CommandClicked when clicked
  ControlDisabled = 0x04,
  ControlHidden = 0x08,
  ControlReadOnly = 0x10,    // edit field
  ControlNumber = 0x20,      // edit field taking digits only
  ControlMultiline = 0x40,   // edit field
  ControlCentered = 0x80,    // static text
  ControlRight = 0x100,      // static text
};

struct ControlTemplate {
  int id = 0;
  ControlKind kind = ControlKind::StaticText;
  std::string text;
  Rect area;           // dialog units, relative to the dialog's client area
  uint32_t style = 0;
};

enum DialogStyle : uint32_t {
  DialogPopup = 0x01,       // a pop-up window over its owner
  DialogToolWindow = 0x02,  // small caption, no task-bar entry; neither it nor its controls take the focus
  DialogNoCaption = 0x04,
  DialogCloseBox = 0x08,    // a close box (Cancel)
  DialogTopMost = 0x10,
};

struct DialogTemplate {
  int id = 0;           // the template's resource number
  std::string caption;
  uint32_t style = DialogPopup | DialogCloseBox;
  Rect area;            // dialog units; left and top relative to the owner's client area
  std::vector<ControlTemplate> controls;
};

// Pixels of one horizontal and one vertical dialog unit, times 4 and times 8
// (the dialog font's average character width and height).
struct DialogBaseUnits {
  int x = 8;
  int y = 16;
};
DialogBaseUnits GetDialogBaseUnits();
// A rectangle of dialog units in pixels.
Rect DialogUnitsToPixels(const Rect& units);

// A dialog procedure: return nonzero when it handled the message (for
// MsgInitDialog: nonzero to give the first control the focus). Enter sends
// MsgCommand(AnswerOk), Escape and the close box MsgCommand(AnswerCancel).
using DialogProc = intptr_t (*)(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Runs a modal dialog until EndDialog; returns EndDialog's result, or -1 when it
// cannot be built. The owner is disabled meanwhile, while posted and sent messages
// and timers of all windows are still served; dialogs nest.
intptr_t DialogBox(const DialogTemplate& dialog, WindowHandle owner, DialogProc proc, intptr_t initParam);
// Builds and shows a modeless dialog; kNoWindow when it cannot be built.
WindowHandle CreateDialog(const DialogTemplate& dialog, WindowHandle owner, DialogProc proc, intptr_t initParam);
// Ends a modal dialog with a result (DialogBox returns it); destroys a modeless one.
void EndDialog(WindowHandle dialog, intptr_t result);
// The template a dialog was built from (nullptr when it is not a dialog).
const DialogTemplate* GetDialogTemplate(WindowHandle dialog);

// Control access by id. Setters return false for an unknown control.
bool SetControlText(WindowHandle dialog, int id, const std::string& text);
std::string GetControlText(WindowHandle dialog, int id);
bool SetControlInt(WindowHandle dialog, int id, long value);
// The text as a decimal integer; `ok` is false when it is not one.
long GetControlInt(WindowHandle dialog, int id, bool* ok);
// Check boxes and radio buttons.
bool SetControlChecked(WindowHandle dialog, int id, bool checked);
bool IsControlChecked(WindowHandle dialog, int id);
// Checks `checkedId` and clears the other radio buttons with ids first..last.
bool CheckRadioButton(WindowHandle dialog, int firstId, int lastId, int checkedId);
bool EnableControl(WindowHandle dialog, int id, bool enabled);
bool IsControlEnabled(WindowHandle dialog, int id);
bool ShowControl(WindowHandle dialog, int id, bool shown);
bool IsControlShown(WindowHandle dialog, int id);
bool SetFocusControl(WindowHandle dialog, int id);

// Tab controls: the tab texts and the selected tab (-1: none).
bool SetTabs(WindowHandle dialog, int id, const std::vector<std::string>& texts);
int GetSelectedTab(WindowHandle dialog, int id);
bool SelectTab(WindowHandle dialog, int id, int index);

// Filled by a dialog procedure in MsgControlColour.
struct ControlColours {
  Color text = Rgb(0, 0, 0);
  Color background = Rgb(255, 255, 255);
  bool transparentBackground = false;
};
// Asks the dialog procedure for a control's colours; false when it answers nothing.
bool QueryControlColours(WindowHandle dialog, int id, ControlColours* colours);

}  // namespace platform
