/*
 * Reads and sets single values in INI text, loading the whole file for each call and keeping
 * nothing between calls. Both readers go through LookUp, which decodes the bytes to UTF-8, splits
 * them into lines and lets FindKey classify them with ParseLine. The writer does the same search
 * but also splits the undecoded bytes, so a line number found in the decoded text tells where to
 * cut the original. Names and values are views, so the text behind them has to outlive them.
 */
#include "platform/profile.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {
namespace {

// No "\n" here, because SplitLines has already cut there; "\r" is listed so that a stray one
// inside a line counts as a blank.
constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One line of a file: [start, contentEnd) is its text, [contentEnd, end) its
// line end ("\n", "\r\n" or nothing on a last line without one).
struct LineSpan {
  size_t start = 0;
  size_t contentEnd = 0;
  size_t end = 0;
};

// The spans cover the text without gaps. "a\r\nb" gives {0, 1, 3} and {3, 4, 4}; an empty text
// gives no lines, and a final "\n" does not start another, empty line.
std::vector<LineSpan> SplitLines(std::string_view text) {
  std::vector<LineSpan> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t newline = text.find('\n', start);
    LineSpan line;
    line.start = start;
    if (newline == std::string_view::npos) {
      line.contentEnd = line.end = text.size();
    } else {
      line.end = newline + 1;
      // The test newline > start keeps an empty first line from reading the byte before the text.
      line.contentEnd = (newline > start && text[newline - 1] == '\r') ? newline - 1 : newline;
    }
    lines.push_back(line);
    start = line.end;
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;
  std::string_view value;
};

ParsedLine ParseLine(std::string_view content) {
  ParsedLine parsed;
  std::string_view text = Trim(content);
  if (text.empty() || text.front() == ';') return parsed;
  if (text.front() == '[') {
    size_t close = text.find(']');
    parsed.kind = LineKind::Section;
    // Without a "]" the rest of the line is the name; text after the "]" is ignored, so "[ Main ]
    // x" names "Main".
    parsed.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return parsed;
  }
  // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.name = Trim(text.substr(0, equals));
  if (parsed.name.empty()) return parsed;
  parsed.kind = LineKind::Key;
  std::string_view value = Trim(text.substr(equals + 1));
  // The size test keeps a lone quote from serving as both ends. Blanks inside the quotes survive,
  // since trimming came before.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  parsed.value = value;
  return parsed;
}

// A profile file as UTF-8 text split into lines.
struct ProfileText {
  // The lines hold offsets into this string rather than views, so they stay right when the struct
  // is moved or copied.
  std::string text;
  std::vector<LineSpan> lines;

