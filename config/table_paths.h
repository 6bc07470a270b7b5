// Paths of the setting tables and of the files named against a folder
// setting. Both "/" and "\" count as separators; joins put "/".
#pragma once

#include <cstddef>

// out = dir, a "/" when dir does not already end in a separator, then file;
// out = file when dir is empty. False (and out empty) when the result does
// not fit in outSize bytes.
bool JoinDirectoryAndFileName(const char* dir, const char* file, char* out, size_t outSize);

// Finds the file a table or model name means:
// 1. a name holding a separator: its full path against the current folder
//    ("." and ".." folded), and nothing else is tried;
// 2. else dir joined with name, when that file can be opened for reading;
// 3. else the name's full path against the current folder, when that file
//    can be opened;
// 4. else g_programDir joined with name, untested.
// A file that is found only by ignoring case is named as found. False (and
// out empty) when the chosen path does not fit in outSize bytes.
bool ResolveTablePath(const char* dir, const char* name, char* out, size_t outSize);
