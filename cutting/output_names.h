// The file names of an optimising run's outputs: fixed names, or the NC
// program's file title with its extension replaced by the output's suffix.
#pragma once

#include <cstddef>
#include <cstdint>

// "OPTNC.NC"; with automatic naming the NC program's title with "." and
// "OPT-NC SUFFIX" from its first ".", or appended when it has none. The
// title is the name after the last "/" or "\" of g_ncPath, at most 64 bytes.
// Returns buffer.
char* MakeOptNcFileName(char* buffer, size_t size, int32_t automatic);

// "CUTDATA.TXT" (cut data kinds below 3) or "CUTDATA.BIN"; with automatic
// naming the title as above with the text or binary suffix. Returns buffer.
char* MakeCutDataFileName(char* buffer, size_t size, int32_t automatic, int32_t cutData);
