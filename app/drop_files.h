// Files dropped onto the main window, taken as the commands that read them:
// a machine, controller and tool table, then a work file, then an NC
// program, at most one file each, each command run to its end before the
// next is sent.
#pragma once

#include <cstdint>

#include "platform/window.h"

// 1 after the drop's work file was loaded, so that the NC selection of the
// same drop asks for no fitting work; 0 again when the drop is done.
extern int32_t g_workFromDrop;

// MsgDropFiles: the drop in wparam. A drop while a run or a background job
// is in progress is refused whole (nothing is sent). The drop is released.
void OnDropFiles(platform::WindowHandle window, uintptr_t drop);
