/* Shared part of the fake plug-in modules of the host tests. Each module
 * knows its own file name (the tests copy one build under several names) and
 * appends "<name>:<ENTRY>" to the file named by VKTEST_PLUGIN_LOG for every
 * entry called, and "<name>:UNLOAD" when it is unloaded. */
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

#endif
