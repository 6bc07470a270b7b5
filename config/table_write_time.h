// The last-write time of a setting table, kept by its reader so that a
// changed file can be noticed and read again.
#pragma once

#include <cstdint>

// The file's last-write time in nanoseconds since 1970 (UTC); a file found
// only by ignoring case counts under that name. 0 when there is no such file (or
// it is a folder).
int64_t GetTableWriteTime(const char* path);
