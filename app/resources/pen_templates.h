// Templates of the pen, penki and volume dialogs of the Work menu: the pen
// colours to strip (219), the pen or penki to emphasise (277), the painting
// of the difference to the Basic Model (271) and the removed volume (220).
// The texts are the Japanese ones; the dialogs put the English ones over them.
#pragma once

#include "platform/dialog.h"

// The pen check boxes and the swatches beside them, pens 1..15, with the
// same ids in 219 and 277.
inline constexpr int PEN_COUNT = 15;
inline constexpr int PEN_BOXES[PEN_COUNT] = {1020, 1021, 1022, 1047, 1044, 1045, 1046, 1068,
                                             1070, 1072, 1074, 1076, 1078, 1080, 1084};
inline constexpr int PEN_SWATCHES[PEN_COUNT] = {1030, 1031, 1032, 1040, 1041, 1042, 1043, 1069,
                                                1071, 1073, 1075, 1077, 1079, 1081, 1085};

// ---- 219: clear pen colours
inline constexpr int IDD_CLEAR_PEN_COLORS = 219;
inline constexpr int IDC_ALL_PENS = 1024;

// ---- 277: emphasis
inline constexpr int IDD_EMPHASIS = 277;
inline constexpr int IDC_PENKI_BOX = 1025;
inline constexpr int IDC_PENKI_SWATCH = 1029;
inline constexpr int IDC_WIDTH_LABEL = 1362;  // also in 271
inline constexpr int IDC_WIDTH = 1363;        // also in 271

// ---- 271: difference paint
inline constexpr int IDD_DIFFERENCE_PAINT = 271;
inline constexpr int IDC_AREA_GROUP = 1327;
inline constexpr int IDC_PLUS_SIDE = 1322;
inline constexpr int IDC_MINUS_SIDE = 1323;
inline constexpr int IDC_MARGIN_LABEL = 1328;
inline constexpr int IDC_MARGIN = 1324;
inline constexpr int IDC_DIRECTION_GROUP = 1329;
inline constexpr int IDC_BY_HEIGHT = 1325;
inline constexpr int IDC_BY_NORMAL = 1326;
inline constexpr int IDC_COLOR_GROUP = 1330;
inline constexpr int IDC_WITH_PENKI = 1359;
inline constexpr int IDC_WITH_PEN = 1360;
inline constexpr int IDC_DIFFERENCE_PEN_NO = 1361;
inline constexpr int IDC_KEEP_ORIGINAL = 1368;

// ---- 220: cutting volume
inline constexpr int IDD_CUTTING_VOLUME = 220;
inline constexpr int IDC_VOLUME_LABEL = 1206;
inline constexpr int IDC_VOLUME = 1036;
inline constexpr int IDC_INCREASE_NOTE = 1207;
inline constexpr int IDC_DECREASE_NOTE = 1208;

platform::DialogTemplate ClearPenColorsTemplate();
platform::DialogTemplate EmphasisTemplate();
platform::DialogTemplate DifferencePaintTemplate();
platform::DialogTemplate CuttingVolumeTemplate();
