// The view keys: angles, zoom, centre, perspective, the tool display and one
// detailed rendering. They run with the full-repaint flag set and the wait
// cursor shown; a key they do not take leaves both for the caller to undo.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The view keys: true when the key was taken. Most end by rendering the
// work anew; an angle key already at its target without Ctrl does nothing.
bool HandleViewKey(platform::WindowHandle window, uint32_t virtualKey, char32_t character);

// W's test for keeping the next projection to the visible range: the point
// lies strictly inside the view shrunk by trunc(width / rate / 2) on the left
// and right and by trunc(height / rate / 2) at the top and bottom.
bool InsideZoomInMargins(const platform::Rect& view, platform::Point p, double rate);
