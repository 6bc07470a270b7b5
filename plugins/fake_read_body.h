/* A read module. ENTRY(name) gives the exported form; FAKE_NO_KIND leaves
 * KIND out, FAKE_NO_STARTPOINT the start point; FAKE_WILD fills every text
 * to its last byte without terminator (KIND in Japanese answers in code
 * page 932) and claims 99 path colours. The stream entries answer from the
 * script (fake_plugin.h):
 *   TOOL kind d0..d7 shift pen name       TOOLLEN kind v0 v1 v2 v5
 *   ARBOR loaded type count diameter0 height0 code0   STARTPOINT x y z
 *   PATH line motion ex ey ez cx cy cz plane feed colour value text
 * OPEN restarts the records. */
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

EXPORT void ENTRY(VKREADOPEN)(char* path) {
  char args[80];
  fake_source(path, args);
  fake_log_args("OPEN", args);
  fake_restart("PATH");
}

EXPORT void ENTRY(VKREADTOOL)(int32_t* kind, float* d0, float* d1, float* d2, float* d3, float* d4, float* d5,
                              float* d6, float* d7, char* name, float* shift, int32_t* pen) {
  char args[300];
  snprintf(args, sizeof args, "kind=%d shift=%g pen=%d name0=%d", *kind, *shift, *pen, name[0]);
  fake_log_args("TOOL", args);
  char v[FAKE_SCRIPT_VALUES][400];
  if (fake_script("TOOL", v) < 12) return;
  float* dims[8] = {d0, d1, d2, d3, d4, d5, d6, d7};
  fake_int(v[0], kind);
  for (int i = 0; i < 8; ++i) fake_float(v[1 + i], dims[i]);
  fake_float(v[9], shift);
  fake_int(v[10], pen);
  fake_text256(v[11], name);
}

EXPORT void ENTRY(VKREADTOOLLEN)(int32_t* kind, float* v1, float* v2, float* v3, float* v6) {
  fake_log("TOOLLEN");
  char v[FAKE_SCRIPT_VALUES][400];
  if (fake_script("TOOLLEN", v) < 5) return;
  fake_int(v[0], kind);
  fake_float(v[1], v1);
  fake_float(v[2], v2);
  fake_float(v[3], v3);
  fake_float(v[4], v6);
}

EXPORT void ENTRY(VKREADARBOR)(int32_t* loaded, int32_t* type, int32_t* count, float* diameters, float* heights,
                               int32_t* codes) {
  fake_log("ARBOR");
  char v[FAKE_SCRIPT_VALUES][400];
  if (fake_script("ARBOR", v) < 6) return;
  fake_int(v[0], loaded);
  fake_int(v[1], type);
  fake_int(v[2], count);
  fake_float(v[3], &diameters[0]);
  fake_float(v[4], &heights[0]);
  fake_int(v[5], &codes[0]);
}

#ifndef FAKE_NO_STARTPOINT
EXPORT void ENTRY(VKREADSTARTPOINT)(double* start) {
  fake_log("STARTPOINT");
  char v[FAKE_SCRIPT_VALUES][400];
  if (fake_script("STARTPOINT", v) < 3) return;
  for (int i = 0; i < 3; ++i) fake_double(v[i], &start[i]);
}
#endif

EXPORT void ENTRY(VKREADPATH)(int32_t* line, int32_t* motion, double* unused, double* end, double* centre,
                              int32_t* plane, double* feed, char* text, int32_t* extra, int32_t* delivered) {
  (void)unused;
  fake_log("PATH");
  *delivered = 0;
  char v[FAKE_SCRIPT_VALUES][400];
  if (fake_script("PATH", v) < 13) return;
  fake_int(v[0], line);
  fake_int(v[1], motion);
  for (int i = 0; i < 3; ++i) fake_double(v[2 + i], &end[i]);
  for (int i = 0; i < 3; ++i) fake_double(v[5 + i], &centre[i]);
  fake_int(v[8], plane);
  fake_double(v[9], feed);
  fake_int(v[10], &extra[0]);
  fake_int(v[11], &extra[1]);
  fake_text256(v[12], text);
  *delivered = 1;
}

EXPORT void ENTRY(VKREADCLOSE)(void) { fake_log("CLOSE"); }

EXPORT void ENTRY(VKREADFREE)(void) { fake_log("FREE"); }
