/* A read module. ENTRY(name) gives the exported form; FAKE_NO_KIND leaves
 * KIND out; FAKE_WILD fills every text to its last byte without terminator
 * (KIND in Japanese answers in code page 932) and claims 99 path colours. */
#include "fake_plugin.h"

EXPORT void ENTRY(VKREADSUFFIX)(char* ending) {
  fake_log("SUFFIX");
#ifdef FAKE_WILD
  memset(ending, 'X', 10);
#else
  fake_suffix(ending);
#endif
}

EXPORT void ENTRY(VKREADINIT)(int32_t* ok) {
  fake_log("INIT");
  *ok = 1;
}

#ifndef FAKE_NO_KIND
EXPORT void ENTRY(VKREADKIND)(int32_t* language, char* name) {
  fake_log("KIND");
#ifdef FAKE_WILD
  if (*language == 0) {
    static const char cp932[] = "\x93\xC7\x8D\x9E";  /* 読込 */
    memcpy(name, cp932, sizeof cp932);
  } else {
    memset(name, 'K', 50);
  }
#else
  fake_text(name, 50, *language != 0 ? "Reader" : "読込");
#endif
}
#endif

EXPORT void ENTRY(VKREADPATHCOLOR)(int32_t* count, uint32_t* colors) {
  fake_log("PATHCOLOR");
#ifdef FAKE_WILD
  *count = 99;
  for (uint32_t i = 0; i < 10; ++i) colors[i] = 0x010101u * (i + 1);
#else
  *count = 2;
  colors[0] = 0x0000FFu;
  colors[1] = 0x00FF00u;
#endif
}

EXPORT void ENTRY(VKREADPATH)(int32_t* line, int32_t* motion, double* unused, double* end, double* centre,
                              int32_t* plane, double* feed, char* text, int32_t* extra, int32_t* delivered) {
  (void)line, (void)motion, (void)unused, (void)end, (void)centre, (void)plane, (void)feed, (void)text;
  (void)extra;
  fake_log("PATH");
  *delivered = 0;
}

EXPORT void ENTRY(VKREADFREE)(void) { fake_log("FREE"); }
