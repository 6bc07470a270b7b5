/*
 * Holds the display language, which starts as 0, Japanese.
 */
#include "config/language.h"

int32_t g_languageEnglish = 0;
