// Templates of the dialogs that set how a run reads the NC program and what it
// does at an interference: the optional block skip switches (236), the
// interference checks (272) and the outputs of an optimising run (227). The
// texts are the Japanese ones; the dialogs put the English ones over them.
#pragma once

#include "platform/dialog.h"

// ---- 236: optional block skip
inline constexpr int IDD_OPTIONAL_BLOCK_SKIP = 236;
inline constexpr int IDC_SKIP_SWITCH_0 = 1168;  // "/"; 1169..1177 are "/1".."/9"

// ---- 272: interference checks (radio ids are not in value order)
inline constexpr int IDD_INTERFERENCE_CHECKS = 272;
inline constexpr int IDC_RAPID_GROUP = 1337;
inline constexpr int IDC_HOLDER_GROUP = 1340;
inline constexpr int IDC_FLUTE_GROUP = 1345;
inline constexpr int IDC_CHIP_GROUP = 1350;
inline constexpr int RAPID_CHECK_RADIOS[] = {1338, 1339, 1346};
inline constexpr int HOLDER_CHECK_RADIOS[] = {1341, 1343, 1342, 1344, 1354};
inline constexpr int FLUTE_CHECK_RADIOS[] = {1347, 1348, 1349, 1355};
inline constexpr int CHIP_CHECK_RADIOS[] = {1351, 1352, 1353, 1356};

// ---- 227: optimise NC
inline constexpr int IDD_OPTIMIZE_NC = 227;
inline constexpr int IDC_CUT_PATH_GROUP = 1231;
inline constexpr int IDC_AIRCUT_GROUP = 1232;
inline constexpr int IDC_CUT_DATA_GROUP = 1233;
inline constexpr int IDC_OPT_NC_GROUP = 1234;
inline constexpr int OPT_CUT_RADIOS[] = {1060, 1061, 1062};
inline constexpr int OPT_AIRCUT_RADIOS[] = {1055, 1054, 1057, 1056};
inline constexpr int CUT_DATA_RADIOS[] = {1067, 1068, 1069, 1073, 1074};
inline constexpr int OPT_NC_RADIOS[] = {1070, 1071, 1072};
inline constexpr int IDC_ESCAPE_HEIGHT = 1261;
inline constexpr int IDC_ESCAPE_HEIGHT_LABEL = 1262;
inline constexpr int IDC_CUT_DATA_NAME = 1257;
inline constexpr int IDC_OPT_NC_NAME = 1258;
inline constexpr int IDC_CUT_DATA_AUTO_NAME = 1259;
inline constexpr int IDC_OPT_NC_AUTO_NAME = 1260;

platform::DialogTemplate OptionalBlockSkipTemplate();
platform::DialogTemplate InterferenceChecksTemplate();
platform::DialogTemplate OptimizeNcTemplate();
