// Text: UTF-8 checks and cuts, code page 932 conversion for files written
// by older tools, ASCII case-insensitive comparison, and number parsing and
// formatting in the C numeric locale whatever locale the user runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when bytes is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). The empty text is valid.
bool IsValidUtf8(std::string_view bytes);

// Converts code page 932 (Shift-JIS as written on Japanese desktops) to
// UTF-8. A byte sequence that is not CP932 becomes U+FFFD and the
// conversion goes on with the next byte.
std::string Cp932ToUtf8(std::string_view bytes);

// Converts UTF-8 to code page 932 into out. False, with out unchanged,
// when text is not valid UTF-8 or holds a character CP932 cannot store.
bool Utf8ToCp932(std::string_view text, std::string& out);

// Bytes read from a file made outside the program, as UTF-8: unchanged when
// they are valid UTF-8, else converted from code page 932.
std::string TextFromOutsideFile(std::string_view bytes);

// The longest beginning of text of at most maxBytes bytes that does not end
// inside a UTF-8 character.
std::string_view CutUtf8(std::string_view text, size_t maxBytes);

// ASCII comparisons that ignore the case of A-Z; other bytes must be equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// Puts the process's LC_NUMERIC back to "C". Call it at start-up and again
// after the GUI toolkit has set the locale from the environment.
void UseCNumericLocale();

// strtod in the C locale: the decimal point is "." whatever the current
// locale. Leading blanks are skipped; *end (when given) is set past the
// number, or to text when there is none (the result is then 0).
double ParseDoubleC(const char* text, const char** end = nullptr);

// printf-style formatting in the C locale ("%.3f" of 1.5 is "1.500").
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
