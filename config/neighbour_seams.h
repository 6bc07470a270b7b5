// TEMPORARY seams to modules that do not exist yet. Each one is a plain
// pointer that stays null until its owner sets it, and is replaced by a
// direct call when that owner arrives:
//   - the tool arrays' allocation (tool tables),
//   - the main window's placement and the count of other top-level windows
//     (window system).
#pragma once

#include <cstdint>

#include "platform/window.h"

// Allocates every per-magazine tool array for g_maxMagazine + 1 entries.
extern void (*g_allocateToolArrays)();

// The placement of a frame window: its normal (restored) rectangle in screen
// coordinates and its show state.
struct MainWindowPlacement {
  int32_t minimized = 0;  // non-zero while the window is minimised
  int32_t showCmd = 1;    // 1 normal, 3 maximised
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Fills the placement of window; false when there is no such window.
extern bool (*g_queryWindowPlacement)(platform::WindowHandle window, MainWindowPlacement& placement);

// The number of the program's top-level windows other than window.
extern int32_t (*g_countOtherTopLevelWindows)(platform::WindowHandle window);
