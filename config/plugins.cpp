// The plug-in host: loading, the questions asked at load time and at window
// creation, the clean-up calls and the unloading.
#include "config/plugins.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "config/language.h"
#include "config/plugin_command_ids.h"
#include "platform/files.h"
#include "platform/text.h"

// Finds optional shared modules, binds their exported functions into typed slots and keeps the
// texts and colours they report. Loading fills the slots and asks for file endings and path
// colours; window creation then runs INIT, drops modules that refuse, and asks the rest for names
// and menu items. At the end the FREE entries have to be called before the unloading, which wipes
// the pointers they are reached through. The slot tables, their counts and the collected texts
// share one index, so a dropped module leaves a hole instead of moving its neighbours.
ReadPluginEntries g_readPlugins[PLUGIN_SLOTS];
SimPluginEntries g_simPlugins[PLUGIN_SLOTS];
LoadPluginEntries g_loadPlugins[PLUGIN_SLOTS];
ModPluginEntries g_modPlugins[PLUGIN_SLOTS];
SavePluginEntries g_savePlugins[PLUGIN_SLOTS];
NcComPluginEntries g_ncComPlugin;
EditorPluginEntries g_editorPlugin;
SyncPluginEntries g_syncPlugin;

int32_t g_readPluginCount = 0;
int32_t g_simPluginCount = 0;
int32_t g_loadPluginCount = 0;
int32_t g_modPluginCount = 0;
int32_t g_savePluginCount = 0;

char g_readPluginExtensions[PLUGIN_SLOTS][PLUGIN_EXTENSION_SIZE];
char g_loadPluginExtensions[PLUGIN_SLOTS][PLUGIN_EXTENSION_SIZE];
char g_savePluginExtensions[PLUGIN_SLOTS][PLUGIN_EXTENSION_SIZE];
int32_t g_readPluginPathColorCounts[PLUGIN_SLOTS];
uint32_t g_readPluginPathColors[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];
char g_readPluginKindName[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];
char g_loadPluginKindName[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];
char g_savePluginKindName[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];
char g_simPluginMenuTexts[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];
char g_modPluginMenuTexts[PLUGIN_SLOTS][PLUGIN_NAME_SIZE];

