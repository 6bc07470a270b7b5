/*
 * Checks, converts, cuts and compares text by bytes, and reads and prints numbers independently of
 * the user's locale. Outside text is first tested as UTF-8 and goes through iconv only when that
 * fails; the same test guards the way back to CP932. Both directions share one conversion loop,
 * which either replaces bad input or gives up. Number parsing and formatting share one "C" locale
 * object, made on first use and kept for the life of the process.
 */
#include "platform/text.h"

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <locale.h>

namespace platform {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Written out instead of using tolower, whose result depends on the current locale. Bytes of
// multi-byte characters pass unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Runs iconv over the whole input. On a sequence the source code page does
// not hold, either stops (returns false) or writes U+FFFD and skips one byte.
bool Convert(const char* to, const char* from, std::string_view input, bool replaceInvalid,
             std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result;
  char buffer[1024];
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Saved at once, because the append below may allocate and change errno.
    int error = errno;
    result.append(buffer, static_cast<size_t>(outPtr - buffer));
    // E2BIG only means the buffer is full; in and inLeft have advanced, so the next turn goes on
    // from there.
    if (rc != static_cast<size_t>(-1) || error == E2BIG) continue;
    if (!replaceInvalid) {
      ok = false;
      break;
    }
    // EILSEQ (not in the code page) or EINVAL (cut off at the end).
    result += kReplacementCharacter;
    // iconv leaves in at the start of the bad sequence, so skipping a byte guarantees progress.
    // For bytes 41 81 (hex), "A" is kept and the cut-off lead byte 81 becomes U+FFFD.
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  if (ok) out = std::move(result);
  return ok;
}

locale_t CLocale() {
  // May be null if the locale cannot be made; both users then fall back to the current locale.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t length;
    uint32_t codePoint;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      codePoint = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      codePoint = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      codePoint = c & 0x07;
    } else {
      return false;
    }
    if (n - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if (!IsContinuationByte(next)) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Rejects what the lead byte alone cannot: E0 80 80 decodes to 0 (overlong), ED A0 80 to the
    // surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
      return false;
    i += length;
  }
  return true;
}

std::string Cp932ToUtf8(std::string_view bytes) {
  std::string out;
  if (!Convert("UTF-8", "CP932", bytes, true, out)) {
    // Without a CP932 converter keep the ASCII and mark the rest.
    out.clear();
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80)
        out += c;
      else
        out += kReplacementCharacter;
    }
  }
  return out;
}

bool Utf8ToCp932(std::string_view text, std::string& out) {
  return IsValidUtf8(text) && Convert("CP932", "UTF-8", text, false, out);
}

std::string TextFromOutsideFile(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp932ToUtf8(bytes);
}

std::string_view CutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[cut] is the first byte left out; if it is a continuation byte, the cut lies inside a
  // character. For "a" followed by C3 A9 and maxBytes 2, the cut moves from 2 to 1 and leaves "a".
  size_t cut = maxBytes;
  // A character is at most four bytes: step back over at most three
  // continuation bytes so that broken text cannot shrink the cut further.
  for (int k = 0; k < 3 && cut > 0 && IsContinuationByte(static_cast<unsigned char>(text[cut])); ++k)
    --cut;
  return text.substr(0, cut);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  return true;
}

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

double ParseDoubleC(const char* text, const char** end) {
  char* stop = nullptr;
  locale_t c = CLocale();
  double value = c ? strtod_l(text, &stop, c) : std::strtod(text, &stop);
  if (end) *end = stop;
  return value;
}

std::string FormatC(const char* format, ...) {
  locale_t c = CLocale();
  // uselocale affects only the calling thread, unlike setlocale. The old locale must be put back
  // before returning.
  locale_t previous = c ? uselocale(c) : static_cast<locale_t>(nullptr);
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  char small[128];
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  // length excludes the final NUL: 127 characters still fit in small, 128 need the second pass. A
  // negative length, a formatting error, leaves the result empty.
  if (length > 0 && static_cast<size_t>(length) < sizeof small) {
    out.assign(small, static_cast<size_t>(length));
  } else if (length > 0) {
    out.resize(static_cast<size_t>(length));
    // The extra byte is for the NUL, which lands on the string's own terminator.
    std::vsnprintf(out.data(), out.size() + 1, format, again);
  }
  va_end(again);
  if (previous) uselocale(previous);
  return out;
}

}  // namespace platform
