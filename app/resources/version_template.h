// Template of the version and environment dialog (103): the program's name
// and version, the system's name, the memory figures and the window count.
#pragma once

#include "platform/dialog.h"

// ---- 103: version and environment
inline constexpr int IDD_VERSION = 103;
inline constexpr int IDC_PRODUCT_NAME = 1088;
inline constexpr int IDC_SYSTEM_NAME = 1089;
inline constexpr int IDC_VERSION_TEXT = 1177;
inline constexpr int IDC_TOTAL_PHYSICAL = 1274;
inline constexpr int IDC_FREE_PHYSICAL = 1275;
inline constexpr int IDC_TOTAL_PAGE_FILE = 1276;
inline constexpr int IDC_FREE_PAGE_FILE = 1277;
inline constexpr int IDC_WINDOW_COUNT = 1278;

platform::DialogTemplate VersionTemplate();
