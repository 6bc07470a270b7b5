/*
 * Keeps the main menu's marks and grey states in step with global settings and the run state, and
 * swaps its Japanese texts for English ones. Commands are addressed by id, while titles and
 * pop-ups go by position, so reordering the menu breaks the position constants. The state
 * functions read globals and push the result into the menu, apart from a retention lock that
 * latches. LoadMenuTexts walks the menu depth first and takes the file's entries in that same
 * order, then the command labels from the lines after them.
 */
#include "app/menu_state.h"

#include <cstdio>
#include <string_view>

#include "app/commands.h"
#include "app/run_state.h"
#include "config/controller_settings.h"
#include "config/files.h"
#include "config/language.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/text_lines.h"
#include "nc/comment_tool.h"
#include "platform/text.h"
#include "work/work_grid.h"

platform::MenuHandle g_mainMenu = 0;
int32_t g_retentionMenuLocked = 0;
std::string g_commandMenuLabels[COMMAND_MENU_LABEL_COUNT];

namespace {

// Entry 0 is the caption. The "(&x)" part of the others has to keep this form, because
// CommandMenuLabelFromLine searches for it and carries it over to the English label.
constexpr const char* JAPANESE_COMMAND_LABELS[COMMAND_MENU_LABEL_COUNT] = {
    "メニュー", "初期(&R)", "最大(&F)", "ｽﾞｰﾑ(&Z)", "拡大(&W)", "縮小(&S)", "第１(&1)",
    "第２(&2)", "第３(&3)", "第４(&4)", "-15 (&5)", "+15 (&6)", "後ろ(&7)", " XZ (&8)",
    " YZ (&9)", " XY (&0)", "上側(&U)", "下側(&D)", "描画(&P)", "戻す(&C)", "保存(&B)"};
constexpr const char* JAPANESE_TOOL_LABELS[TOOL_DISPLAY_LABEL_COUNT] = {
    "直径", "角Ｒ", "Ｅ幅", "Ｆ高", "底角", "側角", "有効", "突出", "TopR", "Cp-w", "首下", "Tp-L", "Ｓ径"};
constexpr const char* ENGLISH_TOOL_LABELS[TOOL_DISPLAY_LABEL_COUNT] = {
    "Dia ", "C-r ", "E-w ", "F-h ", "BotA", "SidA", " H  ", "Len ", "TopR", "Cp-w", " Lu ", " Lt ", " Ds "};

// Menu positions of the top-level titles.
constexpr uint32_t MENU_WORK = 1, MENU_MACHINING = 2, MENU_SETTING_FILES = 3, MENU_OPTION = 5,
                   MENU_OUTPUT = 6;
constexpr uint32_t TOP_LEVEL_COUNT = 8;
constexpr uint32_t RETENTION_POPUP_POSITION = 5;

// The lines of "vornak.mes" are read in pieces of at most this many bytes.
constexpr int32_t MES_LINE_LIMIT = 79;


void Check(platform::MenuHandle menu, uint32_t id, bool on) { platform::CheckMenuItem(menu, platform::ById(id), on); }
void Enable(platform::MenuHandle menu, uint32_t id, bool on) { platform::EnableMenuItem(menu, platform::ById(id), on); }
void EnableTitle(platform::MenuHandle menu, uint32_t position, bool on) {
  platform::EnableMenuItem(menu, platform::ByPosition(position), on);
}

// Clears the whole run of ids before marking one, so no mark from an earlier choice remains.
// chosen has to lie between first and first + count - 1, or the run is left without a mark.
void CheckOneOf(platform::MenuHandle menu, uint32_t first, uint32_t count, uint32_t chosen) {
  for (uint32_t id = first; id < first + count; ++id) Check(menu, id, false);
  Check(menu, chosen, true);
}

// The items of a run: Select, Select-and-fit, Report; the Work, Setting
// files and Output titles; the Machining run items; the boundary box.
void SetRunMenus(platform::WindowHandle window, platform::MenuHandle menu, bool on) {
  for (uint32_t id : {CMD_SELECT_NC, CMD_SELECT_NC_FIT_WORK, CMD_REPORT}) Enable(menu, id, on);
  for (uint32_t position : {MENU_WORK, MENU_SETTING_FILES, MENU_OUTPUT}) EnableTitle(menu, position, on);
  for (uint32_t id : {CMD_REAL_MACHINING, CMD_SKIP_MACHINING, CMD_MACHINE_AND_SHOW, CMD_FAST_SKIP_MACHINING,
                      CMD_FAST_MACHINE_AND_SHOW, CMD_TOOL_TIP_PATH, CMD_COMMAND_POINT_PATH,
                      CMD_MACHINE_AND_OPTIMIZE, CMD_SHOW_BOUNDARY_BOX})
    Enable(menu, id, on);
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    if (PluginSlotInUse(slot, g_simPluginCount, g_simPlugins[slot].module))
      Enable(menu, CMD_SIM_PLUGIN_BASE + static_cast<uint32_t>(slot), on);
  platform::DrawMenuBar(window);
}

// Touches only the commands of the current run's kind: in modes 1 to 3 the machining commands,
// fast or ordinary by g_fastMode, in modes 4 and 5 the two path commands. In other modes no item
// changes and just the bar is redrawn.
void SetRunCommandItems(platform::WindowHandle window, platform::MenuHandle menu, bool on) {
  platform::DrawMenuBar(window);
  if (g_runMode >= 1 && g_runMode <= 3) {
    if (g_fastMode != 0) {
      Enable(menu, CMD_FAST_SKIP_MACHINING, on);
      Enable(menu, CMD_FAST_MACHINE_AND_SHOW, on);
    } else {
      for (uint32_t id : {CMD_REAL_MACHINING, CMD_SKIP_MACHINING, CMD_MACHINE_AND_SHOW}) Enable(menu, id, on);
    }
    Enable(menu, CMD_OPTIONAL_BLOCK_SKIP, on);
  } else if (g_runMode == 4 || g_runMode == 5) {
    Enable(menu, CMD_TOOL_TIP_PATH, on);
    Enable(menu, CMD_COMMAND_POINT_PATH, on);
  }
  platform::DrawMenuBar(window);
}

// Strips the line feed (and a carriage return before it) from a line.
std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// The reader of "vornak.mes": a read that finds no more lines keeps the last line.
struct MesReader {
  TextLineSource source;
  std::string line;
  bool NextLine() {
    char buffer[MES_LINE_LIMIT + 1];
    // A result of 0 leaves line untouched, which is what lets both readers below fall back on the
    // last line.
    if (ReadTextLine(source, buffer, MES_LINE_LIMIT) == 0) return false;
    line = buffer;
    return true;
  }
  // The next entry's text; at the end of the file the last line's text again.
  std::string NextEntry() {
    std::string text;
    while (NextLine())
      if (ParseMenuTextEntry(line, &text)) return text;
    // Reached when the file has run out: a short file repeats its last line for the remaining
    // items, parsed if it is an entry, else raw. An empty file gives empty texts.
    return ParseMenuTextEntry(line, &text) ? text : std::string(WithoutLineEnd(line));
  }
  // The next label line: only "#", LF and CR lines are skipped.
  std::string NextLabelLine() {
    // The first character decides, so a label line needs no bracket or leading space as menu
    // entries do. It is returned with its line end, which CommandMenuLabelFromLine removes.
    while (NextLine())
      if (!line.empty() && line[0] != '#' && line[0] != '\n' && line[0] != '\r') return line;
    return line;
  }
};

void SetItemText(platform::MenuHandle menu, uint32_t position, const std::string& text) {
  platform::SetMenuItemText(menu, platform::ByPosition(position), text);
}

// Gives every non-separator item of the pop-up (nested pop-ups included) the next entry.
void LoadPopupTexts(MesReader& reader, platform::MenuHandle popup) {
  const int count = platform::MenuItemCount(popup);
  for (int position = 0; position < count; ++position) {
    platform::MenuItem item;
    platform::GetMenuItem(popup, platform::ByPosition(static_cast<uint32_t>(position)), &item);
    // Separators take no entry from the file; an entry written for one would shift all later texts
    // by one.
    if ((item.flags & platform::MenuSeparator) != 0) continue;
    SetItemText(popup, static_cast<uint32_t>(position), reader.NextEntry());
    if (item.subMenu != 0) LoadPopupTexts(reader, item.subMenu);
  }
}

// The current folder wins over the program folder. The name is joined on directly, so g_programDir
// has to end with its separator.
FILE* OpenMenuTextFile() {
  if (FILE* file = OpenFileStream("vornak.mes", "rb")) return file;
  if (g_programDir[0] == '\0') return nullptr;
  return OpenFileStream((std::string(g_programDir) + "vornak.mes").c_str(), "rb");
}

}  // namespace

