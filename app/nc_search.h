// The NC search of mouse mode 5: the NC line that cut the picked cell is
// found in the program (or among a reader plug-in's records), shown blinking
// in the NC strip and, when an editor follows the program, jumped to there.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

// After the pick: the line of g_pickedCellLine searched and shown.
void SearchPickedNcLine(platform::WindowHandle window);

// The text of line `line` (1-based, as the NC reader counts: every physical
// line once, whatever its length) of the file at path without its line end,
// and the bytes of the file before it; false when the file cannot be read or
// ends before that line.
bool ReadNcLineOfFile(const char* path, int32_t line, std::string* text, uint32_t* offset);
