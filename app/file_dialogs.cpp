/*
 * Asks the user for files to open or save and remembers folder, path and filter for the next time.
 * Each chooser builds a request, runs the dialog and writes its results back only after a choice;
 * a cancelled dialog returns 0 and leaves the caller's buffers alone. Plug-in filters stand behind
 * the built-in ones, so a filter number is turned back into a plug-in slot by counting the slots
 * in use. FileDialogHook adjusts the request through the purpose flags and the preset name before
 * the dialog opens.
 */
#include "app/file_dialogs.h"

#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/work_loading.h"
#include "app/work_saving.h"
#include "config/language.h"
#include "config/plugins.h"
#include "work/stl_export.h"

// Indexed by the dialog kind. The numbers count filters from 1, in the order in which the filter
// lists are built.
uint32_t g_openFilterIndex[6] = {1, 1, 3, 1, 1, 3};
uint32_t g_saveFilterIndex[4] = {0, 1, 1, 0};
uint32_t g_ncFilterIndex = 0;
std::string g_openCustomFilter;
std::string g_saveCustomFilter;
int32_t g_basicModelDialog = 0;
char g_presetFileName[FILE_DIALOG_PATH_SIZE] = "";
// Set just before a save dialog and cleared by the hook, so that the name serves one dialog only.
int32_t g_presetFileNamePending = 0;

namespace {

using platform::FileFilter;

// The order is fixed by ModelStartName, which takes 1 to 3 for these entries and 4 onward for
// plug-ins. A new entry here would shift the plug-in numbers.
std::vector<FileFilter> ModelFilters() {
  return {{LanguageText("DMFﾌｧｲﾙ(*.DMF)", "DMF(*.DMF)"), "*.DMF"},
          {LanguageText("STLﾌｫｰﾏｯﾄ(*.STL)", "STL Format(*.STL)"), "*.STL"},
          {LanguageText("形状ﾌｧｲﾙ(*.DMF;*.STL)", "MODEL(*.DMF;*.STL)"), "*.DMF;*.STL"}};
}

// The position of an entry, from 1, is stored as g_workSaveKind, so reordering the list changes
// the format that is saved.
std::vector<FileFilter> WorkSaveFilters() {
  return {{LanguageText("被切削材定義ﾌｧｲﾙ(*.DMF)", "DMF(*.DMF)"), "*.DMF"},
          {LanguageText("STLﾌｫｰﾏｯﾄ/ﾃｷｽﾄ(*.STL)", "STL Format/Text(*.STL)"), "*.STL"},
          {LanguageText("STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ｲﾝﾃﾙ系(*.STL)", "STL Format/Binary/Intel(*.STL)"), "*.STL"},
          {LanguageText("STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ﾓﾄﾛｰﾗ系(*.STL)", "STL Format/Binary/Motolora系(*.STL)"), "*.STL"},
          {LanguageText("VRML2.0/多面体出力(*.WRL)", "VRML2.0/Facet(*.WRL)"), "*.WRL"},
          {LanguageText("VRML2.0/格子点出力(*.WRL)", "VRML2.0/Points(*.WRL)"), "*.WRL"}};
}

// Empty slots are kept, so that an index into the result is also the index in the plug-in table.
// The module pointers refer to that table and are not owned.
std::vector<PluginFormat> LoadFormats() {
  std::vector<PluginFormat> slots;
  for (int32_t i = 0; i < g_loadPluginCount && i < PLUGIN_SLOTS; ++i)
    slots.push_back({&g_loadPlugins[i].module, g_loadPluginKindName[i], g_loadPluginExtensions[i]});
  return slots;
}

std::vector<PluginFormat> SaveFormats() {
  std::vector<PluginFormat> slots;
  for (int32_t i = 0; i < g_savePluginCount && i < PLUGIN_SLOTS; ++i)
    slots.push_back({&g_savePlugins[i].module, g_savePluginKindName[i], g_savePluginExtensions[i]});
  return slots;
}

std::vector<PluginFormat> ReadFormats() {
  std::vector<PluginFormat> slots;
  for (int32_t i = 0; i < g_readPluginCount && i < PLUGIN_SLOTS; ++i)
    slots.push_back({&g_readPlugins[i].module, g_readPluginKindName[i], g_readPluginExtensions[i]});
  return slots;
}

// The slot of the n-th slot in use (n from 0), -1 when fewer are in use: the
// plug-in filters are numbered in that order.
int32_t NthSlotInUse(const std::vector<PluginFormat>& slots, uint32_t n) {
  for (size_t i = 0; i < slots.size(); ++i) {
    // AppendPluginFilters leaves out the same slots, and the two must agree. With slots 0 and 2 in
    // use, n = 1 gives slot 2.
    if (slots[i].module->handle == nullptr) continue;
    if (n == 0) return static_cast<int32_t>(i);
    --n;
  }
  return -1;
}

// The model dialogs start with the pattern of the remembered filter.
std::string ModelStartName(uint32_t index) {
  if (index == 2) return "*.STL";
  if (index == 3) return "*.DMF;*.STL";
  const std::vector<PluginFormat> slots = LoadFormats();
  if (index >= 4) {
    // A remembered filter may no longer have its plug-in; the name then falls back to "*.DMF".
    const int32_t slot = NthSlotInUse(slots, index - 4);
    if (slot >= 0) return ExtensionListToPattern(slots[slot].extensions);
  }
  return "*.DMF";
}

// The buffer must hold FILE_DIALOG_PATH_SIZE bytes. Longer text is cut to fit and still ends with
// a zero.
void CopyToBuffer(const std::string& text, char* buffer) {
  std::snprintf(buffer, FILE_DIALOG_PATH_SIZE, "%s", text.c_str());
}

// Path and folder (everything before the last separator) of a chosen file.
void StoreChosenPath(const std::string& path, char* folder, char* pathBuffer) {
  CopyToBuffer(path, pathBuffer);
  // "D:/NC/A.NC" gives the folder "D:/NC", without the separator. A bare file name empties the
  // folder.
  const size_t cut = path.find_last_of("/\\");
  CopyToBuffer(cut == std::string::npos ? std::string() : path.substr(0, cut), folder);
}

bool AnyPurposeFlag() {
  return g_openForSwing != 0 || g_reversePressOnLoad != 0 || g_basicModelDialog != 0 || g_openForMerge != 0;
}

platform::FileDialogResult RunDialog(platform::FileDialogRequest& request, bool hooked) {
  if (hooked) FileDialogHook(request, platform::MsgInitDialog, 0, 0);
  return platform::ChooseFile(request);
}

}  // namespace