void UpdateMenuChecks(platform::MenuHandle menu) {
  Check(menu, CMD_SOUND, g_soundOn != 0);
  Check(menu, CMD_PATH_WHILE_CUTTING, g_showPathWhileCutting != 0);
  Check(menu, CMD_PATH_IN_RESULT, g_pathResult != 0);
  Check(menu, CMD_PATH_POINTS, g_showConstructionPoints != 0);
  Check(menu, CMD_SHOW_BOUNDARY_BOX, g_showBoundaryBox != 0);
  CheckOneOf(menu, CMD_STOP_OPTION_BASE, 5, CMD_STOP_OPTION_BASE + static_cast<uint32_t>(g_stopOption));
  Check(menu, CMD_OPTIMIZE_DRAWING, g_optimizeDrawing != 0);
  Check(menu, CMD_MESH, g_meshMode != 0);
  Check(menu, CMD_COLOR_BY_PEN, g_colorMode == 0);
  Check(menu, CMD_COLOR_BY_DIRECTION, g_colorMode != 0);
  Enable(menu, CMD_COLOR_BY_PEN, g_meshMode == 0);
  Enable(menu, CMD_COLOR_BY_DIRECTION, g_meshMode == 0);
  if (g_ncComPlugin.module.handle != nullptr) Check(menu, CMD_TOGGLE_NC_COMMENT_PLUGIN, g_ncCommentPluginEnabled == 0);
  Check(menu, CMD_SHOW_AXES, g_basicAxis != 0);
  Check(menu, CMD_COMMAND_MENU, g_commandMenuShown != 0);
  Check(menu, CMD_TOOL_DISPLAY, g_toolDisplay != 0);
  Check(menu, CMD_TOOL_DISPLAY_DIALOG, g_toolDialogShown != 0);
  Check(menu, CMD_SHOW_PROGRESS_BAR, g_progressBar != 0);
  // Save levels count from 1: level 1 marks the base id and level 3 the base plus 2.
  CheckOneOf(menu, CMD_SAVE_LEVEL_BASE, 3, CMD_SAVE_LEVEL_BASE - 1 + static_cast<uint32_t>(g_saveLevel));
  // Both layers kept gives 0, backups alone 1, line numbers alone 2 and neither 3.
  const uint32_t retention = g_keepBackupLayers != 0 ? (g_keepLineNumberLayer != 0 ? 0 : 1)
                                                     : (g_keepLineNumberLayer != 0 ? 2 : 3);
  CheckOneOf(menu, CMD_RETENTION_LEVEL_BASE, 4, CMD_RETENTION_LEVEL_BASE + retention);
  // Latches once g_workState is positive and is not cleared here, so the pop-up stays grey after
  // the state drops back to 0.
  if (g_workState > 0) g_retentionMenuLocked = 1;
  if (g_retentionMenuLocked != 0) {
    platform::MenuHandle option = platform::GetSubMenu(menu, MENU_OPTION);
    platform::EnableMenuItem(option, platform::ByPosition(RETENTION_POPUP_POSITION), false);
  }
  Check(menu, CMD_DIFFERENCE_ALWAYS, g_differenceDisplayAlways != 0);
  Check(menu, CMD_DIFFERENCE_TEMPORARY, g_differenceDisplayAlways == 0);
}

