/*
 * Turns the run, table and work state into the main window's title and the texts of the status
 * bar. Each call builds its text afresh from the globals, so a caller changes the state first and
 * then asks for the update. The two update functions hold back where the text must not change or
 * has nowhere to go. The part edges are computed apart from the texts and kept in
 * g_statusBarParts.
 */
#include "app/title_status.h"

#include "app/command_line.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "app/status_bar.h"
#include "config/controller_settings.h"
#include "cutting/interference_list.h"
#include "nc/nc_state.h"
#include "config/files.h"
#include "config/language.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "platform/status_bar.h"
#include "platform/text.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

const char* Text(const char* english, const char* japanese) { return g_languageEnglish != 0 ? english : japanese; }

std::string FileName(const char* path, bool withExtension) {
  char name[256];
  GetFileNamePart(path, withExtension ? 1 : 0, name, sizeof name);
  return name;
}

bool RunOrJobInProgress() { return g_runMode > 0 || g_backgroundJob != 0; }

void SetPart(int part, const std::string& text) {
  platform::SetStatusBarText(g_mainWindow, part, text, true);
}

}  // namespace

std::string BuildWindowTitle() {
  std::string title = g_machineName;
  if (g_running != 0 && g_waitingForPartner != 0) {
    const int32_t entry = g_waitMCodeIndex;
    // The M code is added only while Go is awaited too; otherwise the title is the machine name
    // alone. The index is checked against the count before the table is read.
    if (g_waitingForGo != 0 && entry >= 0 && entry < g_waitMCodeCount)
      title += platform::FormatC(" - M%d", g_waitMCodes[entry]);
  } else {
    title += " - ";
    title += g_ncSelected >= 1 ? FileName(g_ncPath, true) : std::string(Text("Not Selected", "NCデータ未選択"));
    if (g_workPath[0] != '\0') title += "/" + FileName(g_workPath, true);
    title += "(" + FileName(g_ttlPath, false) + "," + FileName(g_ctlPath, false) + "," + FileName(g_mtlPath, false) + ")";
  }
  if (RunOrJobInProgress() || !g_progress.titleText.empty()) title += " - " + g_progress.titleText;
  return std::string(platform::CutUtf8(title, WINDOW_TITLE_LIMIT));
}

void UpdateWindowTitle(platform::WindowHandle window) {
  // Both flags are needed: a partner wait outside the sync modes still gets its title rebuilt.
  if (g_waitingForPartner != 0 && g_syncMode != 0) return;
  if (g_minimized != 0 && RunOrJobInProgress()) return;
  platform::SetWindowText(window, BuildWindowTitle());
}

void UpdateStatusBar() {
  if (g_workState == 0 || g_noDisplay != 0 || !platform::HasStatusBar(g_mainWindow)) return;
  // A run that is set but not interrupted is paused. A run that yielded its slice goes to the
  // other branch, which blanks parts 2 to 6.
  if (g_running == 1 && g_runInterrupted == 0) {
    std::string state;
    // The offset alarm comes first, so it hides an interference present at the same time. In
    // English an interference reads "STOP".
    if (g_nc.radiusOffsetInterference != 0) state = "OFFSET ALARM";
    else if (g_interferenceState != 0 && g_languageEnglish == 0) state = "干渉";
    else state = Text("STOP", "停止");
    if (g_waitingForGo != 0) state += " G or ESC";
    SetPart(2, state);
  } else {
    for (int part = 2; part <= 6; ++part) SetPart(part, "");
  }
  std::string basic = Text("Basic:", "基準:");
  basic += g_basicModelTitle[0] != '\0' ? g_basicModelTitle : "NONE";
  static const char* const DIFFERENCE_MARKS[4] = {"", " + -", " +", " -"};
  if (g_differenceDisplay >= 0 && g_differenceDisplay <= 3) basic += DIFFERENCE_MARKS[g_differenceDisplay];
  SetPart(7, basic);
  SetPart(8, g_colorMode == 0 ? Text("Pen Color", "色分:工具別") : Text("Cut Color", "色分:切削方向別"));
  // The step counts from 1, so 4 shows as SKIP:3.
  SetPart(9, g_displayStep > 1 ? platform::FormatC(Text("SKIP:%d", "粗さ:%d"), g_displayStep - 1)
                               : std::string(Text("NO SKIP", "間引無")));
}

std::vector<int> StatusBarPartEdges(int clientWidth) {
  const int d = clientWidth - 190;
  // The first two edges keep a nonzero value already stored; 140 and 190 only fill in for zeros.
  std::vector<int> edges = {g_statusBarParts[0] != 0 ? g_statusBarParts[0] : 140,
                            g_statusBarParts[1] != 0 ? g_statusBarParts[1] : 190};
  // Multiplied before dividing to keep the remainder: at width 200, d is 10 and the seventh edge
  // is 190 + 70 / 8 = 198, not 197.
  for (int k = 1; k <= 7; ++k) edges.push_back(190 + k * d / 8);
  edges.push_back(-1);
  for (int i = 0; i < 10; ++i) g_statusBarParts[i] = edges[static_cast<size_t>(i)];
  return edges;
}
