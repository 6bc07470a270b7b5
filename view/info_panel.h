// The information panel at the main window's left edge and the NC line strip
// above the view: the fixed rectangles of its fields, in client pixels.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "config/settings.h"

extern platform::Rect g_infoPanelRect;       // bottom set on resize
extern platform::Rect g_infoPanelFillRect;   // bottom set on resize
extern platform::Rect g_ncLineLabelRect;
extern platform::Rect g_ncLineTextRect;      // right set on resize
extern platform::Rect g_controllerNameRect;
extern platform::Rect g_controlPointRect;
extern platform::Rect g_jogLeftCells[3];     // rows X, Y, Z of the control point
extern platform::Rect g_jogRightCells[3];
extern platform::Rect g_controlPointLabelCells[3];
extern platform::Rect g_controlPointValueCells[3];
extern platform::Rect g_dCodeRect;
extern platform::Rect g_hCodeRect;
extern platform::Rect g_coordinateRect;
extern platform::Rect g_syncGetRect;
extern platform::Rect g_syncPutRect;
extern platform::Rect g_m01ButtonRect;
extern platform::Rect g_singleButtonRect;
extern platform::Rect g_defineButtonRect;
extern platform::Rect g_noneButtonRect;
extern platform::Rect g_goStopButtonRect;
extern platform::Rect g_escButtonRect;
extern platform::Rect g_panelRowLabelCells[12];  // row 0 is a heading across the panel
extern platform::Rect g_panelRowValueCells[12];  // rows 1..11 (1..4 the picked points)
extern platform::Rect g_workInfoRows[7];
extern platform::Rect g_workInfoCells[7];

// Sets the fixed coordinates of every rectangle above.
void SetInfoPanelLayout();
