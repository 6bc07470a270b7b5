// A started program for the NC program and work file commands: their state
// reset around every test, commands sent to the main window, the boxes and
// log lines they leave, and files of the test folder.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/command_seams.h"
#include "app/commands.h"
#include "app/file_dialogs.h"
#include "app/work_loading.h"
#include "app/work_saving.h"
#include "config/log.h"
#include "config/plugins.h"
#include "nc/data_check.h"
#include "nc/nc_state.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "tests/app/app_fixture.h"
#include "work/work_grid.h"

// Tests drive the program by scripting the answers first, then sending a command, then looking at
// boxes, log and work. The reset runs before the program starts and again after it is torn down,
// so neither an earlier test nor a later one sees leftover command state.
class CommandTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    ResetCommandState();
    Start();
    // The folders are set after Start, so they replace whatever it put there, and log, work and NC
    // files land in the test folder. Clearing the records comes last, which keeps boxes shown
    // during the start out of Boxes().
    std::snprintf(g_logFolder, sizeof g_logFolder, "%s", folder_.c_str());
    std::snprintf(g_dmfFolder, sizeof g_dmfFolder, "%s", folder_.c_str());
    std::snprintf(g_dmfDialogDir, sizeof g_dmfDialogDir, "%s", folder_.c_str());
    std::snprintf(g_ncFolder, sizeof g_ncFolder, "%s", folder_.c_str());
    platform::headless::ClearRecords();
  }
  void TearDown() override {
    // Faked slots carry a handle that is no module, so they are emptied before the base fixture
    // takes the program down.
    ForgetFakeSlots();
    StartedProgramTest::TearDown();
    ResetCommandState();
  }

  static void ResetCommandState() {
    const uint32_t open[6] = {1, 1, 3, 1, 1, 3};
    std::copy_n(open, 6, g_openFilterIndex);
    const uint32_t save[4] = {0, 1, 1, 0};
    std::copy_n(save, 4, g_saveFilterIndex);
    g_ncFilterIndex = 0;
    g_openCustomFilter.clear();
    g_saveCustomFilter.clear();
    g_openForSwing = g_reversePressOnLoad = g_basicModelDialog = g_openForMerge = 0;
    g_presetFileNamePending = 0;
    g_ncSelected = 0;
    g_ncPath[0] = g_workPath[0] = g_exportPath[0] = '\0';
    platform::SetAvailableMemoryKbForTests(-1.0);
    g_nc.activeReadPlugin = -1;
    g_pathFromDrop = g_ncFromCommandLine = g_workFromCommandLine = g_workFromDrop = 0;
    g_batchStep = g_batchReportStep = 0;
    g_startPointFromCommandLine = 0;
    g_workSaveKind = 1;
    g_nc.ncError = 0;
    std::fill_n(g_toolPosition, 3, 0.0);
    g_toolPositionOnMachine = 0;
  }

  // Plug-in slots filled by hand for the dialog lists (no module behind them).
  void FakeSlot(LoadPluginEntries& entries, char* name, char* extensions, const char* kind, const char* list) {
    // A handle that is not null marks the slot as filled. The fixture's own address serves, and
    // the entry points stay as they are, so such a slot is good for lists and not for calls.
    entries.module.handle = reinterpret_cast<void*>(this);
    std::snprintf(name, PLUGIN_NAME_SIZE, "%s", kind);
    std::snprintf(extensions, PLUGIN_EXTENSION_SIZE, "%s", list);
  }
  void FakeLoadSlot(int slot, const char* kind, const char* list) {
    // The count is 3 whichever slot is filled, so slot 2 alone is still within it.
    g_loadPluginCount = 3;
    FakeSlot(g_loadPlugins[slot], g_loadPluginKindName[slot], g_loadPluginExtensions[slot], kind, list);
    fakeSlots_ = true;
  }
  void ForgetFakeSlots() {
    // Without faked slots nothing is touched, which leaves modules from LoadModule in place. A
    // test that uses both kinds would have its real entries wiped here too.
    if (!fakeSlots_) return;
    for (LoadPluginEntries& e : g_loadPlugins) e = LoadPluginEntries{};
    for (SavePluginEntries& e : g_savePlugins) e = SavePluginEntries{};
    for (ReadPluginEntries& e : g_readPlugins) e = ReadPluginEntries{};
    g_loadPluginCount = g_savePluginCount = g_readPluginCount = 0;
    fakeSlots_ = false;
  }

  // Loads a module build of plugins/ as the given module name.
  void LoadModule(const std::string& build, const std::string& name) {
    // The copy takes the new name, so one build can serve as several modules, and a repeated name
    // overwrites the earlier copy. The modules are loaded first and only then initialised and
    // given menu items.
    const std::string dir = Path("modules");
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/" + build + ".so", dir + "/" + name + ".so",
                               std::filesystem::copy_options::overwrite_existing);
    LoadPluginModulesFrom(dir);
    InitPluginsAndInsertMenuItems(g_mainWindow, g_mainMenu, 1);
  }

  intptr_t Command(uint32_t id, intptr_t lparam = 0) {
    return platform::SendMessage(g_mainWindow, platform::MsgCommand, id, lparam);
  }

  // Keeps the message boxes and leaves out other modal records, such as file choices, in the order
  // they were recorded.
  static std::vector<platform::headless::ModalRecord> Boxes() {
    std::vector<platform::headless::ModalRecord> boxes;
    for (const auto& r : platform::headless::ModalRecords())
      if (r.kind == platform::headless::ModalKind::MessageBox) boxes.push_back(r);
    return boxes;
  }
  // Has to be called before the command that shows the box, as do ChooseFile and CancelFile for
  // file dialogs.
  static void Answer(int answer) {
    platform::headless::BoxScript script;
    script.answer = answer;
    platform::headless::ScriptMessageBox(script);
  }
  static void ChooseFile(const std::string& name, uint32_t filterIndex = 1) {
    platform::headless::FileScript script;
    script.name = name;
    script.filterIndex = filterIndex;
    platform::headless::ScriptFileChoice(script);
  }
  static void CancelFile() {
    platform::headless::FileScript script;
    script.cancel = true;
    platform::headless::ScriptFileChoice(script);
  }

  std::string Log() const { return ReadText(Path("vornak.log")); }
  // A file that cannot be opened gives an empty text, so a log not yet written reads as "". Binary
  // mode keeps line ends as they are.
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteText(const std::string& name, const std::string& text) const {
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // a command reads it next. Earlier contents are replaced.
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // The geometry and heights of the work, to compare one work with another.
  struct WorkImage {
    int32_t nx, ny;
    double pitch, origin[3], gridMax[3];
    uint32_t state;
    std::vector<float> heights;
    std::vector<uint8_t> attributes;
    // Numbers must match exactly, without tolerance; vectors of different length are unequal.
    bool operator==(const WorkImage& o) const {
      return nx == o.nx && ny == o.ny && pitch == o.pitch && std::equal(origin, origin + 3, o.origin) &&
             std::equal(gridMax, gridMax + 3, o.gridMax) && state == o.state && heights == o.heights &&
             attributes == o.attributes;
    }
  };
  static WorkImage Work() {
    // The values follow the order of the fields, so a new field needs its place here and in the
    // comparison.
    WorkImage w{g_workNx, g_workNy, g_workPitch, {}, {}, g_workState, {}, {}};
    std::copy_n(g_workOrigin, 3, w.origin);
    std::copy_n(g_workGridMax, 3, w.gridMax);
    // With state 0 there is no work and the cell arrays are not read. Otherwise the cells are
    // copied, so the image stays valid after another work is loaded.
    if (g_workState != 0) {
      w.heights.assign(g_workHeights, g_workHeights + g_workCellCount);
      w.attributes.assign(g_workAttributes, g_workAttributes + g_workCellCount);
    }
    return w;
  }

  bool fakeSlots_ = false;
};
