/* Shared part of the fake plug-in modules of the host tests. Each module
 * knows its own file name (the tests copy one build under several names) and
 * appends "<name>:<ENTRY>" to the file named by VKTEST_PLUGIN_LOG for every
 * entry called (the scripted entries add the arguments they were handed),
 * and "<name>:UNLOAD" when it is unloaded.
 *
 * Scripted entries answer from the file named by VKTEST_PLUGIN_SCRIPT: the
 * n-th call of an entry takes the n-th line that begins with the entry's
 * name, and its blank-separated values fill the entry's out values in
 * argument order; "=" leaves a value as handed in. A call without its line
 * answers 0 and changes nothing. */
#ifndef FAKE_PLUGIN_H
#define FAKE_PLUGIN_H

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

/* The module's file name without folder and ".so". */
static const char* fake_own_name(void) {
  static char name[64];
  if (name[0] == '\0') {
    Dl_info info;
    const char* path = "unknown";
    if (dladdr((void*)&fake_own_name, &info) != 0 && info.dli_fname != NULL) path = info.dli_fname;
    const char* slash = strrchr(path, '/');
    snprintf(name, sizeof name, "%s", slash != NULL ? slash + 1 : path);
    char* dot = strstr(name, ".so");
    if (dot != NULL) *dot = '\0';
  }
  return name;
}

static void fake_log(const char* entry) {
  const char* path = getenv("VKTEST_PLUGIN_LOG");
  if (path == NULL) return;
  FILE* file = fopen(path, "a");
  if (file == NULL) return;
  fprintf(file, "%s:%s\n", fake_own_name(), entry);
  fclose(file);
}

__attribute__((destructor)) static void fake_unloaded(void) { fake_log("UNLOAD"); }

/* Writes a, b and c one after the other into out, cut to size - 1 bytes. */
static inline void fake_join(char* out, size_t size, const char* a, const char* b, const char* c) {
  const char* parts[3] = {a, b, c};
  size_t n = 0;
  for (int i = 0; i < 3; ++i) {
    for (const char* p = parts[i]; *p != '\0' && n + 1 < size; ++p) out[n++] = *p;
  }
  out[n] = '\0';
}

/* Writes "<tag> <name>" into a text buffer of size bytes. */
static inline void fake_text(char* out, size_t size, const char* tag) { fake_join(out, size, tag, " ", fake_own_name()); }

/* Writes ".<name>" as the file ending, into 10 bytes. */
static inline void fake_suffix(char* out) { fake_join(out, 10, ".", fake_own_name(), ""); }

/* Calls of each scripted entry so far. */
#define FAKE_SCRIPT_ENTRIES 16
#define FAKE_SCRIPT_VALUES 24
static struct {
  char entry[24];
  int calls;
} fake_script_calls[FAKE_SCRIPT_ENTRIES];

static int fake_next_call(const char* entry) {
  for (int i = 0; i < FAKE_SCRIPT_ENTRIES; ++i) {
    if (fake_script_calls[i].entry[0] == '\0') snprintf(fake_script_calls[i].entry, 24, "%s", entry);
    if (strcmp(fake_script_calls[i].entry, entry) == 0) return fake_script_calls[i].calls++;
  }
  return -1;
}

/* Starts the calls of entry afresh (a reader's stream is opened again). */
static inline void fake_restart(const char* entry) {
  for (int i = 0; i < FAKE_SCRIPT_ENTRIES; ++i) {
    if (strcmp(fake_script_calls[i].entry, entry) == 0) fake_script_calls[i].calls = 0;
  }
}

/* The values of this call's script line of entry into values (each at most
 * 399 bytes); their count, or -1 when the script has no line for the call. */
static inline int fake_script(const char* entry, char values[FAKE_SCRIPT_VALUES][400]) {
  const int call = fake_next_call(entry);
  const char* path = getenv("VKTEST_PLUGIN_SCRIPT");
  FILE* file = path != NULL ? fopen(path, "r") : NULL;
  if (file == NULL) return -1;
  char line[4096];
  int seen = 0, count = -1;
  while (count < 0 && fgets(line, sizeof line, file) != NULL) {
    char* save = NULL;
    char* word = strtok_r(line, " \t\r\n", &save);
    if (word == NULL || strcmp(word, entry) != 0 || seen++ != call) continue;
    count = 0;
    while (count < FAKE_SCRIPT_VALUES && (word = strtok_r(NULL, " \t\r\n", &save)) != NULL)
      snprintf(values[count++], 400, "%s", word);
  }
  fclose(file);
  return count;
}

static inline int fake_keeps(const char* value) { return value == NULL || strcmp(value, "=") == 0; }
static inline void fake_int(const char* value, int32_t* out) {
  if (!fake_keeps(value)) *out = (int32_t)strtol(value, NULL, 10);
}
static inline void fake_float(const char* value, float* out) {
  if (!fake_keeps(value)) *out = strtof(value, NULL);
}
static inline void fake_double(const char* value, double* out) {
  if (!fake_keeps(value)) *out = strtod(value, NULL);
}
/* A text into a 256-byte buffer: "-" leaves it, "@FULL" fills all 256 bytes
 * without terminator ("x" and 85 three-byte characters), "@CP932" writes a
 * code page 932 text;
 * any other value is written as it stands. */
static inline void fake_text256(const char* value, char* out) {
  if (fake_keeps(value) || strcmp(value, "-") == 0) return;
  if (strcmp(value, "@FULL") == 0) {
    out[0] = 'x';
    for (int i = 0; i < 85; ++i) memcpy(out + 1 + 3 * i, "\xE3\x81\x82", 3);
  } else if (strcmp(value, "@CP932") == 0) {
    memcpy(out, "\x93\xC7\x8D\x9E", 5);
  } else {
    size_t n = strlen(value);
    if (n > 255) n = 255;
    memcpy(out, value, n);
    out[n] = '\0';
  }
}

/* Logs "<ENTRY> <args>" with the arguments an entry was handed. */
static inline void fake_log_args(const char* entry, const char* args) {
  char text[1024];
  snprintf(text, sizeof text, "%s %s", entry, args);
  fake_log(text);
}

/* The first 60 bytes of an NC path or line, up to its line feed. */
static inline void fake_source(const char* source, char* out) {
  size_t n = strcspn(source, "\n");
  if (n > 60) n = 60;
  memcpy(out, source, n);
  out[n] = '\0';
}

#endif
