/* A work-modifier module that records its calls and answers from the
 * script: PARAMETER takes its answer, GETBASICMODEL logs whether it got
 * heights (and the first one), MODWORK logs the grid it was handed and takes
 * new nx, ny, pitch and origin X from the script. */
#include "../fake_plugin.h"

EXPORT void VKMODINIT(int32_t* ok) { *ok = 1; }

EXPORT void VKMODMENUITEM(int32_t* language, char* text) {
  (void)language;
  fake_text(text, 50, "Mod");
}

EXPORT void VKMODPARAMETER(int32_t* answer) {
  char values[FAKE_SCRIPT_VALUES][400];
  const int count = fake_script("PARAMETER", values);
  if (count > 0) fake_int(values[0], answer);
  fake_log("PARAMETER");
}

EXPORT void VKMODGETBASICMODEL(float* heights) {
  char args[64];
  if (heights == NULL) snprintf(args, sizeof args, "null");
  else snprintf(args, sizeof args, "%.3f", heights[0]);
  fake_log_args("GETBASICMODEL", args);
}

EXPORT void VKMODMODWORK(double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny, float* heights,
                         uint8_t* attributes, int32_t* lineNumbers, int32_t* result) {
  (void)gridMax, (void)heights, (void)attributes;
  char args[128];
  snprintf(args, sizeof args, "%d %d %s", *nx, *ny, lineNumbers == NULL ? "nolines" : "lines");
  fake_log_args("MODWORK", args);
  char values[FAKE_SCRIPT_VALUES][400];
  const int count = fake_script("MODWORK", values);
  if (count > 0) fake_int(values[0], nx);
  if (count > 1) fake_int(values[1], ny);
  if (count > 2) fake_double(values[2], pitch);
  if (count > 3) fake_double(values[3], &origin[0]);
  *result = 1;
}

EXPORT void VKMODFREE(void) {}
