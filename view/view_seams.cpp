// TEMPORARY: see view_seams.h.
#include "view/view_seams.h"

void DrawNurbsCurve(platform::Pen*) {}
