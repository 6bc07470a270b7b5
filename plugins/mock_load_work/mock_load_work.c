/* A work-reader module driven by the environment of the test:
 *   VKTEST_LOAD_ANSWER   the PARAMETER answer (default 1)
 *   VKTEST_LOAD_START    "mode x y z" for STARTPOINT (default "0 0 0 0")
 *   VKTEST_LOAD_SIZE     "x0 y0 z0 x1 y1 z1 pitch" for GETWORKSIZE
 *   VKTEST_LOAD_HEIGHT   the height of every node; the node (0, 0) lies 1 mm lower
 *                        when VKTEST_LOAD_DENT is set
 * The ending is "." followed by the module's name. */
#include "../fake_plugin.h"

static double env_number(const char* name, double fallback) {
  const char* text = getenv(name);
  return text != NULL ? atof(text) : fallback;
}

EXPORT void VKLOADSUFFIX(char* ending) { fake_suffix(ending); }

EXPORT void VKLOADINIT(int32_t* ok) { *ok = 1; }

EXPORT void VKLOADKIND(int32_t* language, char* name) {
  (void)language;
  fake_text(name, 50, "Mock");
}

EXPORT void VKLOADPARAMETER(int32_t* answer) {
  fake_log("PARAMETER");
  *answer = (int32_t)env_number("VKTEST_LOAD_ANSWER", 1.0);
}

EXPORT void VKLOADSTARTPOINT(int32_t* mode, double* point) {
  const char* text = getenv("VKTEST_LOAD_START");
  int m = 0;
  double x = 0.0, y = 0.0, z = 0.0;
  if (text != NULL) sscanf(text, "%d %lf %lf %lf", &m, &x, &y, &z);
  *mode = m;
  point[0] = x, point[1] = y, point[2] = z;
}

EXPORT void VKLOADGETWORKSIZE(char* path, double* gridMax, double* origin, double* pitch) {
  (void)path;
  fake_log(*pitch == 0.0 ? "GETWORKSIZE pitch=0" : "GETWORKSIZE pitch!=0");
  const char* text = getenv("VKTEST_LOAD_SIZE");
  double v[7] = {0.0, 0.0, 0.0, 10.0, 10.0, 10.0, 0.0};
  if (text != NULL) sscanf(text, "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  origin[0] = v[0], origin[1] = v[1], origin[2] = v[2];
  gridMax[0] = v[3], gridMax[1] = v[4], gridMax[2] = v[5];
  *pitch = v[6];
}

EXPORT void VKLOADLOADWORK(char* path, double* pitch, int32_t* nx, int32_t* ny, float* heights, uint8_t* attributes,
                           int32_t* lineNumbers) {
  (void)path, (void)pitch, (void)attributes, (void)lineNumbers;
  fake_log("LOADWORK");
  const float height = (float)env_number("VKTEST_LOAD_HEIGHT", 10.0);
  for (int32_t i = 0; i < *nx * *ny; ++i) heights[i] = height;
  if (getenv("VKTEST_LOAD_DENT") != NULL) heights[0] = height - 1.0f;
}

EXPORT void VKLOADFREE(void) {}
