/* An NC-comment module ("rizavar"). FAKE_TOOLF_ONLY leaves every entry but
 * INIT, TOOLF and FREE out. The tool entries log the source (NC path or
 * line) and the values handed in, and answer from the script
 * (fake_plugin.h), the answer first:
 *   TOOL answer kind d0..d7 shift pen name      (and TOOLF)
 *   TOOLLEN answer kind v0 v1 v2 v5             (and TOOLLENF)
 *   ARBOR answer loaded type count diameter0 height0 code0   (and ARBORF) */
#include "fake_plugin.h"

/* Answers tool, length and arbor queries from the script. The exported entries only gather their
   pointers and pass an entry name to a shared helper, which logs the values handed in, sets the
   result to 0 and then lets the script line overwrite what it names. That entry name picks both
   the log tag and the script lines, so the path form and the line form count their calls apart. */
EXPORT void RIZAVARINIT(int32_t* ok) {
  fake_log("INIT");
  *ok = 1;
}

static void fake_tool(const char* entry, char* source, int32_t* kind, float* dims[8], char* name, float* shift,
                      int32_t* pen, int32_t* result) {
  char from[80], args[400];
  fake_source(source, from);
  /* Must run before the script is applied, since the same pointers carry the answer back. name0 is
     the first byte as a number, 0 for an empty name. */
  snprintf(args, sizeof args, "src=%s kind=%d d=%g,%g,%g,%g,%g,%g,%g,%g shift=%g pen=%d name0=%d", from, *kind,
           *dims[0], *dims[1], *dims[2], *dims[3], *dims[4], *dims[5], *dims[6], *dims[7], *shift, *pen, name[0]);
  fake_log_args(entry, args);
  *result = 0;
  char v[FAKE_SCRIPT_VALUES][400];
  /* Thirteen values are the result, kind, eight dimensions, shift, pen and name. A missing line
     (-1) or a shorter one leaves the result at 0 and the rest as handed in, yet still uses up this
     call's turn. */
  if (fake_script(entry, v) < 13) return;
  fake_int(v[0], result);
  fake_int(v[1], kind);
  /* v[2] to v[9] fill the eight dimensions, which puts the shift at v[10]. */
  for (int i = 0; i < 8; ++i) fake_float(v[2 + i], dims[i]);
  fake_float(v[10], shift);
  fake_int(v[11], pen);
  fake_text256(v[12], name);
}

EXPORT void RIZAVARTOOLF(char* path, int32_t* kind, float* d0, float* d1, float* d2, float* d3, float* d4, float* d5,
                         float* d6, float* d7, char* name, float* shift, int32_t* pen, int32_t* result) {
  /* The order here fixes which script value reaches which argument. */
  float* dims[8] = {d0, d1, d2, d3, d4, d5, d6, d7};
  fake_tool("TOOLF", path, kind, dims, name, shift, pen, result);
}

#ifndef FAKE_TOOLF_ONLY
EXPORT void RIZAVARTOOL(char* line, int32_t* kind, float* d0, float* d1, float* d2, float* d3, float* d4, float* d5,
                        float* d6, float* d7, char* name, float* shift, int32_t* pen, int32_t* result) {
  float* dims[8] = {d0, d1, d2, d3, d4, d5, d6, d7};
  fake_tool("TOOL", line, kind, dims, name, shift, pen, result);
}

static void fake_length(const char* entry, char* source, int32_t* kind, float* values[4], int32_t* result) {
  char from[80], args[300];
  fake_source(source, from);
  snprintf(args, sizeof args, "src=%s kind=%d v=%g,%g,%g,%g", from, *kind, *values[0], *values[1], *values[2],
           *values[3]);
  fake_log_args(entry, args);
  *result = 0;
  char v[FAKE_SCRIPT_VALUES][400];
  if (fake_script(entry, v) < 6) return;
  fake_int(v[0], result);
  fake_int(v[1], kind);
  /* "TOOLLEN 1 2 10 = 30 40" gives result 1, kind 2 and lengths 10, 30 and 40, with the second
     length kept. */
  for (int i = 0; i < 4; ++i) fake_float(v[2 + i], values[i]);
}

static void fake_arbor(const char* entry, char* source, int32_t* loaded, int32_t* type, int32_t* count,
                       float* diameters, float* heights, int32_t* codes, int32_t* result) {
  char from[80], args[300];
  fake_source(source, from);
  snprintf(args, sizeof args, "src=%s loaded=%d type=%d count=%d", from, *loaded, *type, *count);
  fake_log_args(entry, args);
  *result = 0;
  char v[FAKE_SCRIPT_VALUES][400];
  if (fake_script(entry, v) < 7) return;
  fake_int(v[0], result);
  fake_int(v[1], loaded);
  fake_int(v[2], type);
  fake_int(v[3], count);
  /* Only the first element of each array is written, so a scripted count above 1 leaves the later
     elements as the caller had them. */
  fake_float(v[4], &diameters[0]);
  fake_float(v[5], &heights[0]);
  fake_int(v[6], &codes[0]);
}

EXPORT void RIZAVARTOOLLENF(char* path, int32_t* kind, float* v1, float* v2, float* v3, float* v6, int32_t* result) {
  float* values[4] = {v1, v2, v3, v6};
  fake_length("TOOLLENF", path, kind, values, result);
}

EXPORT void RIZAVARTOOLLEN(char* line, int32_t* kind, float* v1, float* v2, float* v3, float* v6, int32_t* result) {
  float* values[4] = {v1, v2, v3, v6};
  fake_length("TOOLLEN", line, kind, values, result);
}

EXPORT void RIZAVARARBORF(char* path, int32_t* loaded, int32_t* type, int32_t* count, float* diameters, float* heights,
                          int32_t* codes, int32_t* result) {
  fake_arbor("ARBORF", path, loaded, type, count, diameters, heights, codes, result);
}

EXPORT void RIZAVARARBOR(char* line, int32_t* loaded, int32_t* type, int32_t* count, float* diameters, float* heights,
                         int32_t* codes, int32_t* result) {
  fake_arbor("ARBOR", line, loaded, type, count, diameters, heights, codes, result);
}
#endif

EXPORT void RIZAVARFREE(void) { fake_log("FREE"); }
