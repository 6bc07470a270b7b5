// Checked file writes: every write, the flush and the close are checked, and
// the file is written to a temporary file beside the target that replaces it
// only when all of it was written, so a failed save leaves the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Results of a checked file write.
inline constexpr uint32_t CHECKED_WRITE_DONE = 1;
inline constexpr uint32_t CHECKED_WRITE_FAILED = 0;
inline constexpr uint32_t CHECKED_WRITE_NO_RESOURCES = 0xFFFFFFF7;  // -9 as i32

// Writes count items of size bytes. A short write is continued from where it
// stopped in chunks of the count it wrote (100 items when it wrote nothing),
// the chunk shrinking to any shorter count written; false (errno of that
// write kept) when a continuation writes nothing.
bool WriteItemsChecked(const void* items, size_t size, size_t count, FILE* stream);

// Writes the file at path: writeBody writes everything to the stream it is
// given and returns false as soon as a write failed. Only when it succeeds
// and the flush and close succeed does the new file replace path (a new file
// gets 0666 less the umask). Otherwise path is left as it was and the result
// is CHECKED_WRITE_NO_RESOURCES when the system ran out of memory or buffers
// (ENOMEM, ENOBUFS), else CHECKED_WRITE_FAILED (also when path cannot be
// created).
uint32_t WriteFileChecked(const char* path, bool (*writeBody)(FILE* stream, void* context),
                          void* context);

// The write the checked writes use; tests replace it to make writes fail
// part-way. Null (the default): fwrite.
extern size_t (*g_checkedWriteHook)(const void* items, size_t size, size_t count, FILE* stream);
