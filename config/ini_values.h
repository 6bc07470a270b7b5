// The value grammar of the settings file, shared by the section readers.
// Every function reads from g_iniPath.
//
// - A missing key reads as its default text; a key present with an empty
//   value reads as "" (not the default).
// - A word matches a value whose first characters equal the word, without
//   regard to case ("YES" matches "yes please", not "Y"); the words of a key
//   are tried in order and the first match decides.
// - Plain numbers are read like atof / atoi in the C locale.
// - Number fields: the first number at the first of "1234567890-.\n", each
//   further one after the next ","; a missing number reads 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// The value of key in [section], cut to size - 1 bytes on a character boundary.
std::string ReadIniText(const char* section, const char* key, const char* defaultValue,
                        size_t size = 256);

// The same into a text setting of `size` bytes.
void ReadIniTextInto(const char* section, const char* key, const char* defaultValue, char* out,
                     size_t size);

// [Save]-style integer: decimal, the default when the key is missing or empty.
int32_t ReadIniInt(const char* section, const char* key, int32_t defaultValue);

// True when value begins with word, ignoring the case of A-Z.
bool IniWordMatches(const std::string& value, const char* word);

struct IniWord {
  const char* word;
  int32_t result;
};

// The result of the first word that matches value, else otherwise.
int32_t ChooseIniWord(const std::string& value, std::initializer_list<IniWord> words,
                      int32_t otherwise);

// atof in the C locale: leading blanks, the longest decimal beginning
// (sign, digits, point, exponent); 0 when there is none or it is out of range.
double IniAtof(const char* text);

// atoi: leading blanks, sign and digits, held to the int32 range; 0 when none.
int32_t IniAtoi(const char* text);

// `count` number fields of value into out.
void ReadIniNumberFields(const std::string& value, double* out, int count);
// One number field as an f32 (0 when it is beyond the f32 range).
float ReadIniFloatField(const std::string& value);

// A colour value: "BLACK" or "WHITE" (the whole text, any case), else three
// number fields R, G, B, each truncated to an integer of which the low 8 bits
// count. Returns R + 256*G + 65536*B.
uint32_t IniColorFromText(const std::string& value);

// A colour as it is written back: "(R,G,B)".
std::string IniColorText(uint32_t color);
