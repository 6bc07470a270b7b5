/*
 * Parses the list-valued lines of the controller table into global arrays, each filled up to its
 * own count. The rule, stop word and M code readers append, so ClearControllerLists has to run
 * before a fresh table is read or old entries stay in front. The check flags are only ever set
 * here and are not part of that clearing. DeleteStaleWaitFiles works on the names ReadWaitMCodes
 * stored, so it belongs after the read.
 */
#include "config/controller_lists.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/table_scan.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

constexpr char DEFAULT_WAIT_FILE[] = "waitfile";

bool IsWordSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }
bool IsLineEnd(char c) { return c == '\0' || c == '\n'; }
bool IsDigitOrSign(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsLetterOrParen(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '('; }

// A quoted text held as a rule's text: its length, and null for the empty text.
int32_t KeepRuleText(char*& text) {
  int32_t length = text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text));
  if (length == 0) ReleaseQuotedString(text);
  return length;
}

// True when name can only mean a file in the current folder.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

// The row has one byte more than the longest name, which leaves room for the terminator after the
// cut.
void SetWaitFileName(int32_t entry, std::string_view name) {
  std::string_view cut = platform::CutUtf8(name, WAIT_FILE_NAME_BYTES);
  std::memcpy(g_waitFileNames[entry], cut.data(), cut.size());
  g_waitFileNames[entry][cut.size()] = '\0';
}

// The M code number at index (its integer part), 0 when it does not fit.
int32_t ReadMCodeNumber(const char* line, int32_t index) {
  double value = platform::ParseDoubleC(line + index);
  // The range is tested before the cast because converting a double that does not fit an int32_t
  // is undefined; NaN fails both comparisons and gives 0 as well.
  return value > -2147483648.0 && value < 2147483648.0 ? static_cast<int32_t>(value) : 0;
}

}  // namespace

// The count says which texts are still held, so it drops to zero only after they are released; a
// second call then finds nothing to do.
void FreeControllerReplaceRules() {
  for (int32_t n = 0; n < g_replaceRuleCount; ++n) {
    ReleaseQuotedString(g_replaceFrom[n]);
    ReleaseQuotedString(g_replaceTo[n]);
    g_replaceFromLength[n] = g_replaceToLength[n] = 0;
  }
  g_replaceRuleCount = 0;
}

void ClearControllerLists() {
  FreeControllerReplaceRules();
  g_waitMCodeCount = 0;
  g_stopCharacterCount = 0;
}

void ReadReplaceRule(const char* line, int32_t index) {
  if (std::strchr(line + index, '"') == nullptr) return;
  int32_t n = g_replaceRuleCount;
  char* from = nullptr;
  char* to = nullptr;
  ParseQuotedString(index, line, from);
  // Without this step the closing quote of the first text would be taken as the opening quote of
  // the second.
  if (line[index] == '"') ++index;  // past the closing quote
  ParseQuotedString(index, line, to);
  g_replaceFromLength[n] = KeepRuleText(from);
  g_replaceToLength[n] = KeepRuleText(to);
  g_replaceFrom[n] = from;
  g_replaceTo[n] = to;
  g_replaceRuleCount = n + 1;
}

void ReadCheckRadiusOffset(const char* line, int32_t index) {
  SkipBlanksAndEquals(index, line);
  while (!IsLineEnd(line[index])) {
    const char* at = line + index;
    bool matched = true;
    if (MatchesTableKey(at, "STOP")) {
      g_checkRadiusOffsetStop = 1;
    } else if (MatchesTableKey(at, "LIST")) {
      // LIST and OPEN share one flag, so the later of the two on a line wins.
      g_checkRadiusOffsetList = 1;
    } else if (MatchesTableKey(at, "OPEN")) {
      g_checkRadiusOffsetList = 2;
    } else if (MatchesTableKey(at, "PENKI")) {
      g_checkRadiusOffsetPenki = 1;
    } else {
      matched = false;
    }
    if (!matched) {
      // Moves on by one character, so a word is also found behind other text, and the "+" reached
      // after a match is stepped over here.
      ++index;
      continue;
    }
    const char* plus = std::strchr(at, '+');
    if (plus == nullptr) break;
    index = static_cast<int32_t>(plus - line);
  }
  g_checkRadiusOffset =
      g_checkRadiusOffsetStop != 0 || g_checkRadiusOffsetList != 0 || g_checkRadiusOffsetPenki != 0 ? 1 : 0;
}

void ReadStopCharacters(const char* line, int32_t index) {
  const char* equals = std::strchr(line + index, '=');
  if (equals == nullptr) return;
  const char* at = equals + 1;
  while (!IsLineEnd(*at)) {
    if (IsWordSeparator(*at)) {
      ++at;
      continue;
    }
    size_t length = 0;
    while (!IsLineEnd(at[length]) && !IsWordSeparator(at[length])) ++length;
    // Words past the limit are still scanned, just not stored.
    if (g_stopCharacterCount < MAX_STOP_WORDS) {
      std::string_view word = platform::CutUtf8(std::string_view(at, length), STOP_WORD_BYTES);
      // Copied without a terminator, since a word of full length fills its row; the length stored
      // beside it marks its end.
      std::memcpy(g_stopCharacters[g_stopCharacterCount], word.data(), word.size());
      g_stopCharacterLengths[g_stopCharacterCount] = static_cast<int32_t>(word.size());
      ++g_stopCharacterCount;
    }
    at += length;
  }
}

void ReadWaitMCodes(const char* line, int32_t index) {
  // Stays false until this line has stored a code, so a leading word cannot rename an entry from
  // an earlier line, and the name after a dropped code cannot rename the last entry kept.
  bool lastCodeStored = false;
  while (true) {
    while (!IsLineEnd(line[index]) && !IsDigitOrSign(line[index]) && !IsLetterOrParen(line[index])) ++index;
    if (IsLineEnd(line[index])) return;
    const char* comma = std::strchr(line + index, ',');
    // The first character decides: an item starting with a digit, "-" or "." is a code, even if a
    // file name was meant. In "100, fileA, 101" the first and third items open entries and the
    // second renames the first entry's file.
    if (IsDigitOrSign(line[index])) {
      lastCodeStored = g_waitMCodeCount < MAX_WAIT_MCODES;
      if (lastCodeStored) {
        g_waitMCodes[g_waitMCodeCount] = ReadMCodeNumber(line, index);
        SetWaitFileName(g_waitMCodeCount, DEFAULT_WAIT_FILE);
        ++g_waitMCodeCount;
      }
    } else if (lastCodeStored) {
      size_t end = comma != nullptr ? static_cast<size_t>(comma - line) : std::strcspn(line, "\n");
      std::string_view name(line + index, end - static_cast<size_t>(index));
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
      // A rejected name leaves the entry with its default file.
      if (IsPlainFileName(name)) SetWaitFileName(g_waitMCodeCount - 1, name);
    }
    if (comma == nullptr) return;
    // Resumes after the comma, so only the start of each item counts: in "100 fileA" the name is
    // ignored.
    index = static_cast<int32_t>(comma - line) + 1;
  }
}

void DeleteStaleWaitFiles() {
  for (int32_t n = 0; n < g_waitMCodeCount; ++n) {
    const char* name = g_waitFileNames[n];
    if (!IsPlainFileName(name)) continue;
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link is left alone; with the error
    // argument a missing file simply fails the test instead of throwing.
    if (std::filesystem::symlink_status(name, error).type() == std::filesystem::file_type::regular) {
      platform::RemoveFile(name);
    }
  }
}
