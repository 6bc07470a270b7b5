/*
 * Finds the file ignoring case and returns its stamp's time, which callers compare for difference.
 */
#include "config/table_write_time.h"

#include <string>

#include "platform/files.h"

int64_t GetTableWriteTime(const char* path) {
  std::string found = platform::FindFileIgnoringCase(path);
  platform::FileStamp stamp;
  if (found.empty() || !platform::GetFileStamp(found, stamp) || stamp.isFolder) return 0;
  return stamp.lastWriteNs;
}
