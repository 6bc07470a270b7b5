/* A work-writer module. */
#include "../fake_plugin.h"

/* Logs each call and answers the ending, the INIT flag and the kind name. SAVEWORK only leaves its
   log entry: it writes no file at the path and reports nothing back. */
EXPORT void VKSAVESUFFIX(char* ending) {
  fake_log("SUFFIX");
  fake_suffix(ending);
}

EXPORT void VKSAVEINIT(int32_t* ok) {
  fake_log("INIT");
  *ok = 1;
}

EXPORT void VKSAVEKIND(int32_t* language, char* name) {
  fake_log("KIND");
  /* Language 0 picks the Japanese tag; the module's name follows it. */
  fake_text(name, 50, *language != 0 ? "Writer" : "保存形式");
}

EXPORT void VKSAVESAVEWORK(char* path, double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny,
                           float* heights, uint8_t* attributes, int32_t* lineNumbers) {
  (void)path, (void)gridMax, (void)origin, (void)pitch, (void)nx, (void)ny, (void)heights, (void)attributes;
  (void)lineNumbers;
  fake_log("SAVEWORK");
}

EXPORT void VKSAVEFREE(void) { fake_log("FREE"); }
