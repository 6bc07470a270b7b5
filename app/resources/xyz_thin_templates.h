// Templates of the dialogs that prepare the edits making the work grid
// smaller: the XYZ-Cut with its Z cut and crop box (216) and the thinning
// with its size estimates (279). The texts are the Japanese ones; the
// dialogs put the English ones over them.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

// ---- 216: XYZ-Cut
inline constexpr int IDD_XYZ_CUT = 216;
inline constexpr int IDC_Z_CUT_LABEL = 1202;
inline constexpr int IDC_Z_CUT = 1014;
inline constexpr int IDC_CUT_TO_BOTTOM = 1181;
inline constexpr int IDC_Z_MIN_LABEL = 1204;
inline constexpr int IDC_Z_MIN = 1019;
inline constexpr int IDC_BOTTOM_TO_MINIMUM = 1182;
// Each edge of the crop box: its check box, its field and its spin.
struct CropEdgeIds {
  int box, field, spin;
  const char* name;
};
inline constexpr CropEdgeIds IDC_EDGE_XMAX = {1255, 1016, 1253, "XMAX"};
inline constexpr CropEdgeIds IDC_EDGE_YMAX = {1256, 1018, 1254, "YMAX"};
inline constexpr CropEdgeIds IDC_EDGE_XMIN = {1257, 1015, 1251, "XMIN"};
inline constexpr CropEdgeIds IDC_EDGE_YMIN = {1258, 1017, 1252, "YMIN"};

// ---- 279: thinning
inline constexpr int IDD_THIN = 279;
inline constexpr int IDC_THIN_COUNT_LABEL = 1343;
inline constexpr int IDC_THIN_COUNT = 1000;
inline constexpr int IDC_THIN_COUNT_SPIN = 1349;
inline constexpr int IDC_END_GROUP = 1344;
inline constexpr int IDC_X_END_LABEL = 1347;
inline constexpr int IDC_X_END_ADD = 1004;
inline constexpr int IDC_X_END_CUT = 1005;
inline constexpr int IDC_Y_END_LABEL = 1348;
inline constexpr int IDC_Y_END_ADD = 1006;
inline constexpr int IDC_Y_END_CUT = 1007;
inline constexpr int IDC_DMF_SIZE_LABEL = 1345;
inline constexpr int IDC_DMF_SIZE = 1008;
inline constexpr int IDC_DME_SIZE_LABEL = 1346;
inline constexpr int IDC_DME_SIZE = 1009;
inline constexpr uint32_t IDT_THIN_ESTIMATES = 1;  // the dialog's 100 ms estimate timer

platform::DialogTemplate XyzCutTemplate();
platform::DialogTemplate ThinTemplate();
