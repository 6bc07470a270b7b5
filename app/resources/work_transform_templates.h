// Templates of the dialogs that set up edits of the whole work: rotate or
// mirror (223), move (224), the swing of a turned load (235), the reverse of
// a reversed load (159), the surface offset (201) and the merge (278). The
// texts are the Japanese ones; the dialogs put the English ones over them.
#pragma once

#include "platform/dialog.h"

// ---- 223: rotate and mirror; radios in mode order 1..5
inline constexpr int IDD_ROTATE_MIRROR = 223;
inline constexpr int ROTATE_MIRROR_RADIOS[] = {1040, 1041, 1042, 1038, 1039};

// ---- 224: move
inline constexpr int IDD_MOVE = 224;
inline constexpr int IDC_MOVE_SHIFT_MODE = 1043;
inline constexpr int IDC_MOVE_POSITION_MODE = 1044;
inline constexpr int MOVE_SHIFT_FIELDS[] = {1045, 1046, 1047};     // X, Y, Z
inline constexpr int MOVE_MINIMUM_FIELDS[] = {1048, 1050, 1049};   // X, Y, Z
inline constexpr int kMoveLabelOffset = 1000;                      // a field's label: its id + this

// ---- 235: swing; radios in axis order X, Y, Z
inline constexpr int IDD_SWING = 235;
inline constexpr int IDC_SWING_AXIS_GROUP = 1209;
inline constexpr int SWING_AXIS_RADIOS[] = {1141, 1142, 1143};
inline constexpr int IDC_SWING_CENTRE_GROUP = 1210;
inline constexpr int SWING_CENTRE_FIELDS[] = {1146, 1147, 1149};   // X, Y, Z
inline constexpr int SWING_CENTRE_LABELS[] = {1213, 1214, 1215};
inline constexpr int IDC_SWING_ANGLE = 1148;
inline constexpr int IDC_SWING_ANGLE_LABEL = 1211;
inline constexpr int IDC_SWING_ANGLE_UNIT = 1212;

// ---- 159: reverse (press); radios in direction order 1, 2
inline constexpr int IDD_REVERSE = 159;
inline constexpr int IDC_REVERSE_GROUP = 160;
inline constexpr int REVERSE_RADIOS[] = {161, 162};
inline constexpr int IDC_KEEP_PENKI = 1330;
inline constexpr int IDC_KEEP_PEN_COLOR = 1331;
inline constexpr int IDC_KEEP_CUT_DIRECTION = 1332;

// ---- 201: offset; radios in direction order 1..3
inline constexpr int IDD_OFFSET = 201;
inline constexpr int IDC_OFFSET_GROUP = 203;
inline constexpr int OFFSET_RADIOS[] = {204, 205, 207};
inline constexpr int IDC_OFFSET_VALUE = 206;
inline constexpr int IDC_OFFSET_VALUE_LABEL = 1230;
inline constexpr int IDC_OFFSET_PAINTED_ONLY = 1264;
inline constexpr int IDC_OFFSET_OBSCURE = 1265;

// ---- 278: merge
inline constexpr int IDD_MERGE = 278;
inline constexpr int IDC_MERGE_HIGHER = 1364;
inline constexpr int IDC_MERGE_LOWER = 1365;

platform::DialogTemplate RotateMirrorTemplate();
platform::DialogTemplate MoveTemplate();
platform::DialogTemplate SwingTemplate();
platform::DialogTemplate ReverseTemplate();
platform::DialogTemplate OffsetTemplate();
platform::DialogTemplate MergeTemplate();
