// The backup keys: B takes the backup of the work, C swaps the work with it
// (a second C goes back), and Ctrl+C copies the view to the clipboard. They
// run with the full-repaint flag set and the wait cursor shown; a key whose
// condition fails leaves both for the caller.
#pragma once

#include <cstdint>

#include "platform/window.h"

// B, Ctrl+C, C: true when the key was taken.
bool HandleBackupKey(platform::WindowHandle window, char32_t character);

// C: swaps the work with its backup and rebuilds everything that follows
// the grid's size and pitch, then renders the whole window.
void RestoreWorkBackup(platform::WindowHandle window);

// After the grid's size or pitch changed: the pitch settings follow the
// work's pitch, the active tool is made current for it (display refreshed),
// the display step goes back to 1 and the visible range is recomputed.
void FollowGridChange();