namespace {

// The form in which a module exports its entries.
struct EntryForm {
  // Not owned: points at the module inside the slot being filled, so a form is only good while
  // that slot stays in place.
  const platform::Module* module;
  const char* prefix;  // "VKREAD", "RIZAVAR" ...
  bool underscored;
};

// Builds the symbol from the form and the entry's short name, so "PATH" with prefix "VKREAD" and
// the underscored form looks up "_VKREADPATH". The pointer type comes from the field passed in, so
// a field declared with the wrong signature would still bind and only go wrong when called.
template <typename Entry>
void Bind(const EntryForm& form, const char* name, Entry& entry) {
  std::string symbol = std::string(form.underscored ? "_" : "") + form.prefix + name;
  entry = platform::ModuleEntryAs<Entry>(platform::FindModuleEntry(*form.module, symbol));
}

// One overload per family; LoadModuleInto picks it by the slot's type. An entry added to a
// family's struct also needs its Bind here, or it stays null.
void BindEntries(const EntryForm& f, ReadPluginEntries& e) {
  Bind(f, "SUFFIX", e.suffix); Bind(f, "INIT", e.init); Bind(f, "KIND", e.kind);
  Bind(f, "PATHCOLOR", e.pathColor); Bind(f, "OPEN", e.open); Bind(f, "TOOL", e.tool);
  Bind(f, "TOOLLEN", e.toolLen); Bind(f, "ARBOR", e.arbor); Bind(f, "STARTPOINT", e.startPoint);
  Bind(f, "PATH", e.path); Bind(f, "CLOSE", e.close); Bind(f, "FREE", e.free);
}
void BindEntries(const EntryForm& f, SimPluginEntries& e) {
  Bind(f, "INIT", e.init); Bind(f, "MENUITEM", e.menuItem); Bind(f, "PARAMETER", e.parameter);
  Bind(f, "PATHTYPE", e.pathType); Bind(f, "GETWORK", e.getWork); Bind(f, "START", e.start);
  Bind(f, "GETTOOL", e.getTool); Bind(f, "GETTOOLLEN", e.getToolLen); Bind(f, "GETARBOR", e.getArbor);
  Bind(f, "CUTWORK", e.cutWork); Bind(f, "END", e.end); Bind(f, "FREE", e.free);
}
void BindEntries(const EntryForm& f, LoadPluginEntries& e) {
  Bind(f, "SUFFIX", e.suffix); Bind(f, "INIT", e.init); Bind(f, "KIND", e.kind);
  Bind(f, "PARAMETER", e.parameter); Bind(f, "STARTPOINT", e.startPoint);
  Bind(f, "GETWORKSIZE", e.getWorkSize); Bind(f, "LOADWORK", e.loadWork); Bind(f, "FREE", e.free);
}
void BindEntries(const EntryForm& f, ModPluginEntries& e) {
  Bind(f, "INIT", e.init); Bind(f, "MENUITEM", e.menuItem); Bind(f, "PARAMETER", e.parameter);
  Bind(f, "GETBASICMODEL", e.getBasicModel); Bind(f, "MODWORK", e.modWork); Bind(f, "FREE", e.free);
}
void BindEntries(const EntryForm& f, SavePluginEntries& e) {
  Bind(f, "SUFFIX", e.suffix); Bind(f, "INIT", e.init); Bind(f, "KIND", e.kind);
  Bind(f, "PARAMETER", e.parameter); Bind(f, "GETBASICMODEL", e.getBasicModel);
  Bind(f, "GETSAVELEVEL", e.getSaveLevel); Bind(f, "SAVEWORK", e.saveWork); Bind(f, "FREE", e.free);
}
void BindEntries(const EntryForm& f, NcComPluginEntries& e) {
  Bind(f, "INIT", e.init); Bind(f, "TOOL", e.tool); Bind(f, "TOOLF", e.toolF);
  Bind(f, "TOOLLEN", e.toolLen); Bind(f, "TOOLLENF", e.toolLenF); Bind(f, "ARBOR", e.arbor);
  Bind(f, "ARBORF", e.arborF); Bind(f, "FREE", e.free);
}
void BindEntries(const EntryForm& f, EditorPluginEntries& e) {
  Bind(f, "EXECPROGRAM", e.execProgram); Bind(f, "EXECOPTION", e.execOption);
  Bind(f, "FINDWINDOW", e.findWindow); Bind(f, "TOP", e.top); Bind(f, "DOWN", e.down);
  Bind(f, "DOWN2", e.down2); Bind(f, "JUMP", e.jump); Bind(f, "JUMP2", e.jump2); Bind(f, "EXIT", e.exit);
}
void BindEntries(const EntryForm& f, SyncPluginEntries& e) {
  Bind(f, "INIT", e.init); Bind(f, "GETNAME", e.getName); Bind(f, "GET", e.get);
  Bind(f, "PUT", e.put); Bind(f, "FREE", e.free);
}

// The entries a module of the family must have to be kept.
bool HasRequiredEntries(const ReadPluginEntries& e) { return e.kind && e.path; }
// Entries not tested here may be null in a kept slot, so their callers have to check them.
bool HasRequiredEntries(const SimPluginEntries& e) { return e.getWork && e.cutWork; }
bool HasRequiredEntries(const LoadPluginEntries& e) { return e.kind && e.getWorkSize && e.loadWork; }
bool HasRequiredEntries(const ModPluginEntries& e) { return e.modWork != nullptr; }
bool HasRequiredEntries(const SavePluginEntries& e) { return e.kind && e.saveWork; }
// For these last three families the probe entry found by FindEntryForm is enough.
bool HasRequiredEntries(const NcComPluginEntries&) { return true; }
bool HasRequiredEntries(const EditorPluginEntries&) { return true; }
bool HasRequiredEntries(const SyncPluginEntries&) { return true; }

// Decides the form by the probe entries: any of them in the plain form, else
// any of them with "_". False when the module has none of them.
bool FindEntryForm(const platform::Module& module, const char* prefix, std::initializer_list<const char*> probes,
                   EntryForm& form) {
  // The plain form is tried with all probes before the underscored one. The first hit settles the
  // form for the whole module, so entries exported in the other form are not found later.
  for (bool underscored : {false, true}) {
    for (const char* probe : probes) {
      std::string symbol = std::string(underscored ? "_" : "") + prefix + probe;
      if (platform::FindModuleEntry(module, symbol) != nullptr) {
        form = EntryForm{&module, prefix, underscored};
        return true;
      }
    }
  }
  return false;
}

// Loads folder/name.so into the slot and keeps it when it has a probe entry
// and every required entry; otherwise unloads it. True when kept.
template <typename Entries>
bool LoadModuleInto(const std::string& folder, const char* name, const char* prefix,
                    std::initializer_list<const char*> probes, Entries& slot) {
  // Starts from an empty slot, so that entries of a candidate rejected earlier cannot mix with
  // those of this one.
  slot = Entries{};
  std::string path = platform::JoinPath(folder, std::string(name) + ".so");
  if (platform::LoadModule(path, slot.module) != platform::ModuleStatus::Ok) return false;
  EntryForm form{};
  if (FindEntryForm(slot.module, prefix, probes, form)) {
    BindEntries(form, slot);
    if (HasRequiredEntries(slot)) return true;
  }
  // Reached when no probe was found or a required entry is missing. The unloading needs the
  // handle, so it comes before the slot is wiped.
  platform::UnloadModule(slot.module);
  slot = Entries{};
  return false;
}

// Fills up to three slots from the family's four module names; returns the
// number of slots kept.
template <typename Entries>
int32_t LoadFamily(const std::string& folder, const char* const (&names)[4], const char* prefix,
                   const char* probe, Entries (&slots)[PLUGIN_SLOTS]) {
  int32_t kept = 0;
  for (const char* name : names) {
    if (kept == PLUGIN_SLOTS) break;
    // The count moves on only when a module is kept, so a rejected one leaves no gap: with
    // "vkread" absent and "vkread1" good, "vkread1" gets slot 0. The fourth name is tried only if
    // one of the first three failed.
    if (LoadModuleInto(folder, name, prefix, {probe}, slots[kept])) ++kept;
  }
  return kept;
}

// SUFFIX into out[10].
void AskSuffix(PluginTextEntry suffix, char (&out)[PLUGIN_EXTENSION_SIZE]) {
  // Emptied first, so a module without the entry leaves an empty text and not an older one.
  out[0] = '\0';
  if (suffix == nullptr) return;
  // Zeroed and larger than agreed (10 + 256 = 266 bytes), so a module that writes nothing yields
  // an empty text.
  char buffer[PLUGIN_EXTENSION_SIZE + MODULE_BUFFER_SLACK] = {};
  suffix(buffer);
  StoreModuleText(buffer, PLUGIN_EXTENSION_SIZE, out, sizeof out);
}

// KIND or MENUITEM into out[50].
void AskName(PluginLanguageTextEntry entry, int32_t language, char (&out)[PLUGIN_NAME_SIZE]) {
  out[0] = '\0';
  if (entry == nullptr) return;
  char buffer[PLUGIN_NAME_SIZE + MODULE_BUFFER_SLACK] = {};
  // The module gets the address of this function's own copy, so a change it makes to the language
  // does not reach the next module asked.
  entry(&language, buffer);
  StoreModuleText(buffer, PLUGIN_NAME_SIZE, out, sizeof out);
}

// PATHCOLOR of read slot i; the count is held to 0..10.
void AskPathColors(const ReadPluginEntries& plugin, int32_t slot) {
  g_readPluginPathColorCounts[slot] = 0;
  if (plugin.pathColor == nullptr) return;
  int32_t count = 0;
  uint32_t colors[PLUGIN_PATH_COLORS + MODULE_BUFFER_SLACK] = {};
  plugin.pathColor(&count, colors);
  // The count comes from the module and later serves as the number of valid colours, so a negative
  // one becomes 0 and 12 becomes 10.
  count = std::clamp<int32_t>(count, 0, PLUGIN_PATH_COLORS);
  g_readPluginPathColorCounts[slot] = count;
  // All ten entries are copied whatever the count; those the module left alone are 0.
  std::copy(colors, colors + PLUGIN_PATH_COLORS, g_readPluginPathColors[slot]);
}

// Runs before each load, because the later steps write only the slots in use and would leave texts
// of an earlier set of modules in the others.
void ClearCollectedValues() {
  std::memset(g_readPluginExtensions, 0, sizeof g_readPluginExtensions);
  std::memset(g_loadPluginExtensions, 0, sizeof g_loadPluginExtensions);
  std::memset(g_savePluginExtensions, 0, sizeof g_savePluginExtensions);
  std::memset(g_readPluginPathColorCounts, 0, sizeof g_readPluginPathColorCounts);
  std::memset(g_readPluginPathColors, 0, sizeof g_readPluginPathColors);
  std::memset(g_readPluginKindName, 0, sizeof g_readPluginKindName);
  std::memset(g_loadPluginKindName, 0, sizeof g_loadPluginKindName);
  std::memset(g_savePluginKindName, 0, sizeof g_savePluginKindName);
  std::memset(g_simPluginMenuTexts, 0, sizeof g_simPluginMenuTexts);
  std::memset(g_modPluginMenuTexts, 0, sizeof g_modPluginMenuTexts);
}

// INIT of a module in use; an answer of 0 unloads it and empties its slot
// (the slot keeps its index). A module without INIT counts as ok. True when
// the module stays.
template <typename Entries>
bool InitOrDrop(Entries& plugin) {
  if (plugin.module.handle == nullptr) return false;
  if (plugin.init == nullptr) return true;
  // Preset to 1, so a module that leaves the value untouched stays loaded.
  int32_t ok = 1;
  plugin.init(&ok);
  if (ok != 0) return true;
  platform::UnloadModule(plugin.module);
  // Besides the handle this clears the entry pointers, which would otherwise point into an
  // unloaded library.
  plugin = Entries{};
  return false;
}

template <typename Entries>
void InitFamily(Entries (&slots)[PLUGIN_SLOTS], int32_t count) {
  // The result of InitOrDrop is not needed here: a dropped slot shows by its null handle, and the
  // family's count stays as it was.
  for (int32_t i = 0; i < count && i < PLUGIN_SLOTS; ++i) {
    if (PluginSlotInUse(i, count, slots[i].module)) InitOrDrop(slots[i]);
  }
}

// A dropped slot answers no file ending and no path colours.
void ForgetDroppedFileSlots() {
  // Walks all slots and not just the counted ones; those never filled are empty already, so
  // clearing them again changes nothing.
  for (int32_t i = 0; i < PLUGIN_SLOTS; ++i) {
    if (g_readPlugins[i].module.handle == nullptr) {
      g_readPluginExtensions[i][0] = '\0';
      g_readPluginPathColorCounts[i] = 0;
    }
    if (g_loadPlugins[i].module.handle == nullptr) g_loadPluginExtensions[i][0] = '\0';
    if (g_savePlugins[i].module.handle == nullptr) g_savePluginExtensions[i][0] = '\0';
  }
}

// Inserts a text item into top-level pop-up `topIndex` at position (a
// position past the pop-up's end appends).
void InsertItem(platform::MenuHandle menu, uint32_t topIndex, uint32_t position, uint32_t id,
                const std::string& text, bool greyed) {
  platform::MenuHandle popup = platform::GetSubMenu(menu, topIndex);
  if (popup == 0) return;
  // A negative count is raised to 0 before the cast; as an unsigned number -1 would become
  // 4294967295 and the limit below would no longer hold the position back.
  uint32_t count = static_cast<uint32_t>(std::max(platform::MenuItemCount(popup), 0));
  platform::MenuItem item;
  item.id = id;
  item.text = text;
  item.flags = greyed ? static_cast<uint32_t>(platform::MenuGrayed) : 0u;
  // Position 13 in a pop-up of 9 items becomes 9, which appends.
  platform::InsertMenuItem(popup, platform::ByPosition(std::min(position, count)), item);
}

// The function-key hint of simulator slot 0 (F8) and 1 (F9).
std::string SimKeyHint(int32_t slot, int32_t language) {
  // Only the first two simulator slots have a key; a third gets its bare menu text.
  if (slot > 1) return "";
  std::string hint = slot == 0 ? " or F8" : " or F9";
  return language != 0 ? hint : hint + "キー";
}

// Leaves the module loaded and the slot unchanged. Nothing records that FREE has run, so a second
// round would call it again.
template <typename Entries>
void CallFree(const Entries& plugin) {
  if (plugin.module.handle != nullptr && plugin.free != nullptr) plugin.free();
}

template <typename Entries>
void FreeFamily(const Entries (&slots)[PLUGIN_SLOTS], int32_t count) {
  for (int32_t i = 0; i < count && i < PLUGIN_SLOTS; ++i) {
    if (PluginSlotInUse(i, count, slots[i].module)) CallFree(slots[i]);
  }
}

// Resetting the slot makes the in-use tests fail from here on and removes the entry pointers
// together with the library they point into.
template <typename Entries>
void UnloadSlot(Entries& plugin) {
  platform::UnloadModule(plugin.module);
  plugin = Entries{};
}

template <typename Entries>
void UnloadFamily(Entries (&slots)[PLUGIN_SLOTS], int32_t& count) {
  // Goes through the whole array and not just up to the count, so no slot depends on the count
  // being right.
  for (Entries& slot : slots) UnloadSlot(slot);
  count = 0;
}

}  // namespace

