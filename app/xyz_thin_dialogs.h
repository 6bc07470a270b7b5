// The dialogs of the Work menu that prepare the edits making the work grid
// smaller: the XYZ-Cut (a Z cut level with two options and a crop box whose
// edges move on the work's grid) and the thinning (the count and the far
// ends, with live estimates of the file sizes). Both answer 1 on OK and 0 on
// Cancel; the commands carry out the edit from the values left here.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The crop box of the XYZ-Cut (world X and Y) and whether each edge was
// chosen; an edge not chosen holds the work's bound.
struct XyzCutBox {
  double xMin, xMax, yMin, yMax;
  int32_t xMinOn, xMaxOn, yMinOn, yMaxOn;
};
extern XyzCutBox g_xyzCutBox;

// Sets g_xyzCutZValue, g_xyzCutZMin, the two options (work/work_edits.h) and
// g_xyzCutBox for the current work.
intptr_t ShowXyzCutDialog(platform::WindowHandle owner);

// Sets g_thinCount (at least 2), g_thinXEdgeAdd and g_thinYEdgeAdd.
intptr_t ShowThinDialog(platform::WindowHandle owner);

// Back to the start values (tests).
void ResetXyzCutBox();