void GreyRunMenus(platform::WindowHandle window, platform::MenuHandle menu) { SetRunMenus(window, menu, false); }

// Also enables the optional block skip, which GreyRunMenus leaves alone but GreyRunCommandItems
// greys in modes 1 to 3.
void EnableRunMenus(platform::WindowHandle window, platform::MenuHandle menu) {
  SetRunMenus(window, menu, true);
  Enable(menu, CMD_OPTIONAL_BLOCK_SKIP, true);
  platform::DrawMenuBar(window);
}

void GreyRunCommandItems(platform::WindowHandle window, platform::MenuHandle menu) {
  SetRunCommandItems(window, menu, false);
}

void EnableRunCommandItems(platform::WindowHandle window, platform::MenuHandle menu) {
  SetRunCommandItems(window, menu, true);
}

void GreyAllMenus(platform::WindowHandle window, platform::MenuHandle menu) {
  for (uint32_t position = 0; position < TOP_LEVEL_COUNT; ++position) EnableTitle(menu, position, false);
  platform::DrawMenuBar(window);
}

// Machining items greyed for another reason come back enabled too. Pop-ups nested in that menu are
// enabled as items, without going into their contents.
void EnableAllMenus(platform::WindowHandle window, platform::MenuHandle menu) {
  for (uint32_t position = 0; position < TOP_LEVEL_COUNT; ++position) EnableTitle(menu, position, true);
  platform::MenuHandle machining = platform::GetSubMenu(menu, MENU_MACHINING);
  const int count = platform::MenuItemCount(machining);
  for (int position = 0; position < count; ++position)
    platform::EnableMenuItem(machining, platform::ByPosition(static_cast<uint32_t>(position)), true);
  platform::DrawMenuBar(window);
}

