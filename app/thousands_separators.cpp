#include "app/thousands_separators.h"

#include <cstring>

namespace {

constexpr size_t kMaxDigits = 18;

}  // namespace

void InsertThousandsSeparators(char* text) {
  const size_t length = std::strlen(text);
  if (length > kMaxDigits) return;  // the buffer has no room for its separators: left as it is
  // Copied from the last character to the first, a "," after every third.
  char reversed[kMaxDigits + kMaxDigits / 3 + 1];
  size_t out = 0;
  for (size_t copied = 0; copied < length; ++copied) {
    reversed[out++] = text[length - 1 - copied];
    if ((copied + 1) % 3 == 0 && copied + 1 < length) reversed[out++] = ',';
  }
  for (size_t i = 0; i < out; ++i) text[i] = reversed[out - 1 - i];
  text[out] = '\0';
}
