/* A work-writer module that needs the Basic Model: GETBASICMODEL is logged
 * with its first height (or "null"),
 * SAVEWORK writes "saved" to the path it is given. */
#include "../fake_plugin.h"

EXPORT void VKSAVESUFFIX(char* ending) { fake_suffix(ending); }

EXPORT void VKSAVEINIT(int32_t* ok) { *ok = 1; }

EXPORT void VKSAVEKIND(int32_t* language, char* name) {
  (void)language;
  fake_text(name, 50, "Basic");
}

EXPORT void VKSAVEGETBASICMODEL(float* heights) {
  char args[64];
  if (heights == NULL) snprintf(args, sizeof args, "null");
  else snprintf(args, sizeof args, "%.3f", heights[0]);
  fake_log_args("GETBASICMODEL", args);
}

EXPORT void VKSAVESAVEWORK(char* path, double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny,
                           float* heights, uint8_t* attributes, int32_t* lineNumbers) {
  (void)gridMax, (void)origin, (void)pitch, (void)nx, (void)ny, (void)heights, (void)attributes, (void)lineNumbers;
  FILE* file = fopen(path, "w");
  if (file == NULL) return;
  fputs("saved\n", file);
  fclose(file);
}

EXPORT void VKSAVEFREE(void) {}
