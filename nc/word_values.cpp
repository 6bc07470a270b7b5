/*
 * Reads the number behind an address letter. Each reader has CopyValueText cut the value text into
 * a bounded buffer, then DecimalOf or IntegerOf converts the copy, and hasPoint decides whether a
 * scaling reader divides. Readers that advance the index do so by the length in the line, not the
 * copied length, so an overlong text is still passed whole.
 */
#include "nc/word_values.h"

#include <charconv>
#include <climits>
#include <cstring>

#include "config/controller_settings.h"
#include "nc/nc_state.h"

namespace {

// A value text copied out of the line, cut to the scratch size.
struct ValueText {
  char text[WORD_VALUE_TEXT_BYTES];
  int32_t length;      // characters copied
  int32_t fullLength;  // characters of the value text in the line
  bool hasPoint;
};

// Characters 'A'..'Z', 'a'..'z', '(' and '\n'.
struct WordEndTable {
  bool ends[256] = {};
  constexpr WordEndTable() {
    for (int c = 'A'; c <= 'Z'; ++c) ends[c] = ends[c - 'A' + 'a'] = true;
    ends[static_cast<unsigned char>('(')] = ends[static_cast<unsigned char>('\n')] = true;
  }
};
constexpr WordEndTable WORD_END;

ValueText CopyValueText(int32_t index, const char* line) {
  ValueText value;
  int32_t n = ValueTextLength(index, line);
  value.fullLength = n;
  value.length = n < WORD_VALUE_TEXT_BYTES - 1 ? n : WORD_VALUE_TEXT_BYTES - 1;
  std::memcpy(value.text, line + index, static_cast<size_t>(value.length));
  value.text[value.length] = '\0';
  // Looks only at the copied characters, the same ones that are converted.
  value.hasPoint = std::memchr(value.text, '.', static_cast<size_t>(value.length)) != nullptr;
  return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks, then an optional sign; returns the position after them and the sign.
const char* SkipBlanksAndSign(const char* text, const char* end, bool& negative) {
  while (text < end && IsBlank(*text)) ++text;
  negative = false;
  if (text < end && (*text == '+' || *text == '-')) {
    negative = *text == '-';
    ++text;
  }
  return text;
}

double DecimalOf(const char* text, int32_t length) {
  const char* end = text + length;
  bool negative = false;
  const char* digits = SkipBlanksAndSign(text, end, negative);
  // Digits, an optional point and digits: a leading sign or exponent cannot
  // reach from_chars (signs are taken above, letters end the value text).
  if (digits == end || *digits == '-' || *digits == '+') return 0.0;
  double value = 0.0;
  // Parsing stops at the first character that does not fit, so "12.5 ;" gives 12.5 and "1 2" gives
  // 1. A text with no digits, such as a lone point, is an error and gives 0.
  std::from_chars_result result = std::from_chars(digits, end, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return 0.0;
  return negative ? -value : value;
}

int32_t IntegerOf(const char* text, int32_t length) {
  const char* end = text + length;
  bool negative = false;
  const char* p = SkipBlanksAndSign(text, end, negative);
  int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    // Growth stops once the value passes INT32_MAX, so int64_t cannot overflow however many digits
    // follow: 99999999999 stops at 9999999999 and is then cut to 2147483647.
    if (value <= INT32_MAX) value = value * 10 + (*p - '0');
  }
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

// The cast keeps bytes above 127 from becoming a negative index where char is signed.
bool IsWordEndCharacter(char c) { return WORD_END.ends[static_cast<unsigned char>(c)]; }

int32_t ValueTextLength(int32_t index, const char* line) {
  int32_t n = index;
  while (line[n] != '\0' && !IsWordEndCharacter(line[n])) ++n;
  return n - index;
}

double DecimalValueAt(int32_t index, const char* line) {
  ValueText text = CopyValueText(index, line);
  return DecimalOf(text.text, text.length);
}

void ReadCoordinateWord(int32_t& index, const char* line, double& value) {
  ValueText text = CopyValueText(index, line);
  value = DecimalOf(text.text, text.length);
  if (g_nc.decimalPointState != 3) {
    if (text.hasPoint) {
      g_nc.decimalPointState = 2;
    } else {
      // State 1 or 2 reflects the latest word only, while 3 is never left here. With g_ncUnit
      // 1000, "100" becomes 0.1 and "100." stays 100.
      g_nc.decimalPointState = 1;
      value /= g_ncUnit;
    }
  }
  index += text.fullLength;
}

void ReadWordValueScaled(int32_t index, const char* line, int32_t divisor, double& value) {
  ValueText text = CopyValueText(index, line);
  value = DecimalOf(text.text, text.length);
  // With divisor 100, "250" gives 2.5 and "250." gives 250. The index is passed by value, so the
  // caller must move past the text itself.
  if (!text.hasPoint && divisor != 0) value /= divisor;
}

void ReadWordValueThousandths(int32_t index, const char* line, double& value) {
  ValueText text = CopyValueText(index, line);
  value = DecimalOf(text.text, text.length);
  if (!text.hasPoint) value /= 1000.0;
}

void ReadWordValueAsIs(int32_t& index, const char* line, double& value) {
  ValueText text = CopyValueText(index, line);
  value = DecimalOf(text.text, text.length);
  index += text.fullLength;
}

int32_t ReadIntegerWord(int32_t& index, const char* line) {
  ValueText text = CopyValueText(index, line);
  int32_t value = IntegerOf(text.text, text.length);
  if (text.fullLength == 0) {
    // For "GX10" the index goes from the X to the terminator and the result is 0. A blank counts
    // as value text, so "G X10" also gives 0 but leaves the index on the X, and the scan can go
    // on.
    index += static_cast<int32_t>(std::strlen(line + index));
  } else {
    index += text.fullLength;
  }
  return value;
}
