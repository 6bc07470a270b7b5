// Writing a rectangle of a surface as a PNG file (8-bit RGB, no interlace,
// the library's default compression and filters, no extra chunks).
#pragma once

#include <string>

#include "platform/canvas.h"

namespace platform {

// Writes the pixels of rect (pixels outside the surface are written white,
// the invalid colour a pixel read gives there) to path, created or
// replaced. The file is written under a temporary name in the same folder
// and renamed at the end, so on any failure (empty rectangle, folder
// missing, write or library error) no partial file is left and the old file
// at path is untouched. Returns true on success.
bool WritePng(const std::string& path, const Surface* surface, const Rect& rect);

}  // namespace platform