int32_t ChooseOpenFile(platform::WindowHandle owner, int32_t kind, char* folder, char* path) {
  // The range check protects the six entries of g_openFilterIndex, which is indexed by kind.
  if (kind < 0 || kind > 5) return 0;
  platform::FileDialogRequest request;
  const bool model = kind == OPEN_WORK_MODEL || kind == OPEN_BASIC_MODEL;
  switch (kind) {
    case OPEN_TTL:
      request.title = LanguageText("工具設定ファイル", "TTL");
      request.filters = {{LanguageText("工具設定ﾌｧｲﾙ(*.TTL)", "TTL(*.TTL)"), "*.TTL"}};
      request.startName = "*.TTL";
      break;
    case OPEN_CTL:
      request.title = LanguageText("コントローラ定義ファイル", "CTL");
      request.filters = {{LanguageText("ｺﾝﾄﾛ-ﾗ定義ﾌｧｲﾙ(*.CTL)", "CTL(*.CTL)"), "*.CTL"}};
      request.startName = "*.CTL";
      break;
    case OPEN_MTL:
      request.title = LanguageText("機械定義ファイル", "MTL");
      request.filters = {{LanguageText("機械定義ﾌｧｲﾙ(*.MTL)", "MTL(*.MTL)"), "*.MTL"}};
      request.startName = "*.MTL";
      break;
    case OPEN_WORK_MODEL:
    case OPEN_BASIC_MODEL:
      request.title = kind == OPEN_WORK_MODEL ? LanguageText("被切削材定義ファイル", "DMF")
                                              : LanguageText("基準形状ファイル", "Basis Model");
      request.filters = AppendPluginFilters(ModelFilters(), LoadFormats());
      request.startName = ModelStartName(g_openFilterIndex[kind]);
      break;
    default: return 0;
  }
  request.owner = owner;
  request.customFilter.pattern = g_openCustomFilter;
  request.filterIndex = g_openFilterIndex[kind];
  request.startFolder = folder;
  request.mustExist = true;
  const platform::FileDialogResult result = RunDialog(request, AnyPurposeFlag());
  if (!result.chosen) return 0;
  g_openCustomFilter = result.customPattern;
  StoreChosenPath(result.path, folder, path);
  // The other kinds offer a single filter, so there is nothing to remember for them.
  if (model) g_openFilterIndex[kind] = result.filterIndex;
  // This keeps the filter number, not the plug-in slot: 5 stands for the second load slot in use.
  if (kind == OPEN_WORK_MODEL) g_workFileType = static_cast<int32_t>(result.filterIndex);
  if (kind == OPEN_BASIC_MODEL) g_referenceFileType = static_cast<int32_t>(result.filterIndex);
  return 1;
}

