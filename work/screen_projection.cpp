/*
 * Turns a world point into whole client pixels. Both public functions go through ProjectDouble,
 * which takes the offsets from the view centre and forms the row terms ProjectRelative expects;
 * they differ only in the integer range they saturate to.
 */
#include "work/screen_projection.h"

namespace {

inline void ProjectDouble(double x, double y, double z, double* sx, double* sy) {
  const double dy = y - g_viewCentreY;
  ProjectRelative(x - g_viewCentreX, g_view.sinA * dy, g_view.cosA * dy, z - g_viewCentreZ, sx,
                  sy);
}

}  // namespace

void ProjectPointToScreen16(double x, double y, double z, int16_t* screenX, int16_t* screenY) {
  double sx, sy;
  ProjectDouble(x, y, z, &sx, &sy);
  *screenX = TruncateToScreen16(TruncateToScreen32(sx));
  *screenY = TruncateToScreen16(TruncateToScreen32(sy));
}

void ProjectPointToScreen32(double x, double y, double z, int32_t* screenX, int32_t* screenY) {
  double sx, sy;
  ProjectDouble(x, y, z, &sx, &sy);
  *screenX = TruncateToScreen32(sx);
  *screenY = TruncateToScreen32(sy);
}