  std::string_view Content(size_t index) const {
    const LineSpan& line = lines[index];
    std::string_view content(text.data() + line.start, line.contentEnd - line.start);
    if (index == 0 && content.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
      content.remove_prefix(kUtf8ByteOrderMark.size());
    return content;
  }
};

ProfileText MakeProfileText(std::string_view bytes) {
  ProfileText profile;
  profile.text = TextFromOutsideFile(bytes);
  profile.lines = SplitLines(profile.text);
  return profile;
}

constexpr size_t kNone = SIZE_MAX;

// Where a key is, or where it would go. Only the first section of the name
// is searched.
struct KeyLocation {
  size_t sectionLine = kNone;
  size_t lastLineOfSection = kNone;  // its last key line, or the header
  size_t keyLine = kNone;
  std::string_view value;
};

// For key "y" in "[A]", "x=1", an empty line, "[B]", section A gives sectionLine 0,
// lastLineOfSection 1 and no keyLine. The value is a view into the profile's text.
KeyLocation FindKey(const ProfileText& profile, std::string_view section, std::string_view key) {
  KeyLocation found;
  for (size_t i = 0; i < profile.lines.size(); ++i) {
    ParsedLine line = ParseLine(profile.Content(i));
    if (line.kind == LineKind::Section) {
      // Any further header ends the search, even one that repeats the same name.
      if (found.sectionLine != kNone) break;
      if (EqualsIgnoringCase(line.name, section)) found.sectionLine = found.lastLineOfSection = i;
    } else if (line.kind == LineKind::Key && found.sectionLine != kNone) {
      // Blank and comment lines do not move this, so a new key lands before the empty lines that
      // separate two sections.
      found.lastLineOfSection = i;
      if (EqualsIgnoringCase(line.name, key)) {
        found.keyLine = i;
        found.value = line.value;
        break;
      }
    }
  }
  return found;
}

// The value of the key; false when the file, section or key is missing.
bool LookUp(std::string_view path, std::string_view section, std::string_view key, std::string& value) {
  std::string bytes;
  if (key.empty() || !ReadFileBytes(path, bytes)) return false;
  ProfileText profile = MakeProfileText(bytes);
  KeyLocation location = FindKey(profile, section, key);
  if (location.keyLine == kNone) return false;
  value = location.value;
  return true;
}

// "-12abc" gives -12 and "99999999999" gives 2147483647.
int ParseLeadingInt(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Clamping at each digit keeps the next multiplication by ten far inside 64 bits, however many
    // digits follow.
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A name with outer blanks is refused because ParseLine trims names and would never match it
// again.
bool IsWritableName(std::string_view name, std::string_view forbidden) {
  return !name.empty() && Trim(name) == name && !HasLineBreak(name) &&
         name.find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

std::string ReadProfileString(std::string_view path, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              size_t bufferSize) {
  if (bufferSize == 0) return "";
  std::string value;
  if (!LookUp(path, section, key, value)) value = defaultValue;
  return std::string(CutUtf8(value, bufferSize - 1));
}

int ReadProfileInt(std::string_view path, std::string_view section, std::string_view key,
                   int defaultValue) {
  std::string value;
  if (!LookUp(path, section, key, value) || value.empty()) return defaultValue;
  return ParseLeadingInt(value);
}

ProfileWriteStatus WriteProfileString(std::string_view path, std::string_view section,
                                      std::string_view key, std::string_view value) {
  // ParseLine would take a key starting with ";" for a comment and one starting with "[" for a
  // header.
  if (!IsWritableName(section, "]") || !IsWritableName(key, "=") || key.front() == ';' ||
      key.front() == '[' || HasLineBreak(value))
    return ProfileWriteStatus::BadName;

  std::string bytes;
  FileStamp stamp;
  // A missing file leaves bytes empty and goes on as an empty profile.
  if (GetFileStamp(path, stamp)) {
    if (stamp.isFolder) return ProfileWriteStatus::CannotWrite;
    if (!ReadFileBytes(path, bytes)) return ProfileWriteStatus::CannotRead;
  }
  const std::vector<LineSpan> raw = SplitLines(bytes);
  const ProfileText profile = MakeProfileText(bytes);
  // Decoding can change the length of a line, so the two splits are matched by line number, which
  // needs equal counts.
  if (raw.size() != profile.lines.size()) return ProfileWriteStatus::CannotRead;

  // New text goes into the file in the file's own encoding.
  auto encode = [&](std::string_view text, std::string& out) {
    if (IsValidUtf8(bytes)) {
      out = text;
      return true;
    }
    return Utf8ToCp932(text, out);
  };
  const std::string lineEnd =
      (!raw.empty() && raw[0].end - raw[0].contentEnd == 2) ? "\r\n" : "\n";
  const KeyLocation location = FindKey(profile, section, key);

  std::string updated;
  if (location.keyLine != kNone) {
    // Keep the line up to the value: key spelling, "=" and the blanks after it.
    const LineSpan& line = raw[location.keyLine];
    std::string_view content(bytes.data() + line.start, line.contentEnd - line.start);
    // Searching the raw bytes finds the same "=" as the decoded text did: neither UTF-8 nor code
    // page 932 uses that byte inside a longer character.
    size_t valueStart = content.find('=') + 1;
    // For "Size = 10" valueStart goes from 6 to 7, so setting 20 gives "Size = 20".
    while (valueStart < content.size() && (content[valueStart] == ' ' || content[valueStart] == '\t'))
      ++valueStart;
    std::string newValue;
    if (!encode(value, newValue)) return ProfileWriteStatus::CannotEncode;
    updated.append(bytes, 0, line.start + valueStart);
    updated += newValue;
    updated.append(bytes, line.contentEnd, std::string::npos);
  } else {
    std::string added;
    if (location.sectionLine == kNone) added = "[" + std::string(section) + "]" + lineEnd;
    added += std::string(key) + "=" + std::string(value) + lineEnd;
    std::string encoded;
    if (!encode(added, encoded)) return ProfileWriteStatus::CannotEncode;
    size_t insertAt =
        location.sectionLine == kNone ? bytes.size() : raw[location.lastLineOfSection].end;
    updated.append(bytes, 0, insertAt);
    // Without this, text added after a last line that has no line end would join that line.
    if (!updated.empty() && updated.back() != '\n') updated += lineEnd;
    updated += encoded;
    updated.append(bytes, insertAt, std::string::npos);
  }
  return ReplaceFileContents(path, updated) ? ProfileWriteStatus::Written
                                            : ProfileWriteStatus::CannotWrite;
}

}  // namespace platform
