/*
 * Reads settings by section and key from the profile at g_iniPath, and turns value text into word
 * choices, numbers and colours. Only the text and integer readers go to the profile; the rest work
 * on the string they are given. Colours pass through the number fields, which the table scanner
 * parses by moving a shared index along the text.
 */
#include "config/ini_values.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "config/settings.h"
#include "config/table_scan.h"
#include "platform/profile.h"
#include "platform/text.h"

std::string ReadIniText(const char* section, const char* key, const char* defaultValue,
                        size_t size) {
  return platform::ReadProfileString(g_iniPath, section, key, defaultValue, size);
}

void ReadIniTextInto(const char* section, const char* key, const char* defaultValue, char* out,
                     size_t size) {
  // The copy below includes the terminator and has no bound of its own: it relies on this text
  // being cut to size - 1 bytes.
  std::string value = ReadIniText(section, key, defaultValue, size);
  std::memcpy(out, value.c_str(), value.size() + 1);
}

int32_t ReadIniInt(const char* section, const char* key, int32_t defaultValue) {
  return platform::ReadProfileInt(g_iniPath, section, key, defaultValue);
}

bool IniWordMatches(const std::string& value, const char* word) {
  return platform::StartsWithIgnoringCase(value, word);
}

int32_t ChooseIniWord(const std::string& value, std::initializer_list<IniWord> words,
                      int32_t otherwise) {
  // Matching is by prefix, so a longer word must stand before its own beginning: with "ON" ahead
  // of "ONCE", the value "once" gives the result of "ON".
  for (const IniWord& word : words) {
    if (IniWordMatches(value, word.word)) return word.result;
  }
  return otherwise;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* text) {
  while (IsBlank(*text)) ++text;
  return text;
}

}  // namespace

double IniAtof(const char* text) {
  const char* start = SkipBlanks(text);
  const char* p = start;
  if (*p == '+' || *p == '-') ++p;
  size_t digits = 0;
  while (IsDigit(*p)) ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    // An exponent counts only when it has a digit; otherwise p stays before the "e", so "2e+"
    // reads as 2.
    if (IsDigit(*e)) {
      while (IsDigit(*e)) ++e;
      p = e;
    }
  }
  // from_chars takes no leading "+".
  const char* number = *start == '+' ? start + 1 : start;
  double value = 0.0;
  if (std::from_chars(number, p, value).ec != std::errc()) return 0.0;
  return value;
}

int32_t IniAtoi(const char* text) {
  const char* p = SkipBlanks(text);
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  int64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    // Holding the value at 2147483648 on each digit keeps int64 from overflowing on long input,
    // yet leaves -2147483648 reachable; the positive case is lowered by one after the sign is
    // applied.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

void ReadIniNumberFields(const std::string& value, double* out, int count) {
  // The index carries over from field to field, so each search for a comma starts where the
  // previous field ended.
  int32_t index = 0;
  for (int i = 0; i < count; ++i) {
    if (i == 0) {
      ParseDoubleField(index, value.c_str(), out[i]);
    } else {
      ParseNextCommaDouble(index, value.c_str(), out[i]);
    }
  }
}

float ReadIniFloatField(const std::string& value) {
  int32_t index = 0;
  float field = 0.0f;
  ParseFloatField(index, value.c_str(), field);
  return field;
}

namespace {

// The low 8 bits of the number truncated toward zero (exact for any size).
uint32_t LowByteOfInteger(double value) {
  if (!std::isfinite(value)) return 0;
  double low = std::fmod(std::trunc(value), 256.0);
  // fmod keeps the sign of its dividend, so -1 becomes 255 here, while 300 gives 44 without this
  // step.
  if (low < 0) low += 256.0;
  return static_cast<uint32_t>(low);
}

}  // namespace

uint32_t IniColorFromText(const std::string& value) {
  if (platform::EqualsIgnoringCase(value, "BLACK")) return 0;
  if (platform::EqualsIgnoringCase(value, "WHITE")) return 0xFFFFFF;
  double rgb[3] = {};
  ReadIniNumberFields(value, rgb, 3);
  // Red lies in the lowest byte: "255,128,0" gives 255 + 128*256 = 33023.
  return LowByteOfInteger(rgb[0]) | LowByteOfInteger(rgb[1]) << 8 | LowByteOfInteger(rgb[2]) << 16;
}

std::string IniColorText(uint32_t color) {
  return platform::FormatC("(%u,%u,%u)", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
