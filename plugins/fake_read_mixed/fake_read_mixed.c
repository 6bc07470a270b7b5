/* A read module whose probe is plain but whose KIND and PATH carry "_": the
 * host takes the probe's form for every entry, so KIND is missing. */
#include "../fake_plugin.h"

EXPORT void VKREADSUFFIX(char* ending) {
  fake_log("SUFFIX");
  snprintf(ending, 10, ".mixed");
}

EXPORT void _VKREADKIND(int32_t* language, char* name) {
  (void)language;
  fake_log("KIND");
  snprintf(name, 50, "mixed");
}

EXPORT void _VKREADPATH(int32_t* line, int32_t* motion, double* unused, double* end, double* centre, int32_t* plane,
                        double* feed, char* text, int32_t* extra, int32_t* delivered) {
  (void)line, (void)motion, (void)unused, (void)end, (void)centre, (void)plane, (void)feed, (void)text;
  (void)extra;
  *delivered = 0;
}
