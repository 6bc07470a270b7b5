/*
 * Compares the stored write time of each setting table with the file's present one and, on a
 * difference, tells the user, rereads the table and refreshes what depends on it.
 * ReloadChangedTables drives the four checks and guards them with g_tableWatchState. The status
 * and time globals link the checks to the table readers: 1 marks a table that was read, -1 one to
 * be reported, 0 one already reported. The After... functions hold the refresh steps apart, so
 * that other callers can run them after their own reads.
 */
#include "config/table_watcher.h"

#include <string>

#include "config/arbor_table.h"
#include "config/config_hooks.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/language.h"
#include "config/log.h"
#include "config/machine_table.h"
#include "config/main_window_objects.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_write_time.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "config/tool_assembly.h"
#include "config/work_box.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/message_box.h"

int32_t g_tableWatchState = 0;

namespace {

struct WatchText {
  const char* english;
  const char* japanese;
};

constexpr WatchText TTL_CHANGED = {"Because the TTL-file has been update, it reads.",
                                   "工具設定ファイルが更新されているので読み込みます。"};
constexpr WatchText ATL_CHANGED = {"Because the ATL-file has been update, it reads.",
                                   "アーバー定義ファイルが更新されているので読み込みます。"};
constexpr WatchText CTL_CHANGED = {"Because the CTL-file has been update, it reads.",
                                   "コントローラー定義ファイルが更新されているので読み込みます。"};
constexpr WatchText MTL_CHANGED = {"Because the MTL-file has been update, it reads.",
                                   "機械定義ファイルが更新されているので読み込みます。"};
constexpr WatchText TTL_MISSING = {"The TTL-file is not found.", "工具設定ファイルが見つかりません。"};
constexpr WatchText CTL_MISSING = {"The CTL-file is not found.", "コントローラー定義ファイルが見つかりません。"};
constexpr WatchText MTL_MISSING = {"The MTL-file is not found.", "機械定義ファイルが見つかりません。"};

// Shows the text and waits for the answer.
void ShowWatchBox(platform::WindowHandle window, const WatchText& text) {
  platform::MessageBox(window, g_languageEnglish != 0 ? text.english : text.japanese, "VORNAK7000",
                       platform::BoxOk | platform::BoxTopMost);
}

// True when a table read (status 1) was saved since: its write time can be
// read and differs from the stored one.
bool TableChanged(int32_t status, const char* path, int64_t storedTime) {
  // A table that was not read has no stored time worth comparing, so its file is not looked at.
  if (status != 1) return false;
  int64_t time = GetTableWriteTime(path);
  // Tested for difference, not for a later time, so putting back an older copy of the file also
  // counts as a change.
  return time != 0 && time != storedTime;
}

// A table its reader could not open is reported once.
void ReportMissingOnce(platform::WindowHandle window, int32_t& status, const WatchText& text) {
  if (status != -1) return;
  ShowWatchBox(window, text);
  // Leaving -1 is what silences the next pass; 0 still differs from 1, so ReportUnreadTable goes
  // on counting the table as unread.
  status = 0;
}

void UpdateTitle(platform::WindowHandle window) { CallHook(g_configHooks.updateTitle, window); }

void RepaintToolDisplay() { CallHook(g_configHooks.repaintToolDisplay); }

// The tool at its position and the orientation tripod, when a work exists
// and the tool is displayed.
void RedrawToolInView(platform::WindowHandle window) {
  if (g_workGridAllocated == 0 || g_toolDisplay == 0) return;
  CallHook(g_configHooks.redrawToolInView, window);
}

void CheckToolTable(platform::WindowHandle window) {
  if (TableChanged(g_ttlStatus, g_ttlPath, g_ttlWriteTime)) {
    // The box comes before the read, so what is saved while it is open is still picked up by that
    // read.
    ShowWatchBox(window, TTL_CHANGED);
    ReadToolTable();
    AfterToolTableRead(window);
  }
  // Placed after the reload so that a read which leaves the status at -1 is reported in this same
  // pass.
  ReportMissingOnce(window, g_ttlStatus, TTL_MISSING);
}

void CheckArborTable(platform::WindowHandle window) {
  // The arbor table has no missing-file report, so an early return is enough here.
  if (!TableChanged(g_atlStatus, g_atlPath, g_atlWriteTime)) return;
  ShowWatchBox(window, ATL_CHANGED);
  ReadToolTable();  // reads the arbor table it names
  UpdateTitle(window);
  PlaySoundBlock(g_soundToolChange, platform::SoundMode::Async);
  RepaintToolDisplay();
}

void CheckControllerTable(platform::WindowHandle window) {
  if (TableChanged(g_ctlStatus, g_ctlPath, g_ctlWriteTime)) {
    ShowWatchBox(window, CTL_CHANGED);
    ReadControllerTable();
    AfterControllerTableRead(window);
  }
  ReportMissingOnce(window, g_ctlStatus, CTL_MISSING);
}

void CheckMachineTable(platform::WindowHandle window) {
  if (TableChanged(g_mtlStatus, g_mtlPath, g_mtlWriteTime)) {
    ShowWatchBox(window, MTL_CHANGED);
    ReadMachineTable();
    AfterMachineTableRead(window);
  }
  ReportMissingOnce(window, g_mtlStatus, MTL_MISSING);
}

// The start-up folder as the current folder reads: without its final "/".
std::string StartUpFolder() {
  std::string folder = g_currentDir;
  // The size test keeps a bare "/" whole, while "/work/" becomes "/work". The comparison with the
  // current folder is exact, so a leftover slash would stop the checks.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void RemakeControllerBrush() {
  // The old brush is deleted before its handle is overwritten; otherwise each reread would leak
  // one.
  if (g_controllerColorBrush != nullptr) platform::DeleteBrush(g_controllerColorBrush);
  g_controllerColorBrush = platform::CreateSolidBrush(platform::Rgb(static_cast<uint32_t>(g_nameBackRed),
                                                                    static_cast<uint32_t>(g_nameBackGreen),
                                                                    static_cast<uint32_t>(g_nameBackBlue)));
}

void RefreshShownTool(platform::WindowHandle window) {
  RepaintToolDisplay();
  RedrawToolInView(window);
}

void AfterToolTableRead(platform::WindowHandle window) {
  UpdateTitle(window);
  PlaySoundBlock(g_soundToolChange, platform::SoundMode::Async);
  RefreshShownTool(window);
}

void AfterControllerTableRead(platform::WindowHandle window) {
  // The brush is made again before the repaint below, so painting that uses it gets the new
  // colours.
  RemakeControllerBrush();
  PlaySoundBlock(g_soundWorkSet, platform::SoundMode::Async);
  platform::InvalidateRect(window, nullptr, true);
  platform::UpdateWindow(window);
}

void AfterMachineTableRead(platform::WindowHandle window) {
  SetCurrentTool(g_activeToolNo, 1, 0.0);
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  if (g_syncPlugin.module.handle != nullptr) CallHook(g_configHooks.drawInfoPanel);
  UpdateTitle(window);
  PlaySoundBlock(g_soundWorkSet, platform::SoundMode::Async);
  RefreshShownTool(window);
}

bool ReportUnreadTable(platform::WindowHandle window, int32_t toLog) {
  struct Table {
    int32_t status;
    const char* path;
    const WatchText& missing;
  };
  // The list order decides which table is named: with statuses 1, -1 and 0, the controller table
  // is reported and the machine table is not mentioned.
  for (const Table& table : {Table{g_ttlStatus, g_ttlPath, TTL_MISSING}, Table{g_ctlStatus, g_ctlPath, CTL_MISSING},
                             Table{g_mtlStatus, g_mtlPath, MTL_MISSING}}) {
    if (table.status == 1) continue;
    if (toLog != 0) LogPathMessage(table.path, g_languageEnglish != 0 ? table.missing.english : table.missing.japanese);
    else ShowWatchBox(window, table.missing);
    return true;
  }
  return false;
}

void ReloadChangedTables(platform::WindowHandle window) {
  if (g_tableWatchState != 1) return;
  // Tested before the state changes, so a call made in another folder leaves the state at 1 and a
  // later call can still check.
  if (platform::CurrentFolder() != StartUpFolder()) return;
  g_tableWatchState = 2;
  CheckToolTable(window);
  // Follows the tool table because ReadToolTable reads the arbor table too: when both files
  // changed, the first reload can already have renewed the arbor time, which spares a second box.
  CheckArborTable(window);
  CheckControllerTable(window);
  CheckMachineTable(window);
  // Each path after the state became 2 must reach this line; an early return added in between
  // would leave the watcher off.
  g_tableWatchState = 1;
}
