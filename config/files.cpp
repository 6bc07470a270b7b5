/*
 * Opens stdio streams and cuts path parts and formatted numbers into fixed buffers. OpenOutputFile
 * works through OpenFileStream and OpenFileStreamFound, and the errno left by the innermost open
 * decides whether a lookup without regard to case or the creation of a folder follows. The path
 * functions split first and then pass the joined parts to CopyCut, which bounds and terminates the
 * result.
 */
#include "config/files.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "config/language.h"
#include "config/main_window_objects.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace {

constexpr size_t FOLDER_LIMIT = 255;
constexpr size_t NAME_LIMIT = 255;
constexpr size_t EXTENSION_LIMIT = 31;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string CutPart(const char* text, size_t length, size_t limit) {
  return std::string(platform::CutUtf8(std::string_view(text, length), limit));
}

struct PathParts {
  std::string drive, folder, name, extension;
};

// Splits a path into drive ("X:"), folder (up to and including the last
// separator), name and extension (from the name's last point).
PathParts SplitPath(const char* path) {
  PathParts parts;
  size_t length = std::strlen(path);
  size_t at = 0;
  // No separator is needed after the drive: "C:a.nc" gives drive "C:", an empty folder and the
  // name "a".
  if (length >= 2 && path[1] == ':') {
    parts.drive.assign(path, 2);  // the drive never reaches its limit of 4
    at = 2;
  }
  size_t nameStart = at;
  for (size_t n = at; n < length; ++n) {
    if (IsSeparator(path[n])) nameStart = n + 1;
  }
  parts.folder = CutPart(path + at, nameStart - at, FOLDER_LIMIT);
  // Without a point the extension stays empty. The scan starts at the name, so a point in a folder
  // does not count; "a.b.nc" splits into "a.b" and ".nc".
  size_t extensionStart = length;
  for (size_t n = nameStart; n < length; ++n) {
    if (path[n] == '.') extensionStart = n;
  }
  parts.name = CutPart(path + nameStart, extensionStart - nameStart, NAME_LIMIT);
  parts.extension = CutPart(path + extensionStart, length - extensionStart, EXTENSION_LIMIT);
  return parts;
}

char* CopyCut(const std::string& text, char* out, size_t outSize) {
  // With size 0, outSize - 1 would wrap to a huge limit. Nothing is written then, not even the
  // terminator.
  if (outSize == 0) return out;
  std::string_view cut = platform::CutUtf8(text, outSize - 1);
  std::memcpy(out, cut.data(), cut.size());
  out[cut.size()] = '\0';
  return out;
}

bool IsReadMode(const char* mode) { return mode[0] == 'r'; }

void ShowWriteProtectBox(const char* path) {
  platform::MessageBox(g_mainWindow, g_languageEnglish ? "Write protect" : "書き込み保護されています", path,
                       platform::BoxOk | platform::BoxTopMost);
}

}  // namespace

FILE* OpenFileStreamFound(const char* path, const char* mode, std::string& found) {
  found = path;
  // A folder is no file (the C library would open one for reading).
  if (platform::FolderExists(path)) {
    // EISDIR instead of ENOENT keeps OpenOutputFile from creating a folder and trying again.
    errno = EISDIR;
    return nullptr;
  }
  FILE* file = platform::OpenFile(path, mode);
  // Writing modes stop here, so output never goes to a file found under a differently cased name.
  if (file != nullptr || errno != ENOENT || !IsReadMode(mode)) return file;
  std::string other = platform::FindFileIgnoringCase(path);
  if (other.empty() || platform::FolderExists(other)) {
    // The lookup may have changed errno, so it is set again for callers that test it.
    errno = ENOENT;
    return nullptr;
  }
  found = other;
  return platform::OpenFile(other, mode);
}

FILE* OpenFileStream(const char* path, const char* mode) {
  std::string found;
  return OpenFileStreamFound(path, mode, found);
}

FILE* OpenOutputFile(int32_t append, const char* path, const char* folder, int32_t showError) {
  const char* mode = append != 0 ? "a" : "w";
  FILE* file = OpenFileStream(path, mode);
  if (file == nullptr && errno == ENOENT && folder != nullptr && folder[0] != '\0') {
    // The result is not looked at, because the second open shows whether the folder is there.
    platform::MakeFolder(folder);
    file = OpenFileStream(path, mode);
  }
  if (file == nullptr && showError != 0) ShowWriteProtectBox(path);
  return file;
}

char* GetFileNamePart(const char* path, int32_t withExtension, char* out, size_t outSize) {
  PathParts parts = SplitPath(path);
  return CopyCut(withExtension != 0 ? parts.name + parts.extension : parts.name, out, outSize);
}

char* GetFolderPart(const char* path, char* out, size_t outSize) {
  PathParts parts = SplitPath(path);
  return CopyCut(parts.drive + parts.folder, out, outSize);
}

void FormatDouble(char* buffer, size_t size, const char* format, double value) {
  CopyCut(platform::FormatC(format, value), buffer, size);
}
