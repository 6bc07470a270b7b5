// TEMPORARY: see view_seams.h.
#include "view/view_seams.h"

void DrawInfoPanel() {}
void DrawNurbsCurve(platform::Pen*) {}
int32_t DrawDifferenceLines(platform::DeviceContext*, int32_t) { return 0; }
void UpdateCellUnderMouse(platform::WindowHandle, int32_t* ix, int32_t* iy) {
  *ix = -1;
  *iy = 0;
}

int32_t g_differenceDisplay = 0;
int32_t g_differenceStatus = 0;
int32_t g_dirtyMinX = 999999;
int32_t g_dirtyMaxX = -999999;
int32_t g_dirtyMinY = 999999;
int32_t g_dirtyMaxY = -999999;
int32_t g_runAlarmState = 0;
int32_t g_hideRapidPath = 0;
