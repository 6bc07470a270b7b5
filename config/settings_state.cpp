// [Save] and [Sync]: the remembered window and panel state, the partner
// instances, and the settings a run without display overrides.
#include <string>

#include "config/command_line_flags.h"
#include "config/ini_values.h"
#include "config/settings.h"
#include "config/settings_sections.h"

int32_t g_saveDisplay;
int32_t g_workColorMode;
int32_t g_toolColorMode;
int32_t g_lineColorMode;
int32_t g_backgroundColorMode;
int32_t g_savedWindowX;
int32_t g_savedWindowY;
int32_t g_savedWindowHeight;
int32_t g_savedWindowWidth;
int32_t g_savedShowCmd;
int32_t g_commandMenuShown;
int32_t g_toolDialogShown;
uint8_t g_syncMode;
char g_syncMappingName[36];
uint8_t g_syncTotal;
uint8_t g_syncNo;

namespace {

// The lock-step block holds one state byte per instance (at most 8) and the
// control byte after them.
constexpr int32_t MAX_SYNC_INSTANCES = 8;

}  // namespace

void ReadSaveSection() {
  g_saveDisplay = ReadIniInt("Save", "DISPLAY", 0);
  g_workColorMode = ReadIniInt("Save", "WORK COLOR", 0);
  g_toolColorMode = ReadIniInt("Save", "TOOL COLOR", 0);
  g_lineColorMode = ReadIniInt("Save", "LINE COLOR", 0);
  g_backgroundColorMode = ReadIniInt("Save", "BACKGROUND", 0);
  if (g_windowRectFromCommandLine == 0) {
    g_savedWindowX = ReadIniInt("Save", "X", -1);
    g_savedWindowY = ReadIniInt("Save", "Y", -1);
    g_savedWindowHeight = ReadIniInt("Save", "HEIGHT", -1);
    g_savedWindowWidth = ReadIniInt("Save", "WIDE", -1);
  }
  g_savedShowCmd = ReadIniInt("Save", "SHOW", 1);
  g_commandMenuShown = ReadIniInt("Save", "VIEW_P", 0);
  g_toolDialogShown = ReadIniInt("Save", "VIEW_T", 0);
}

// Lock step ("SYNC") needs a group of 1 to 8 instances that includes this
// one; otherwise this instance would write outside the shared block, so the
// mode stays off.
void ReadSyncSection() {
  g_syncMode = static_cast<uint8_t>(
      ChooseIniWord(ReadIniText("Sync", "SYNC MODE", "NO"), {{"SYNC", 1}, {"MAPFILE", 2}}, 0));
  ReadIniTextInto("Sync", "SHARE NAME", "VORNAKSYNC", g_syncMappingName, sizeof g_syncMappingName);
  g_syncTotal = static_cast<uint8_t>(IniAtoi(ReadIniText("Sync", "SYNC TOTAL", "0").c_str()) & 0xFF);
  int32_t number = IniAtoi(ReadIniText("Sync", "SYNC NO", "0").c_str());
  int32_t index = number >= 1 ? number - 1 : 0;
  g_syncNo = static_cast<uint8_t>(index & 0xFF);
  if (g_syncMode == 1 && (g_syncTotal < 1 || g_syncTotal > MAX_SYNC_INSTANCES || index >= g_syncTotal)) {
    g_syncMode = 0;
  }
}

void ForceNoDisplaySettings() {
  if (g_noDisplay == 0) return;
  g_toolDialogShown = 0;
  g_toolDisplay = 0;
  g_pathResult = 0;
  g_progressBar = 1;
}
