// Templates of the dialogs that edit the controller table's memories: the
// tool offsets (234, H or D codes with their wear, 20 rows a page) and the
// work coordinates (263, 10 rows a page), each on a tab control. Japanese
// texts; the dialogs put the English ones over them.
#pragma once

#include "platform/dialog.h"

inline constexpr int IDC_PAGE_TABS = 1070;        // the tab control of 234 and 263
inline constexpr int IDC_MODIFY_CTL_FILE = 1131;  // "Modify CTL-File", shared by both

// ---- 234: tool offsets; row r (1..20) of a page has its label, offset and wear
inline constexpr int IDD_TOOL_OFFSETS = 234;
inline constexpr int TOOL_OFFSET_ROWS = 20;
inline constexpr int IDC_OFFSET_ROW_LABEL = 1070;  // + r
inline constexpr int IDC_OFFSET_VALUE = 1090;      // + r
inline constexpr int IDC_OFFSET_WEAR = 1110;       // + r
inline constexpr int IDC_OFFSET_HEADINGS[] = {1194, 1196};
inline constexpr int IDC_WEAR_HEADINGS[] = {1195, 1197};

// ---- 263: work coordinates; row r (1..10) has its label and X, Y, Z fields
inline constexpr int IDD_WORK_COORDINATES = 263;
inline constexpr int WORK_COORDINATE_PAGE_ROWS = 10;
inline constexpr int IDC_COORDINATE_ROW_LABEL = 1279;  // + r
inline constexpr int IDC_COORDINATE_AXIS_HEADINGS[] = {1189, 1190, 1191};
inline constexpr int IDC_COORDINATE_HEADING = 1320;
inline constexpr int IDC_COORDINATE_NUMBER_HEADING = 1321;
// The field of row r (1..10) and axis a (0 X, 1 Y, 2 Z).
inline constexpr int CoordinateFieldId(int row, int axis) { return 1290 + (row - 1) * 3 + axis; }

platform::DialogTemplate ToolOffsetsTemplate();
platform::DialogTemplate WorkCoordinatesTemplate();
