/* A recording simulator module for the simulator-run tests. Every entry
 * logs its arguments (fake_log_args); the answers come from the script named
 * by VKTEST_PLUGIN_SCRIPT, one line per call of an entry ("CUTWORK -3" for
 * its next call), "=" keeping a value:
 *   PARAMETER ok | PATHTYPE arcs outsideXY helical | GETWORK nx ok |
 *   START ok | CUTWORK ok
 * Without a line an entry answers 1 and changes nothing. CUTWORK lowers the
 * nodes strictly within the tool's radius (from GETTOOL) along the motion to
 * its lower Z, so that the plug-in's work shows as a cut.
 * FAKE_SIM_MINIMAL builds only MENUITEM, GETWORK and CUTWORK. */
#include "fake_plugin.h"

static struct {
  double origin[3];
  double pitch;
  int32_t nx, ny;
  float* heights;
  double radius;
} fake_work;

static void fake_answer(const char* entry, int32_t* ok) {
  char values[FAKE_SCRIPT_VALUES][400];
  *ok = 1;
  if (fake_script(entry, values) >= 1) fake_int(values[0], ok);
}

EXPORT void VKSIMMENUITEM(int32_t* language, char* text) {
  fake_text(text, 50, *language != 0 ? "Record" : "記録");
}

#ifndef FAKE_SIM_MINIMAL
EXPORT void VKSIMINIT(int32_t* ok) { *ok = 1; }

EXPORT void VKSIMPARAMETER(int32_t* ok) {
  fake_log("PARAMETER");
  fake_answer("PARAMETER", ok);
}

EXPORT void VKSIMPATHTYPE(int32_t* arcs, int32_t* outsideXY, int32_t* helical) {
  fake_log("PATHTYPE");
  char values[FAKE_SCRIPT_VALUES][400];
  *arcs = *outsideXY = *helical = 1;
  if (fake_script("PATHTYPE", values) >= 3) {
    fake_int(values[0], arcs);
    fake_int(values[1], outsideXY);
    fake_int(values[2], helical);
  }
}

EXPORT void VKSIMSTART(int32_t* ok) {
  fake_log("START");
  fake_answer("START", ok);
}

EXPORT void VKSIMGETTOOL(int32_t* kind, float* d0, float* d1, float* d2, float* d3, float* d4, float* d5, float* d6,
                         float* d7, float* shift, int32_t* pen) {
  char args[256];
  snprintf(args, sizeof args, "%d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %d", *kind, *d0, *d1, *d2, *d3, *d4,
           *d5, *d6, *d7, *shift, *pen);
  fake_log_args("GETTOOL", args);
  fake_work.radius = *d0 / 2.0;
  *d0 = -1.0f;  /* written through: the system must not see it */
}

EXPORT void VKSIMGETTOOLLEN(int32_t* kind, float* v1, float* v2, float* v3, float* v6) {
  char args[128];
  snprintf(args, sizeof args, "%d %.3f %.3f %.3f %.3f", *kind, *v1, *v2, *v3, *v6);
  fake_log_args("GETTOOLLEN", args);
}

EXPORT void VKSIMGETARBOR(int32_t* loaded, int32_t* type, int32_t* count, float* a, float* b, int32_t* c) {
  char args[128];
  snprintf(args, sizeof args, "%d %d %d %.3f %.3f %d", *loaded, *type, *count, a[0], b[0], c[0]);
  fake_log_args("GETARBOR", args);
}

EXPORT void VKSIMEND(void) { fake_log("END"); }
EXPORT void VKSIMFREE(void) {}
#endif

EXPORT void VKSIMGETWORK(double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny, float* heights,
                         uint8_t* attributes, int32_t* lineNumbers, int32_t* ok) {
  char args[256];
  snprintf(args, sizeof args, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f %d %d %s %s %s", gridMax[0], gridMax[1], gridMax[2],
           origin[0], origin[1], origin[2], *pitch, *nx, *ny, heights != NULL ? "heights" : "-",
           attributes != NULL ? "attributes" : "-", lineNumbers != NULL ? "lines" : "-");
  fake_log_args("GETWORK", args);
  memcpy(fake_work.origin, origin, sizeof fake_work.origin);
  fake_work.pitch = *pitch;
  fake_work.nx = *nx;
  fake_work.ny = *ny;
  fake_work.heights = heights;
  if (fake_work.radius <= 0.0) fake_work.radius = 5.0;
  char values[FAKE_SCRIPT_VALUES][400];
  *ok = 1;
  if (fake_script("GETWORK", values) >= 2) {
    fake_int(values[0], nx);
    fake_int(values[1], ok);
  }
}

/* The squared XY distance of point p from the segment a-b. */
static double fake_segment_distance2(const double* a, const double* b, double px, double py) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((px - a[0]) * dx + (py - a[1]) * dy) / length2 : 0.0;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  const double ex = a[0] + t * dx - px, ey = a[1] + t * dy - py;
  return ex * ex + ey * ey;
}

EXPORT void VKSIMCUTWORK(int32_t* line, int32_t* motion, double* start, double* end, double* centre, int32_t* plane,
                         double* feed, char* text, int32_t* result) {
  char args[512];
  snprintf(args, sizeof args, "%d %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d %.1f [%s]", *line, *motion,
           start[0], start[1], start[2], end[0], end[1], end[2], centre[0], centre[1], centre[2], *plane, *feed, text);
  fake_log_args("CUTWORK", args);
  const double bottom = start[2] < end[2] ? start[2] : end[2];
  for (int32_t iy = 0; fake_work.heights != NULL && iy < fake_work.ny; ++iy) {
    for (int32_t ix = 0; ix < fake_work.nx; ++ix) {
      const double x = fake_work.origin[0] + ix * fake_work.pitch;
      const double y = fake_work.origin[1] + iy * fake_work.pitch;
      float* h = &fake_work.heights[(size_t)iy * (size_t)fake_work.nx + (size_t)ix];
      if (fake_segment_distance2(start, end, x, y) < fake_work.radius * fake_work.radius && *h > bottom) *h = (float)bottom;
    }
  }
  fake_answer("CUTWORK", result);
}
