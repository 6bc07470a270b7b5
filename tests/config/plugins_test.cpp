// The plug-in host with the fake modules built under plugins/: each test
// copies the builds it needs into a folder of its own under the module names
// of the case, and reads the calls the modules logged.
#include "config/plugins.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor_link.h"
#include "config/cursors_pens.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/headless/headless.h"
#include "platform/menu.h"
#include "tests/config/current_folder.h"
#include "tests/platform/temp_folder.h"

namespace {

// Items of the top-level pop-ups of the main menu resource, in order.
const int kMenuItemCounts[8] = {6, 26, 21, 5, 20, 8, 1, 4};

// Fixture for the plug-in host. Typical order in a test is Place, Load, Init, then checks on the
// host's globals, the menu or the call log. Plug-in slots are globals, so a test that loads twice
// must call UnloadPluginModules in between, and TearDown unloads whatever the last round left.
class ConfigPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    logPath_ = logFolder_.Join("calls.txt");
    // The log path goes to the modules through the environment, so it is set before a test loads
    // anything.
    setenv("VKTEST_PLUGIN_LOG", logPath_.c_str(), 1);
    g_languageEnglish = 1;
  }
  // Modules are unloaded while the log variable is still set, and the menu is destroyed before the
  // headless platform that provides it is uninstalled. Tests that unload by themselves make this a
  // second UnloadPluginModules call with nothing loaded.
  void TearDown() override {
    UnloadPluginModules();
    unsetenv("VKTEST_PLUGIN_LOG");
    if (menu_ != 0) platform::DestroyMenu(menu_);
    platform::headless::Uninstall();
    g_languageEnglish = 0;
  }

  // Copies build `fake` (a folder under plugins/) as module `name`.
  std::string Place(const std::string& fake, const std::string& name) {
    std::string target = modules_.Join(name + ".so");
    // Each module name gets a file of its own, because dlopen hands back the same module when one
    // file is opened twice. Overwriting is allowed for tests that place the same names again in a
    // loop.
    std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/" + fake + ".so", target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
  }
  void Load() { LoadPluginModulesFrom(modules_.Path()); }

  // A window and a menu bar with the resource's item counts (items 1..n of
  // pop-up k have ids 100 * (k + 1) + position).
  void Init(int32_t language) {
    platform::FrameWindowOptions options;
    window_ = platform::CreateFrameWindow(options, platform::DefaultWindowProc);
    menu_ = platform::CreateMenu();
    for (int k = 0; k < 8; ++k) {
      platform::MenuHandle popup = platform::CreateMenu();
      for (int i = 0; i < kMenuItemCounts[k]; ++i) {
        platform::MenuItem item;
        // The largest pop-up has 26 items, so the ranges of 100 do not overlap and an id tells
        // both pop-up and original position: 306 is item 6 of pop-up 2. An inserted plug-in item
        // shows up as a shift of these ids.
        item.id = static_cast<uint32_t>(100 * (k + 1) + i);
        item.text = "item";
        platform::AppendMenuItem(popup, item);
      }
      platform::MenuItem title;
      title.text = "menu";
      title.subMenu = popup;
      platform::AppendMenuItem(menu_, title);
    }
    InitPluginsAndInsertMenuItems(window_, menu_, language);
  }
  platform::MenuItem ItemAt(int top, int position) {
    platform::MenuItem item;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. After a failed lookup the caller compares against whatever the item holds.
    EXPECT_TRUE(platform::GetMenuItem(platform::GetSubMenu(menu_, top), platform::ByPosition(position), &item));
    return item;
  }
  int ItemCount(int top) { return platform::MenuItemCount(platform::GetSubMenu(menu_, top)); }

  // One entry per logged line, in call order, for the whole test so far. Comparing the full vector
  // therefore also catches a call that is extra, repeated or out of place.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    std::istringstream in(ReadBytes(logPath_));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }

  // Modules and log live in separate folders, so the log and the settings file never lie among the
  // modules being loaded.
  TempFolder modules_;
  TempFolder logFolder_;
  std::string logPath_;
  platform::WindowHandle window_{};
  // Zero means there is no menu to destroy. A test that destroys its menu early must reset this,
  // or TearDown would destroy it a second time.
  platform::MenuHandle menu_ = 0;
};