void LoadPluginModules() { LoadPluginModulesFrom(platform::ProgramFolder()); }

void LoadPluginModulesFrom(const std::string& folder) {
  // Modules of an earlier load are released first, since LoadModuleInto overwrites a slot without
  // unloading what it holds. FREE is not called on this path.
  UnloadPluginModules();
  ClearCollectedValues();
  // Tested after the clearing, so a folder that is refused leaves an empty host and not the
  // previous modules.
  if (!platform::IsAbsolutePath(folder)) return;

  static const char* const kReadNames[4] = {"vkread", "vkread1", "vkread2", "vkread3"};
  static const char* const kSimNames[4] = {"vksim", "vksim1", "vksim2", "vksim3"};
  static const char* const kLoadNames[4] = {"vkload", "vkload1", "vkload2", "vkload3"};
  static const char* const kModNames[4] = {"vkmod", "vkmod1", "vkmod2", "vkmod3"};
  static const char* const kSaveNames[4] = {"vksave", "vksave1", "vksave2", "vksave3"};
  // The text after the prefix is the probe entry: a reader without SUFFIX is not kept, even if it
  // has KIND and PATH.
  g_readPluginCount = LoadFamily(folder, kReadNames, "VKREAD", "SUFFIX", g_readPlugins);
  g_simPluginCount = LoadFamily(folder, kSimNames, "VKSIM", "MENUITEM", g_simPlugins);
  g_loadPluginCount = LoadFamily(folder, kLoadNames, "VKLOAD", "SUFFIX", g_loadPlugins);
  g_modPluginCount = LoadFamily(folder, kModNames, "VKMOD", "MENUITEM", g_modPlugins);
  g_savePluginCount = LoadFamily(folder, kSaveNames, "VKSAVE", "SUFFIX", g_savePlugins);
  // These three families have a single slot and no count; whether the load worked shows in the
  // slot's handle, so the results are not used.
  LoadModuleInto(folder, "rizavar", "RIZAVAR", {"TOOL", "TOOLF"}, g_ncComPlugin);
  LoadModuleInto(folder, "vkeditor", "VKEDITOR", {"FINDWINDOW"}, g_editorPlugin);
  LoadModuleInto(folder, "vksync", "VKSYNC", {"GET", "PUT"}, g_syncPlugin);

  // SUFFIX and PATHCOLOR are called here, before any INIT, so a module has to answer them
  // uninitialised.
  for (int32_t i = 0; i < g_readPluginCount; ++i) {
    AskSuffix(g_readPlugins[i].suffix, g_readPluginExtensions[i]);
    AskPathColors(g_readPlugins[i], i);
  }
  for (int32_t i = 0; i < g_loadPluginCount; ++i) AskSuffix(g_loadPlugins[i].suffix, g_loadPluginExtensions[i]);
  for (int32_t i = 0; i < g_savePluginCount; ++i) AskSuffix(g_savePlugins[i].suffix, g_savePluginExtensions[i]);
}

