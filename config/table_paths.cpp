/*
 * Builds a path as a std::string, by a plain join or by trying several places in turn, then hands
 * it to CopyIfFits, which alone writes to the caller's buffer. Candidates are tested by really
 * opening them for reading.
 */
#include "config/table_paths.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "config/files.h"
#include "config/settings.h"
#include "platform/files.h"

namespace {

bool CopyIfFits(const std::string& path, char* out, size_t outSize) {
  if (outSize == 0) return false;
  // The terminator needs a byte too: with outSize 256 a path of 255 characters fits, one of 256
  // does not.
  if (path.size() >= outSize) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

std::string FullPath(const char* name) {
  if (platform::IsAbsolutePath(name)) return platform::NormalizePath(name);
  return platform::NormalizePath(platform::JoinPath(platform::CurrentFolder(), name));
}

// The name under which path can be opened for reading, "" when it cannot.
std::string OpenableName(const std::string& path) {
  std::string found;
  FILE* file = OpenFileStreamFound(path.c_str(), "r", found);
  if (file == nullptr) return "";
  std::fclose(file);
  return found;
}

}  // namespace

bool JoinDirectoryAndFileName(const char* dir, const char* file, char* out, size_t outSize) {
  return CopyIfFits(platform::JoinPath(dir, file), out, outSize);
}

bool ResolveTablePath(const char* dir, const char* name, char* out, size_t outSize) {
  if (std::strpbrk(name, "/\\") != nullptr) return CopyIfFits(FullPath(name), out, outSize);
  std::string found = OpenableName(platform::JoinPath(dir, name));
  if (found.empty()) found = OpenableName(FullPath(name));
  // Nothing is opened here, so a true result says that the path fitted, not that the file exists.
  if (found.empty()) found = platform::JoinPath(g_programDir, name);
  return CopyIfFits(found, out, outSize);
}
