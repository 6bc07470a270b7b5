// The steps of ReadIniSettings, one per section run, in the order they are
// called. Shared by the section readers only.
#pragma once

#include <cstdint>

void SetStartUpPaths();         // current and program folder, settings file, help page
void ReadTableFolders();        // [Table] the three folders
void ReadDmfDataSection();      // [DMFdata]
void ReadNcDataSection();       // [NCdata]
void ReadOutputDataSection();   // [OUTPUTdata]
void ReadOptimizeSection();     // [Optimize]
void ReadDefineDisplaySection();  // [Define] "LIGHT VECTOR" .. "PERSPECTIVE"
void ReadTableFiles();          // [Table] the three table files
void ReadExecEditorSection();   // [ExecEditor]
void ReadExecSelfSection();     // [ExecSelf]
void ReadDefineViewSection();   // [Define] "ANGLE-A" .. "MAX MAGAZINE", then the tool arrays
void ReadMouseSection();        // [Mouse]
void ReadSaveSection();         // [Save]
void ReadSyncSection();         // [Sync]
void ForceNoDisplaySettings();  // the settings a run without display overrides

// Colour keys of [Define]: read in this order, written back by group.
enum class IniColorGroup { Work, User, Tool, Line, Background };

struct IniColorKey {
  const char* key;
  uint32_t* color;
  const char* defaultValue;
  IniColorGroup group;
};

extern const IniColorKey INI_COLOR_KEYS[];
extern const int32_t INI_COLOR_KEY_COUNT;

// Reads every colour key (with the older name of "CHANGE1 COLOR").
void ReadDefineColors();