void InitPluginsAndInsertMenuItems(platform::WindowHandle window, platform::MenuHandle menu, int32_t language) {
  platform::SetFocus(window);
  // INIT runs for all five families before the first KIND or MENUITEM call, so modules that refuse
  // are gone before names are asked and items inserted.
  InitFamily(g_readPlugins, g_readPluginCount);
  InitFamily(g_simPlugins, g_simPluginCount);
  InitFamily(g_loadPlugins, g_loadPluginCount);
  InitFamily(g_modPlugins, g_modPluginCount);
  InitFamily(g_savePlugins, g_savePluginCount);
  // Has to follow the INIT calls: the endings were collected at load time, when the modules
  // dropped since then still counted.
  ForgetDroppedFileSlots();

  for (int32_t i = 0; i < g_readPluginCount; ++i) {
    // The count still includes dropped modules, so the handle has to be tested in each of these
    // loops.
    if (PluginSlotInUse(i, g_readPluginCount, g_readPlugins[i].module))
      AskName(g_readPlugins[i].kind, language, g_readPluginKindName[i]);
  }
  for (int32_t i = 0; i < g_loadPluginCount; ++i) {
    if (PluginSlotInUse(i, g_loadPluginCount, g_loadPlugins[i].module))
      AskName(g_loadPlugins[i].kind, language, g_loadPluginKindName[i]);
  }
  for (int32_t i = 0; i < g_savePluginCount; ++i) {
    if (PluginSlotInUse(i, g_savePluginCount, g_savePlugins[i].module))
      AskName(g_savePlugins[i].kind, language, g_savePluginKindName[i]);
  }
  for (int32_t i = 0; i < g_simPluginCount; ++i) {
    if (!PluginSlotInUse(i, g_simPluginCount, g_simPlugins[i].module)) continue;
    AskName(g_simPlugins[i].menuItem, language, g_simPluginMenuTexts[i]);
    // Position and id follow the slot index, not the number of items inserted: if slot 0 was
    // dropped, slot 1 still gets id 32902, position 7 (or the end) and the F9 hint. The hint is
    // added only to the item, so the stored text stays without it. The item starts greyed.
    InsertItem(menu, 2, 6 + i, CMD_SIM_PLUGIN_BASE + i, g_simPluginMenuTexts[i] + SimKeyHint(i, language), true);
  }
  for (int32_t i = 0; i < g_modPluginCount; ++i) {
    if (!PluginSlotInUse(i, g_modPluginCount, g_modPlugins[i].module)) continue;
    AskName(g_modPlugins[i].menuItem, language, g_modPluginMenuTexts[i]);
    // Slot 2 gives id 32911 + 2 = 32913 at position 15, or at the end of a shorter pop-up.
    InsertItem(menu, 1, 13 + i, CMD_WORK_PLUGIN_BASE + i, g_modPluginMenuTexts[i], true);
  }
  // InitOrDrop also answers false for an empty slot, so the switch appears only with a module that
  // is present and accepted. It goes to the top of its menu and, unlike the plug-in items above,
  // is enabled from the start.
  if (InitOrDrop(g_ncComPlugin)) {
    InsertItem(menu, 3, 0, CMD_TOGGLE_NC_COMMENT_PLUGIN,
               g_languageEnglish != 0 ? "Disable rizavar.dll(&N)" : "rizavar.dllの無効化(&N)", false);
  }
  // Adds no menu item; a refusal shows only in the emptied slot.
  InitOrDrop(g_syncPlugin);
}

