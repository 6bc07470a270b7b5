// The command menu window: a narrow modeless tool window docked at the main
// window's bottom right, a column of 20 buttons, each pressing one view or
// backup key of the main window, so that every action keeps its one handler
// in the keyboard handling. It hands the keyboard focus back to the main
// window whenever it can.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

constexpr int COMMAND_MENU_TEMPLATE = 226;
constexpr int COMMAND_MENU_BUTTON_COUNT = 20;

struct CommandMenuButton {
  int id;             // the button's control id
  uint32_t key;       // the virtual key it sends to the main window
  bool skipCellPick;  // the key must not take the button's place for a point of the view
};
// In the order of the column, top to bottom; label i + 1 of g_commandMenuLabels.
extern const CommandMenuButton COMMAND_MENU_BUTTONS[COMMAND_MENU_BUTTON_COUNT];

platform::DialogTemplate CommandMenuTemplate();
intptr_t CommandMenuDialogProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
