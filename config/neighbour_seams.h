// TEMPORARY seams to modules that do not exist yet. Each one is a plain
// pointer that stays null until its owner sets it, and is replaced by a
// direct call when that owner arrives:
//   - the editor plug-in's setting entries (plug-in host).
#pragma once

// The editor plug-in's entries that are told the editor settings; each gets
// a pointer to the setting's text. Null when the plug-in or entry is missing.
struct EditorPluginSettingEntries {
  void (*execProgram)(char* text) = nullptr;  // VKEDITOREXECPROGRAM
  void (*execOption)(char* text) = nullptr;   // VKEDITOREXECOPTION
};
extern EditorPluginSettingEntries g_editorPluginSettingEntries;
