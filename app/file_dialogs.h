// The file dialogs of the shell: the open dialog of tables and work models,
// the save dialog of the work, NC data and images, and the NC program dialog.
// They choose title and filters by the language, add the formats of the
// loaded plug-ins, start in the caller's folder, remember the filter chosen
// per kind while the program runs, and hand back the chosen path and folder.
// Beside them: the plug-in extension lists and the patterns made from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "config/plugins.h"
#include "platform/common_dialogs.h"
#include "platform/modules.h"
#include "platform/window.h"
#include "work/reference_model.h"
#include "work/stl_reader.h"

// Open dialog kinds and save dialog kinds.
constexpr int32_t OPEN_TTL = 0;
constexpr int32_t OPEN_CTL = 1;
constexpr int32_t OPEN_WORK_MODEL = 2;
constexpr int32_t OPEN_MTL = 4;
constexpr int32_t OPEN_BASIC_MODEL = 5;
constexpr int32_t SAVE_WORK = 1;
constexpr int32_t SAVE_NC_DATA = 2;
constexpr int32_t SAVE_IMAGE = 3;

// The path and folder buffers the callers hand in.
constexpr size_t FILE_DIALOG_PATH_SIZE = 256;

// The filter index remembered per kind while the program runs (open kinds
// 0..5, save kinds 1..3, the NC dialog; 0 is the custom filter).
extern uint32_t g_openFilterIndex[6];
extern uint32_t g_saveFilterIndex[4];
extern uint32_t g_ncFilterIndex;
// The custom filters the user left in the open and the save dialog.
extern std::string g_openCustomFilter;
extern std::string g_saveCustomFilter;

// The hook's state: the four purposes of the work dialog that relabel its OK
// button (set by the load, Basic Model and Merge commands around the
// dialog; the swing and merge ones are the STL reader's, work/stl_reader.h),
// and a proposed save name written into the name field when the dialog opens.
// (The reverse/press request g_reversePressOnLoad is the command line's.)
extern int32_t g_basicModelDialog;
extern char g_presetFileName[FILE_DIALOG_PATH_SIZE];
extern int32_t g_presetFileNamePending;

// The open dialog of a kind (OPEN_*): 1 chosen, with path and folder filled
// (the folder is everything before the path's last separator); 0 cancelled,
// both left as they were.
int32_t ChooseOpenFile(platform::WindowHandle owner, int32_t kind, char* folder, char* path);
// The save dialog of a kind (SAVE_*); path holds the proposed name on entry.
// The chosen filter of the work kind becomes g_workSaveKind.
int32_t ChooseSaveFile(platform::WindowHandle owner, int32_t kind, char* folder, char* path);
// The NC program dialog; path holds the user pattern on entry, offered as
// the "user specified" custom filter.
int32_t ChooseNcFile(platform::WindowHandle owner, char* folder, char* path);

// Called with MsgInitDialog when the dialog opens: relabels OK by the first
// purpose flag set and writes a pending preset name into the name field.
// 1 after MsgInitDialog, 0 for every other message.
int32_t FileDialogHook(platform::FileDialogRequest& dialog, uint32_t message, uintptr_t wparam,
                       intptr_t lparam);

// The dialog pattern of an extension list: ".abc" gives "*.abc"; with a ";"
// every "." becomes "*." (".a;.b" gives "*.a;*.b").
std::string ExtensionListToPattern(std::string_view list);

// One plug-in slot's file format for the filter lists.
struct PluginFormat {
  const platform::Module* module;  // null handle: the slot is empty
  const char* kindName;
  const char* extensions;
};
// The base filters, then one filter per slot in use (its kind name and the
// pattern of its extension list).
std::vector<platform::FileFilter> AppendPluginFilters(const std::vector<platform::FileFilter>& base,
                                                      const std::vector<PluginFormat>& slots);
