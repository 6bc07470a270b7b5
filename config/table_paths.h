// Paths of the setting tables and of the files named against a folder
// setting. Both "/" and "\" count as separators; joins put "/".
#pragma once

#include <cstddef>

// out = dir, a "/" when dir does not already end in a separator, then file;
// out = file when dir is empty. False (and out empty) when the result does
// not fit in outSize bytes.
bool JoinDirectoryAndFileName(const char* dir, const char* file, char* out, size_t outSize);
