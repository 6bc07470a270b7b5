/* A work-reader module. */
#include "../fake_plugin.h"

/* Logs each call by entry name and fills only the file ending, the INIT flag and the kind name.
   GETWORKSIZE and LOADWORK leave their arguments as handed in, so the caller gets no size or
   heights from them. */
EXPORT void VKLOADSUFFIX(char* ending) {
  fake_log("SUFFIX");
  /* A long module name is cut to fit: fake_load_full gives ".fake_loa". */
  fake_suffix(ending);
}

EXPORT void VKLOADINIT(int32_t* ok) {
  fake_log("INIT");
  *ok = 1;
}

EXPORT void VKLOADKIND(int32_t* language, char* name) {
  fake_log("KIND");
  fake_text(name, 50, *language != 0 ? "Loader" : "読込形式");
}

EXPORT void VKLOADGETWORKSIZE(char* path, double* gridMax, double* origin, double* pitch) {
  (void)path, (void)gridMax, (void)origin, (void)pitch;
  fake_log("GETWORKSIZE");
}

EXPORT void VKLOADLOADWORK(char* path, double* pitch, int32_t* nx, int32_t* ny, float* heights, uint8_t* attributes,
                           int32_t* lineNumbers) {
  (void)path, (void)pitch, (void)nx, (void)ny, (void)heights, (void)attributes, (void)lineNumbers;
  fake_log("LOADWORK");
}

EXPORT void VKLOADFREE(void) { fake_log("FREE"); }
