#include "config/table_scan.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/text.h"

namespace {

char g_initialLineBuffer[LINE_BUFFER_MIN_BYTES];

// The grown buffer, once a line needed more than the initial one.
std::vector<char>& GrownLineBuffer() {
  static std::vector<char> buffer;
  return buffer;
}

}  // namespace

char* g_lineBuffer = g_initialLineBuffer;

void ReserveLineBuffer(size_t bytes) {
  std::vector<char>& grown = GrownLineBuffer();
  const size_t held = grown.empty() ? LINE_BUFFER_MIN_BYTES : grown.size();
  if (bytes <= held) return;
  std::vector<char> larger(std::max(bytes, 2 * held));
  std::memcpy(larger.data(), g_lineBuffer, held);
  grown.swap(larger);
  g_lineBuffer = grown.data();
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at text (optional minus, digits with an
// optional point, optional exponent), 0 when none starts there.
size_t DecimalNumberLength(const char* text) {
  size_t n = 0;
  if (text[n] == '-') ++n;
  size_t digits = 0;
  while (IsDigit(text[n])) ++n, ++digits;
  if (text[n] == '.') {
    ++n;
    while (IsDigit(text[n])) ++n, ++digits;
  }
  if (digits == 0) return 0;
  if (text[n] == 'e' || text[n] == 'E') {
    size_t e = n + 1;
    if (text[e] == '+' || text[e] == '-') ++e;
    if (IsDigit(text[e])) {
      while (IsDigit(text[e])) ++e;
      n = e;
    }
  }
  return n;
}

// The decimal number at text, 0 when none starts there or its magnitude
// exceeds limit (the largest value of the caller's type) or the double's range.
double ReadDecimalNumber(const char* text, double limit) {
  size_t length = DecimalNumberLength(text);
  double value = 0.0;
  if (length == 0 || std::from_chars(text, text + length, value).ec != std::errc()) return 0.0;
  return std::fabs(value) > limit ? 0.0 : value;
}

// Index of the first character of NUMBER_START_CHARS at or after index, or
// -1 when the line ends first.
int32_t FindNumberStart(int32_t index, const char* line) {
  for (int32_t i = index; line[i] != '\0'; ++i) {
    if (std::strchr(NUMBER_START_CHARS, line[i]) != nullptr) return i;
  }
  return -1;
}

void ParseNumberField(int32_t& index, const char* line, double limit, double& value) {
  value = 0.0;
  int32_t start = FindNumberStart(index, line);
  if (start < 0 || line[start] == '\n') return;
  index = start;
  value = ReadDecimalNumber(line + start, limit);
}

// As ParseNumberField, starting from the next comma at or after index.
void ParseNumberAfterComma(int32_t& index, const char* line, double limit, double& value) {
  value = 0.0;
  const char* comma = std::strchr(line + index, ',');
  if (comma == nullptr) return;
  index = static_cast<int32_t>(comma - line);
  ParseNumberField(index, line, limit, value);
}

}  // namespace

bool MatchesTableKey(const char* text, const char* key) {
  return platform::StartsWithIgnoringCase(text, key);
}

void SkipBlanksAndEquals(int32_t& index, const char* line) {
  while (line[index] == ' ' || line[index] == '\t' || line[index] == '=') ++index;
}

void AdvanceWithinLine(int32_t& index, const char* line, int32_t count) {
  for (int32_t i = 0; i < count && line[index] != '\0'; ++i) ++index;
}

void ParseDoubleField(int32_t& index, const char* line, double& value) {
  ParseNumberField(index, line, DBL_MAX, value);
}

void ParseFloatField(int32_t& index, const char* line, float& value) {
  double parsed = 0.0;
  ParseNumberField(index, line, FLT_MAX, parsed);
  value = static_cast<float>(parsed);
}

void ParseNextCommaDouble(int32_t& index, const char* line, double& value) {
  ParseNumberAfterComma(index, line, DBL_MAX, value);
}

void ParseNextCommaFloat(int32_t& index, const char* line, float& value) {
  double parsed = 0.0;
  ParseNumberAfterComma(index, line, FLT_MAX, parsed);
  value = static_cast<float>(parsed);
}

void ReleaseQuotedString(char*& text) {
  std::free(text);
  text = nullptr;
}

void ParseQuotedString(int32_t& index, const char* line, char*& text) {
  ReleaseQuotedString(text);
  const char* open = std::strchr(line + index, '"');
  if (open == nullptr) return;
  const char* first = open + 1;
  size_t length = std::strcspn(first, "\"\n");
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return;
  std::memcpy(copy, first, length);
  copy[length] = '\0';
  text = copy;
  // On the closing quote, or on the line feed or terminator when it is missing.
  index = static_cast<int32_t>(first + length - line);
}

bool IsPercentValue(const char* text) {
  const char* percent = std::strchr(text, '%');
  const char* comma = std::strchr(text, ',');
  return percent != nullptr && comma != nullptr && percent < comma;
}
