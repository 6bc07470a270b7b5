// The tool display window: a modeless dialog docked at the main window's
// bottom right. It shows the tool in use and a strip of 11 magazine pockets
// (drawn by DrawToolDisplay), lets the user browse the tool table by clicks
// on the pockets, two auto-repeating arrow buttons and the wheel, go back to
// tool 1, open the tool table in its editor, read another tool table, and make
// the browsed tool the one in use.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

constexpr int TOOL_DISPLAY_TEMPLATE = 214;
constexpr int ID_TOOL_EDITOR = 1015;
constexpr int ID_TOOL_FIRST = 1016;
constexpr int ID_TOOL_CHANGE = 1017;
constexpr uint32_t TIMER_TOOL_REPEAT = 5;

// The arrow buttons' rectangles (client pixels), set with the pockets.
extern platform::Rect g_backArrowRect;     // "<<"
extern platform::Rect g_forwardArrowRect;  // ">>"

platform::DialogTemplate ToolDisplayTemplate();
intptr_t ToolDisplayDialogProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The picture, pocket and arrow rectangles for a client rectangle.
void LayoutToolDisplay(const platform::Rect& client);

// No arrow held, repeat counter 0.
void ResetToolDisplayWindowState();
