// Word values: an NC word is an address letter followed by its value text,
// which runs from the character after the letter up to (not including) the
// next letter "A".."Z" / "a".."z", "(" or line feed; blanks, signs, points,
// ";" and "/" belong to it. Conversion is in the C locale whatever the
// process's locale: decimal (blanks, sign, digits, point, digits) and integer
// (blanks, sign, digits; "54.1" gives 54), a text without digits giving 0.
// A value text longer than WORD_VALUE_TEXT_BYTES - 1 is converted from its
// first WORD_VALUE_TEXT_BYTES - 1 characters.
//
// Every reader takes the scan index of the value text (the character after
// the letter) in a line that ends in a line feed or its terminator. Only
// ReadCoordinateWord and ReadWordValueAsIs advance it, past the whole value
// text; an empty value text gives 0 and leaves the index.
#pragma once

#include <cstdint>

inline constexpr int32_t WORD_VALUE_TEXT_BYTES = 80;

// True for the characters that end a value text.
bool IsWordEndCharacter(char c);

// Length and decimal value of the value text at index.
int32_t ValueTextLength(int32_t index, const char* line);
double DecimalValueAt(int32_t index, const char* line);

// A length in mm under DECIMAL POINT: g_nc.decimalPointState 3 takes the
// value as written; otherwise a value without a point counts least input
// increments (divided by g_ncUnit, state 1) and one with a point is taken as
// written (state 2). Advances index.
void ReadCoordinateWord(int32_t& index, const char* line, double& value);

// A value without a point divided by divisor (0 divides by nothing), one with
// a point as written.
void ReadWordValueScaled(int32_t index, const char* line, int32_t divisor, double& value);

// A value without a point in thousandths, one with a point as written.
void ReadWordValueThousandths(int32_t index, const char* line, double& value);

// The value as written. Advances index.
void ReadWordValueAsIs(int32_t& index, const char* line, double& value);

// An integer word (G, M, T, H, D, L, O, S, N, ...): returns its integer and
// moves index to the next value-ending character; when that is the character
// right after the letter (an empty value text: "GX10"), index moves to the
// end of the line (its terminator) so that the rest of the block is not read.
int32_t ReadIntegerWord(int32_t& index, const char* line);
