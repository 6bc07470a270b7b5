/*
 * Runs ReloadChangedTables on tool, arbor, controller and machine tables written to a temporary
 * folder, and checks how it reacts to changed, deleted and missing files. The fixture writes the
 * four tables, gives them one old write time and reads them, so that their statuses start at 1. A
 * test then changes a file or a status, calls the watcher, and looks at the message boxes,
 * globals, sounds, paint messages and window title. Most of this state is global, so SetUp sets it
 * afresh and TearDown frees or clears what must not reach the next test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "config/arbor_table.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "app/main_window.h"
#include "config/ctl_rewrite.h"
#include "config/language.h"
#include "config/machine_table.h"
#include "config/config_hooks.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_watcher.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "config/tool_assembly.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"
#include "tests/config/current_folder.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform/ui_fixture.h"
#include "view/region_redraw.h"
#include "work/work_grid.h"

namespace {

// What the watcher asked of the modules around it.
struct Calls {
  // Counted by the drawInfoPanel hook that InstallSeams sets.
  int infoPanels = 0;
};
// SetUp resets this after the tables are first read, so a test counts just what its own calls
// cause.
Calls g_calls;

// The tool box before any redraw: a redraw of the tool records a real one.
bool ToolRedrawn() { return g_pendingBlitRect != NO_PENDING_BLIT; }

// Gives each test four tables already read, a ready watcher (g_tableWatchState 1) and a window
// whose title is still UNTITLED.
class ConfigWatcher : public uitest::HeadlessUi {
 protected:
  void SetUp() override {
    HeadlessUi::SetUp();
    ASSERT_FALSE(temp_.Path().empty());
    inFolder_.emplace(temp_.Path());
    const std::string folder = platform::CurrentFolder() + "/";
    // The strict comparison leaves room for the terminating zero that strcpy adds. The folder is
    // stored with a trailing slash.
    ASSERT_LT(folder.size(), sizeof g_currentDir);
    std::strcpy(g_currentDir, folder.c_str());
    g_languageEnglish = 1;
    g_noDisplay = 0;
    g_soundOn = 0;
    g_workGridAllocated = 0;
    g_toolDisplay = 1;
    g_workPitch = 0.5;
    g_maxMagazine = 20;
    AllocateToolArrays();
    InstallSeams();
    // The two sounds differ in length, so a played record can be told apart by its data size
    // alone: 8 bytes or 16.
    g_soundToolChange = new SoundBlock{Wave(8)};
    g_soundWorkSet = new SoundBlock{Wave(16)};

    ASSERT_NO_FATAL_FAILURE(Write("atc.ttl", "I 1\nATL arbor.atl\nMAGAZINE 1 BALL 10, 40 LENGTH 60\n"));
    ASSERT_NO_FATAL_FAILURE(Write("arbor.atl", "ARBOR 40, 60, 63, 30\n"));
    ASSERT_NO_FATAL_FAILURE(Write("test.ctl", "PRODUCT = OSP\n"));
    ASSERT_NO_FATAL_FAILURE(Write("test.mtl", "NAME = MILL\n"));
    std::strcpy(g_ttlPath, "atc.ttl");
    std::strcpy(g_ctlPath, "test.ctl");
    std::strcpy(g_mtlPath, "test.mtl");
    // The times are fixed before the readers run, so a later save at 2000 differs from 1000
    // however quickly the test runs. With the clock's own times, two writes could fall into the
    // same second.
    for (const char* name : {"atc.ttl", "arbor.atl", "test.ctl", "test.mtl"}) SetWriteTime(name, 1000);
    ReadToolTable();
    ReadControllerTable();
    ReadMachineTable();
    // A status of 1 stands for a table that was read. The tests start from it and expect -1 after
    // a reader finds no file, and 0 once the watcher has reported that.
    ASSERT_EQ(g_ttlStatus, 1);
    ASSERT_EQ(g_atlStatus, 1);
    ASSERT_EQ(g_ctlStatus, 1);
    ASSERT_EQ(g_mtlStatus, 1);

    window_ = MakeWindow();
    platform::SetWindowText(window_, UNTITLED);
    g_toolDisplayWindow = MakeWindow();
    g_toolPanelPaintMode = 0;
    g_tableWatchState = 1;
    g_calls = {};
    // Cleared last, so that a blit left pending by the setup is not taken by ToolRedrawn for the
    // watcher's work.
    g_pendingBlitRect = NO_PENDING_BLIT;
  }

  void TearDown() override {
    FreeToolArrays();
    FreeControllerReplaceRules();
    g_arborClearance = 0;
    g_arborCheck = 0;
    delete g_soundToolChange;
    delete g_soundWorkSet;
    g_soundToolChange = g_soundWorkSet = nullptr;
    // A test may have put the address of a plain int here, so it must not stay behind as a module
    // handle.
    g_syncPlugin.module.handle = nullptr;
    g_configHooks.drawInfoPanel = nullptr;
    if (g_controllerColorBrush != nullptr) platform::DeleteBrush(g_controllerColorBrush);
    g_controllerColorBrush = nullptr;
    g_toolDisplayWindow = platform::kNoWindow;
    g_tableWatchState = 0;
    // Leaves the temporary folder while it still exists; temp_ is destroyed later, with the
    // fixture.
    inFolder_.reset();
    HeadlessUi::TearDown();
  }

  // The title is rebuilt from the tables' names (it starts as UNTITLED).
  static constexpr const char* UNTITLED = "untitled";
  // Gives 0 or 1, not a true count: once the title has changed, the result stays 1 however often
  // it is rebuilt.
  int TitleRebuilds() const { return platform::GetWindowText(window_) != UNTITLED ? 1 : 0; }

  static void InstallSeams() {
    g_configHooks.drawInfoPanel = [] { ++g_calls.infoPanels; };
  }

  // A PCM wave of `samples` 8-bit mono samples.
  static std::vector<uint8_t> Wave(uint32_t samples) {
    std::vector<uint8_t> bytes;
    auto text = [&](const char* t) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
    };
    // Writes the low byte first, as RIFF requires: word(8000, 4) gives 40 1F 00 00 in hexadecimal.
    auto word = [&](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    text("RIFF"), word(36 + samples, 4), text("WAVE");
    text("fmt "), word(16, 4), word(1, 2), word(1, 2), word(8000, 4), word(8000, 4), word(1, 2), word(8, 2);
    text("data"), word(samples, 4);
    // Unsigned 8-bit samples have their midpoint at 128, so the wave is silent.
    bytes.resize(bytes.size() + samples, 128);
    return bytes;
  }

  // The sizes of the sound samples played so far (8: toolchg, 16: workset).
  static std::vector<size_t> SoundsPlayed() {
    std::vector<size_t> played;
    for (const platform::headless::SoundRecord& r : platform::headless::SoundRecords()) {
      if (r.kind == platform::headless::SoundRecord::Kind::Wave) {
        // A sound played in another mode fails the test here, whichever test asked for the list.
        EXPECT_EQ(r.mode, platform::SoundMode::Async);
        played.push_back(r.info.dataSize);
      }
    }
    return played;
  }

  static void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(platform::ReplaceFileContents(name, bytes)) << name;
  }

  // Sets a file's last-write time to a whole second.
  static void SetWriteTime(const std::string& name, time_t seconds) {
    // The first entry is the access time, the second the modification time; both get zero
    // nanoseconds.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
  }

  // Saves a table as an editor would: new contents, a new write time.
  static void Save(const std::string& name, const std::string& bytes, time_t seconds) {
    // The write has to come first, since writing the file would replace a time set before it.
    ASSERT_NO_FATAL_FAILURE(Write(name, bytes));
    ASSERT_NO_FATAL_FAILURE(SetWriteTime(name, seconds));
  }

  // The texts of the boxes shown so far.
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const platform::headless::ModalRecord& r : platform::headless::ModalRecords()) {
      if (r.kind == platform::headless::ModalKind::MessageBox) texts.push_back(r.text);
    }
    return texts;
  }

  // The colour a brush fills with.
  static platform::Color BrushColor(const platform::Brush* brush) {
    // Fills a single pixel and reads it back, so the colour is the one really painted. The device
    // context goes before the surface it draws on.
    platform::Surface* surface = platform::CreateSurface(1, 1);
    platform::DeviceContext* dc = platform::CreateDeviceContext(surface);
    platform::FillRect(dc, platform::Rect{0, 0, 1, 1}, brush);
    platform::Color color = platform::GetPixel(dc, 0, 0);
    platform::DeleteDeviceContext(dc);
    platform::DeleteSurface(surface);
    return color;
  }

  static int Paints(platform::WindowHandle window) {
    int paints = 0;
    for (const uitest::Received& r : uitest::Messages(platform::MsgPaint)) paints += r.window == window ? 1 : 0;
    return paints;
  }

  platform::WindowHandle window_{};

 private:
  TempFolder temp_;
  std::optional<CurrentFolderScope> inFolder_;
};

using Texts = std::vector<std::string>;

// Two saves between checks must collapse into one reload that takes the last contents: diameter
// 12, with 11 never seen by the watcher. A second check finds nothing new, so the reload must also
// have taken over the write time.
TEST_F(ConfigWatcher, TwoSavesGiveOneBoxAndOneRead) {
  g_workGridAllocated = 1;
  g_soundOn = 1;
  ASSERT_NO_FATAL_FAILURE(Save("atc.ttl", "I 1\nATL arbor.atl\nMAGAZINE 1 BALL 11, 40 LENGTH 60\n", 2000));
  ASSERT_NO_FATAL_FAILURE(Save("atc.ttl", "I 1\nATL arbor.atl\nMAGAZINE 1 BALL 12, 40 LENGTH 60\n", 3000));
  // The box is answered before the table is read again.
  float diameterWhileAsked = 0.0f;
  // The callback runs while the box is open, which is the one moment to see that the old diameter
  // 10 is still in force.
  platform::headless::ScriptMessageBox({1, 0, [&] {
                                          diameterWhileAsked = g_toolDefinitions[1].dims[0];
                                          return true;
                                        }});
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts(), Texts{"Because the TTL-file has been update, it reads."});
  const platform::headless::ModalRecord box = platform::headless::ModalRecords().at(0);
  EXPECT_EQ(box.caption, "VORNAK7000");
  EXPECT_EQ(box.flags, platform::BoxOk | platform::BoxTopMost);
  EXPECT_FLOAT_EQ(diameterWhileAsked, 10.0f);
  EXPECT_FLOAT_EQ(g_toolDefinitions[1].dims[0], 12.0f);
  EXPECT_EQ(TitleRebuilds(), 1);
  // A size of 8 identifies g_soundToolChange; the controller table's reload plays the 16-byte one
  // instead.
  EXPECT_EQ(SoundsPlayed(), std::vector<size_t>{8});
  EXPECT_TRUE(ToolRedrawn());
  EXPECT_EQ(g_toolPanelPaintMode, 1);
  EXPECT_EQ(Paints(g_toolDisplayWindow), 1);
  EXPECT_EQ(g_tableWatchState, 1);

  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(TitleRebuilds(), 1);
}

// Of the six NAME COLOR numbers, the last three (10, 20, 30) must become the brush colour. The
// language is switched to 0 before the check, so the box text is the Japanese one.
TEST_F(ConfigWatcher, ControllerTableChangeRemakesTheNameBrushAndRepaints) {
  g_soundOn = 1;
  ASSERT_NO_FATAL_FAILURE(Save("test.ctl", "PRODUCT = HEIDENHAIN\nNAME COLOR = 1, 2, 3, 10, 20, 30\n", 2000));
  g_languageEnglish = 0;
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts(), Texts{"コントローラー定義ファイルが更新されているので読み込みます。"});
  EXPECT_EQ(g_controllerProduct, PRODUCT_HEIDENHAIN);
  ASSERT_NE(g_controllerColorBrush, nullptr);
  EXPECT_EQ(BrushColor(g_controllerColorBrush), platform::Rgb(10, 20, 30));
  EXPECT_EQ(SoundsPlayed(), std::vector<size_t>{16});
  EXPECT_GE(Paints(window_), 1);
}

// Once SaveCtlToolOffsets has succeeded, the next check must show no box: a save by the program
// itself is not to be taken for an edit from outside.
TEST_F(ConfigWatcher, TheProgramsOwnRewriteIsSilent) {
  g_hOffsetMemory[3] = 1.5f;
  ASSERT_EQ(SaveCtlToolOffsets(1), 1);
  ReloadChangedTables(window_);
  EXPECT_TRUE(BoxTexts().empty());
}

// Deleting the file is not enough for a report. The status has to go from 1 to -1 through
// ReadControllerTable; the watcher then shows the box and sets 0, which keeps the following check
// quiet.
TEST_F(ConfigWatcher, DeletedControllerTableIsReportedOnceAReaderFoundItMissing) {
  ASSERT_TRUE(platform::RemoveFile("test.ctl"));
  ReloadChangedTables(window_);
  EXPECT_TRUE(BoxTexts().empty()) << "a write time that cannot be read counts as unchanged";
  EXPECT_EQ(g_ctlStatus, 1);

  ReadControllerTable();
  ASSERT_EQ(g_ctlStatus, -1);
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts(), Texts{"The CTL-file is not found."});
  EXPECT_EQ(g_ctlStatus, 0);
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(ConfigWatcher, AnotherCurrentFolderTestsNothing) {
  ASSERT_NO_FATAL_FAILURE(Save("test.ctl", "PRODUCT = HEIDENHAIN\n", 2000));
  ASSERT_TRUE(platform::MakeFolder("Other"));
  {
    // The scope ends before the second check, which runs in the fixture's folder again and still
    // finds the change. The skipped check must therefore not have recorded the new write time.
    CurrentFolderScope elsewhere("Other");
    ReloadChangedTables(window_);
  }
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g_controllerProduct, PRODUCT_OSP);
  EXPECT_EQ(g_tableWatchState, 1);
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts(), Texts{"Because the CTL-file has been update, it reads."});
}

// The tool table is left untouched at 1000, yet tool 1 must get the arbor diameter 50 in place of
// 40, because atc.ttl names arbor.atl.
TEST_F(ConfigWatcher, ArborTableChangeGivesTheToolsTheNewArbor) {
  ASSERT_FLOAT_EQ(g_toolArbors[1].diameters[0], 40.0f);
  ASSERT_NO_FATAL_FAILURE(Save("arbor.atl", "ARBOR 50, 70\n", 2000));
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts(), Texts{"Because the ATL-file has been update, it reads."});
  EXPECT_FLOAT_EQ(g_toolArbors[1].diameters[0], 50.0f);
  EXPECT_EQ(TitleRebuilds(), 1);
  EXPECT_EQ(Paints(g_toolDisplayWindow), 1);
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(ConfigWatcher, UnchangedMachineTableLeavesTheWatcherReady) {
  ReloadChangedTables(window_);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g_tableWatchState, 1);

  g_activeToolNo = 1;
  static int loaded = 0;
  // Only a non-null handle is needed here, so the address of a local static will do.
  g_syncPlugin.module.handle = &loaded;  // the synchronisation plug-in counts as loaded
  // The tool is made current again, last for the work pitch: the new
  // machine's attachment is mounted, widened by twice the pitch.
  g_arborClearance = 1;
  g_arborCheck = 1;
  ASSERT_NO_FATAL_FAILURE(Save("test.mtl", "NAME = MILL 2\nATTACHMENT 1 SQUARE 120, 80\nINI ATTACHMENT 1\n", 2000));
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts(), Texts{"Because the MTL-file has been update, it reads."});
  EXPECT_STREQ(g_machineName, "MILL 2");
  EXPECT_EQ(g_attachmentCheck, 1);
  // The square's 120 plus twice the work pitch of 0.5 gives 121.
  EXPECT_FLOAT_EQ(g_currentAttachment.widths[0], 121.0f);
  EXPECT_EQ(g_calls.infoPanels, 1);
  EXPECT_EQ(TitleRebuilds(), 1);
  EXPECT_TRUE(SoundsPlayed().empty()) << "sound is off";
  EXPECT_FALSE(ToolRedrawn()) << "no work";
  EXPECT_EQ(g_tableWatchState, 1);
}

// The tool and machine tables are reported in that order and their statuses drop to 0. The arbor
// status, set to -1 by hand, stays there without a box while the tool table is missing too.
TEST_F(ConfigWatcher, MissingTablesAreReportedOnce) {
  std::strcpy(g_ttlPath, "none.ttl");
  std::strcpy(g_mtlPath, "none.mtl");
  ReadToolTable();
  ReadMachineTable();
  g_atlStatus = -1;
  g_languageEnglish = 0;
  ReloadChangedTables(window_);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(BoxTexts(), (Texts{"工具設定ファイルが見つかりません。", "機械定義ファイルが見つかりません。"}));
  EXPECT_EQ(g_ttlStatus, 0);
  EXPECT_EQ(g_mtlStatus, 0);
  EXPECT_EQ(g_atlStatus, -1);
  ReloadChangedTables(window_);
  EXPECT_EQ(BoxTexts().size(), 2u);
}

// State 2 marks a check in progress. A nested call has to return without touching it, even with a
// changed file waiting.
TEST_F(ConfigWatcher, ACheckDoesNotStartWhileOneRuns) {
  ASSERT_NO_FATAL_FAILURE(Save("test.ctl", "PRODUCT = HEIDENHAIN\n", 2000));
  g_tableWatchState = 2;
  ReloadChangedTables(window_);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g_tableWatchState, 2);
}

}  // namespace
