// Templates of the display and start-up setting dialogs: the behaviour on
// resize and move (127), the zoom step rate (162), the hand-tool sizes (137)
// and the start-up state (207). The texts are the Japanese ones; the dialogs
// put the English ones over them.
#pragma once

#include "platform/dialog.h"

// ---- 127: resize and move (yes / no radio pairs)
inline constexpr int IDD_RESIZE_SETTINGS = 127;
inline constexpr int IDC_FIT_GROUP = 123;
inline constexpr int IDC_FIT_YES = 126;
inline constexpr int IDC_FIT_NO = 124;
inline constexpr int IDC_FOLLOW_RESIZE_GROUP = 125;
inline constexpr int IDC_FOLLOW_RESIZE_YES = 127;
inline constexpr int IDC_FOLLOW_RESIZE_NO = 128;
inline constexpr int IDC_FOLLOW_MOVE_GROUP = 129;
inline constexpr int IDC_FOLLOW_MOVE_YES = 130;
inline constexpr int IDC_FOLLOW_MOVE_NO = 131;

// ---- 162: zoom step rate
inline constexpr int IDD_EXPAND_RATE = 162;
inline constexpr int IDC_EXPAND_RATE = 164;
inline constexpr int IDC_EXPAND_RATE_LABEL = 1198;

// ---- 137: hand-tool sizes, fields 129..136 (labels are not addressed)
inline constexpr int IDD_HAND_TOOL_PARAMETERS = 137;
inline constexpr int IDC_WELDING_HEIGHT = 129;
inline constexpr int IDC_HAND_TOOL_FIELD_COUNT = 8;
inline constexpr int IDC_HAND_TOOL_LABEL_0 = 1210;  // labels of fields 129..136

// ---- 207: start-up state
inline constexpr int IDD_INITIAL_CONDITION = 207;
inline constexpr int IDC_WINDOW_GROUP = 1200;
inline constexpr int IDC_SAVE_COLOR_GROUP = 1201;
inline constexpr int IDC_SAVE_PLACEMENT = 209;
inline constexpr int IDC_SHOW_COMMAND_MENU = 210;
inline constexpr int IDC_SHOW_TOOL_DIALOG = 213;
inline constexpr int IDC_SAVE_WORK_COLOR = 211;
inline constexpr int IDC_SAVE_TOOL_COLOR = 214;
inline constexpr int IDC_SAVE_LINE_COLOR = 215;
inline constexpr int IDC_SAVE_BACKGROUND = 212;

platform::DialogTemplate ResizeSettingsTemplate();
platform::DialogTemplate ExpandRateTemplate();
platform::DialogTemplate HandToolParametersTemplate();
platform::DialogTemplate InitialConditionTemplate();