void EnableWorkMenus(platform::MenuHandle menu) {
  for (uint32_t id : {CMD_SAVE_WORK, CMD_MERGE_WORK, CMD_ROTATE_MIRROR_WORK, CMD_MOVE_WORK, CMD_OFFSET_WORK,
                      CMD_XYZ_CUT, CMD_THIN_WORK, CMD_PAINT_ALL, CMD_REMOVE_PAINT, CMD_EMPHASIS_PEN,
                      CMD_BASIC_MODEL, CMD_PRINT, CMD_SAVE_IMAGE})
    Enable(menu, id, true);
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    if (PluginSlotInUse(slot, g_modPluginCount, g_modPlugins[slot].module))
      Enable(menu, CMD_WORK_PLUGIN_BASE + static_cast<uint32_t>(slot), true);
  // These two are set both ways by their conditions, unlike the rest: removing pen colours needs
  // colouring by pen, and the removed volume needs the backup layers. The difference painting is
  // enabled by a path alone and is not greyed here.
  Enable(menu, CMD_REMOVE_PEN_COLORS, g_colorMode == 0);
  Enable(menu, CMD_REMOVED_VOLUME, g_keepBackupLayers != 0);
  if (g_basicModelPath[0] != '\0') Enable(menu, CMD_DIFFERENCE_PAINT, true);
}

// Two forms count as entries: "[File]" gives "File", and "  &Open" gives "&Open". *text is written
// only when the result is true, and NextEntry relies on an empty line being refused when nothing
// has been read.
bool ParseMenuTextEntry(const std::string& line, std::string* text) {
  if (line.empty()) return false;
  const std::string_view body = WithoutLineEnd(line);
  if (line[0] == '[') {
    // The text between the opening bracket and the closing one; a line that
    // is only "[" gives the empty text.
    std::string_view inner = body.substr(1);
    if (!inner.empty() && inner.back() == ']') inner.remove_suffix(1);
    *text = std::string(inner);
    return true;
  }
  // Strips one or two leading spaces; a third belongs to the text. Only LF and CR were cut from
  // body, so it still holds the first space and substr(1) stays in range.
  if (line[0] == ' ') {
    *text = std::string(body.size() >= 2 && body[1] == ' ' ? body.substr(2) : body.substr(1));
    return true;
  }
  return false;
}

// From "Zoom in" and the current "拡大(&W)" comes "Zoom(&W)": four bytes of new text and the old
// access key. Without a "(&" in current there is no suffix to keep.
std::string CommandMenuLabelFromLine(int index, const std::string& line, const std::string& current) {
  const std::string_view text = WithoutLineEnd(line);
  if (index == 0) return std::string(platform::CutUtf8(text, 8));
  const size_t suffix = current.find("(&");
  const std::string tail = suffix == std::string::npos ? std::string() : current.substr(suffix);
  return std::string(platform::CutUtf8(text, 4)) + tail;
}

void ResetMenuLabels() {
  for (int i = 0; i < COMMAND_MENU_LABEL_COUNT; ++i) g_commandMenuLabels[i] = JAPANESE_COMMAND_LABELS[i];
  for (int i = 0; i < TOOL_DISPLAY_LABEL_COUNT; ++i) g_toolDisplayLabels[i] = JAPANESE_TOOL_LABELS[i];
}

void LoadMenuTexts(platform::MenuHandle menu) {
  // The labels must be filled before the file is read, since their "(&x)" suffixes are taken from
  // the current texts.
  if (g_commandMenuLabels[0].empty()) ResetMenuLabels();
  FILE* file = OpenMenuTextFile();
  if (file == nullptr) return;
  // Set only once the file is open, so a missing file leaves the language unchanged.
  g_languageEnglish = 1;
  MesReader reader;
  StartTextLines(reader.source, file);
  const int titles = platform::MenuItemCount(menu);
  for (int position = 0; position < titles; ++position) {
    SetItemText(menu, static_cast<uint32_t>(position), reader.NextEntry());
    platform::MenuHandle popup = platform::GetSubMenu(menu, static_cast<uint32_t>(position));
    if (popup != 0) LoadPopupTexts(reader, popup);
  }
  for (int i = 0; i < COMMAND_MENU_LABEL_COUNT; ++i)
    g_commandMenuLabels[i] = CommandMenuLabelFromLine(i, reader.NextLabelLine(), g_commandMenuLabels[i]);
  // These labels are not read from the file; opening it is enough to switch them to the built-in
  // English table.
  for (int i = 0; i < TOOL_DISPLAY_LABEL_COUNT; ++i) g_toolDisplayLabels[i] = ENGLISH_TOOL_LABELS[i];
  std::fclose(file);
}
