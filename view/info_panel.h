// The information panel at the main window's left edge and the NC line strip
// above the view: the fixed rectangles of its fields in client pixels, the
// state it shows, and its drawing. Everything is drawn straight on the
// window (the paint's DC, else the shared view DC taken for the call), never
// into the back buffer; UI thread only; nothing in no-display mode.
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
extern platform::Rect g_controlPointPlusButtons[3];   // rows X, Y, Z of the control point
extern platform::Rect g_controlPointMinusButtons[3];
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
// Measured data: row 0 is a heading across the panel; rows 1..11 the count,
// the picked X, Y, Z, Delta-X, -Y, -Z, the distance, R(X), R(Y), R(3PT).
extern platform::Rect g_measuredDataLabelCells[12];
extern platform::Rect g_measuredDataValueCells[12];
// Work rows: 0 the Work button and the pitch, 1..3 Max-X..Z, 4..6 Min-X..Z.
extern platform::Rect g_workInfoRows[7];
extern platform::Rect g_workInfoCells[7];

// Sets the fixed coordinates of every rectangle above.
void SetInfoPanelLayout();

// ---- What the panel shows ----------------------------------------------------

// 1 (default): the control point in program coordinates; 0: in machine
// coordinates. 1 (default): picked points in work coordinates.
extern int32_t g_positionInProgramCoords;
extern int32_t g_pickedPointInWorkCoords;
// The NC line at which the run stands: number and text without its line
// feed, shown by the NC strip and used for the editor jump.
extern int32_t g_currentNcLineNo;
extern char g_currentNcText[256];

// NC strip states (g_ncInfoMode).
constexpr int32_t NC_INFO_NONE = 0;         // no NC program
constexpr int32_t NC_INFO_PROGRAM = 1;      // the program's path
constexpr int32_t NC_INFO_CURRENT_LINE = 2; // the current line or reader record
constexpr int32_t NC_INFO_NOT_CUT = 3;      // the picked cell was not cut
constexpr int32_t NC_INFO_OFF_WORK = 4;     // the cursor is off the work
constexpr int32_t NC_INFO_BLANK = 5;
constexpr int32_t NC_INFO_PICKED_LINE = 6;  // the line that cut the picked cell

// The flags and the current line back to their start values.
void ResetInfoPanelState();

// ---- Drawing -------------------------------------------------------------------

// The whole panel and the NC strip.
void DrawInfoPanel();
// The four stop-option buttons and the GO/STOP and ESC cells.
void DrawStopModeButtons();
// The axis labels of the control point, and of the picked point (rows 2-4).
void DrawControlPointAxisLabels();
void DrawPickedPointAxisLabels();
// The control-point values; with force 0 only the axes the current move
// changes (g_nc.prevMachinePos against g_nc.machinePos).
void ShowCurrentPosition(int32_t force);
// The count of picked points and the last picked point (rows 1-4).
void ShowPickedPointInfo();
// The measurements (rows 5-11) from the g_measured* values.
void ShowMeasurementValues();
// The difference to the Basic Model at a pick, in the value cells of rows 7
// and 8: code 0 both values, 1 "-", 2 "none", any other code nothing.
void ShowDifferenceAtPoint(int32_t code, float first, float second);
// The work's extents (work rows 1-6), "undefined" without a work.
void ShowWorkExtents();
// The Work button, raised or (pressed 1) sunken.
void DrawWorkButton(int32_t pressed);
// The NC strip by g_ncInfoMode.
void DrawNcLineInfo();

// Formats into a buffer of PANEL_TEXT_BYTES, cut on a character boundary.
constexpr int32_t PANEL_TEXT_BYTES = 258;
void FormatPanelText(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