// Has to run before UnloadPluginModules, which empties the slots and would leave nothing to call.
// Slots dropped by INIT are skipped, so their FREE is not called.
void CallPluginFreeEntries() {
  FreeFamily(g_readPlugins, g_readPluginCount);
  FreeFamily(g_simPlugins, g_simPluginCount);
  FreeFamily(g_loadPlugins, g_loadPluginCount);
  FreeFamily(g_modPlugins, g_modPluginCount);
  FreeFamily(g_savePlugins, g_savePluginCount);
  CallFree(g_ncComPlugin);
  CallFree(g_syncPlugin);
}

// Calls no FREE entry itself. The collected texts and colours stay as they are until the next load
// clears them.
void UnloadPluginModules() {
  UnloadFamily(g_readPlugins, g_readPluginCount);
  UnloadFamily(g_simPlugins, g_simPluginCount);
  UnloadFamily(g_loadPlugins, g_loadPluginCount);
  UnloadFamily(g_modPlugins, g_modPluginCount);
  UnloadFamily(g_savePlugins, g_savePluginCount);
  UnloadSlot(g_ncComPlugin);
  UnloadSlot(g_editorPlugin);
  UnloadSlot(g_syncPlugin);
}

void StoreModuleText(const char* written, size_t agreed, char* out, size_t outSize) {
  // strnlen stops at the agreed size, so a text without terminator is not read further and bytes
  // written beyond that size are ignored.
  std::string_view bytes(written, strnlen(written, agreed));
  std::string text = platform::TextFromOutsideFile(bytes);
  // The cut comes after the conversion because that can lengthen the text: four kanji take 8 bytes
  // in code page 932 but 12 in UTF-8, and an ending of at most 9 bytes keeps three of them.
  // outSize must be at least 1, or the subtraction wraps round.
  std::string_view cut = platform::CutUtf8(text, outSize - 1);
  std::memcpy(out, cut.data(), cut.size());
  out[cut.size()] = '\0';
}

