// The main window's keys. A key that stands for a menu command posts that
// command's id, so every command keeps its one handler; the run keys pause,
// resume and abort a run through the run controls; the other keys change the
// view, swap the work with its backup or show the difference to the Basic
// Model directly. The command menu window sends the same key messages.
//
// Key-down goes through fixed steps in order and the first step that takes
// the key ends it: the zoom rectangle, Ctrl, the drags, the function keys,
// the run keys, the difference keys, the letter keys, the backup keys and
// the view keys (app/view_keys.h); any other key only restores the cursor.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "view/view_state.h"

// 1 while Ctrl is held (set by its key-down outside the light mode, cleared
// by its key-up). The angle keys go through their change with it even when
// the view is already at their target.
extern int32_t g_ctrlHeld;

// MsgKeyDown and MsgKeyUp of the main window (both answer 0).
intptr_t OnMainWindowKeyDown(platform::WindowHandle window, uint32_t virtualKey);
intptr_t OnMainWindowKeyUp(platform::WindowHandle window, uint32_t virtualKey);

// The key's digit 0..9 from the main row or the number pad, else -1.
int32_t KeyDigit(uint32_t virtualKey, char32_t character);
// The key is "+" or "-": the character or the number pad's key.
bool IsPlusKey(uint32_t virtualKey, char32_t character);
bool IsMinusKey(uint32_t virtualKey, char32_t character);

// The keys that act on the desktop (editors, clipboard, image) do so only
// when Ctrl is physically down at that moment, the window is in front and a
// display exists.
bool CtrlDownInFront(platform::WindowHandle window);

// Posts command `id` to the window, as its menu item would.
void PostCommand(platform::WindowHandle window, uint32_t id);
