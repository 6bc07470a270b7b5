// TEMPORARY: see table_services_stand_in.h.
#include "config/table_services_stand_in.h"

#include <cstring>
#include <string>

#include "config/settings.h"
#include "platform/files.h"
#include "platform/text.h"

char g_logFolder[256] = "";

FILE* OpenFileStream(const char* path, const char* mode) {
  // An empty result means no match; the path is then opened as given, so a write mode can still
  // create a new file.
  std::string found = platform::FindFileIgnoringCase(path);
  return platform::OpenFile(found.empty() ? std::string(path) : found, mode);
}

namespace {

bool CopyIfFits(const std::string& path, char* out, size_t outSize) {
  if (path.size() >= outSize) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

// Tests by opening and closing the file at once, so no handle stays open.
bool Openable(const std::string& path) {
  FILE* file = OpenFileStream(path.c_str(), "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

std::string FullPath(const char* name) {
  if (platform::IsAbsolutePath(name)) return platform::NormalizePath(name);
  return platform::NormalizePath(platform::JoinPath(platform::CurrentFolder(), name));
}

void NumberAt(int32_t& index, const char* line, double& value) {
  value = 0.0;
  const char* start = std::strpbrk(line + index, "1234567890-.\n");
  // The line feed is in the search set to stop the search at the line's end; index then keeps its
  // place and value stays 0.
  if (start == nullptr || *start == '\n') return;
  index = static_cast<int32_t>(start - line);
  value = platform::ParseDoubleC(start);
}

}  // namespace

bool ResolveTablePath(const char* dir, const char* name, char* out, size_t outSize) {
  if (std::strpbrk(name, "/\\") != nullptr) return CopyIfFits(FullPath(name), out, outSize);
  std::string path = platform::JoinPath(dir, name);
  if (!Openable(path)) path = FullPath(name);
  // Also runs when the first candidate opened, which is then opened a second time and kept.
  if (!Openable(path)) path = platform::JoinPath(g_programDir, name);
  return CopyIfFits(path, out, outSize);
}

void ParseDoubleField(int32_t& index, const char* line, double& value) { NumberAt(index, line, value); }

void ParseFloatField(int32_t& index, const char* line, float& value) {
  double parsed = 0.0;
  NumberAt(index, line, parsed);
  value = static_cast<float>(parsed);
}

void ParseNextCommaDouble(int32_t& index, const char* line, double& value) {
  value = 0.0;
  const char* comma = std::strchr(line + index, ',');
  if (comma == nullptr) return;
  index = static_cast<int32_t>(comma - line);
  // The comma cannot start a number, so the search passes it: for "10,20" with index 0, index goes
  // to 2, then to 3, and value becomes 20.
  NumberAt(index, line, value);
}
