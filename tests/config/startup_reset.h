// What the program entry sets before the settings file is read, with no
// command-line options: each read starts from a plain program start.
#pragma once

#include <cstring>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "work/work_grid.h"

inline void ResetSettingsStartUpState() {
  std::strcpy(g_iniFileName, "vornak.ini");
  g_workFromCommandLine = g_startPointFromCommandLine = 0;
  g_ttlFromCommandLine = g_ctlFromCommandLine = g_mtlFromCommandLine = 0;
  g_windowRectFromCommandLine = g_batchOffsetMode = g_noDisplay = 0;
  g_workPitch = g_movePitch = g_movePitchFactor = 0.0;
  g_basicModelPath[0] = g_ttlPath[0] = g_ctlPath[0] = g_mtlPath[0] = '\0';
  g_editorKind = 0;
  g_editorPlugin = {};
  g_cpuCount = 1;
}
