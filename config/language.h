// The language of the texts shown to the user.
#pragma once

#include <cstdint>

// 0 Japanese, otherwise English; chosen when the menu texts are set.
extern int32_t g_languageEnglish;

// The text of the chosen language.
inline const char* LanguageText(const char* japanese, const char* english) {
  return g_languageEnglish != 0 ? english : japanese;
}
