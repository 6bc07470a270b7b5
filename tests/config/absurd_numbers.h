// Numbers no reader can take as they stand: beyond every integer and float,
// not numbers at all, integers beyond 32 and 64 bits. The reader tests put
// each of them in place of every '@' of a table text and read the table; the
// sanitizer build stops at any conversion the reader gets wrong.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

struct AbsurdNumber {
  const char* text;
  int32_t floatToI32;  // a float field holding it, truncated to i32 with saturation
};

inline constexpr int32_t I32_MAX = std::numeric_limits<int32_t>::max();
inline constexpr int32_t I32_MIN = std::numeric_limits<int32_t>::min();

// The table readers read no "nan" or "inf" and nothing beyond the double's
// range as a number: those read as 0.
inline constexpr AbsurdNumber ABSURD_NUMBERS[] = {
    {"1e26", I32_MAX},
    {"-1e26", I32_MIN},
    {"nan", 0},
    {"inf", 0},
    {"-inf", 0},
    {"1e400", 0},
    {"3.5e38", 0},  // above the float's range
    {"99999999999999999999", I32_MAX},
    {"-99999999999999999999", I32_MIN},
    {"2147483648", I32_MAX},
    {"-2147483649", I32_MIN},
    {"4294967296", I32_MAX},
};

// text with every '@' replaced by number.
inline std::string WithNumber(std::string text, const std::string& number) {
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + number.size()))
    text.replace(at, 1, number);
  return text;
}