bool StillLoaded(const std::string& path) {
  // RTLD_NOLOAD loads nothing and yields a handle only if the module is already in the process.
  // That handle adds a reference, so it has to be closed again or the check itself would keep the
  // module loaded.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// The same build is placed four times, and the extension follows the module name, so the
// extensions show which module took which slot.
TEST_F(ConfigPluginTest, FourQualifyingReadModulesFillThreeSlots) {
  for (const char* name : {"vkread", "vkread1", "vkread2", "vkread3"}) Place("fake_read_nostart", name);
  Load();
  ASSERT_EQ(g_readPluginCount, 3);
  EXPECT_STREQ(g_readPluginExtensions[0], ".vkread");
  EXPECT_STREQ(g_readPluginExtensions[1], ".vkread1");
  EXPECT_STREQ(g_readPluginExtensions[2], ".vkread2");
  EXPECT_EQ(g_readPluginPathColorCounts[2], 2);
  EXPECT_EQ(g_readPluginPathColors[2][1], 0x00FF00u);
  for (const ReadPluginEntries& slot : g_readPlugins) {
    EXPECT_NE(slot.kind, nullptr);
    EXPECT_NE(slot.path, nullptr);
    EXPECT_NE(slot.open, nullptr);
    EXPECT_EQ(slot.startPoint, nullptr) << "an entry the module lacks stays null";
  }
  EXPECT_FALSE(StillLoaded(modules_.Join("vkread3.so"))) << "the fourth is never loaded";
}

// Slots are filled without gaps at load time: the refused module is unloaded, vkread1 moves up to
// slot 0, and slot 1 keeps an empty extension. This differs from a simulator dropped later at
// INIT, which leaves its slot empty.
TEST_F(ConfigPluginTest, ModuleMissingARequiredEntryGivesItsSlotToTheNext) {
  std::string refused = Place("fake_read_nokind", "vkread");
  Place("fake_read_full", "vkread1");
  Load();
  ASSERT_EQ(g_readPluginCount, 1);
  EXPECT_STREQ(g_readPluginExtensions[0], ".vkread1");
  EXPECT_FALSE(StillLoaded(refused));
  EXPECT_EQ(g_readPluginExtensions[1][0], '\0');
}

// The spelling under which the first entry is found, with or without the underscore, decides how
// the remaining names are looked up. The mixed module has its KIND entry only in the other
// spelling, so it counts as missing.
TEST_F(ConfigPluginTest, EveryEntryIsTakenInTheProbesForm) {
  Place("fake_read_mixed", "vkread");       // VKREADSUFFIX but _VKREADKIND: refused
  Place("fake_read_underscore", "vkread1");  // only "_" names: used
  Load();
  ASSERT_EQ(g_readPluginCount, 1);
  EXPECT_STREQ(g_readPluginExtensions[0], ".vkread1");
  EXPECT_NE(g_readPlugins[0].kind, nullptr);
  EXPECT_NE(g_readPlugins[0].path, nullptr);
  EXPECT_NE(g_readPlugins[0].free, nullptr);
}

// These modules need not export the full set: toolF without tool, or put without get, is enough to
// keep the module, and the absent entry stays null for callers to test.
TEST_F(ConfigPluginTest, SingleModulesAreUsedThroughTheEntryTheyHave) {
  Place("fake_nccom_toolf", "rizavar");
  Place("fake_sync_put", "vksync");
  Place("fake_editor_full", "vkeditor");
  Load();
  EXPECT_NE(g_ncComPlugin.module.handle, nullptr);
  EXPECT_NE(g_ncComPlugin.toolF, nullptr);
  EXPECT_EQ(g_ncComPlugin.tool, nullptr);
  EXPECT_NE(g_syncPlugin.module.handle, nullptr);
  EXPECT_NE(g_syncPlugin.put, nullptr);
  EXPECT_EQ(g_syncPlugin.get, nullptr);
  EXPECT_NE(g_editorPlugin.findWindow, nullptr);
  EXPECT_NE(g_editorPlugin.execProgram, nullptr);

  Init(1);
  // The toggle is inserted at the top of pop-up 3, which grows from 5 to 6 items. Unlike the
  // simulator and work items it starts enabled.
  platform::MenuItem toggle = ItemAt(3, 0);
  EXPECT_EQ(toggle.id, CMD_TOGGLE_NC_COMMENT_PLUGIN);
  EXPECT_EQ(toggle.text, "Disable rizavar.dll(&N)");
  EXPECT_EQ(toggle.flags & platform::MenuGrayed, 0u);
  EXPECT_EQ(ItemCount(3), 6);
}

// Positions, command ids and key hints all follow the slot index, not the number of surviving
// modules. With slot 0 dropped, slot 1 still sits at 6 + 1 = 7, has id base + 1 and shows F9,
// while slot 2 gets no key hint.
TEST_F(ConfigPluginTest, SimulatorRefusingInitGetsNoItemAndTheOthersKeepTheirSlots) {
  struct Case {
    int32_t language;
    const char* text;    // what the second module answers
    const char* second;  // its menu item
    const char* third;
  };
  const Case cases[] = {
      {1, "Simulate vksim1", "Simulate vksim1 or F9", "Simulate vksim2"},
      {0, "シミュレーション vksim1", "シミュレーション vksim1 or F9キー", "シミュレーション vksim2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Place("fake_sim_init0", "vksim");
    Place("fake_sim_full", "vksim1");
    Place("fake_sim_full", "vksim2");
    Load();
    ASSERT_EQ(g_simPluginCount, 3);
    Init(c.language);
    EXPECT_EQ(g_simPluginCount, 3) << "a dropped module keeps its index";
    EXPECT_EQ(g_simPlugins[0].module.handle, nullptr);
    EXPECT_EQ(g_simPlugins[0].cutWork, nullptr);
    EXPECT_FALSE(StillLoaded(modules_.Join("vksim.so")));

    // 21 resource items plus the two simulators that accepted INIT.
    EXPECT_EQ(ItemCount(2), 23);
    EXPECT_EQ(ItemAt(2, 6).id, 306u) << "nothing at the dropped slot's position";
    platform::MenuItem second = ItemAt(2, 7);
    EXPECT_EQ(second.id, CMD_SIM_PLUGIN_BASE + 1);
    EXPECT_EQ(second.text, c.second);
    EXPECT_NE(second.flags & platform::MenuGrayed, 0u);
    platform::MenuItem third = ItemAt(2, 8);
    EXPECT_EQ(third.id, CMD_SIM_PLUGIN_BASE + 2);
    EXPECT_EQ(third.text, c.third);
    EXPECT_STREQ(g_simPluginMenuTexts[1], c.text) << "the key hint goes to the menu item only";
    // The next round copies over the same module files and builds a new menu, so both are released
    // first.
    UnloadPluginModules();
    platform::DestroyMenu(menu_);
    menu_ = 0;
  }
}

// Loading asks for suffixes and colours only. Init then runs INIT over the multi-slot kinds before
// it asks for names and menu texts, and starts rizavar and vksync last. The editor module logs
// neither INIT nor FREE here, only UNLOAD.
TEST_F(ConfigPluginTest, CallsComeInTheHostsOrder) {
  Place("fake_read_full", "vkread");
  Place("fake_sim_full", "vksim");
  Place("fake_load_full", "vkload");
  Place("fake_mod_full", "vkmod");
  Place("fake_save_full", "vksave");
  Place("fake_nccom_toolf", "rizavar");
  Place("fake_editor_full", "vkeditor");
  Place("fake_sync_put", "vksync");
  Load();
  g_languageEnglish = 0;
  Init(0);
  EXPECT_EQ(ItemAt(1, 13).id, CMD_WORK_PLUGIN_BASE);
  EXPECT_EQ(ItemAt(1, 13).text, "変形 vkmod");
  EXPECT_NE(ItemAt(1, 13).flags & platform::MenuGrayed, 0u);
  // Original item 13 of pop-up 1, id 200 + 13, has moved down by one, so the work item was
  // inserted and replaced nothing.
  EXPECT_EQ(ItemAt(1, 14).id, 213u);
  EXPECT_EQ(ItemAt(3, 0).text, "rizavar.dllの無効化(&N)") << "by the program's language";
  EXPECT_STREQ(g_loadPluginKindName[0], "読込形式 vkload");
  EXPECT_STREQ(g_savePluginExtensions[0], ".vksave");
  CallPluginFreeEntries();
  // Unloading happens before the log is read, so that the UNLOAD calls are part of the comparison.
  UnloadPluginModules();

  const std::vector<std::string> expected = {
      "vkread:SUFFIX", "vkread:PATHCOLOR", "vkload:SUFFIX", "vksave:SUFFIX",
      "vkread:INIT", "vksim:INIT", "vkload:INIT", "vkmod:INIT", "vksave:INIT",
      "vkread:KIND", "vkload:KIND", "vksave:KIND", "vksim:MENUITEM", "vkmod:MENUITEM",
      "rizavar:INIT", "vksync:INIT",
      "vkread:FREE", "vksim:FREE", "vkload:FREE", "vkmod:FREE", "vksave:FREE", "rizavar:FREE", "vksync:FREE",
      "vkread:UNLOAD", "vksim:UNLOAD", "vkload:UNLOAD", "vkmod:UNLOAD", "vksave:UNLOAD",
      "rizavar:UNLOAD", "vkeditor:UNLOAD", "vksync:UNLOAD",
  };
  EXPECT_EQ(Calls(), expected);
}

// Texts without a terminator are cut to 9 characters for an extension and 49 for a kind or menu
// text, and the colour count is capped at 10.
TEST_F(ConfigPluginTest, UnterminatedTextsAndTooManyColoursAreBounded) {
  Place("fake_read_wild", "vkread");
  Place("fake_sim_wild", "vksim");
  Load();
  ASSERT_EQ(g_readPluginCount, 1);
  EXPECT_STREQ(g_readPluginExtensions[0], "XXXXXXXXX");
  EXPECT_EQ(g_readPluginPathColorCounts[0], 10);
  EXPECT_EQ(g_readPluginPathColors[0][9], 0x0A0A0Au);

  Init(1);
  EXPECT_EQ(std::string(g_readPluginKindName[0]), std::string(49, 'K'));
  EXPECT_EQ(std::string(g_simPluginMenuTexts[0]), std::string(49, 'M'));
  // The hint is added after the cut, so the menu item has 49 + 6 = 55 characters and the key is
  // not lost.
  EXPECT_EQ(ItemAt(2, 6).text, std::string(49, 'M') + " or F8");
  UnloadPluginModules();
  platform::DestroyMenu(menu_);
  menu_ = 0;

  // Loading again after an unload fills the slots afresh, this time to ask the module for its text
  // in language 0.
  Load();
  Init(0);
  EXPECT_STREQ(g_readPluginKindName[0], "読込") << "a code page 932 text is converted";
}

TEST_F(ConfigPluginTest, ModulesOnlyInTheCurrentFolderAreNotLoaded) {
  Place("fake_read_full", "vkread");
  Place("fake_sim_full", "vksim");
  CurrentFolderScope here(modules_.Path());
  LoadPluginModules();
  EXPECT_EQ(g_readPluginCount, 0);
  EXPECT_EQ(g_simPluginCount, 0);
  // The dot names the very folder that holds the modules, so a count of zero shows that the
  // relative form is refused, not that nothing was there.
  LoadPluginModulesFrom(".");
  EXPECT_EQ(g_readPluginCount, 0) << "a relative folder loads nothing";
  LoadPluginModulesFrom("");
  EXPECT_EQ(g_readPluginCount, 0);
}

// The program's start and exit order: modules before the settings (which hand
// the editor module its settings), pens after them, INIT with the window.
TEST_F(ConfigPluginTest, StartAndExitOrderServesEditorSettingsAndPathPens) {
  Place("fake_read_full", "vkread");
  Place("fake_editor_full", "vkeditor");
  Load();
  CurrentFolderScope here(logFolder_.Path());
  logFolder_.Write("vornak.ini", "[ExecEditor]\nEXEC_PROGRAM=vi\nEXEC_OPTION=%1\n");
  // The name is relative, so it is found through the current folder set above.
  std::strcpy(g_iniFileName, "vornak.ini");
  g_editorKind = 0;
  ReadIniSettings();
  // The file says vi and %1, yet the module's answers win. This works only because the module was
  // loaded before the settings were read.
  EXPECT_STREQ(g_execProgram, "fake-editor");
  EXPECT_STREQ(g_execOption, "+%2 %1");
  EXPECT_EQ(g_editorKind, 99);

  // Path colours were fetched during Load, so the pens can be made here, before INIT has run.
  CreateCursorsPensAndPalette();
  EXPECT_NE(g_readPluginPathDashDotPens[0][1], nullptr);
  EXPECT_EQ(g_readPluginPathPens[0][2], nullptr) << "two path colours, two pen triples";
  Init(1);
  CallPluginFreeEntries();
  DeleteGdiResources();
  UnloadPluginModules();
  const std::vector<std::string> expected = {
      "vkread:SUFFIX", "vkread:PATHCOLOR", "vkeditor:EXECPROGRAM", "vkeditor:EXECOPTION", "vkread:INIT",
      "vkread:KIND", "vkread:FREE", "vkread:UNLOAD", "vkeditor:UNLOAD",
  };
  EXPECT_EQ(Calls(), expected);
  // The kind is a global that TearDown leaves alone, so 99 would leak into later tests.
  g_editorKind = 0;
}

// Without Load, the three pop-ups that can receive plug-in items keep their resource counts, so
// even the rizavar toggle is absent.
TEST_F(ConfigPluginTest, WindowGetsTheFocus) {
  Init(1);
  EXPECT_EQ(platform::GetFocus(), window_);
  EXPECT_EQ(ItemCount(2), 21) << "no modules, no items";
  EXPECT_EQ(ItemCount(1), 26);
  EXPECT_EQ(ItemCount(3), 5);
}

}  // namespace