int32_t ChooseSaveFile(platform::WindowHandle owner, int32_t kind, char* folder, char* path) {
  platform::FileDialogRequest request;
  switch (kind) {
    case SAVE_WORK:
      request.title = LanguageText("形状データを保存", "Save Work");
      request.filters = AppendPluginFilters(WorkSaveFilters(), SaveFormats());
      break;
    case SAVE_NC_DATA:
      request.title = LanguageText("NCデータを保存", "Save NC-data");
      request.filters = {{LanguageText("出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "NC-data File(*.NC)"), "*.NC"}};
      break;
    case SAVE_IMAGE:
      request.title = LanguageText("画像保存", "Save Image");
      request.filters = {{LanguageText("画像ﾌｧｲﾙ(*.PNG)", "Image File(*.PNG)"), "*.PNG"}};
      break;
    // Unknown kinds must leave here, before kind is used as an index into g_saveFilterIndex.
    default: return 0;
  }
  request.owner = owner;
  request.save = true;
  request.customFilter.pattern = g_saveCustomFilter;
  request.filterIndex = g_saveFilterIndex[kind];
  request.startFolder = folder;
  request.overwritePrompt = true;
  // Older dialogs take no start name with a dot in it: the hook writes it
  // into the name field instead.
  const bool preset = g_isVistaOrLater == 0 && std::strchr(path, '.') != nullptr;
  if (preset) {
    CopyToBuffer(path, g_presetFileName);
    g_presetFileNamePending = 1;
  } else {
    request.startName = path;
  }
  // A preset name needs the hook even when no purpose flag is set, since only the hook copies it
  // into the request.
  const platform::FileDialogResult result = RunDialog(request, preset || AnyPurposeFlag());
  g_presetFileNamePending = 0;
  if (!result.chosen) return 0;
  g_saveCustomFilter = result.customPattern;
  StoreChosenPath(result.path, folder, path);
  g_saveFilterIndex[kind] = result.filterIndex;
  if (kind == SAVE_WORK) {
    // The plug-in filters follow the six formats in the order of the slots in use.
    int32_t saveKind = static_cast<int32_t>(result.filterIndex);
    // With save slots 0 and 2 in use, filter 8 is the second plug-in: 8 - 7 = 1 finds slot 2, and
    // the kind becomes 9. If no slot answers, the kind is 0. The plug-in table must not change
    // while the dialog is open.
    if (saveKind > EXPORT_VRML_POINTS) {
      const int32_t slot = NthSlotInUse(SaveFormats(), result.filterIndex - 7);
      saveKind = slot >= 0 ? 7 + slot : 0;
    }
    g_workSaveKind = saveKind;
  }
  return 1;
}

int32_t ChooseNcFile(platform::WindowHandle owner, char* folder, char* path) {
  platform::FileDialogRequest request;
  request.owner = owner;
  request.title = LanguageText("NCデータファイル", "NC DATA FILE");
  // The caller's current path serves as the pattern of the user's own filter, so it has to be read
  // before StoreChosenPath overwrites it.
  request.customFilter = {LanguageText("ユーザー指定", "user specified files"), path};
  request.filters = AppendPluginFilters({{LanguageText("NCファイル(*.NC)", "NC-File(*.NC)"), "*.NC"},
                                         {LanguageText("すべてのﾌｧｲﾙ(*.*)", "All(*.*)"), "*.*"}},
                                        ReadFormats());
  request.filterIndex = g_ncFilterIndex;
  request.startFolder = folder;
  request.mustExist = true;
  // The dialog is called directly, without the hook, so the purpose flags do not change its button
  // here.
  const platform::FileDialogResult result = platform::ChooseFile(request);
  if (!result.chosen) return 0;
  StoreChosenPath(result.path, folder, path);
  g_ncFilterIndex = result.filterIndex;
  return 1;
}

int32_t FileDialogHook(platform::FileDialogRequest& dialog, uint32_t message, uintptr_t, intptr_t) {
  if (message != platform::MsgInitDialog) return 0;
  // The first flag set decides the label, in this order; with none set the dialog keeps its own.
  if (g_openForSwing != 0) dialog.okLabel = LanguageText("これを振る", "&GO");
  else if (g_reversePressOnLoad != 0) dialog.okLabel = LanguageText("これを反転", "&Reverse");
  else if (g_basicModelDialog != 0) dialog.okLabel = LanguageText("これを基準に", "&OK");
  else if (g_openForMerge != 0) dialog.okLabel = LanguageText("これをマージ", "&Merge");
  if (g_presetFileNamePending != 0) {
    dialog.startName = g_presetFileName;
    g_presetFileNamePending = 0;
  }
  return 1;
}

std::string ExtensionListToPattern(std::string_view list) {
  // A single extension gets one star in front: ".IGS" gives "*.IGS", and an empty list gives "*".
  // In a longer list each dot gets its own star, so ".IGS;.STP" becomes "*.IGS;*.STP".
  if (list.find(';') == std::string_view::npos) return "*" + std::string(list);
  std::string pattern;
  for (char c : list) {
    if (c == '.') pattern += "*.";
    else pattern += c;
  }
  return pattern;
}

std::vector<FileFilter> AppendPluginFilters(const std::vector<FileFilter>& base,
                                            const std::vector<PluginFormat>& slots) {
  // The base filters stay in front, so their numbers do not depend on which plug-ins are loaded.
  std::vector<FileFilter> filters = base;
  for (const PluginFormat& slot : slots) {
    if (slot.module == nullptr || slot.module->handle == nullptr) continue;
    filters.push_back({slot.kindName, ExtensionListToPattern(slot.extensions)});
  }
  return filters;
}
