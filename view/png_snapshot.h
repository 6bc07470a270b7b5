// The view saved as a PNG picture (8-bit RGB, no interlace, no extra chunks).
#pragma once

#include <cstdint>

#include "platform/canvas.h"

// Writes the rectangle (left, top) .. (left + width - 1, top + height - 1)
// of the context's surface to path, created or replaced. A failure (empty
// rectangle, a folder that cannot be written, an encoder error) leaves no
// partial file and an existing file untouched, and writes a line to the log.
void SaveDcRectAsPng(const char* path, platform::DeviceContext* dc, int32_t left, int32_t top,
                     int32_t width, int32_t height);
