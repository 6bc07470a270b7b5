// The keys that change what the view shows: the backup keys B and C (take
// the backup, swap the work with it) with Ctrl+C, and the view keys (angles,
// zoom, centre, perspective, the tool display, one detailed rendering).
// Both run with the full-repaint flag set and the wait cursor shown; a key
// they do not take leaves both for the caller to undo.
#pragma once

#include <cstdint>

#include "platform/window.h"

// B, Ctrl+C, C: true when the key was taken.
bool HandleBackupKey(platform::WindowHandle window, char32_t character);

// The view keys: true when the key was taken. Most end by rendering the
// work anew; an angle key already at its target without Ctrl does nothing.
bool HandleViewKey(platform::WindowHandle window, uint32_t virtualKey, char32_t character);

// W's test for keeping the next projection to the visible range: the point
// lies strictly inside the view shrunk by trunc(width / rate / 2) on the left
// and right and by trunc(height / rate / 2) at the top and bottom.
bool InsideZoomInMargins(const platform::Rect& view, platform::Point p, double rate);

// C: swaps the work with its backup and rebuilds everything that follows
// the grid's size and pitch, then renders the whole window.
void RestoreWorkBackup(platform::WindowHandle window);
