// The information panel at the main window's left edge and the NC line strip
// above the view: the fixed rectangles of its fields, in client pixels.
#pragma once

#include <cstdint>

// left, top, right, bottom; right and bottom are exclusive.
struct PanelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

extern PanelRect g_infoPanelRect;       // bottom set on resize
extern PanelRect g_infoPanelFillRect;   // bottom set on resize
extern PanelRect g_ncLineLabelRect;
extern PanelRect g_ncLineTextRect;      // right set on resize
extern PanelRect g_controllerNameRect;
extern PanelRect g_controlPointRect;
extern PanelRect g_jogLeftCells[3];     // rows X, Y, Z of the control point
extern PanelRect g_jogRightCells[3];
extern PanelRect g_controlPointLabelCells[3];
extern PanelRect g_controlPointValueCells[3];
extern PanelRect g_dCodeRect;
extern PanelRect g_hCodeRect;
extern PanelRect g_coordinateRect;
extern PanelRect g_syncGetRect;
extern PanelRect g_syncPutRect;
extern PanelRect g_m01ButtonRect;
extern PanelRect g_singleButtonRect;
extern PanelRect g_defineButtonRect;
extern PanelRect g_noneButtonRect;
extern PanelRect g_goStopButtonRect;
extern PanelRect g_escButtonRect;
extern PanelRect g_panelRowLabelCells[12];  // row 0 is a heading across the panel
extern PanelRect g_panelRowValueCells[12];  // rows 1..11 (1..4 the picked points)
extern PanelRect g_workInfoRows[7];
extern PanelRect g_workInfoCells[7];

// What the panel's NC row shows: 0 nothing selected.
extern int32_t g_ncInfoMode;

// Sets the fixed coordinates of every rectangle above.
void SetInfoPanelLayout();
