// TEMPORARY: see view_seams.h.
#include "view/view_seams.h"

void UpdateCellUnderMouse(platform::WindowHandle, int32_t* ix, int32_t* iy) {
  *ix = -1;
  *iy = 0;
}
