/*
 * Loads the main menu afresh for each test on the headless platform and checks its shape, its
 * command handlers, its translated texts and its grey and check marks. Most tests walk the whole
 * tree with CollectTexts, or with UsableIds built on it, and compare the lists before and after a
 * call. The greying and marking functions read globals such as g_runMode, g_colorMode and
 * g_workState, so a test sets these before the call and puts them back afterwards.
 */
#include <cstdio>
#include <fstream>
#include <set>

#include "app/commands.h"
#include "app/resources/menu_tree.h"
#include "config/controller_settings.h"
#include "platform/menu.h"
#include "tests/app/app_fixture.h"

namespace {

// Owns the menu of one test. The headless platform has to be installed before LoadMainMenu, and
// TearDown destroys whatever menu_ holds at that time, so a test may replace the menu if it
// destroys the old one first.
class MenuFixture : public AppFolderTest {
 protected:
  void SetUp() override {
    AppFolderTest::SetUp();
    platform::headless::Install();
    g_programDir[0] = '\0';
    menu_ = LoadMainMenu();
  }
  void TearDown() override {
    platform::DestroyMenu(menu_);
    AppFolderTest::TearDown();
  }
  // The returned pop-up belongs to menu_ and is gone once that menu is destroyed, so it is fetched
  // again after a reload.
  platform::MenuHandle Popup(uint32_t position) const { return platform::GetSubMenu(menu_, position); }
  std::string TextOf(uint32_t id) const {
    platform::MenuItem item;
    platform::GetMenuItem(menu_, platform::ById(id), &item);
    return item.text;
  }
  // Reads only the item's own flag.
  bool Greyed(uint32_t id) const {
    platform::MenuItem item;
    platform::GetMenuItem(menu_, platform::ById(id), &item);
    return (item.flags & platform::MenuGrayed) != 0;
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  platform::MenuHandle menu_ = 0;
};

using MenuTree = MenuFixture;
using MenuState = MenuFixture;

// Every item (titles and nested titles included, separators not) in tree order.
void CollectTexts(platform::MenuHandle menu, std::vector<std::string>& texts, std::vector<uint32_t>& ids) {
  // Walks depth first and adds a title before its children. Both vectors grow together, so index n
  // is the same item in each, and they are added to without being cleared.
  for (int i = 0; i < platform::MenuItemCount(menu); ++i) {
    platform::MenuItem item;
    platform::GetMenuItem(menu, platform::ByPosition(static_cast<uint32_t>(i)), &item);
    if ((item.flags & platform::MenuSeparator) != 0) continue;
    texts.push_back(item.text);
    ids.push_back(item.id);
    if (item.subMenu != 0) CollectTexts(item.subMenu, texts, ids);
  }
}

TEST_F(MenuTree, ShapeWithInsertedPluginItems) {
  ASSERT_EQ(platform::MenuItemCount(menu_), 8);
  EXPECT_EQ(platform::MenuItemCount(Popup(2)), 21);
  EXPECT_EQ(platform::MenuItemCount(Popup(1)), 26);
  for (uint32_t k = 0; k <= 3; ++k) {
    SCOPED_TRACE(k);
    // A fresh menu for each k, or the items inserted in the last pass would still be counted.
    platform::DestroyMenu(menu_);
    menu_ = LoadMainMenu();
    for (uint32_t i = 0; i < k; ++i) {
      // Adding i to the position keeps the inserted items in order and pushes the later ones down.
      platform::InsertMenuItem(Popup(2), platform::ByPosition(6 + i), {CMD_SIM_PLUGIN_BASE + i, "sim", platform::MenuGrayed});
      platform::InsertMenuItem(Popup(1), platform::ByPosition(13 + i), {CMD_WORK_PLUGIN_BASE + i, "mod", platform::MenuGrayed});
    }
    EXPECT_EQ(platform::MenuItemCount(Popup(2)), static_cast<int>(21 + k));
    EXPECT_EQ(platform::MenuItemCount(Popup(1)), static_cast<int>(26 + k));
    platform::MenuItem item;
    // Checks that the neighbours moved by exactly k. Paint All stands at 14 without plug-ins; with
    // k = 2 the new items take 13 and 14, and it is found at 16.
    platform::GetMenuItem(Popup(1), platform::ByPosition(14 + k), &item);
    EXPECT_EQ(item.id, CMD_PAINT_ALL);
    platform::GetMenuItem(Popup(2), platform::ByPosition(7 + k), &item);
    EXPECT_EQ(item.id, CMD_TOOL_TIP_PATH);
  }
}

TEST_F(MenuTree, EveryIdHasItsOwnHandlerSlot) {
  std::vector<std::string> texts;
  std::vector<uint32_t> ids;
  CollectTexts(menu_, texts, ids);
  std::set<CommandHandler*> slots;
  int items = 0;
  for (uint32_t id : ids) {
    if (id == 0) continue;  // pop-up titles
    ++items;
    if (id == CMD_HELP) continue;  // handled before the tables
    CommandHandler* slot = CommandHandlerSlot(id);
    ASSERT_NE(slot, nullptr) << id;
    // insert reports false for a pointer already in the set, so two menu ids sharing a slot fail
    // here.
    EXPECT_TRUE(slots.insert(slot).second) << "shared slot " << id;
  }
  // Help is counted too, because the counter goes up before Help is skipped: 94 entries less 13
  // titles leave 81.
  EXPECT_EQ(items, 94 - 13);  // 94 entries: 8 titles and 5 nested titles
  for (uint32_t id : {CMD_SIM_PLUGIN_BASE, CMD_WORK_PLUGIN_BASE + 2, CMD_TOGGLE_NC_COMMENT_PLUGIN, 248u, 261u,
                      CMD_RUN_BASE + 5, CMD_FAST_RUN_BASE + 3})
    EXPECT_NE(CommandHandlerSlot(id), nullptr) << id;
  // An id without a slot gives null, so callers have to test the result before using it.
  EXPECT_EQ(CommandHandlerSlot(103), nullptr);
  EXPECT_EQ(CommandHandlerSlot(32932), nullptr);
  // Both ids reach one slot, so a handler stored through one is also found through the other.
  EXPECT_EQ(CommandHandlerSlot(CMD_REPORT), CommandHandlerSlot(CMD_RUN_BASE));
}

TEST_F(MenuTree, AcceleratorsSendTheVersionCommand) {
  const platform::AcceleratorTable table = LoadMainAccelerators();
  ASSERT_EQ(table.entries.size(), 2u);
  // The entries match on characters, not key codes. On a US keyboard ? and / share a key, so Alt
  // with that key works with or without Shift.
  for (const platform::Accelerator& a : table.entries) {
    EXPECT_TRUE(a.character);
    EXPECT_EQ(a.modifiers, static_cast<uint32_t>(platform::AccelAlt));
    EXPECT_EQ(a.command, CMD_VERSION);
  }
  EXPECT_EQ(table.entries[0].key, static_cast<uint32_t>(U'?'));
  EXPECT_EQ(table.entries[1].key, static_cast<uint32_t>(U'/'));
}

// The first character decides. After [ the text runs to ] or the line end, after a space it is the
// rest without leading spaces, and any other line is no entry. Thus " [x]" keeps its brackets
// because the space came first.
TEST_F(MenuState, EntryLinesOfTheEnglishFile) {
  struct Case {
    const char* line;
    bool entry;
    const char* text;
  };
  for (const Case& c : {Case{"[T]\n", true, "T"}, Case{" T\n", true, "T"}, Case{"  T\n", true, "T"},
                        Case{" [x]\n", true, "[x]"}, Case{"#comment\n", false, ""}, Case{"\n", false, ""},
                        Case{"\r\n", false, ""}, Case{"T\n", false, ""}, Case{"[\n", true, ""},
                        Case{"[", true, ""}, Case{"[T]", true, "T"}, Case{" T", true, "T"}}) {
    // The filler shows that an entry with no text, such as "[", really empties the string.
    std::string text = "unchanged";
    EXPECT_EQ(ParseMenuTextEntry(c.line, &text), c.entry) << c.line;
    if (c.entry) {
      EXPECT_EQ(text, c.text) << c.line;
    }
  }
}

// Label 0 takes up to eight characters of the line. The others take up to four and add the
// shortcut from the built-in label, so "Zoom in" with (&Z) becomes "Zoom(&Z)". Leading and
// trailing spaces count as characters.
TEST_F(MenuState, CommandMenuLabelLines) {
  EXPECT_EQ(CommandMenuLabelFromLine(0, "Menu window\n", "メニュー"), "Menu win");
  EXPECT_EQ(CommandMenuLabelFromLine(1, "Init\n", "初期(&R)"), "Init(&R)");
  EXPECT_EQ(CommandMenuLabelFromLine(3, "Zoom in\n", "ｽﾞｰﾑ(&Z)"), "Zoom(&Z)");
  EXPECT_EQ(CommandMenuLabelFromLine(4, "Up\n", "拡大(&W)"), "Up(&W)") << "a short line stops at its end";
  EXPECT_EQ(CommandMenuLabelFromLine(13, " XZ \n", " XZ (&8)"), " XZ (&8)");
}

TEST_F(MenuState, BundledFileGivesOneEnglishTextPerItem) {
  CopyData("vornak.mes");
  std::vector<std::string> japanese;
  std::vector<uint32_t> ids;
  CollectTexts(menu_, japanese, ids);
  LoadMenuTexts(menu_);
  EXPECT_EQ(g_languageEnglish, 1);
  std::vector<std::string> english;
  std::vector<uint32_t> after;
  CollectTexts(menu_, english, after);
  ASSERT_EQ(english.size(), 94u);
  // Loading texts must leave ids, order and nesting alone, since commands are found by id.
  EXPECT_EQ(after, ids);
  std::set<std::string> distinct(english.begin(), english.end());
  EXPECT_EQ(distinct.size(), english.size()) << "no text repeated: the file did not end early";
  for (const std::string& text : english) {
    EXPECT_FALSE(text.empty());
    // Japanese text in UTF-8 has bytes from 0x80 up, so an item left untranslated fails here. The
    // loop variable must be unsigned; as a signed char such bytes would be negative and pass.
    for (unsigned char ch : text) ASSERT_LT(ch, 0x80) << text;
  }
  EXPECT_EQ(TextOf(CMD_EXIT), "E&xit");
  EXPECT_EQ(TextOf(CMD_VERSION), "&Version/environment");
  // Setting a new text must not lose the grey state that came with the menu.
  EXPECT_TRUE(Greyed(CMD_REPORT));
  EXPECT_TRUE(Greyed(CMD_SAVE_WORK));
  EXPECT_FALSE(Greyed(CMD_SELECT_NC));
  EXPECT_EQ(g_commandMenuLabels[0], "Menu");
  EXPECT_EQ(g_commandMenuLabels[1], "Init(&R)");
  EXPECT_EQ(g_commandMenuLabels[13], " XZ (&8)");
  EXPECT_EQ(g_commandMenuLabels[20], "Save(&B)");
  EXPECT_EQ(g_toolDisplayLabels[0], "Dia ");
  EXPECT_EQ(g_toolDisplayLabels[8], "TopR");
}

TEST_F(MenuState, WithoutTheFileEverythingStaysJapanese) {
  std::vector<std::string> before, after;
  std::vector<uint32_t> ids;
  CollectTexts(menu_, before, ids);
  LoadMenuTexts(menu_);
  CollectTexts(menu_, after, ids);
  EXPECT_EQ(g_languageEnglish, 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(g_commandMenuLabels[1], "初期(&R)");
}

// Entries go to the items in tree order and the comment line uses up none. NC, Select and Fit
// serve the first three, then the file ends and Fit is used for all the rest.
TEST_F(MenuState, AFileEndingEarlyRepeatsItsLastText) {
  Write("VORNAK.MES", "[NC]\n# comment\n[Select]\n  Fit\n");
  LoadMenuTexts(menu_);
  platform::MenuItem item;
  platform::GetMenuItem(menu_, platform::ByPosition(0), &item);
  EXPECT_EQ(item.text, "NC");
  EXPECT_EQ(TextOf(CMD_SELECT_NC), "Select");
  EXPECT_EQ(TextOf(CMD_SELECT_NC_FIT_WORK), "Fit");
  EXPECT_EQ(TextOf(CMD_REPORT), "Fit");
  EXPECT_EQ(TextOf(CMD_VERSION), "Fit");
  // The labels take the last line as it was read, without the entry rules, so its two leading
  // spaces stay: label 5 is the four characters "  Fi" plus (&S).
  EXPECT_EQ(g_commandMenuLabels[0], "  Fit");
  EXPECT_EQ(g_commandMenuLabels[5], "  Fi(&S)");
}

// Gives the commands a user could choose now. Titles have id 0 and are left out.
std::set<uint32_t> UsableIds(platform::MenuHandle menu) {
  std::vector<std::string> texts;
  std::vector<uint32_t> ids;
  CollectTexts(menu, texts, ids);
  std::set<uint32_t> usable;
  for (uint32_t id : ids)
    if (id != 0 && platform::IsMenuItemUsable(menu, id)) usable.insert(id);
  return usable;
}

// One long sequence on a single menu: each step starts from the state the previous one left, so
// the order of the calls matters.
TEST_F(MenuState, GreyAndEnableOperations) {
  platform::FrameWindowOptions options;
  options.menu = menu_;
  platform::WindowHandle window = platform::CreateFrameWindow(options, platform::DefaultWindowProc);
  const std::set<uint32_t> start = UsableIds(menu_);
  EXPECT_FALSE(start.count(CMD_REAL_MACHINING));
  EXPECT_TRUE(start.count(CMD_SELECT_NC));

  GreyRunMenus(window, menu_);
  std::set<uint32_t> run = UsableIds(menu_);
  for (uint32_t id : {CMD_SELECT_NC, CMD_SELECT_NC_FIT_WORK, CMD_LOAD_WORK, CMD_TOOL_FILE, CMD_NC_OUTPUT,
                      CMD_SHOW_BOUNDARY_BOX, CMD_REAL_MACHINING})
    EXPECT_FALSE(run.count(id)) << id;
  for (uint32_t id : {CMD_EXIT, CMD_SHOW_AXES, CMD_SOUND, CMD_HELP, CMD_STOP_OPTION_BASE,
                      CMD_OPTIONAL_BLOCK_SKIP})
    EXPECT_TRUE(run.count(id)) << id;

  // This is not a return to the state before the run: Real Machining was greyed at the start and
  // is usable now.
  EnableRunMenus(window, menu_);
  std::set<uint32_t> ended = UsableIds(menu_);
  for (uint32_t id : {CMD_SELECT_NC, CMD_REPORT, CMD_LOAD_WORK, CMD_REAL_MACHINING, CMD_FAST_MACHINE_AND_SHOW,
                      CMD_MACHINE_AND_OPTIMIZE, CMD_OPTIONAL_BLOCK_SKIP})
    EXPECT_TRUE(ended.count(id)) << id;
  EXPECT_FALSE(ended.count(CMD_SAVE_WORK)) << "work items wait for a work";

  // Which items are greyed depends on the mode. Mode 2 with fast mode on takes away the fast skip
  // and the block skip; mode 4 with fast mode off takes away the tool tip path. Real Machining
  // stays usable in both.
  g_runMode = 2;
  g_fastMode = 1;
  GreyRunCommandItems(window, menu_);
  std::set<uint32_t> paused = UsableIds(menu_);
  EXPECT_FALSE(paused.count(CMD_FAST_SKIP_MACHINING));
  EXPECT_FALSE(paused.count(CMD_OPTIONAL_BLOCK_SKIP));
  EXPECT_TRUE(paused.count(CMD_REAL_MACHINING));
  EnableRunCommandItems(window, menu_);
  EXPECT_TRUE(UsableIds(menu_).count(CMD_FAST_SKIP_MACHINING));
  g_runMode = 4;
  g_fastMode = 0;
  GreyRunCommandItems(window, menu_);
  EXPECT_FALSE(UsableIds(menu_).count(CMD_TOOL_TIP_PATH));
  EXPECT_TRUE(UsableIds(menu_).count(CMD_REAL_MACHINING));
  g_runMode = 0;

  GreyAllMenus(window, menu_);
  EXPECT_TRUE(UsableIds(menu_).empty());
  EnableAllMenus(window, menu_);
  std::set<uint32_t> all = UsableIds(menu_);
  for (uint32_t id : {CMD_TOOL_TIP_PATH, CMD_REAL_MACHINING, CMD_MACHINE_AND_OPTIMIZE, CMD_SELECT_NC})
    EXPECT_TRUE(all.count(id)) << id;

  // Three of the work items also depend on these settings. With colour mode 1, no backup layers
  // and no basic model path they stay greyed while the others open; with all three settings turned
  // round they open as well.
  g_colorMode = 1;
  g_keepBackupLayers = 0;
  g_basicModelPath[0] = '\0';
  EnableWorkMenus(menu_);
  std::set<uint32_t> work = UsableIds(menu_);
  for (uint32_t id : {CMD_SAVE_WORK, CMD_MERGE_WORK, CMD_THIN_WORK, CMD_PAINT_ALL, CMD_BASIC_MODEL, CMD_PRINT,
                      CMD_SAVE_IMAGE})
    EXPECT_TRUE(work.count(id)) << id;
  for (uint32_t id : {CMD_REMOVE_PEN_COLORS, CMD_REMOVED_VOLUME, CMD_DIFFERENCE_PAINT}) EXPECT_FALSE(work.count(id)) << id;
  g_colorMode = 0;
  g_keepBackupLayers = 1;
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", "basic.dmf");
  EnableWorkMenus(menu_);
  work = UsableIds(menu_);
  for (uint32_t id : {CMD_REMOVE_PEN_COLORS, CMD_REMOVED_VOLUME, CMD_DIFFERENCE_PAINT}) EXPECT_TRUE(work.count(id)) << id;
  g_basicModelPath[0] = '\0';
  // The menu is taken off the window first, because TearDown destroys menu_ itself.
  platform::SetWindowMenu(window, 0);
  platform::DestroyWindow(window);
}

// The check mark is separate from greying, so a greyed item can still be checked.
bool Checked(platform::MenuHandle menu, uint32_t id) {
  platform::MenuItem item;
  platform::GetMenuItem(menu, platform::ById(id), &item);
  return (item.flags & platform::MenuChecked) != 0;
}

TEST_F(MenuState, MarksFollowTheSettings) {
  g_colorMode = 2;
  g_meshMode = 0;
  g_stopOption = 3;
  g_saveLevel = 2;
  g_keepBackupLayers = 1;
  g_keepLineNumberLayer = 0;
  UpdateMenuChecks(menu_);
  EXPECT_TRUE(Checked(menu_, CMD_COLOR_BY_DIRECTION));
  EXPECT_FALSE(Checked(menu_, CMD_COLOR_BY_PEN));
  EXPECT_TRUE(platform::IsMenuItemUsable(menu_, CMD_COLOR_BY_PEN));
  // Stop options count from 0, so option 3 is base + 3. Save levels count from 1, so level 2 is
  // base + 1.
  EXPECT_TRUE(Checked(menu_, CMD_STOP_OPTION_BASE + 3));
  EXPECT_FALSE(Checked(menu_, CMD_STOP_OPTION_BASE));
  EXPECT_TRUE(Checked(menu_, CMD_SAVE_LEVEL_BASE + 1));
  EXPECT_TRUE(Checked(menu_, CMD_RETENTION_LEVEL_BASE + 1));

  // Mesh mode greys the colour choices but keeps the mark on the current one.
  g_meshMode = 1;
  g_colorMode = 0;
  UpdateMenuChecks(menu_);
  EXPECT_TRUE(Checked(menu_, CMD_MESH));
  EXPECT_TRUE(Checked(menu_, CMD_COLOR_BY_PEN));
  EXPECT_FALSE(platform::IsMenuItemUsable(menu_, CMD_COLOR_BY_PEN));
  EXPECT_FALSE(platform::IsMenuItemUsable(menu_, CMD_COLOR_BY_DIRECTION));
  g_meshMode = 0;

  // Once a work exists the retention pop-up stays greyed.
  EXPECT_TRUE(platform::IsMenuItemUsable(menu_, CMD_RETENTION_LEVEL_BASE));
  // The first update greys the pop-up. The second, with the state back at 0, shows that an update
  // does not open it again.
  g_workState = 1;
  UpdateMenuChecks(menu_);
  g_workState = 0;
  UpdateMenuChecks(menu_);
  EXPECT_FALSE(platform::IsMenuItemUsable(menu_, CMD_RETENTION_LEVEL_BASE));
  g_stopOption = 0;
  g_saveLevel = 1;
  g_keepLineNumberLayer = 1;
}

}  // namespace