// Compares each entry with the end of the name: for ".nc;.tap" and "PART.TAP" the first entry
// fails against "TAP" and the second matches. Entries are taken literally, so one without a dot
// also matches in the middle of a word, and blanks around ";" count.
int32_t MatchesExtensionList(const char* list, std::string_view name) {
  const std::string_view entries(list);
  size_t start = 0;
  while (true) {
    const size_t end = entries.find(';', start);
    // For the last entry the length is npos, which makes substr run to the end of the list.
    const std::string_view entry = entries.substr(start, end == std::string_view::npos ? end : end - start);
    if (entry.size() <= name.size()) {
      const std::string_view tail = name.substr(name.size() - entry.size());
      bool equal = true;
      for (size_t i = 0; i < entry.size() && equal; ++i) {
        // Only A to Z are folded, so the bytes of multi-byte UTF-8 characters are compared
        // unchanged.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        equal = lower(tail[i]) == lower(entry[i]);
      }
      if (equal) return 1;
    }
    if (end == std::string_view::npos) return 0;
    // After a trailing ";" start equals the list's length, which substr still accepts; the last
    // entry is then empty.
    start = end + 1;
  }
}

// The handle test matters because a dropped slot has an empty ending list, and an empty list
// counts as one empty entry, which would match every name.
int32_t MatchesExtensionList(const platform::Module& module, std::string_view name, const char* list) {
  if (module.handle == nullptr) return 0;
  return MatchesExtensionList(list, name);
}
