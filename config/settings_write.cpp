// SaveIniSettings: the window state and the user's colours back into the
// settings file. Each key is rewritten in place; every other line keeps its
// bytes. A file that cannot be written is not reported.
#include <string>

#include "config/ini_values.h"
#include "config/settings.h"
#include "config/settings_sections.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

void WriteSaveInt(const char* key, int32_t value) {
  platform::WriteProfileString(g_iniPath, "Save", key, platform::FormatC("%d", value));
}

void WriteColorGroup(IniColorGroup group) {
  for (int32_t i = 0; i < INI_COLOR_KEY_COUNT; ++i) {
    const IniColorKey& entry = INI_COLOR_KEYS[i];
    if (entry.group != group) continue;
    platform::WriteProfileString(g_iniPath, "Define", entry.key, IniColorText(*entry.color));
  }
}

// The restored rectangle and show state, when the window is not minimised.
void WritePlacement(platform::WindowHandle window) {
  platform::WindowPlacement placement;
  if (!platform::GetWindowPlacement(window, placement) || placement.minimized) return;
  g_savedWindowX = placement.normal.left;
  g_savedWindowY = placement.normal.top;
  g_savedWindowHeight = placement.normal.bottom - placement.normal.top;
  g_savedWindowWidth = placement.normal.right - placement.normal.left;
  g_savedShowCmd = placement.maximized ? 3 : 1;  // the desktop's show states: normal, maximised
  WriteSaveInt("SHOW", g_savedShowCmd);
  WriteSaveInt("X", g_savedWindowX);
  WriteSaveInt("Y", g_savedWindowY);
  WriteSaveInt("HEIGHT", g_savedWindowHeight);
  WriteSaveInt("WIDE", g_savedWindowWidth);
}

}  // namespace

void SaveIniSettings(platform::WindowHandle window) {
  WriteSaveInt("DISPLAY", g_saveDisplay);
  if (g_saveDisplay == 1) WritePlacement(window);
  WriteSaveInt("VIEW_P", g_commandMenuShown);
  WriteSaveInt("VIEW_T", g_toolDialogShown);

  WriteSaveInt("WORK COLOR", g_workColorMode);
  if (g_workColorMode == 1) WriteColorGroup(IniColorGroup::Work);

  WriteSaveInt("TOOL COLOR", g_toolColorMode);
  if (g_toolColorMode == 1) {
    platform::WriteProfileString(g_iniPath, "Define", "TOOL-TOP COLOR MODE",
                                 g_toolTopColorMode == 0 ? "PEN COLOR" : "SPECIFIED");
    WriteColorGroup(IniColorGroup::Tool);
  }

  WriteSaveInt("LINE COLOR", g_lineColorMode);
  if (g_lineColorMode != 0) WriteColorGroup(IniColorGroup::Line);

  WriteSaveInt("BACKGROUND", g_backgroundColorMode);
  if (g_backgroundColorMode == 1) WriteColorGroup(IniColorGroup::Background);
}
