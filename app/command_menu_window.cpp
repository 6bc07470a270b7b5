/*
 * Builds the column of buttons and turns each click into a key-down message for the main window.
 * One table drives it: the template places a control for each row, the dialog procedure sets the
 * labels when the dialog starts, and a click's id is looked up there to find the key to send.
 * Label 0 is the caption, so row i takes label i + 1, and a row added or moved needs its label
 * added or moved too.
 */
#include "app/command_menu_window.h"

#include "app/menu_state.h"
#include "config/main_window_objects.h"
#include "view/picking.h"

const CommandMenuButton COMMAND_MENU_BUTTONS[COMMAND_MENU_BUTTON_COUNT] = {
    {165, 'R', true}, {184, 'F', true}, {223, 'Z', true}, {218, 'W', true}, {222, 'S', true},
    {175, '1', true}, {176, '2', true}, {177, '3', true}, {178, '4', true}, {217, '5', true},
    {214, '6', true}, {215, '7', true}, {216, '8', true}, {219, '9', true}, {224, '0', true},
    {182, 'U', true}, {183, 'D', true}, {185, 'P', true}, {221, 'C', false}, {220, 'B', false},
};

namespace {

constexpr int BUTTON_PITCH = 12;  // dialog units from one button to the next
constexpr int BUTTON_HEIGHT = 11;
// Rows 0 to 17 stand above the line, so the table's order decides which buttons fall below it.
constexpr int VIEW_BUTTON_COUNT = 18;  // the backup keys follow a line
constexpr int LINE_GAP = 3;

const CommandMenuButton* ButtonOf(uint32_t id) {
  for (const CommandMenuButton& b : COMMAND_MENU_BUTTONS)
    if (static_cast<uint32_t>(b.id) == id) return &b;
  return nullptr;
}

void GiveFocusToMainWindow() { platform::SetFocus(g_mainWindow); }

// The key's whole action is done when this returns: the key is sent, not posted.
void PressKey(const CommandMenuButton& button) {
  // Set before the send, because the main window handles the key inside SendMessage and would miss
  // a flag set afterwards.
  if (button.skipCellPick) g_skipNextCellPick = 1;
  platform::SendMessage(g_mainWindow, platform::MsgKeyDown, button.key, 0);
}

void SetLabels(platform::WindowHandle dialog) {
  platform::SetWindowText(dialog, g_commandMenuLabels[0]);
  for (int i = 0; i < COMMAND_MENU_BUTTON_COUNT; ++i)
    platform::SetControlText(dialog, COMMAND_MENU_BUTTONS[i].id, g_commandMenuLabels[i + 1]);
}

intptr_t OnCommand(uint32_t id, uint32_t code) {
  if (id == platform::AnswerOk) {
    GiveFocusToMainWindow();
    return 1;
  }
  const CommandMenuButton* button = ButtonOf(id);
  if (code != platform::CommandClicked || button == nullptr) return 0;
  PressKey(*button);
  return 1;
}

}  // namespace

platform::DialogTemplate CommandMenuTemplate() {
  platform::DialogTemplate t;
  t.id = COMMAND_MENU_TEMPLATE;
  t.caption = g_commandMenuLabels[0];
  t.style = platform::DialogPopup | platform::DialogToolWindow;
  t.area = {0, 0, 32, 244};
  for (int i = 0; i < COMMAND_MENU_BUTTON_COUNT; ++i) {
    // Row 17 spans 205 to 216, the line sits at 218, and the gap moves row 18 to 220; row 19 ends
    // at 243, just inside the height of 244.
    const int top = 1 + BUTTON_PITCH * i + (i < VIEW_BUTTON_COUNT ? 0 : LINE_GAP);
    t.controls.push_back({COMMAND_MENU_BUTTONS[i].id, platform::ControlKind::PushButton, g_commandMenuLabels[i + 1],
                          {2, top, 30, top + BUTTON_HEIGHT}, 0});
  }
  const int line = 1 + BUTTON_PITCH * VIEW_BUTTON_COUNT + 1;
  t.controls.push_back({-1, platform::ControlKind::Line, "", {2, line, 30, line}, 0});
  return t;
}

intptr_t CommandMenuDialogProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  switch (message) {
    case platform::MsgInitDialog: SetLabels(dialog); return 0;
    case platform::MsgCommand: return OnCommand(platform::LowWord(wparam), platform::HighWord(wparam));
    case platform::MsgMove:
    case platform::MsgNcMouseMove: GiveFocusToMainWindow(); return 1;
    default: return 0;
  }
}
