// Scanning of setting-table lines: key tests, numbers found by their first
// character, comma-separated further values and quoted names. A scan position
// is an index into a NUL-terminated line, passed by reference and advanced by
// each operation; it never moves past the terminator.
#pragma once

#include <cstddef>
#include <cstdint>

// A number starts at the first of these characters; a line feed found first
// means the line holds no further number.
inline constexpr char NUMBER_START_CHARS[] = "1234567890-.\n";

// The characters a key can start with (the tool table reader moves from one
// key to the next with them).
inline constexpr char KEY_START_CHARS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(\n";

// The most bytes a table line holds (the line feed included).
inline constexpr int32_t TABLE_LINE_BYTES = 255;

// The shared line buffer of the table readers and the NC reader. It always
// holds at least LINE_BUFFER_MIN_BYTES bytes, enough for a table line and its
// terminator; the NC reader grows it to hold a whole NC line.
inline constexpr size_t LINE_BUFFER_MIN_BYTES = 256;
extern char* g_lineBuffer;
// Makes g_lineBuffer hold at least bytes bytes, keeping its text. The buffer
// may move: no pointer into it outlives a call.
void ReserveLineBuffer(size_t bytes);

// True when text starts with key, compared over the key's full length
// without regard to case.
bool MatchesTableKey(const char* text, const char* key);

// Advances index over blanks, tabs and "=" characters.
void SkipBlanksAndEquals(int32_t& index, const char* line);

// Advances index by count characters, stopping on the line's terminator (the
// readers pass characters after a key over unseen this way).
void AdvanceWithinLine(int32_t& index, const char* line, int32_t count);

// Finds the first character of NUMBER_START_CHARS at or after index. When it
// is no line feed, index moves there and value is the decimal number read from
// there (sign, digits, point, exponent, in the C locale, up to the first
// character that cannot continue it; 0 when no number or one too large for
// the type starts there). A line feed first or the line's end: value 0 and
// index stays.
void ParseFloatField(int32_t& index, const char* line, float& value);
void ParseDoubleField(int32_t& index, const char* line, double& value);

// Finds the next "," at or after index, moves there and reads on as
// ParseFloatField from the comma. Value 0 when no comma follows (index stays)
// or no number follows the comma (index stays on the comma).
void ParseNextCommaFloat(int32_t& index, const char* line, float& value);
void ParseNextCommaDouble(int32_t& index, const char* line, double& value);

// Releases the string text held (if any) and finds the next double quote at
// or after index. None: text becomes null and index stays. Otherwise text is a
// new copy of the characters up to the closing quote, and index ends on that
// quote; without a closing quote the text runs to the line end (line feed
// excluded) and index ends on the line feed or the terminator.
// Strings made here are released with ReleaseQuotedString.
void ParseQuotedString(int32_t& index, const char* line, char*& text);
void ReleaseQuotedString(char*& text);

// True when text holds a "%" and a "," and the first "%" comes before the
// first ",".
bool IsPercentValue(const char* text);
