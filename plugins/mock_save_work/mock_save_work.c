/* A work-writer module without GETBASICMODEL: SAVEWORK writes "nx ny pitch"
 * and the first height to the path it is given. The ending is "." followed
 * by the module's name. */
#include "../fake_plugin.h"

EXPORT void VKSAVESUFFIX(char* ending) { fake_suffix(ending); }

EXPORT void VKSAVEINIT(int32_t* ok) { *ok = 1; }

EXPORT void VKSAVEKIND(int32_t* language, char* name) {
  (void)language;
  fake_text(name, 50, "Mock");
}

EXPORT void VKSAVESAVEWORK(char* path, double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny,
                           float* heights, uint8_t* attributes, int32_t* lineNumbers) {
  (void)gridMax, (void)origin, (void)attributes, (void)lineNumbers;
  FILE* file = fopen(path, "w");
  if (file == NULL) return;
  fprintf(file, "%d %d %.3f %.3f\n", *nx, *ny, *pitch, heights[0]);
  fclose(file);
}

EXPORT void VKSAVEFREE(void) {}
