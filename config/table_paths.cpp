#include "config/table_paths.h"

#include <cstring>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool JoinDirectoryAndFileName(const char* dir, const char* file, char* out, size_t outSize) {
  size_t dirLength = std::strlen(dir);
  size_t fileLength = std::strlen(file);
  bool addSeparator = dirLength > 0 && !IsSeparator(dir[dirLength - 1]);
  size_t total = dirLength + (addSeparator ? 1 : 0) + fileLength;
  if (outSize == 0) return false;
  if (total >= outSize) {
    out[0] = '\0';
    return false;
  }
  // out may be dir itself: place the file name first, then the separator.
  std::memmove(out + total - fileLength, file, fileLength);
  if (addSeparator) out[dirLength] = '/';
  if (out != dir) std::memmove(out, dir, dirLength);
  out[total] = '\0';
  return true;
}
