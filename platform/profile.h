// Profile (INI) files: "[section]" lines followed by "key=value" lines.
// Section and key names match without regard to the case of A-Z; the first
// section of a name and the first line of a key in it count; a line whose
// first non-blank character is ";" is a comment. Values lose the blanks
// around them and one pair of enclosing quotes (' or "). A file that is not
// valid UTF-8 is read as code page 932.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The value of key in [section], or defaultValue when the file, the section
// or the key is missing. A key present with an empty value gives "". The
// result fits a caller's buffer of bufferSize bytes with its terminator: at
// most bufferSize - 1 bytes, cut on a character boundary.
std::string ReadProfileString(std::string_view path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              size_t bufferSize);

// The value of key in [section] read as a decimal integer: an optional sign
// and the leading digits (0 when there are none; held to the int range).
// defaultValue when the file, the section or the key is missing or the value
// is empty.
int ReadProfileInt(std::string_view path, std::string_view section, std::string_view key,
                   int defaultValue);

enum class ProfileWriteStatus {
  Written,
  BadName,       // empty name, or a name or value that would break the line format
  CannotRead,    // the file exists but cannot be read
  CannotEncode,  // the file is code page 932 and the text has no CP932 form
  CannotWrite,   // the new file could not be written; the old one is unchanged
};

// Sets key in [section] to value. An existing key keeps its line, its
// spelling and its line end; only the value after "=" changes. A missing key
// is added after the last key of the section, a missing section at the end
// of the file, a missing file is created. Added lines end in CR LF when the
// file's first line does, else in LF. Every other byte of the file stays as
// it was; the file is replaced as a whole, never left half written.
ProfileWriteStatus WriteProfileString(std::string_view path, std::string_view section,
                                      std::string_view key, std::string_view value);

}  // namespace platform
